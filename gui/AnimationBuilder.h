#pragma once

#include "gui/Animation.h"

#include <string>

class GuiSystem;

// Builds one animation at a time for the menu script: setAnimation, then per
// element animate, setCurve per channel and addKeyFrame per key, then endAnim.
class AnimationBuilder {
  public:
    // Starts a new animation with that many empty tracks.
    void setAnimation(const std::string& name, int trackCount, float duration, int mode);
    // Commits the track under construction and starts one for that element
    // (an unknown name gives an empty track, which is never committed).
    void animate(const GuiSystem& system, const std::string& elementName);
    // n keys for the channel (-1: none), and every key counter back to 0.
    void setCurve(int channel, int keyCount);
    // The channel's next key; keys beyond the channel's count are dropped.
    void addKeyFrame(float time, int channel, float value, int interpolation);
    // Commits the track and hands a copy of the animation to the system;
    // returns the new animation's id.
    int endAnim(GuiSystem& system);
    // Empties everything.
    void clear();

    const Animation& animation() const { return animation_; }
    const AnimationTrack& track() const { return track_; }
    int trackIndex() const { return trackIndex_; }
    int keyCounter(int channel) const { return counters_[channel]; }

  private:
    void commitTrack();
    void emptyTrack();

    Animation animation_;
    AnimationTrack track_;
    int trackIndex_ = -1;
    int counters_[kChannelCount] = {};
};

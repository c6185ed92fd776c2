/*
 * Assembles an animation from a run of script calls, one track at a time. Keys go into a track
 * under construction, which is copied into the animation's track list when the next animate or
 * endAnim arrives, so the calls must keep that order. The track index and key counters hold the
 * position between calls.
 */
#include "gui/AnimationBuilder.h"

#include "gui/GuiSystem.h"

void AnimationBuilder::setAnimation(const std::string& name, int trackCount, float duration,
                                    int mode) {
    animation_ = Animation{};
    // Lookups by name compare the whole string, so an animation with a longer name is found by its
    // first 63 characters.
    animation_.name = name.substr(0, 63);
    animation_.tracks.resize(static_cast<size_t>(trackCount > 0 ? trackCount : 0));
    animation_.duration = duration;
    animation_.mode = mode;
    trackIndex_ = -1;
    emptyTrack();
}

void AnimationBuilder::animate(const GuiSystem& system, const std::string& elementName) {
    commitTrack();
    ++trackIndex_;
    emptyTrack();
    if (const GuiElement* element = system.findByName(elementName))
        track_.elementId = element->id;
}

void AnimationBuilder::setCurve(int channel, int keyCount) {
    if (channel >= 0 && channel < kChannelCount)
        track_.channels[channel].assign(static_cast<size_t>(keyCount > 0 ? keyCount : 0),
                                        AnimationKey{});
    // All counters restart, not just this channel's: finish one channel's keys before opening the
    // next curve.
    for (int& counter : counters_)
        counter = 0;
}

void AnimationBuilder::addKeyFrame(float time, int channel, float value, int interpolation) {
    if (channel < 0 || channel >= kChannelCount)
        return;
    std::vector<AnimationKey>& keys = track_.channels[channel];
    if (static_cast<size_t>(counters_[channel]) < keys.size())
        keys[static_cast<size_t>(counters_[channel])] = {time, interpolation, value};
    ++counters_[channel];
}

int AnimationBuilder::endAnim(GuiSystem& system) {
    // No animate follows the last element, so its track is committed here.
    commitTrack();
    emptyTrack();
    int id = system.addAnimation(animation_);
    animation_.name.clear();
    return id;
}

void AnimationBuilder::clear() {
    animation_ = Animation{};
    trackIndex_ = -1;
    emptyTrack();
}

void AnimationBuilder::commitTrack() {
    if (track_.elementId != 0 && trackIndex_ >= 0 &&
        static_cast<size_t>(trackIndex_) < animation_.tracks.size())
        animation_.tracks[static_cast<size_t>(trackIndex_)] = track_;
}

void AnimationBuilder::emptyTrack() {
    track_ = AnimationTrack{};
    for (int& counter : counters_)
        counter = 0;
}

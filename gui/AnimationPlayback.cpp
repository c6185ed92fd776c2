// Players and the per-frame pass that writes the animated channels.
#include "gui/GuiSystem.h"

// The keys must not be empty, which animateAll checks, and must be in ascending time. Before the
// first key its value holds, after the last key the last value holds.
bool interpolateChannel(const std::vector<AnimationKey>& keys, float t, float& value) {
    const size_t n = keys.size();
    size_t k = 0;
    while (k < n && keys[k].time < t)
        ++k;
    if (k == 0) {
        value = keys[0].value;
        return true;
    }
    if (k == n) {
        value = keys[n - 1].value;
        return true;
    }
    const AnimationKey& prev = keys[k - 1];
    const AnimationKey& next = keys[k];
    // prev.time lies below t and next.time does not, so the divisor is positive and s falls in (0,
    // 1].
    const float s = (t - prev.time) / (next.time - prev.time);
    switch (next.interpolation) {
    case CONSTANT:
        value = s <= 0.999f ? next.value : prev.value;
        return true;
    case LINEAR:
        value = prev.value + s * (next.value - prev.value);
        return true;
    case SMOOTH: {
        // The curve needs a key on either side of the segment; at the ends of the list the
        // segment's own end key stands in. Halfway, the weights are -0.0625, 0.5625, 0.5625 and
        // -0.0625, so the values 0, 0, 10, 10 give 5.
        const float p0 = keys[k == 1 ? 0 : k - 2].value;
        const float p3 = keys[k == n - 1 ? k : k + 1].value;
        const float s2 = s * s, s3 = s2 * s;
        value = 0.5f * ((2 * s2 - s3 - s) * p0 + (3 * s3 - 5 * s2 + 2) * prev.value +
                        (4 * s2 - 3 * s3 + s) * next.value + (s3 - s2) * p3);
        return true;
    }
    default:
        return false;
    }
}

int GuiSystem::addAnimation(const Animation& animation) {
    animations_.push_back(animation);
    animations_.back().id = ++idCounter_;
    return animations_.back().id;
}

const Animation* GuiSystem::findAnimationById(int id) const {
    for (const Animation& animation : animations_)
        if (animation.id == id)
            return &animation;
    return nullptr;
}

const Animation* GuiSystem::findAnimationByName(std::string_view name) const {
    for (const Animation& animation : animations_)
        if (animation.name == name)
            return &animation;
    return nullptr;
}

// The search relies on the list being in ascending id order, which addAnimation keeps by numbering
// from a rising counter. An id above the last one starts nothing.
void GuiSystem::startAnimation(int animationId, int group) {
    size_t index = 0;
    while (index < animations_.size() && animations_[index].id < animationId)
        ++index;
    if (index == animations_.size())
        return;
    // A group other than 0 shares one player: its clock restarts and the animation joins the back
    // of the queue, while animateAll plays the front. Group 0 gets a new player each time.
    if (group != 0) {
        for (AnimationPlayer& player : players_) {
            if (player.group == group) {
                player.clock = 0;
                player.queue.push_back(static_cast<int>(index));
                return;
            }
        }
    }
    players_.push_back({group, 0, {static_cast<int>(index)}});
}

void GuiSystem::animateAll(float dt) {
    for (AnimationPlayer& player : players_) {
        // front() needs a queue with an entry; startAnimation creates each player with one.
        const Animation& animation = animations_[static_cast<size_t>(player.queue.front())];
        const float t = player.clock;
        for (const AnimationTrack& track : animation.tracks) {
            GuiElement* element = findById(track.elementId);
            if (!element)
                continue;
            for (int j = 0; j < kChannelCount; ++j) {
                if (!track.channels[j].empty())
                    interpolateChannel(track.channels[j], t, element->channels[j]);
            }
        }
        // The overshoot carries into the next round: with a duration of 1000 and a clock of 1010,
        // the next round starts at 10, plus dt.
        if (t >= animation.duration)
            player.clock = t - animation.duration;
        player.clock += dt;
    }
    updateTransforms();
}

/*
 * Checks keyed animation from the single channel up to whole menus. The first tests feed key lists
 * straight to interpolateChannel. The player tests then register animations with a MenuSystem,
 * start them and step time with update, reading the result from the target element's channels and
 * world matrix. The builder test goes the other way in: counted calls fill tracks, and endAnim
 * hands the finished animation to the menu system under a new id. Elements and animations draw
 * their ids from one sequence, which several expectations rely on.
 */
#include "gui/AnimationBuilder.h"
#include "gui/GuiNull.h"
#include "gui/MenuSystem.h"

#include <gtest/gtest.h>

namespace {

// Gives each key the same interpolation code, so a list exercises one curve kind throughout. The
// pairs are time first, then value.
std::vector<AnimationKey> keys(std::initializer_list<std::pair<float, float>> timesAndValues,
                               int interpolation) {
    std::vector<AnimationKey> out;
    for (auto [time, value] : timesAndValues)
        out.push_back({time, interpolation, value});
    return out;
}

struct Sample {
    const char* what;
    std::vector<AnimationKey> keys;
    float t;
    float expected;
};

class Interpolation : public ::testing::TestWithParam<Sample> {};

TEST_P(Interpolation, ValueAtTime) {
    const Sample& s = GetParam();
    // No sample expects -999, so a call that reports success without writing the value still
    // fails.
    float value = -999;
    ASSERT_TRUE(interpolateChannel(s.keys, s.t, value)) << s.what;
    EXPECT_NEAR(value, s.expected, 1e-4) << s.what;
}

// The smooth figures agree with a cubic whose slope at a key is half the difference of its
// neighbours' values, an end key standing in for its missing neighbour. Halfway along, the value
// is the mean plus an eighth of the slope difference. First segment: 5 + (5 - 10) / 8 = 4.375.
// Inner segment: 20 + (15 + 5) / 8 = 22.5. Constant keys show the segment's end value early on,
// yet 0.9995 on a segment from 0 to 1 already counts as its end and gives the start value.
INSTANTIATE_TEST_SUITE_P(
    Samples, Interpolation,
    ::testing::Values(
        Sample{"linear inside", keys({{0, 0}, {1, 10}}, LINEAR), 0.25f, 2.5f},
        Sample{"after the last key", keys({{0, 0}, {1, 10}}, LINEAR), 1.5f, 10},
        Sample{"before the first key", keys({{2, 7}, {3, 10}}, LINEAR), 0.5f, 7},
        Sample{"at a key", keys({{0, 0}, {1, 10}, {2, 4}}, LINEAR), 1, 10},
        Sample{"constant jumps to the next value", keys({{0, 0}, {1, 10}}, CONSTANT), 0.25f, 10},
        Sample{"constant keeps the previous one at the very end", keys({{0, 0}, {1, 10}}, CONSTANT),
               0.9995f, 0},
        // At a key's exact time the segment ending at that key applies.
        Sample{"constant at a key's time", keys({{0, 0}, {1, 10}, {2, 4}}, CONSTANT), 1, 0},
        Sample{"constant at the first key's time", keys({{0, 0}, {1, 10}}, CONSTANT), 0, 0},
        Sample{"smooth through equal values", keys({{0, 4}, {1, 4}, {3, 4}, {4, 4}}, SMOOTH), 2.2f,
               4},
        Sample{"smooth, first segment", keys({{0, 0}, {1, 10}, {2, 20}}, SMOOTH), 0.5f, 4.375f},
        Sample{"smooth, last segment", keys({{0, 0}, {1, 10}, {2, 20}}, SMOOTH), 1.5f, 15.625f},
        Sample{"smooth, inner segment", keys({{0, 0}, {1, 10}, {2, 30}, {3, 0}}, SMOOTH), 1.5f,
               22.5f}));

// The false return tells the caller to keep what it has: the channel still holds 3, not a zero or
// a key's value.
TEST(InterpolationTest, AnUnknownCodeLeavesTheChannel) {
    float value = 3;
    EXPECT_FALSE(interpolateChannel(keys({{0, 0}, {1, 10}}, 7), 0.5f, value));
    EXPECT_EQ(value, 3);
}

// One named element inside a fresh menu system for each test. The menu system owns it; target only
// borrows the pointer.
struct PlayerTest : ::testing::Test {
    void SetUp() override {
        auto element = std::make_unique<GuiNull>();
        element->setName("N");
        // The pointer has to come from addElement's result, since the unique_ptr has been moved
        // away.
        target = static_cast<GuiNull*>(gui.addElement(std::move(element), ""));
    }
    // An animation moving the element along x from 0 to 100 in 2000 ms
    // (from `from` to `from + 100`).
    int addSlide(float from = 0) {
        // Each call registers a separate animation under the same name, so the tests tell them
        // apart by the returned id. Nothing plays until startAnimation is given that id.
        Animation slide;
        slide.name = "SLIDE";
        slide.duration = 2000;
        AnimationTrack track;
        // A track refers to its element by id, so the element must have been added before.
        track.elementId = target->id;
        track.channels[TRANSLATION_X] = keys({{0, from}, {2000, from + 100}}, LINEAR);
        slide.tracks.push_back(track);
        slide.tracks.push_back(AnimationTrack{}); // an empty track is skipped
        return gui.addAnimation(slide);
    }

    MenuSystem gui;
    GuiNull* target = nullptr;
};

TEST_F(PlayerTest, AnAnimationPlaysFromClockZeroAndRepeats) {
    gui.startAnimation(addSlide(), 0);
    // An update shows the clock as it stands and then adds the elapsed time. This one shows 0 and
    // leaves 500, which the next shows as 100 * 500 / 2000 = 25.
    gui.update(500);
    EXPECT_FLOAT_EQ(target->channels[TRANSLATION_X], 0) << "the first frame shows clock 0";
    EXPECT_FLOAT_EQ(target->world.m[3][0], 0);
    gui.update(1000);
    EXPECT_FLOAT_EQ(target->channels[TRANSLATION_X], 25);
    EXPECT_FLOAT_EQ(target->world.m[3][0], 25) << "the transform pass follows the channels";
    // Takes the clock from 1500 to 2100, past the 2000 of the slide. The next update still shows
    // the last key's value, and the one after it continues from 2100 - 2000 = 100 ms, which gives
    // 5.
    gui.update(600);
    gui.update(0);
    EXPECT_FLOAT_EQ(target->channels[TRANSLATION_X], 100) << "at the duration";
    gui.update(0);
    EXPECT_FLOAT_EQ(target->channels[TRANSLATION_X], 5) << "2100 ms in: again from the start";
    EXPECT_EQ(target->channels[TRANSLATION_Y], 0) << "channels without keys are left alone";
}

TEST_F(PlayerTest, GroupZeroStartsAPlayerEachTimeAGroupRestartsItsOne) {
    const int slide = addSlide();
    gui.startAnimation(slide, 0);
    gui.startAnimation(slide, 0);
    EXPECT_EQ(gui.players().size(), 2u);

    // A group other than 0 holds a single player, so the second start reuses the one the first
    // made.
    gui.startAnimation(slide, 3);
    gui.startAnimation(slide, 3);
    EXPECT_EQ(gui.players().size(), 3u) << "one player for group 3";
    gui.update(1000);
    EXPECT_FLOAT_EQ(gui.players()[2].clock, 1000);
    const int other = addSlide(500);
    gui.startAnimation(other, 3);
    ASSERT_EQ(gui.players().size(), 3u);
    EXPECT_FLOAT_EQ(gui.players()[2].clock, 0) << "the group's player starts again";
    // The restart does not replace what was queued: slide twice, then other.
    EXPECT_EQ(gui.players()[2].queue.size(), 3u);
    gui.update(1000);
    // Shows clock 1000 of the first slide, which is 50; other would give 550 there. The two group
    // 0 players already stand at 2000, so the 50 comes from the group's player, which is applied
    // after them.
    gui.update(0);
    EXPECT_FLOAT_EQ(target->channels[TRANSLATION_X], 50)
        << "the player keeps playing its first animation";
}

TEST_F(PlayerTest, AnIdBetweenAnimationsStartsTheNextOne) {
    const int first = addSlide();
    gui.addElement(std::make_unique<GuiNull>(), ""); // takes an id in between
    const int second = addSlide(1000);
    // Confirms that the added element used up an id, so first + 1 belongs to no animation.
    ASSERT_EQ(second, first + 2);
    gui.startAnimation(first + 1, 0);
    // With no time passed the clock is 0, so the start value 1000 identifies the second animation.
    gui.update(0);
    EXPECT_FLOAT_EQ(target->channels[TRANSLATION_X], 1000);
    gui.startAnimation(second + 1, 0);
    EXPECT_EQ(gui.players().size(), 1u) << "no animation at or after that id";
}

TEST_F(PlayerTest, TheLaterPlayerWinsASharedChannel) {
    gui.startAnimation(addSlide(0), 0);
    gui.startAnimation(addSlide(300), 0);
    // Both players write the same channel in this update, 0 and then 300. Players are applied in
    // the order they were started, so the later value stays.
    gui.update(0);
    EXPECT_FLOAT_EQ(target->channels[TRANSLATION_X], 300);
}

TEST(AnimationBuilderTest, KeysTracksAndCounters) {
    MenuSystem gui;
    auto a = std::make_unique<GuiNull>();
    a->setName("A");
    const int aId = gui.addElement(std::move(a), "")->id;
    AnimationBuilder builder;
    // Announces two tracks, a duration of 1000 and mode 7. No track is open yet, hence the index
    // of -1; animate opens the next one.
    builder.setAnimation("FADE", 2, 1000, 7);
    EXPECT_EQ(builder.trackIndex(), -1);
    builder.animate(gui, "A");
    // Declares room for two keys. Each addKeyFrame then writes at the channel's counter and moves
    // it on, even when the key falls beyond the room, so the counter reaches 3 below.
    builder.setCurve(COLOR_A, 2);
    builder.addKeyFrame(0, COLOR_A, 1, LINEAR);
    builder.addKeyFrame(1000, COLOR_A, 0, LINEAR);
    builder.addKeyFrame(2000, COLOR_A, 5, LINEAR); // beyond the count: dropped
    EXPECT_EQ(builder.keyCounter(COLOR_A), 3);
    builder.setCurve(SCALE_X, 1);
    EXPECT_EQ(builder.keyCounter(COLOR_A), 0) << "every counter starts again";
    builder.addKeyFrame(500, COLOR_A, 0.5f, SMOOTH); // overwrites key 0
    builder.setCurve(-1, 3);                         // an unknown channel
    builder.addKeyFrame(0, -1, 1, LINEAR);
    // An unknown name still uses up the second track. Its keys go nowhere, and the track stays
    // with element id 0.
    builder.animate(gui, "NO_SUCH_ELEMENT");
    builder.addKeyFrame(0, SCALE_X, 1, LINEAR);
    builder.animate(gui, "A"); // a third track: no room
    // Element A took id 1, so the animation gets 2.
    const int id = builder.endAnim(gui);

    EXPECT_EQ(id, 2);
    EXPECT_EQ(builder.animation().name, "") << "the builder's name is cleared";
    const Animation* made = gui.findAnimationById(id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "FADE");
    EXPECT_EQ(made->mode, 7);
    EXPECT_FLOAT_EQ(made->duration, 1000);
    ASSERT_EQ(made->tracks.size(), 2u);
    EXPECT_EQ(made->tracks[0].elementId, aId);
    const auto& alpha = made->tracks[0].channels[COLOR_A];
    ASSERT_EQ(alpha.size(), 2u);
    // Key 0 was overwritten after the counters restarted, while key 1 keeps its earlier value of
    // 0.
    EXPECT_FLOAT_EQ(alpha[0].time, 500);
    EXPECT_EQ(alpha[0].interpolation, SMOOTH);
    EXPECT_FLOAT_EQ(alpha[1].value, 0);
    EXPECT_EQ(made->tracks[0].channels[SCALE_X].size(), 1u);
    EXPECT_FLOAT_EQ(made->tracks[0].channels[SCALE_X][0].value, 0) << "unwritten keys are zero";
    EXPECT_EQ(made->tracks[1].elementId, 0) << "the unknown element's track is not kept";
    EXPECT_EQ(gui.findAnimationByName("FADE"), made);
}

TEST(ChannelNamesTest, ScriptNamesMapToTheirIndex) {
    EXPECT_EQ(channelIndex("TRANSLATION_X"), TRANSLATION_X);
    EXPECT_EQ(channelIndex("ROTATION_Z"), ROTATION_Z);
    EXPECT_EQ(channelIndex("COLOR_A"), COLOR_A);
    // The match is case sensitive, and a null name counts as unknown.
    EXPECT_EQ(channelIndex("COLOR_a"), -1);
    EXPECT_EQ(channelIndex(nullptr), -1);
}

} // namespace

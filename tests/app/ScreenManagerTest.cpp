/*
 * Drives a ScreenManager with screens that record their own entries and exits, so one string shows
 * both which calls were made and in what order. A request only waits until applyChange, while show
 * switches at once; both leave the old screen before entering the new one.
 */
#include "app/screens/ScreenManager.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Writes each entry and exit into a shared log.
struct LoggingScreen : Screen {
    LoggingScreen(std::string name, std::string& log) : name(std::move(name)), log(log) {}
    void entered() override { log += "+" + name; }
    void left() override { log += "-" + name; }
    void update(float) override {}
    void draw() override {}
    bool handleEvent(const SDL_Event&) override { return true; }
    std::string name;
    // A reference shared by the test's screens, so the string must be declared before them and
    // outlive them.
    std::string& log;
};

TEST(ScreenManagerTest, AChangeIsAppliedOnlyWhereItIsApplied) {
    std::string log;
    LoggingScreen intro("intro", log), menu("menu", log), rules("rules", log);
    ScreenManager screens;
    screens.add(AppState::Starting, intro);
    screens.add(AppState::Menu, menu);
    screens.add(AppState::Rules, rules);
    // The screen added for the starting state is current without being entered, which is why the
    // log below begins with -intro and has no +intro.
    EXPECT_EQ(&screens.current(), &intro);

    // The first request is replaced, not queued: rules is neither entered nor left when the change
    // is applied.
    screens.request(AppState::Rules);
    screens.request(AppState::Menu);
    EXPECT_TRUE(screens.changePending());
    EXPECT_EQ(screens.state(), AppState::Starting) << "nothing changes before it is applied";
    EXPECT_TRUE(screens.applyChange());
    EXPECT_EQ(screens.state(), AppState::Menu) << "the latest request wins";
    EXPECT_EQ(log, "-intro+menu");
    EXPECT_FALSE(screens.changePending());
    EXPECT_FALSE(screens.applyChange()) << "a change is applied once";

    screens.show(AppState::Menu);
    EXPECT_EQ(log, "-intro+menu") << "the current screen is not left and entered again";
    screens.show(AppState::Rules);
    EXPECT_EQ(&screens.current(), &rules);
    EXPECT_EQ(log, "-intro+menu-menu+rules");
}

TEST(ScreenManagerTest, AScreenNotAddedDoesNothing) {
    ScreenManager screens;
    screens.show(AppState::Game);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    // With no screen added for the state, current still returns a usable screen, and that one
    // reports the key as handled.
    EXPECT_TRUE(screens.current().handleEvent(event));
}

} // namespace

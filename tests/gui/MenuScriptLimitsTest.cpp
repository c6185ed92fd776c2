// What a menu script cannot do to the game: hold more memory than its cap
// through the bindings, make a camera that draws NaN, or make the picture
// cache read a picture again; and a binding stopped by its budget leaves
// nothing behind (the sanitizer build finds any leak).
#include "MenuScriptFixture.h"

#include "gui/GuiCamera.h"
#include "gui/GuiGraphic.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using MenuScriptLimitsTest = MenuScriptFixture;

// A Lua expression for a string of 2^doublings copies of text.
std::string longString(const std::string& text, int doublings) {
    return "(function() local s = '" + text + "' for i = 1, " + std::to_string(doublings) +
           " do s = s .. s end return s end)()";
}

// Each builds more than the script's 64 MB within the instruction budget, or
// announces so before it is built; the script stops before it is built, and
// the element after it is never made.
TEST_F(MenuScriptLimitsTest, WhatBindingsBuildIsPaidFromTheScriptsMemory) {
    // A PNG header announcing 4096 x 4096 pixels: 64 MB decoded.
    writeBytes("data/huge.png", PngTestFile().header(4096, 4096, 6).end().bytes());
    struct Case {
        const char* script;
    };
    const Case cases[] = {
        {"setAnimation('A', 400000, 1, 0)"},
        {"createNull('N') setAnimation('A', 1, 1, 0) animate('N') "
         "setCurve('COLOR_R', 3000000)"},
        {"createGraphic('G') setTexture('huge.png')"},
        {"createGraphic('G') for i = 1, 40 do setAnimation('A' .. i, 8000, 1, 0) endAnim() end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        menu.clear();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(load(std::string(c.script) + "\ncreateNull('AFTER')"));
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find("data/menu.lub:1: menu script stopped: not enough memory"),
                  std::string::npos)
            << error;
        EXPECT_EQ(element("AFTER"), nullptr);
        EXPECT_EQ(recorded.textures.textureCount(), 0);
    }
}

// Near equal to far, or an orthographic width or height of 0, would make
// every element drawn through the camera NaN.
TEST_F(MenuScriptLimitsTest, ACameraWithoutAFiniteProjectionStopsTheScript) {
    struct Case {
        const char* arguments;
        const char* message; // nullptr: accepted
    };
    const Case cases[] = {
        {"5, 5, 0, 45", "the near and far planes are at the same distance"},
        {"5, 5, 1, 640, 480", "the near and far planes are at the same distance"},
        {"1, 1000, 1, 0, 480", "an orthographic camera of width or height 0"},
        {"1, 1000, 1, 640, 0", "an orthographic camera of width or height 0"},
        {"1, 1000, 1, 0.5, 480", "an orthographic camera of width or height 0"},
        {"1, 1000, 0, 0", "the projection is not finite"},
        {"1, 1000, 0, 45", nullptr},
        {"0, 1000, 0, 45", nullptr},
        {"1000, 1, 1, 640, 480", nullptr},
        {"1, 1000, 1, -640, 480", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        menu.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(load(std::string("createNull('BEFORE')\ncreateCamera('C', ") + c.arguments +
                       ")\ncreateNull('AFTER')"),
                  c.message == nullptr);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(element("BEFORE"), nullptr);
        if (c.message) {
            EXPECT_EQ(error, std::string("Menu script error: data/menu.lub:2: createCamera: ") +
                                 c.message + "\n");
            EXPECT_EQ(element("C"), nullptr);
            EXPECT_EQ(element("AFTER"), nullptr);
            continue;
        }
        EXPECT_EQ(error, "");
        auto* camera = element<GuiCamera>("C");
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->projectionFault(), nullptr);
        menu.update(0);
        menu.draw();
        const Matrix4 projection = recorded.device.transform(TransformType::Projection);
        for (const auto& row : projection.m)
            for (float value : row)
                EXPECT_TRUE(std::isfinite(value));
    }
}

// The cache is keyed by the whole path, however long: a picture named twice
// is read once.
TEST_F(MenuScriptLimitsTest, APictureWithALongPathIsReadOnce) {
    for (int repeats : {10, 127, 128, 200}) {
        SCOPED_TRACE(repeats);
        menu.clear();
        std::string path;
        for (int i = 0; i < repeats; ++i)
            path += "./";
        path += "over.png";
        const int before = recorded.textures.textureCount();
        ASSERT_TRUE(load("createGraphic('A') setTexture('" + path +
                         "') createGraphic('B') "
                         "setTexture('" +
                         path + "')"));
        EXPECT_EQ(recorded.textures.textureCount(), before + 1) << path.size();
        EXPECT_GE(element<GuiGraphic>("A")->texture, 0);
        EXPECT_EQ(element<GuiGraphic>("A")->texture, element<GuiGraphic>("B")->texture);
    }
}

// Each binding is stopped by its budget while strings of its own (longer
// than a short string's inline room) are alive.
TEST_F(MenuScriptLimitsTest, ABindingStoppedByItsBudgetLeavesNothingBehind) {
    writeBytes("data/huge.png", PngTestFile().header(4096, 4096, 6).end().bytes());
    const std::string name = longString("ELEMENT", 3); // 56 bytes
    const std::string picture = longString("./", 6) + " .. 'over.png'";
    const std::string hugePicture = longString("./", 6) + " .. 'huge.png'";
    struct Case {
        std::string script;
    };
    const Case cases[] = {
        {"local n = " + name + " createNull(n) while true do loadAction('ACTION_VISIBLE', n) end"},
        {"local p = " + hugePicture + " createGraphic('G') setTexture(p)"},
        {"local p = " + picture + " while true do createNull(p) end"},
        {"local p = " + picture + " while true do setAnimation(p, 20000, 1, 0) end"},
        {"local p = " + picture +
         " while true do loadFont(p, 20, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, p) end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        menu.clear();
        testing::internal::CaptureStderr();
        std::ofstream("data/menu.lub") << c.script;
        // A tenth of the game's budget keeps the loops short.
        EXPECT_FALSE(menu.runScript("data/menu.lub", nullptr, 2'000'000));
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find("menu script stopped"), std::string::npos) << error;
    }
}

} // namespace

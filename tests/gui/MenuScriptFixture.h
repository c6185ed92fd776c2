/*
 * Gives menu tests a working directory with real asset files and a menu whose renderer records its
 * calls. The constructor writes the assets, a test may add texts with writeTexts(), and load()
 * then writes a script and runs it, so texts must come before load().
 */
#pragma once

#include "gui/GuiTestSupport.h"

#include "engine/PngTestFiles.h"
#include "engine/Scene3dsFixture.h"
#include "gui/MenuSystem.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>

// A menu on the recording device in a fresh working directory whose data/
// holds a font, a picture and a flat square model 20 units wide.
struct MenuScriptFixture : ::testing::Test {
    MenuScriptFixture() {
        std::filesystem::create_directory("data");
        std::filesystem::copy_file(kFontPath, "data/font.ttf");
        writeBytes("data/over.png", picture());
        Scene3dsFixture model;
        // Two triangles share the edge from corner 0 to corner 2.
        model.addMesh("square", {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {},
                      {{0, 1, 2}, {0, 2, 3}});
        EXPECT_TRUE(model.save("data/square.3ds"));
        menu.setRenderer(recorded.renderer);
    }

    static std::vector<uint8_t> picture() {
        std::vector<uint8_t> raw;
        for (int row = 0; row < 4; ++row) {
            // Each PNG row starts with a filter byte, 0 for none, then 4 pixels of 3 bytes.
            raw.push_back(0);
            for (int i = 0; i < 12; ++i)
                raw.push_back(static_cast<uint8_t>(40 * row + i));
        }
        return PngTestFile().header(4, 4, 2).chunk("IDAT", storedZlib(raw)).end().bytes();
    }

    static void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    static void writeTexts(const std::u16string& text) {
        std::vector<uint8_t> bytes;
        for (char16_t unit : text) {
            // UTF-16 with the low byte first: 'B' becomes 42 00.
            bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        writeBytes("data/menu.txt", bytes);
    }

    bool load(const std::string& script) {
        // The temporary stream closes at the end of the statement, so the script is complete
        // before it is read.
        std::ofstream("data/menu.lub") << script;
        return menu.loadScript("data/menu.lub", "data/menu.txt");
    }

    template <class Element = GuiElement> Element* element(const char* name) {
        return dynamic_cast<Element*>(menu.findByName(name));
    }

    // Declared first, so it outlives the menu and renderer.
    TempDir directory;
    RecordedRenderer recorded;
    MenuSystem menu;
};

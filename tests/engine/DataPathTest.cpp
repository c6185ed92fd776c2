/*
 * Checks that a file name, with or without a leading data folder and in either slash or case,
 * resolves to the same place under the folder set last.
 */
#include "engine/DataPath.h"

#include <gtest/gtest.h>

namespace {

TEST(DataPathTest, EverySpellingResolvesIntoTheDataFolder) {
    // database.txt stays whole: the prefix is cut only where a separator follows it.
    const std::pair<const char*, const char*> spellings[] = {
        {"menu.lub", "menu.lub"},        {"data/gui/a.3ds", "gui/a.3ds"},
        {"Data/rules.txt", "rules.txt"}, {".\\data\\logo\\env.png", "logo/env.png"},
        {"./DATA/font.ttf", "font.ttf"}, {"database.txt", "database.txt"},
    };
    for (const char* folder : {"", "data/", "/usr/share/dezzaro", "/opt/dezzaro/"}) {
        setDataFolder(folder);
        const std::string expected = *folder ? folder : "data/";
        EXPECT_EQ(dataFolder(), expected.back() == '/' ? expected : expected + "/");
        for (auto [name, inside] : spellings)
            EXPECT_EQ(dataPath(name), dataFolder() + inside) << name << " in " << folder;
    }
    // The folder is global, so the default is put back for later tests.
    setDataFolder("data/");
}

} // namespace

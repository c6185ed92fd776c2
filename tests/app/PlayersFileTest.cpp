#include "app/PlayersFile.h"
#include "app/Application.h"
#include "device/recording/RecordingDevice.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(PlayersFileTest, NamesAndPhotosRoundTrip) {
    PlayerRoster written;
    written.names[0] = u"Zo\u00e9";
    written.names[1] = u"\u20ac uro";
    written.names[5] = u"Max";
    written.photos[0] = 9;
    written.photos[5] = 0;
    PlayerRoster read;
    parsePlayers(formatPlayers(written), read);
    for (int seat = 0; seat < PlayerRoster::kSeats; ++seat) {
        EXPECT_EQ(read.names[seat], written.names[seat]) << seat;
        EXPECT_EQ(read.photos[seat], written.photos[seat]) << seat;
    }
    EXPECT_EQ(formatPlayers(written).substr(0, 7), "9 Zo\xc3\xa9\n");
}

// Each line that cannot be read leaves its seat as it was; what can be read
// is kept, cut to a name field's length.
TEST(PlayersFileTest, LinesThatCannotBeReadLeaveTheirSeat) {
    struct Case {
        const char* line;
        int photo;
        std::u16string name;
    };
    const Case cases[] = {
        {"4 Ann", 4, u"Ann"},
        {"4 Ann\r", 4, u"Ann"},
        {"4 ", 4, u""},
        {"4", 4, u""},
        {"10 Ann", 2, u"Seat"},                   // no such photo
        {"-1 Ann", 2, u"Seat"},                   // nor this one
        {"Ann", 2, u"Seat"},                      // no photo at all
        {"4Ann", 2, u"Seat"},                     // no blank after it
        {"4 A\x01n\x7fn", 4, u"Ann"},             // control characters dropped
        {"4 A\xc3n\xe2\x82n\xc0\x80", 4, u"Ann"}, // broken and overlong UTF-8
        {"4 \xf0\x9f\x8e\xb2"
         "Die",
         4, u"Die"}, // beyond 16 bits
        {"4 \xed\xa0\x80"
         "Die",
         4, u"Die"},                               // a surrogate
        {"4 Abcdefghijklmnop", 4, u"Abcdefghijkl"} // cut to the field
    };
    for (const Case& c : cases) {
        PlayerRoster roster;
        roster.photos[0] = 2;
        roster.names[0] = u"Seat";
        parsePlayers(std::string(c.line) + "\n5 Bo\n", roster);
        EXPECT_EQ(roster.photos[0], c.photo) << c.line;
        EXPECT_EQ(roster.names[0], c.name) << c.line;
        EXPECT_EQ(roster.names[1], u"Bo") << "the next line is the next seat: " << c.line;
    }
    PlayerRoster many;
    parsePlayers("0 a\n1 b\n2 c\n3 d\n4 e\n5 f\n6 g\n", many);
    EXPECT_EQ(many.names[5], u"f") << "a seventh line is no seat";
}

std::string settingsFile() {
    std::filesystem::create_directory("data");
    std::ofstream("data/config.ini") << "*NBPLAYER 2\n";
    return "data/config.ini";
}

// The players' file lies beside the settings, is read with them and written
// back with them; with none yet every seat keeps its default.
TEST(PlayersFileTest, TheApplicationKeepsThePlayersBesideTheSettings) {
    TempDir dir;
    const SettingsFiles files{settingsFile(), "data/config.ini", ""};
    EXPECT_EQ(playersPath(files.writeTo), "data/players.txt");
    EXPECT_EQ(playersPath("config.ini"), "players.txt");
    {
        Application first(files, std::make_unique<RecordingDevice>());
        EXPECT_EQ(first.roster.photos[5], 5);
        first.roster.names[2] = u"Zo\u00e9";
        first.roster.photos[2] = 7;
    }
    ASSERT_TRUE(std::filesystem::exists("data/players.txt"));
    Application second(files, std::make_unique<RecordingDevice>());
    EXPECT_EQ(second.roster.names[2], u"Zo\u00e9");
    EXPECT_EQ(second.roster.photos[2], 7);
    EXPECT_EQ(second.roster.photos[0], 0);
}

} // namespace

#include "game/GameRecord.h"
#include "game/GameRecorder.h"

#include "support/TableGames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Keeps what a recorder tells it as a file would, and checks that only a
// fill asks to be kept through a crash.
struct MirrorStore : RecordStore {
    void started(const std::string& whole) override { text = whole; }
    void appended(const std::string& line, bool durable) override {
        EXPECT_EQ(ends, 0) << "a line after the record ended: " << line;
        text += line;
        EXPECT_EQ(durable, line.rfind("fill ", 0) == 0) << line;
    }
    void cutTo(size_t size) override { text.resize(size); }
    void ended() override { ++ends; }

    std::string text;
    int ends = 0;
};

// A game played with its recorder attached from the start.
struct RecordedTable {
    RecordedTable(const TableSetup& setup, unsigned seed) : dice(seed), human(seed + 1) {
        recorder.setStore(&store);
        model.setEvents(&recorder);
        startTable(model, setup);
    }
    RecordedTable(const RecordedTable&) = delete;
    RecordedTable& operator=(const RecordedTable&) = delete;
    void play(long steps) { playSteps(model, human, computer, steps); }

    TurnModel model;
    GameRecorder recorder;
    MirrorStore store;
    SeededRandom dice;
    ComputerTurn computer{dice};
    RandomHuman human;
};

GameRecord readWhole(const std::string& text) {
    GameRecord record;
    RecordCheck check = readRecord(text, record);
    EXPECT_EQ(check.reading, RecordReading::Whole) << check.error << " at line " << check.badLine;
    return record;
}

// The state after each number of the record's commands, from none to all.
std::vector<GameState> statesAfterEachCommand(const GameRecord& record) {
    std::vector<GameState> states;
    GameRecord prefix = record;
    for (size_t count = 0; count <= record.commands.size(); ++count) {
        prefix.commands.assign(record.commands.begin(), record.commands.begin() + long(count));
        TurnModel model;
        replayRecord(prefix, model);
        states.push_back(model.state());
    }
    return states;
}

void expectReplayGives(const std::string& text, const GameState& live) {
    GameRecord record = readWhole(text);
    TurnModel replayed;
    EXPECT_EQ(replayRecord(record, replayed), record.commands.size());
    EXPECT_TRUE(replayed.state() == live) << "after " << record.commands.size() << " commands";
}

struct TableCase {
    const char* name;
    TableSetup setup;
};

const TableCase kTables[] = {
    {"Dry", {{Human}, {Dry}}},
    {"Announced", {{Human}, {Announced}}},
    {"Downward", {{Human}, {Downward}}},
    {"Upward", {{Human}, {Upward}}},
    {"Free", {{Human}, {Free}}},
    {"AllFiveHumanAndComputer", {{Human, Computer}, {Dry, Announced, Downward, Upward, Free}}},
    {"AllFiveWithCoefficients", {{Computer, Human}, {Dry, Announced, Downward, Upward, Free}, 1}},
    {"TwoHumansWithCoefficients", {{Human, Human}, {Announced, Free}, 1}},
    {"SixSeatsWithCoefficients",
     {{Human, Computer, Expert, Human, Human, Computer}, {Announced, Downward}, 1}},
    {"SixSeats", {{Computer, Human, Human, Expert, Computer, Human}, {Upward, Dry}}},
    {"ExpertAlone", {{Expert}, {Announced, Free}, 1}},
    {"TypesLeftInHiddenColumns", {{Human, Computer}, {Free}, 0, Upward}},
};

void PrintTo(const TableCase& table, std::ostream* out) {
    *out << table.name;
}

class RecordRoundTrip : public ::testing::TestWithParam<TableCase> {};

// Whenever the game is looked at, its record so far reads back whole and
// replays, without a random draw, to the very state of the game in play.
TEST_P(RecordRoundTrip, ReplayGivesTheLiveStateAllAlong) {
    RecordedTable table(GetParam().setup, 11);
    for (int look = 0; look < 1000 && !table.model.state().finished; ++look) {
        table.play(53);
        expectReplayGives(table.recorder.text(), table.model.state());
        ASSERT_EQ(table.store.text, table.recorder.text());
    }
    ASSERT_TRUE(table.model.state().finished);
    EXPECT_EQ(table.store.ends, 1);
}

INSTANTIATE_TEST_SUITE_P(Tables, RecordRoundTrip, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<TableCase>& info) {
                             return std::string(info.param.name);
                         });

// A short game of a human and a computer with coefficients and an announced
// column, cut at every byte as a crash might leave it: a cut header is
// refused, anything else resumes to the state after the last whole command,
// less a throw left in the air.
TEST(GameRecordTest, ACutRecordResumesAfterItsLastWholeCommand) {
    const std::string text = recordOfGame({{Human, Computer}, {Announced}, 1}, 5);
    ASSERT_FALSE(text.empty()) << "the game did not end";
    for (const char* line :
         {"\nrelease\n", "\nannounce ", "\nhint\n", "\nhold ", "\ncoefficient\n"})
        ASSERT_NE(text.find(line), std::string::npos) << "the sample has no " << line;

    const GameRecord whole = readWhole(text);
    const std::vector<GameState> states = statesAfterEachCommand(whole);
    const size_t headerSize = recordHeader(states[0]).size();
    ASSERT_EQ(text.compare(0, headerSize, recordHeader(states[0])), 0);
    int cutsAfterARelease = 0;
    for (size_t size = 0; size <= text.size(); ++size) {
        const std::string cut = text.substr(0, size);
        GameRecord record;
        RecordCheck check = readRecord(cut, record);
        if (size < headerSize) {
            EXPECT_EQ(check.reading, RecordReading::Unreadable) << "cut at " << size;
            continue;
        }
        const bool atALineEnd = cut.back() == '\n';
        EXPECT_EQ(check.reading, atALineEnd ? RecordReading::Whole : RecordReading::Cut)
            << "cut at " << size;
        size_t kept = size_t(std::count(cut.begin() + long(headerSize), cut.end(), '\n'));
        if (kept > 0 && whole.commands[kept - 1].kind == CommandKind::Release) {
            --kept;
            cutsAfterARelease += atALineEnd;
        }
        TurnModel model;
        ASSERT_EQ(resumeRecord(record, model), kept) << "cut at " << size;
        ASSERT_TRUE(model.state() == states[kept]) << "cut at " << size;
    }
    EXPECT_GT(cutsAfterARelease, 0);
}

// The header of a one-seat game of a free column, with the commands after it.
std::string recordOf(const std::string& commands) {
    TurnModel model;
    startTable(model, {{Human}, {Free}});
    return recordHeader(model.state()) + commands;
}

TEST(GameRecordTest, BadRecordsAreRefusedOrCutAtTheirFirstBadLine) {
    std::string newer = recordOf("release\n");
    newer.replace(newer.find(" 1\n"), 3, " 2\n");
    struct Case {
        const char* what;
        std::string text;
        RecordReading reading;
        int badLine;
        size_t commandsRead;
    } cases[] = {
        {"a newer version", newer, RecordReading::Newer, 1, 0},
        {"not a record", "dezzaro-recording 1\nplay\n", RecordReading::Unreadable, 1, 0},
        {"no text", "", RecordReading::Unreadable, 1, 0},
        {"settings cut short", "dezzaro-record 1\nsettings 1 0 4\n", RecordReading::Unreadable, 2,
         0},
        {"an unknown command", recordOf("release\nread 1 2 3 4 5\nshout\nfill 0 3\n"),
         RecordReading::Cut, kFirstCommandLine + 2, 2},
        {"a face of 7", recordOf("release\nread 1 2 3 4 7\n"), RecordReading::Cut,
         kFirstCommandLine + 1, 1},
        {"a die of 5", recordOf("release\nread 1 2 3 4 5\nhold 5\n"), RecordReading::Cut,
         kFirstCommandLine + 2, 2},
        {"an extra argument", recordOf("release\nread 1 2 3 4 5 6\n"), RecordReading::Cut,
         kFirstCommandLine + 1, 1},
        {"an argument missing", recordOf("release\nread 1 2 3 4 5\nfill 0\n"), RecordReading::Cut,
         kFirstCommandLine + 2, 2},
        {"a line end from another system", recordOf("release\r\n"), RecordReading::Cut,
         kFirstCommandLine, 0},
    };
    for (const Case& c : cases) {
        GameRecord record;
        RecordCheck check = readRecord(c.text, record);
        EXPECT_EQ(check.reading, c.reading) << c.what;
        EXPECT_EQ(check.badLine, c.badLine) << c.what;
        EXPECT_FALSE(check.error.empty()) << c.what;
        EXPECT_EQ(record.commands.size(), c.commandsRead) << c.what;
    }
}

// A name the header could not write back unchanged is read as the header
// writes it, so that a resumed game records the same seats again.
TEST(GameRecordTest, SeatNamesAreReadAsTheHeaderWritesThem) {
    struct Case {
        const char* what;
        std::string written;
        std::u16string read;
    } cases[] = {
        {"a control character", "Lou\tLa", u"Lou La"},
        {"longer than a seat holds", std::string(70, 'a'), std::u16string(63, u'a')},
        {"a pair the seat's end would cut", std::string(62, 'a') + "🎲", std::u16string(62, u'a')},
        {"not UTF-8", "L\xffo", u"L\xfffdo"},
    };
    for (const Case& c : cases) {
        std::string text = recordOf("");
        const size_t name = text.find("\nseat ") + std::string("\nseat 0 3 ").size();
        text.replace(name, text.find('\n', name) - name, c.written);
        const GameRecord record = readWhole(text);
        EXPECT_TRUE(record.seats[0].name == c.read) << c.what;
        TurnModel model;
        replayRecord(record, model);
        EXPECT_TRUE(readWhole(recordHeader(model.state())).seats[0].name == c.read) << c.what;
    }
}

// Replaying stops at the first command the model refuses, which changes
// nothing: the state is the one the commands before it left.
TEST(GameRecordTest, ReplayStopsAtACommandTheModelRefuses) {
    struct Case {
        const char* what;
        std::string commands;
        size_t played;
    } cases[] = {
        {"read before a release", "read 1 2 3 4 5\nrelease\n", 0},
        {"a computer's throw on a human's turn", "throw 1 2 3 4 5\n", 0},
        {"a second fill in a turn", "release\nread 1 2 3 4 5\nfill 0 4\nfill 0 3\n", 3},
        {"a cell filled before",
         "release\nread 1 1 1 1 1\nfill 0 0\npass\nrelease\nread 1 1 1 1 1\nfill 0 0\npass\n", 6},
        {"a pass before a fill", "release\nread 1 2 3 4 5\npass\n", 2},
        {"an announcement in a free column", "release\nread 1 2 3 4 5\nannounce 0 12\n", 2},
    };
    for (const Case& c : cases) {
        GameRecord record = readWhole(recordOf(c.commands));
        TurnModel model;
        EXPECT_EQ(replayRecord(record, model), c.played) << c.what;
        record.commands.resize(c.played);
        TurnModel before;
        replayRecord(record, before);
        EXPECT_TRUE(model.state() == before.state()) << c.what;
    }
}

constexpr int kTwos = CellOnes + 1;

// The first throw of a lone human read, ready to choose.
void readFirstThrow(RecordedTable& table) {
    const int faces[kDiceCount] = {2, 2, 2, 5, 6};
    ASSERT_TRUE(table.model.releaseDice());
    ASSERT_TRUE(table.model.readThrow(faces));
    if (table.model.state().phase == TurnPhase::Notice) {
        ASSERT_TRUE(table.model.closeNotice());
    }
}

void expectUndoneRecord(RecordedTable& table, const std::string& textAfterUndo, int hintsUsed) {
    ASSERT_TRUE(table.model.undo());
    EXPECT_EQ(table.recorder.text(), textAfterUndo);
    EXPECT_EQ(table.store.text, textAfterUndo);
    EXPECT_EQ(table.model.state().players[0].hintsUsed, hintsUsed);
    expectReplayGives(table.recorder.text(), table.model.state());
}

// An undo takes its commands back off the record; a hint shown before the
// undone fill stays in it, and counted.
TEST(GameRecordTest, AnUndoneFillLeavesTheRecordAsBeforeIt) {
    RecordedTable table({{Human}, {Free}}, 1);
    readFirstThrow(table);
    ASSERT_TRUE(table.model.noteHint());
    const std::string beforeFill = table.recorder.text();
    ASSERT_TRUE(table.model.fillCell(0, kTwos));
    ASSERT_TRUE(table.model.passTurn());
    expectUndoneRecord(table, beforeFill, 1);
}

// A hint shown after the announcement is taken back with it, and told again:
// the record still counts it.
TEST(GameRecordTest, AHintTakenBackWithAnAnnouncementStaysCounted) {
    RecordedTable table({{Human}, {Announced}}, 1);
    readFirstThrow(table);
    const std::string beforeAnnouncement = table.recorder.text();
    ASSERT_TRUE(table.model.announce(0, kTwos));
    ASSERT_TRUE(table.model.noteHint());
    expectUndoneRecord(table, beforeAnnouncement + "hint\n", 1);
}

} // namespace

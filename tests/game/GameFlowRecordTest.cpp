// Kept games through the game flow: one resumed where it stopped, one
// watched again to its end.
#include "FlowFixture.h"

#include "game/GameRecorder.h"

namespace {

// Used for both a watcher and a listener, so their counts can be compared when a game is watched
// again.
struct EndCounter : TurnEvents {
    int ends = 0;
    void gameEnded(const GameState&) override { ++ends; }
};

// Attaches a recorder to the flow, so that each test can read back the text of the game it has
// just played and hand it to resume or watch.
class GameFlowRecordTest : public FlowFixture {
  protected:
    GameFlowRecordTest() { flow.setRecorder(&recorder); }

    GameRecord record() {
        GameRecord read;
        // The text has to parse as a whole record at whatever moment this is called, even in the
        // middle of a turn. On failure the first 300 characters are shown.
        EXPECT_EQ(readRecord(recorder.text(), read).reading, RecordReading::Whole)
            << recorder.text().substr(0, 300);
        return read;
    }

    // One human turn: a throw of these faces and the first cell on offer.
    void humanTurn(const std::array<int, kDiceCount>& faces) {
        // With at(0) an empty offer throws an exception instead of reading past the vector. The
        // computers are run last, so the next call finds a human to move.
        humanThrow(faces);
        flow.gameActivation(offeredCells().at(0));
        flow.gameClick(0, 0);
        runComputers();
    }

    GameRecorder recorder;
};

TEST_F(GameFlowRecordTest, AKeptGameResumesAtItsLastWholeCommand) {
    setUp({Human, Computer}, {Free, Downward});
    flow.newGame();
    humanTurn({6, 6, 6, 2, 3});
    humanTurn({1, 2, 3, 4, 5});
    // This throw is read but no cell is chosen, so the game is resumed in the middle of a turn.
    humanThrow({4, 4, 2, 2, 2});
    const GameState afterRead = flow.game();
    // Taken before abandon, as the recorder is attached to the same flow that is about to resume.
    const GameRecord readRecordOfIt = record();

    flow.abandon();
    ASSERT_TRUE(flow.resume(readRecordOfIt));
    EXPECT_EQ(flow.game(), afterRead);
    for (int column = 0; column < 2; ++column)
        for (int k = 0; k < kCategoryCount; ++k)
            if (cell(0, column, k) != -1) {
                EXPECT_EQ(text("TXT_COL" + std::to_string(column + 1) + "_" + cellKey(k)),
                          std::to_string(cell(0, column, k)))
                    << "the sheet shows the resumed game";
            }
    EXPECT_EQ(dice.face[0], 4) << "the table shows the model's dice";
    // The record must hold the header and the earlier commands exactly once, neither lost nor
    // doubled by replaying them.
    EXPECT_EQ(
        recorder.text(), recordHeader(afterRead) +
                             [&] {
                                 std::string lines;
                                 for (const GameCommand& command : readRecordOfIt.commands)
                                     lines += commandLine(command);
                                 return lines;
                             }())
        << "the record goes on from the resumed game";

    // The game plays on, and the record with it.
    flow.gameActivation(offeredCells().at(0));
    EXPECT_TRUE(flow.cellChosen());
    EXPECT_EQ(record().commands.back().kind, CommandKind::Fill);
}

// The dice have left the hand but no faces have been read, so the resumed game stands before the
// throw, with the dice in the hand. The new throw then leaves 2 of the 3.
TEST_F(GameFlowRecordTest, AThrowInTheAirIsThrownAgain) {
    setUp({Human}, {Free});
    flow.newGame();
    humanTurn({6, 6, 6, 2, 3});
    const GameState beforeThrow = flow.game();
    flow.gameClick(0, 0); // the dice leave the hand
    flow.gameUpdate(16);
    ASSERT_FALSE(flow.diceInHand());

    flow.abandon();
    ASSERT_TRUE(flow.resume(record()));
    EXPECT_EQ(flow.game(), beforeThrow);
    EXPECT_TRUE(flow.diceInHand());
    humanThrow({5, 5, 5, 5, 5});
    EXPECT_EQ(flow.game().throwsLeft, 2);
}

TEST_F(GameFlowRecordTest, AFinishedOrEmptyRecordIsNotResumed) {
    setUp({Computer}, {Free});
    flow.newGame();
    runComputers();
    ASSERT_TRUE(flow.finished());
    // A refused resume returns false, and no player has the turn.
    EXPECT_FALSE(flow.resume(record()));
    EXPECT_EQ(flow.game().currentPlayer, -1);
}

TEST_F(GameFlowRecordTest, AWatchedGameEndsAsItWasPlayedWithoutInputScoresOrRecord) {
    setUp({Human, Computer}, {Announced}, 1);
    EndCounter played, shown;
    flow.addWatcher(&played);
    flow.setListener(&shown);
    flow.newGame();
    // Each step does the one thing the phase allows: throw, press the first cell on offer, or
    // click on. The bound of 400 keeps a stuck game from looping forever.
    for (int step = 0; step < 400 && !flow.finished(); ++step) {
        if (flow.phase() == TurnPhase::Throw)
            humanThrow({step % 6 + 1, 2, 3, 4, 5});
        else if (flow.phase() == TurnPhase::Choose && !flow.cellChosen())
            flow.gameActivation(offeredCells().at(0)); // announced first, then filled
        else
            flow.gameClick(0, 0);
        runComputers();
    }
    ASSERT_TRUE(flow.finished());
    const GameState end = flow.game();
    const std::string kept = recorder.text();
    ASSERT_EQ(played.ends, 1);

    // Both the final state and the record text were copied beforehand, so the replay is compared
    // with values it cannot change.
    flow.watch(record());
    EXPECT_TRUE(flow.watching());
    for (int frame = 0; frame < 100000 && !flow.finished(); ++frame) {
        flow.gameClick(0, 0); // input plays nothing while watching
        flow.gameUpdate(GameFlow::kComputerPause);
    }
    EXPECT_EQ(flow.game(), end);
    // The listener hears the end of the played game and of the watched one, while the watcher
    // hears only the first.
    EXPECT_EQ(shown.ends, 2) << "the results show again";
    EXPECT_EQ(played.ends, 1) << "a watched game is not scored again";
    EXPECT_EQ(recorder.text(), kept) << "nor recorded again";
}

} // namespace

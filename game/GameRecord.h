#pragma once

#include "game/GameCommand.h"
#include "game/TurnModel.h"

#include <string>
#include <string_view>
#include <vector>

// A game as its record: the settings and seats it started with, then every
// command played, in order, with the faces of every throw. Replaying the
// commands on a model started the same way gives the same game.
//
// The text is one line each, ending with a line feed:
//   dezzaro-record 1
//   settings PLAYERS COEFFICIENTS TYPES CONTROLS WIDTH HEIGHT MUSIC SOUND
//   seat CONTROL PHOTO NAME          (six of them, NAME in UTF-8, maybe empty)
//   play
//   COMMAND ARGUMENTS...             (one per command, see commandLine)
struct GameRecord {
    struct Seat {
        PlayerControl control = Human;
        int photo = 0;
        std::u16string name;
    };

    Settings settings;
    Seat seats[kMaxPlayers];
    std::vector<GameCommand> commands;
};

// The version this build writes; a record of a later one is refused.
constexpr int kRecordVersion = 1;
// The line of the first command: the version, the settings, the seats and
// "play" come before it.
constexpr int kFirstCommandLine = 4 + kMaxPlayers;

// The header of a record for a game that just started in state.
std::string recordHeader(const GameState& state);
// One command as its record line, with the line feed.
std::string commandLine(const GameCommand& command);

enum class RecordReading {
    Whole,      // every line was read
    Cut,        // the header and the commands before the first bad line were read
    Newer,      // written by a later version of the game: nothing read
    Unreadable, // no header: nothing read
};

// What reading a record found; line numbers count from 1.
struct RecordCheck {
    RecordReading reading = RecordReading::Whole;
    int badLine = 0; // the first line not read, when not Whole
    std::string error;
};

// Reads the text recordHeader and commandLine write. A line cut short (no
// line feed) or not a command ends the commands read.
RecordCheck readRecord(std::string_view text, GameRecord& record);

// Starts the record's game on the model with its settings and seats.
void startRecordedGame(const GameRecord& record, TurnModel& model);

// Starts the record's game on the model and plays its commands until one is
// refused. Returns how many were played.
size_t replayRecord(const GameRecord& record, TurnModel& model);

// The game to go on with: the record replayed, less a throw left in the air
// (dice released and never read), which the player throws again. Returns
// how many commands it kept.
size_t resumeRecord(const GameRecord& record, TurnModel& model);

#pragma once

#include "AutoplayOptions.h"

#include <string>

// Writes a game's record to DIR/game-N.rec, making the folder if need be;
// false, with a message on standard error, when it cannot.
bool writeRecordFile(const std::string& dir, long game, const std::string& text);

// Replays the record in the file and prints its totals as a game played
// does. The status main returns: 1 when the file cannot be read, a line
// cannot be read, the model refuses a command or the game does not end.
int replayRecordFile(const std::string& path);

// Plays options.cutChecks games of mixed setups from options.seed with
// their records kept, cuts each record at a random byte and resumes it, and
// prints how many resumed states differ from the game's own after the last
// whole command kept, and how many cut records were refused. The status
// main returns: 1 when a state differs.
int cutCheck(const AutoplayOptions& options);

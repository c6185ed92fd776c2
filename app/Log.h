#pragma once

#include <string>

// The shell's log, log.txt in the working directory unless start-up chose
// another file. The first message of a run empties the file; each message
// opens and closes it, so the log survives a crash. Messages of 720 bytes or
// more are cut.
void writeLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Makes the next message start a fresh file, as at the start of a run.
void restartLog();

// Where the following messages go; an empty name sends them to the standard
// error stream, for a player whose log folder cannot be written.
void setLogFile(const std::string& path);

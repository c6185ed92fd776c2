#pragma once

#include "game/ScoreBook.h"

#include <string>

// The score book on disk. What went wrong goes into logLine (empty when
// all went well), for the caller's log.

// A missing file is an empty book. A file that cannot be read as a score
// book is renamed to "<path>.corrupt-<number>", the first such name free,
// and the book starts empty: the results in it stay for the player to mend.
// Returns false when the file is there but could be neither read nor set
// aside: it must not be written over then.
bool loadScoreBook(const std::string& path, ScoreBook& book, std::string& logLine);

// Writes the whole book to "<path>.tmp", then renames it over the file, so
// a failure at any point leaves the previous file whole. False on failure.
bool saveScoreBook(const std::string& path, const ScoreBook& book, std::string& logLine);

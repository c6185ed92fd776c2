/*
 * Loads and saves the score book as a whole file. Loading tells a missing file, an unreadable one
 * and a corrupt one apart, and its return value says whether the caller may write to that path
 * afterwards. Saving goes through a temporary file beside the real one.
 */
#include "game/ScoreBookFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// The corrupt files set aside are numbered; past this many the oldest name
// is reused rather than filling the folder.
constexpr int kMaxSetAside = 100;

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string setAsideName(const std::string& path) {
    // Tries 1 to 99; 100 is then returned without looking whether it exists.
    for (int n = 1; n < kMaxSetAside; ++n) {
        std::string name = path + ".corrupt-" + std::to_string(n);
        if (!exists(name))
            return name;
    }
    return path + ".corrupt-" + std::to_string(kMaxSetAside);
}

std::string systemError() {
    return std::strerror(errno);
}

} // namespace

bool loadScoreBook(const std::string& path, ScoreBook& book, std::string& logLine) {
    logLine.clear();
    book.results.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Only a file that exists but will not open is a failure; with none there, a later save
        // may create it.
        if (!exists(path))
            return true;
        logLine = "Scores: cannot read " + path + ": " + systemError();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    // An existing file of zero bytes fails here too, for want of a header, and is set aside.
    if (parseScoreBook(text.str(), book, error))
        return true;
    std::string aside = setAsideName(path);
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        logLine = "Scores: " + path + " is corrupt (" + error + "); set aside as " + aside;
        return true;
    }
    logLine = "Scores: " + path + " is corrupt (" + error + ") and cannot be set aside (" +
              systemError() + "); no score will be kept";
    return false;
}

bool saveScoreBook(const std::string& path, const ScoreBook& book, std::string& logLine) {
    logLine.clear();
    const std::string temporary = path + ".tmp";
    const std::string text = formatScoreBook(book);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        logLine = "Scores: cannot write " + temporary + ": " + systemError();
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered data may fail to reach the disk only at the flush or close. Both calls stand before
    // the && so that they run, and the file is closed, even after a failed write.
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        // The message is built before the remove, which could change errno.
        logLine = "Scores: cannot write " + path + ": " + systemError();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

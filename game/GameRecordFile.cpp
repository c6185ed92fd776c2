/*
 * Keeps the game in play as one growing file and moves it to the finished games when it ends. A
 * start writes the whole text under a temporary name, renames it over the record and leaves a
 * descriptor open; appending and cutting go through that descriptor, and the end syncs, closes and
 * renames the file. The descriptor is the state these steps share: while it is -1, appending,
 * cutting and ending do nothing. A failure closes it, so nothing more is written until the next
 * start.
 */
#include "game/GameRecordFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kUnfinished[] = "game.rec";
constexpr char kFinished[] = "finished/";

// write may take only part of the text, so the loop goes on from done; a call interrupted by a
// signal is simply repeated.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes makes no progress, so it counts as a failure rather than looping for
        // ever.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// lstat looks at the link itself, so a symbolic link is not a regular file here, whatever it
// points to.
bool regularFile(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The finished records, oldest first: their names begin with the time.
std::vector<std::string> finishedNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".rec") == 0)
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The time to the nanosecond, so that names sort in the order the games
// ended.
std::string timeStamp() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    char seconds[32], text[48];
    std::strftime(seconds, sizeof seconds, "%Y%m%d-%H%M%S", &local);
    // Nine digits with leading zeros keep text order equal to number order: 5000 ns becomes
    // "000005000".
    std::snprintf(text, sizeof text, "%s-%09ld", seconds, long(now.tv_nsec));
    return text;
}

} // namespace

bool readWholeFile(const std::string& path, size_t maxBytes, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    text.clear();
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            text.append(buffer, size_t(n));
        if (text.size() > maxBytes)
            break;
    }
    ::close(fd);
    // n is 0 only at the end of the file: a read error leaves it negative, and the size limit
    // breaks off with it positive. On false, text may hold a part of the file.
    return n == 0 && text.size() <= maxBytes;
}

GameRecordFile::GameRecordFile(std::string folder, LogLine log)
    : folder_(std::move(folder)), log_(std::move(log)) {
    // The names are joined straight onto the folder. An empty one stays empty, as a lone slash
    // would mean the root.
    if (!folder_.empty() && folder_.back() != '/')
        folder_ += '/';
}

GameRecordFile::~GameRecordFile() {
    close();
}

void GameRecordFile::fail(const std::string& what) {
    if (!failed_ && log_)
        log_("Game record: " + what + " (" + std::strerror(errno) + "): this game is not kept");
    failed_ = true;
    close();
}

void GameRecordFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::string GameRecordFile::unfinishedPath() const {
    const std::string path = folder_ + kUnfinished;
    return !folder_.empty() && regularFile(path) ? path : std::string();
}

// The whole text goes to a new file of a unique name, then replaces the
// record: a crash leaves the old record or the new one, never half of one.
void GameRecordFile::started(const std::string& text) {
    close();
    failed_ = false;
    if (folder_.empty())
        return;
    // The temporary file lies in the record's own folder because rename works only within one file
    // system.
    std::string temporary = folder_ + "game.rec.XXXXXX";
    int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0)
        return fail("cannot create a file in " + folder_);
    const std::string path = folder_ + kUnfinished;
    // Synced before the rename, or a crash could leave the record's name on a file whose contents
    // never reached the disk.
    bool written = writeAll(fd, text) && ::fdatasync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return fail("cannot write " + path);
    }
    // With O_APPEND each write lands at the current end, also after cutTo has shortened the file;
    // a kept offset would leave a gap of zeros there.
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0)
        fail("cannot open " + path);
}

void GameRecordFile::appended(const std::string& line, bool durable) {
    if (fd_ < 0)
        return;
    if (!writeAll(fd_, line) || (durable && ::fdatasync(fd_) != 0))
        fail("cannot write " + folder_ + kUnfinished);
}

void GameRecordFile::cutTo(size_t size) {
    if (fd_ >= 0 && (::ftruncate(fd_, off_t(size)) != 0 || ::fdatasync(fd_) != 0))
        fail("cannot cut " + folder_ + kUnfinished);
}

void GameRecordFile::ended() {
    if (fd_ < 0)
        return;
    bool synced = ::fdatasync(fd_) == 0;
    close();
    const std::string finished = folder_ + kFinished;
    if (!synced || (::mkdir(finished.c_str(), 0700) != 0 && errno != EEXIST))
        return fail("cannot keep the finished game in " + finished);
    std::string target = finished + timeStamp() + ".rec";
    // rename would silently replace a file of the same name, so a taken name is tried again with a
    // later time.
    for (int tries = 0; tries < 100 && ::access(target.c_str(), F_OK) == 0; ++tries)
        target = finished + timeStamp() + ".rec";
    if (::rename((folder_ + kUnfinished).c_str(), target.c_str()) != 0)
        return fail("cannot move the finished game to " + finished);
    pruneFinished();
}

void GameRecordFile::pruneFinished() const {
    const std::vector<std::string> names = finishedNames(folder_ + kFinished);
    // The names come oldest first: with 23 of them and 20 kept, n runs over 0, 1 and 2. Adding on
    // the left avoids an unsigned difference below zero when there are fewer than 20.
    for (size_t n = 0; n + kFinishedKept < names.size(); ++n)
        ::unlink((folder_ + kFinished + names[n]).c_str());
}

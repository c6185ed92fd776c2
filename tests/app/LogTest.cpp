/*
 * Writes real log files and reads them back to check how the log starts over, formats, cuts and
 * redirects its messages, then checks the wording of exceptions. The log's target and its
 * restarted state outlast a single call, so each log test calls restartLog before its first
 * message, and the test that changes the target sets it back. A TempDir is made before a relative
 * file name is used.
 */
#include "app/Log.h"
#include "app/Exception.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogTest, FirstMessageOfARunTruncatesLaterOnesAppend) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the log opens the same file.
    std::ofstream("log.txt") << "previous run\n";
    restartLog();
    writeLog("one %d\n", 1);
    writeLog("%s\n", "two");
    EXPECT_EQ(readFile("log.txt"), "one 1\ntwo\n");
    restartLog();
    writeLog("fresh\n");
    EXPECT_EQ(readFile("log.txt"), "fresh\n");
}

TEST(LogTest, MessagesArePassedAsData) {
    TempDir dir;
    restartLog();
    // The percent signs are in the argument, not the format, so they must reach the file
    // unchanged; taken as a format, %s and %n would read arguments that were never passed.
    writeLog("%s", "100% sure %s %n");
    EXPECT_EQ(readFile("log.txt"), "100% sure %s %n");
}

TEST(LogTest, LongMessagesAreCut) {
    TempDir dir;
    restartLog();
    writeLog("%s", std::string(2000, 'x').c_str());
    EXPECT_EQ(readFile("log.txt").size(), 719u);
}

TEST(LogTest, GoesToTheChosenFileOrToStandardError) {
    TempDir dir;
    std::filesystem::create_directory("state");
    setLogFile("state/log.txt");
    restartLog();
    writeLog("in the state folder\n");
    testing::internal::CaptureStderr();
    setLogFile("");
    writeLog("on standard error\n");
    const std::string err = testing::internal::GetCapturedStderr();
    // The target is set back before the checks, for later tests in the same process; the last
    // check shows that naming log.txt does not create it.
    setLogFile("log.txt");
    EXPECT_EQ(readFile("state/log.txt"), "in the state folder\n");
    EXPECT_EQ(err, "on standard error\n");
    EXPECT_FALSE(std::filesystem::exists("log.txt"));
}

TEST(ExceptionTest, FileReasonSuffixes) {
    using Reason = FileException::Reason;
    // Reasons outside the four named ones, here 4 and -1, add no suffix and leave only the file
    // name.
    const std::pair<Reason, const char*> cases[] = {
        {FileException::Missing, "Exception: config.ini->is missing"},
        {FileException::Invalid, "Exception: config.ini->invalid"},
        {FileException::Corrupted, "Exception: config.ini->corrupted"},
        {FileException::CannotOpen, "Exception: config.ini->cannot be open"},
        {Reason(4), "Exception: config.ini"},
        {Reason(-1), "Exception: config.ini"}};
    for (auto [reason, message] : cases) {
        FileException e("config.ini", reason);
        // Reading through the base class shows that a handler catching Exception gets the suffix
        // too.
        const Exception& base = e;
        EXPECT_STREQ(base.message(), message);
    }
    EXPECT_STREQ(Exception("no device").message(), "Exception: no device");
}

} // namespace

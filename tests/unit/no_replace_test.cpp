// Publishing a finished file under a name that must never be replaced (accounts).
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/no_replace.h"
#include "platform/paths.h"

namespace {

// The temporary stream closes at the end of the statement, so the text is in the file before it is
// published.
void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
// A file that cannot be opened reads as an empty string.
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(NoReplace, PublishesUnderAFreeName) {
    ws::TempDir dir("ws-noreplace");
    write(dir.path() / "tmp", "alice\n");
    EXPECT_EQ(ws::publishNoReplace((dir.path() / "tmp").c_str(), (dir.path() / "alice").c_str()), 0);
    EXPECT_EQ(read(dir.path() / "alice"), "alice\n");
}

TEST(NoReplace, LeavesATakenNameAsItWas) {
    ws::TempDir dir("ws-noreplace");
    write(dir.path() / "alice", "first\n");
    write(dir.path() / "tmp", "second\n");
    // The error number is the return value itself, so a caller need not look at errno.
    EXPECT_EQ(ws::publishNoReplace((dir.path() / "tmp").c_str(), (dir.path() / "alice").c_str()), EEXIST);
    EXPECT_EQ(read(dir.path() / "alice"), "first\n");
}

// The source exists, so ENOENT here speaks of the target's folder, which the call does not create.
TEST(NoReplace, NamesTheFaultOfAMissingFolder) {
    ws::TempDir dir("ws-noreplace");
    write(dir.path() / "tmp", "x");
    EXPECT_EQ(ws::publishNoReplace((dir.path() / "tmp").c_str(), (dir.path() / "gone" / "alice").c_str()), ENOENT);
}

} // namespace

/*
 * Checks that a data folder has one lock holder at a time, within a process and between processes.
 * Each test uses its own temporary folder and judges an acquire by the returned pointer and by the
 * message left in the string. The lock lasts as long as the returned object or its process does,
 * so the tests release it by resetting the pointer or by killing a child.
 */
#include "platform/instance_lock.h"

#include "platform/paths.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using ws::InstanceLock;

TEST(InstanceLock, OneHolderPerFolderUntilItLetsGo) {
    ws::TempDir tmp("ws_lock");
    const fs::path folder = tmp.path() / "data";
    std::string why;
    auto first = InstanceLock::acquire(folder, why);
    ASSERT_NE(first, nullptr) << why;
    EXPECT_TRUE(fs::is_regular_file(folder / "instance.lock"));

    // The same process is refused as well, so the holder named in the message is this test's own
    // pid.
    auto second = InstanceLock::acquire(folder, why);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(why, "the game is already running on the data folder \"" + folder.string() + "\" (process " +
                       std::to_string(getpid()) + "); close it first, or give this one another --data-dir");

    std::string other;
    auto elsewhere = InstanceLock::acquire(tmp.path() / "other", other);
    EXPECT_NE(elsewhere, nullptr) << other;

    first.reset();
    auto again = InstanceLock::acquire(folder, why);
    EXPECT_NE(again, nullptr) << why;
}

// A folder that cannot even be made is not "held by another game": the run goes on without the
// lock and the store says what is wrong.
TEST(InstanceLock, AFolderThatCannotBeMadeIsNotTakenForAnotherGame) {
    ws::TempDir tmp("ws_lock");
    { std::FILE* f = std::fopen((tmp.path() / "plain").c_str(), "w"); std::fclose(f); }
    std::string why;
    // Starts as true so that the check below proves acquire wrote false.
    bool heldElsewhere = true;
    // "plain" is a regular file, so no folder can be made beneath it.
    EXPECT_EQ(InstanceLock::acquire(tmp.path() / "plain" / "data", why, heldElsewhere), nullptr);
    EXPECT_FALSE(heldElsewhere);
    EXPECT_EQ(why.rfind("cannot lock the data folder \"" + (tmp.path() / "plain" / "data").string() + "\": ", 0), 0u) << why;
}

// The kernel drops the lock with the process, however it ends.
TEST(InstanceLock, AKilledHolderLeavesNoStaleLock) {
    ws::TempDir tmp("ws_lock");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        std::string why;
        auto lock = InstanceLock::acquire(tmp.path(), why);
        char c = lock ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) _exit(2);
        pause();
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has tried for the lock; without this wait the parent could get there
    // first.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    std::string why;
    EXPECT_EQ(InstanceLock::acquire(tmp.path(), why), nullptr);
    EXPECT_NE(why.find("(process " + std::to_string(child) + ")"), std::string::npos) << why;
    kill(child, SIGKILL);
    // kill only sends the signal; waiting makes sure the child is gone before the lock is tried
    // again.
    waitpid(child, nullptr, 0);
    EXPECT_NE(InstanceLock::acquire(tmp.path(), why), nullptr) << why;
    close(ready[0]);
    close(ready[1]);
}

/*
 * Forks the test; as root, the child hands the tree to an unprivileged user and gives up its
 * privileges before it runs the body. The child's exit code carries the result to the parent,
 * which turns anything but 0 into a failure.
 */
#include "harness/unprivileged.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness/child_process.h"

namespace harness {

namespace fs = std::filesystem;

namespace {

// In the child: `tree` to the user, then this process to the user for good.
bool become(const fs::path& tree, uid_t uid, gid_t gid) {
    // lchown changes a symbolic link itself, not the target it names.
    bool given = lchown(tree.c_str(), uid, gid) == 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(tree, ec); given && !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        given = lchown(it->path().c_str(), uid, gid) == 0;
    if (!given || ec) {
        ADD_FAILURE() << tree << " could not be given to the user";
        return false;
    }
    // Groups go first, because after setuid the process may no longer change them. The last
    // setuid(0) has to fail: success would mean that root can be regained.
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || setuid(0) == 0) {
        ADD_FAILURE() << "the child could not drop its privileges";
        return false;
    }
    if (access(tree.c_str(), R_OK | X_OK) != 0) {
        ADD_FAILURE() << tree << " is out of the user's reach (a folder above it is closed to others)";
        return false;
    }
    return true;
}

}  // namespace

void as_unprivileged_child(const fs::path& tree, const std::function<void()>& body) {
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (uid == 0) {
        passwd entry{};
        passwd* nobody = nullptr;
        std::vector<char> buf(16384);
        ASSERT_EQ(getpwnam_r("nobody", &entry, buf.data(), buf.size(), &nobody), 0);
        ASSERT_NE(nobody, nullptr) << "no user nobody";
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    // Output still buffered at the fork would be written by both processes.
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0) << "fork failed";
    if (pid == 0) {
        if (geteuid() == uid || become(tree, uid, gid)) body();
        std::fflush(nullptr);
        // _exit runs no destructors, so the child's copies of the parent's objects do not clean up
        // what the parent still uses.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    EXPECT_EQ(wait_for_exit(pid), 0) << "the part run as user " << uid << " failed (its failures are above)";
}

}  // namespace harness

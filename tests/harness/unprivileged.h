// A part of a test that needs an unprivileged user: the tests run as root in
// CI, and root writes into any directory whatever its permission bits.
#pragma once

#include <filesystem>
#include <functional>

namespace harness {

// Runs `body` in a child process of the test, as the user nobody when the
// test runs as root (as the test's own user otherwise), `tree` and all below
// it given to that user first. The child's failures are reported as they
// happen; the test fails when the child failed or did not end normally.
void as_unprivileged_child(const std::filesystem::path& tree, const std::function<void()>& body);

}  // namespace harness

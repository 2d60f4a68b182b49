// Runs a piece of a test as a user for whom file permissions hold. The tests
// run as root in CI, and root reads and writes past every permission; a check
// of an unreadable folder or a read-only file must run as someone else there,
// and as the current user anywhere else.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quendra::testing {

// Runs `action` in a child process which, when the tests run as root, first
// becomes the unprivileged user and group 65534 ("nobody"). The action does
// not assert (the child's failures would be lost); it returns the text the
// test then checks. nullopt when the child could not change its user or did
// not end normally.
std::optional<std::string> RunUnprivileged(const std::function<std::string()>& action);

// Gives a folder and everything below it to the user that RunUnprivileged
// runs as, so that the action may work in it; nothing changes unless root.
void HandToUnprivilegedUser(const std::filesystem::path& folder);

}  // namespace quendra::testing

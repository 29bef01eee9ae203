#pragma once
// Tests that change what a process may do (file-size limits, mounts,
// privileges) run their body in a child process of their own, so that no
// other test sees the change. POSIX only.

#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

// Runs body in a child process and returns what it returned. The child ends
// with _exit, so that it runs no test teardown; a body that throws returns
// "unexpected: " and the error, a child ended by a signal "child ended by
// signal N".
std::string RunInChild(const std::function<std::string()>& body);

// For the child: makes folder read-only for this process alone, whoever it
// runs as (root writes into any folder whatever its mode): a read-only bind
// mount in a mount namespace of its own, inside a user namespace of its own
// when the process is not root. Returns an empty text, or what failed, which
// the test reports as its failure: it never passes without the mount.
std::string MountReadOnly(const std::filesystem::path& folder);

// For the child: gives up the privileges that let root read and write any
// file whatever its mode, so that modes count as they do for a teacher's
// account. Returns an empty text, or what failed.
std::string ObeyFileModes();

}  // namespace testsupport

/*
 * Runs a test's body in a forked child and brings its text back through a pipe, and offers
 * restrictions for that child to put on itself. These act on the calling process and are not
 * undone, so they belong inside the body, ahead of the action they are to hinder.
 */
#include "tests/support/childprocess.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace testsupport {
namespace {

// Reads errno, so it must come directly after the call that failed.
std::string Failed(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteText(const char* file, const std::string& text) {
  const int fd = open(file, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && written;
}

// A user namespace in which this process is root for its own files only.
std::string EnterOwnUserNamespace() {
  // Both ids are read before unshare, since an unmapped process in a new user namespace no longer
  // sees its own.
  const std::string uid = std::to_string(geteuid());
  const std::string gid = std::to_string(getegid());
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return Failed("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
  // An unprivileged process may write gid_map only after setgroups is denied. "0 1000 1" would map
  // id 0 inside to id 1000 outside, for one id.
  if (!WriteText("/proc/self/setgroups", "deny") || !WriteText("/proc/self/uid_map", "0 " + uid + " 1") ||
      !WriteText("/proc/self/gid_map", "0 " + gid + " 1")) {
    return Failed("mapping the user");
  }
  return {};
}

}  // namespace

std::string RunInChild(const std::function<std::string()>& body) {
  int channel[2];
  if (pipe(channel) != 0) return Failed("pipe");
  const pid_t child = fork();
  if (child < 0) return Failed("fork");
  if (child == 0) {
    close(channel[0]);
    std::string report;
    try {
      report = body();
    } catch (const std::exception& error) {
      report = std::string("unexpected: ") + error.what();
    }
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t put = write(channel[1], report.data() + done, report.size() - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    _exit(0);
  }
  // While the parent held this end open, its read would never meet the end of the pipe.
  close(channel[1]);
  std::string report;
  char buffer[4096];
  // Drained before waitpid: a report larger than the pipe's buffer would otherwise leave both
  // processes waiting.
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "child ended by signal " + std::to_string(WTERMSIG(status));
  return report;
}

std::string MountReadOnly(const std::filesystem::path& folder) {
  if (geteuid() == 0) {
    if (unshare(CLONE_NEWNS) != 0) return Failed("unshare(CLONE_NEWNS)");
  } else if (std::string failed = EnterOwnUserNamespace(); !failed.empty()) {
    return failed;
  }
  const std::string where = folder.string();
  // Keeps the mounts below from spreading to the namespace the child came from.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Failed("making / private");
  // Binding the folder onto itself makes it a mount of its own, so the remount can turn it
  // read-only without touching its surroundings.
  if (mount(where.c_str(), where.c_str(), nullptr, MS_BIND, nullptr) != 0) return Failed("bind " + where);
  // The flags that the mount underneath holds stay: a user namespace may not
  // clear them.
  struct statvfs info {};
  if (statvfs(where.c_str(), &info) != 0) return Failed("statvfs " + where);
  unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY;
  const std::pair<unsigned long, unsigned long> kept[] = {
      {ST_NOSUID, MS_NOSUID},   {ST_NODEV, MS_NODEV},           {ST_NOEXEC, MS_NOEXEC},
      {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME}};
  for (const auto& [held, flag] : kept) {
    if ((info.f_flag & held) != 0) flags |= flag;
  }
  if (mount(nullptr, where.c_str(), nullptr, flags, nullptr) != 0) return Failed("read-only " + where);
  return {};
}

std::string ObeyFileModes() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return Failed("capget");
  // Leaving the permitted set too means the process cannot raise them again. Each word holds 32
  // capabilities: number 3 is bit 3 of word 0.
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    data[capability / 32].effective &= ~(1u << (capability % 32));
    data[capability / 32].permitted &= ~(1u << (capability % 32));
  }
  if (syscall(SYS_capset, &header, data) != 0) return Failed("capset");
  return {};
}

}  // namespace testsupport

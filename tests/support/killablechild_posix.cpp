/*
 * Forks a child for the piece and learns through a pipe that the piece is about to begin, so the
 * delay before SIGKILL leaves out the fork; the wait status then tells the three ends apart.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/support/killablechild.h"

namespace testsupport {

ChildEnd RunKillable(ChildPiece piece, const std::string& argument,
                     std::optional<std::chrono::microseconds> killAfter) {
  int began[2];
  if (pipe(began) != 0) return ChildEnd::kFailed;
  const pid_t child = fork();
  if (child < 0) return ChildEnd::kFailed;
  if (child == 0) {
    close(began[0]);
    if (write(began[1], "b", 1) != 1) _exit(3);
    close(began[1]);
    try {
      piece(argument);
    } catch (...) {
      _exit(2);
    }
    _exit(0);
  }
  // While the parent held this end open, the read below would never see end of file from a child
  // that died before writing.
  close(began[1]);
  char signal = 0;
  const bool started = read(began[0], &signal, 1) == 1;
  close(began[0]);
  if (started && killAfter) {
    std::this_thread::sleep_for(*killAfter);
    kill(child, SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A piece that ends before the kill lands still counts as kReturned, because its exit status
  // stands.
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ChildEnd::kKilled;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::kReturned : ChildEnd::kFailed;
}

void KillThisProcess() {
  kill(getpid(), SIGKILL);
  _exit(9);  // not reached
}

void RunPieceIfChild(ChildPiece) {}

}  // namespace testsupport

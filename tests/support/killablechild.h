#pragma once
// A piece of a test run in a child process that may be killed part way, as
// a power cut or the task manager would end the program: by itself, at a
// point it chooses (KillThisProcess), or from outside a while after the
// piece began. On POSIX the child is a fork; on Windows, which has none, it
// is the test program started again, told through its environment what to
// run, and ended with TerminateProcess.

#include <chrono>
#include <optional>
#include <string>

namespace testsupport {

// What the child runs; the argument is any bytes.
using ChildPiece = void (*)(const std::string& argument);

enum class ChildEnd {
  kReturned,  // the piece ran to its end
  kKilled,    // KillThisProcess, or the kill from outside
  kFailed,    // the piece threw, or the child could not start
};

// Runs piece(argument) in a child and waits for its end. With killAfter, the
// child is killed from outside that long after the piece began (the child's
// own start is not counted: on Windows it takes far longer than a save).
ChildEnd RunKillable(ChildPiece piece, const std::string& argument,
                     std::optional<std::chrono::microseconds> killAfter);

// Ends this process at once: no destructor runs, no buffer is written.
[[noreturn]] void KillThisProcess();

// For Windows, where the child is the test program again: its main calls
// this first. In a child started by RunKillable it runs the piece and ends
// the process; elsewhere it returns at once (on POSIX always).
void RunPieceIfChild(ChildPiece piece);

}  // namespace testsupport

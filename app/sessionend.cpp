/*
 * Carries SIGTERM and SIGHUP from a signal handler to Qt's event loop through a socket pair:
 * OnSignal writes a byte, and the notifier's slot reads it and calls ended. On Windows the
 * function does nothing.
 */
#include "app/sessionend.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#endif

namespace app {

#ifdef _WIN32

void WhenAskedToEnd(QObject*, std::function<void()>) {}

#else

namespace {

// The handler only writes a byte; the event loop reads it and does the work.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  // write is allowed in a signal handler; Qt calls and memory allocation are not.
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

}  // namespace

void WhenAskedToEnd(QObject* context, std::function<void()> ended) {
  if (signalPipe[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [ended = std::move(ended)] {
    char byte = 0;
    if (read(signalPipe[0], &byte, 1) != 1) return;
    ended();
  });
  // Installed last, when the sockets and the notifier are ready for a byte.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

#endif

}  // namespace app

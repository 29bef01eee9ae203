#pragma once
// The system asking the program to end, other than through its session
// manager: SIGTERM and SIGHUP on POSIX (a shutdown, a closed terminal, a
// `kill`). On Windows the session manager's request is the only one, and
// this does nothing.

#include <functional>

class QObject;

namespace app {

// Calls ended on the event loop each time such a request comes, while context
// lives.
void WhenAskedToEnd(QObject* context, std::function<void()> ended);

}  // namespace app

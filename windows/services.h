#pragma once
// What the windows take from outside: the boxes, the clock and the regional
// settings. The program passes the system's; tests pass their own.

#include <functional>

#include "records/regional.h"
#include "windows/dialogs.h"

namespace windows {

struct Services {
  Dialogs& dialogs;
  std::function<records::Moment()> now;
  records::RegionalSettings settings;
};

}  // namespace windows

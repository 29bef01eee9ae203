#pragma once
// What the windows take from outside: the boxes, the clock and the regional
// settings. The program passes the system's; tests pass their own.

#include <functional>
#include <optional>
#include <string_view>

#include "records/dates.h"
#include "records/errors.h"
#include "records/regional.h"
#include "windows/dialogs.h"

namespace windows {

struct Services {
  Dialogs& dialogs;
  std::function<records::Moment()> now;
  records::RegionalSettings settings;

  // The date a date box names, as a save reads it, or nothing where it names
  // none (the save says so).
  std::optional<records::Date> DateInBox(std::string_view box) const {
    try {
      return records::ReadDateBox(box, settings, now());
    } catch (const records::PlatformError&) {
      return std::nullopt;
    }
  }
};

}  // namespace windows

#pragma once
// The school's settings that are counts, each described once: its key in
// hokenshitsu.ini, its range and its default. The file's reader and writer
// (reports/policy/schoolsettings.cpp, whose table of entries points here), the
// settings dialog, the statistics window, the command line and the reports
// all read them here.

#include <string_view>

namespace reports {

struct CountSetting {
  std::string_view group;  // of hokenshitsu.ini
  std::string_view key;
  int least;
  int most;
  int byDefault;
  std::string_view what;  // UTF-8, for the file's problems: "頻回来室者の回数"
};

// 頻回来室者: a student with at least this many visits in the period.
inline constexpr CountSetting kFrequentVisitsSetting{"report", "frequent", 1, 999, 3, "頻回来室者の回数"};
// 学級の発熱の注意: a class with this many fevers on a day is shown in the
// warning colour.
inline constexpr CountSetting kFeverStudentsSetting{"report", "fever", 1, 99, 3, "発熱の人数"};

}  // namespace reports

#pragma once
// The school's own settings: its name and the teacher's for the reports,
// its terms, how many visits make a frequent visitor, and from how many
// students with a fever a class's count warns. They are kept in the working
// folder's "hokenshitsu.ini", in Qt's INI form and UTF-8:
//
//   [choices]
//   surgical-part=首、胸、腹
//   surgical-treatment=早退、保護者迎え
//
//   [report]
//   fever=3
//   frequent=3
//
//   [school]
//   name=市立さくら中学校
//   teacher=山田　花子
//
//   [terms]
//   term1=4/1
//   term2=9/1
//   term3=1/1
//
// Every entry may be left out; without the file the program works with the
// defaults. No Qt: QSettings reads and writes the same file (the windows'
// tests hold both to it). Texts are CP932 byte strings unless they say
// otherwise.

#include <map>
#include <span>
#include <string_view>

#include "records/bytes.h"
#include "records/foldernames.h"
#include "reports/entry/fever.h"
#include "reports/policy/calendar.h"
#include "reports/policy/countsettings.h"
#include "reports/stats/report.h"

namespace reports {

inline constexpr std::string_view kSettingsFileName = records::FolderNameOf(records::WorkingName::Settings);

// The school's own choices, offered after the fixed ones of a box of the
// entry windows.
enum class ChoiceList {
  InternalCause,       // 原因 of 内科
  InternalOnset,       // 発生日時 (いつから) of 内科
  InternalTreatment,   // 処置 of 内科
  SurgicalCause,       // 原因 of 外科
  SurgicalOccurrence,  // 発生日時 of 外科
  SurgicalPart,        // 部位 of 外科
  SurgicalTreatment,   // 処置 of 外科
};
inline constexpr ChoiceList kChoiceLists[] = {ChoiceList::InternalTreatment, ChoiceList::InternalCause,
                                              ChoiceList::InternalOnset,     ChoiceList::SurgicalTreatment,
                                              ChoiceList::SurgicalPart,      ChoiceList::SurgicalCause,
                                              ChoiceList::SurgicalOccurrence};
// 処置（内科） and the like (UTF-8).
const char* ChoiceListTitle(ChoiceList list);

struct SchoolSettings {
  records::Bytes schoolName;  // empty: not given
  records::Bytes teacher;
  SchoolTerms terms;                                      // three terms from 4/1, 9/1 and 1/1
  int frequentVisits = kFrequentVisitsSetting.byDefault;  // 頻回来室者: at least this many visits
  // The fever count of a class warns from this many students on.
  int feverStudents = kFeverStudentsSetting.byDefault;
  // The school's own choices of each list (CP932), written in the file
  // joined by 、; a list left out holds none.
  std::map<ChoiceList, records::Lines> choices;
  friend bool operator==(const SchoolSettings&, const SchoolSettings&) = default;
};

// What an entry of the file holds, and so how it is read and written.
enum class SettingKind {
  Text,       // a name, written in UTF-8 and held in CP932; one that CP932 cannot hold is refused
  Count,      // a whole number in its CountSetting's range; one outside it is refused
  TermStart,  // a term's first day, 4/1; the three terms are one setting, read together
  Choices,    // a list of choices joined by 、, each held in CP932
};

// One entry of the file: its group and key, what it holds and the setting
// it holds it in. Its default is the setting's in SchoolSettings{} (a
// count's is its CountSetting's).
struct SettingEntry {
  std::string_view group;
  std::string_view key;
  SettingKind kind;
  records::Bytes SchoolSettings::*text = nullptr;  // Text
  const CountSetting* count = nullptr;             // Count: its range and default
  int SchoolSettings::*number = nullptr;           // Count
  std::size_t term = 0;                            // TermStart: 0, 1 or 2
  ChoiceList list = ChoiceList::InternalCause;     // Choices
};

// Every entry of the file, each described once, in the order QSettings
// writes them: groups and keys in alphabetical order. The file's reader and
// writer go by this table.
std::span<const SettingEntry> SettingEntries();

// What reading the file gave: its settings, or the defaults and what is
// wrong with it.
struct SettingsReading {
  SchoolSettings settings;
  // Empty when the file is fine or missing; otherwise the message for the
  // teacher (CP932), naming the file and each line left out, one a line.
  records::Bytes problem;
};

// The settings that a file's text (UTF-8, perhaps with a byte-order mark)
// holds. A line that is not an entry, an entry this program does not know,
// a value that does not read, or a text that code page 932 cannot hold is
// left out alone: its setting keeps the default (the three terms are one
// setting), every other entry counts, and the problem names each such line.
SettingsReading ParseSchoolSettings(std::string_view text);

// The settings of the folder's file; the defaults without one. A file that
// cannot be read is a problem too: the program carries on with the defaults.
SettingsReading ReadSchoolSettings(std::string_view folder);

// The file's text for the settings (UTF-8, LF line ends), as QSettings
// writes it. Entries that hold the default are written too, so that the
// teacher sees what there is to change.
std::string SchoolSettingsText(const SchoolSettings& settings);

// Writes the folder's file in one step (records::ReplaceFile). Throws
// records::PlatformError when it cannot be written.
void WriteSchoolSettings(std::string_view folder, const SchoolSettings& settings);

// The options of a report for the school: its terms, its threshold of
// 頻回来室者, its name and the teacher's for the heading.
ReportOptions OptionsOf(const SchoolSettings& settings);

// 4/1: a term's start as the file and the window write it.
std::string MonthDayText(const MonthDay& day);

}  // namespace reports

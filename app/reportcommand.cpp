/*
 * Turns a command line into one output file of statistics. ReadArguments checks the line and fills
 * a Request, whose period, flags and format drive all that follows; RunReportCommand then settles
 * the output path, reads the school settings, reads the visits list, the day's journal, the
 * monthly report or the report of a period, and hands it to the chosen format's write function.
 * The day logs are read only once the arguments and the path are accepted, and the output is
 * written only once the reading has succeeded. Bad arguments or a refused path give kBadArguments;
 * a failed read or write gives kReportFailed.
 */
#include "app/reportcommand.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include "exports/formats.h"
#include "records/codepage.h"
#include "records/dates.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/regional.h"
#include "reports/logs/visitrows.h"
#include "reports/logs/visits.h"
#include "reports/policy/countsettings.h"
#include "reports/policy/outputguard.h"
#include "reports/policy/schoolsettings.h"
#include "reports/stats/classorder.h"
#include "reports/stats/dayjournal.h"
#include "reports/stats/monthly.h"
#include "reports/stats/report.h"

namespace app {
namespace {

// The usage is kept in pieces because the extensions come from the format lists: this piece and
// the next end in an open bracket, which Usage fills and closes.
constexpr std::string_view kUsage =
    "使い方: hokenshitsu report --from YYYY-MM-DD --to YYYY-MM-DD [--frequent N] [--no-names] --out FILE\n"
    "        hokenshitsu report --monthly YYYY-MM [--appendix] [--era] [--frequent-names] [--frequent N] "
    "[--no-names] --out FILE\n"
    "        hokenshitsu report --daily YYYY-MM-DD [--no-names] --out FILE（";
constexpr std::string_view kUsageVisits =
    "        hokenshitsu report --visits --from YYYY-MM-DD --to YYYY-MM-DD [--no-names] --out FILE（";
constexpr std::string_view kUsageEnd =
    "  作業フォルダーの来室記録を集計し（--monthly は月報、--daily は保健日誌、--visits は来室一覧）、FILE "
    "に書き出します。"
    "形式は FILE の拡張子で決まります:";

// The formats' extensions: ".pdf か .xlsx".
template <typename Value>
std::string Extensions(const std::vector<exports::ExportFormat<Value>>& formats) {
  // Still empty at the first format, so the separator comes between extensions and never in front.
  std::string text;
  for (const auto& format : formats)
    text += (text.empty() ? "" : " か ") + std::string(format.kind.extension);
  return text;
}

// Put together from the format lists and the frequent-visits setting, so a format added there or a
// changed default shows here without an edit. The journal's extensions follow kUsage directly
// because its last line is the one for --daily.
std::string Usage() {
  std::string usage = std::string(kUsage) + Extensions(exports::DayJournalFormats()) + "）\n" +
                      std::string(kUsageVisits) + Extensions(exports::VisitRowsFormats()) + "）\n" +
                      std::string(kUsageEnd);
  for (const auto& format : exports::ReportFormats()) usage += " " + std::string(format.kind.extension);
  return usage + "\n  --frequent N: 頻回来室者とする来室回数（既定は hokenshitsu.ini の値、なければ " +
         std::to_string(reports::kFrequentVisitsSetting.byDefault) +
         "）"
         "　--no-names: 生徒の氏名を出さず、クラスと番号で示します"
         "\n  --appendix: 月報の後に付表（全部の表）を付けます　--era: 月を和暦で書きます"
         "　--frequent-names: 月報の頻回来室者に氏名も書きます\n";
}

struct BadArguments {
  std::string message;  // UTF-8
};

// A date written exactly as YYYY-MM-DD, and a day of the calendar.
std::optional<records::Date> ReadIsoDate(std::string_view text) {
  // The length is tested first: it keeps the indexes 4 and 7, and the three slices read below,
  // inside the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&text](std::size_t at, std::size_t length) -> std::optional<int> {
    int value = 0;
    const char* const first = text.data() + at;
    const char* const last = first + length;
    // from_chars accepts a minus sign, so "-026-04-01" would give the year -26 without this test.
    // Once the slice is known to be two or four digits, the number fits an int and the result of
    // from_chars needs no check.
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::from_chars(first, last, value);
    return value;
  };
  const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
  if (!year || !month || !day) return std::nullopt;
  const records::Date date{*year, *month, *day};
  // Refuses a date of the right form that does not exist, such as 2026-02-30.
  if (!records::IsValidDate(date)) return std::nullopt;
  return date;
}

// A month written exactly as YYYY-MM.
std::optional<records::Date> ReadIsoMonth(std::string_view text) {
  if (text.size() != 7) return std::nullopt;
  // "2026-04" becomes "2026-04-01", so the month goes through the same digit and calendar checks
  // as a date. The caller widens the first day to the whole month.
  return ReadIsoDate(std::string(text) + "-01");
}

// Once ReadArguments returns, at most one of monthly, daily and visits is true; none means the
// report of a period given by --from and --to. Exactly one of the three format pointers is then
// set, the one that RunReportCommand writes through. None of them is owned here.
struct Request {
  reports::Period period;
  bool monthly = false;  // the monthly report of the period's month
  bool daily = false;    // the journal of the period's one day
  bool visits = false;   // every visit of the period, one row each
  // Empty when --frequent was not given, and the school settings' own count then stays in force.
  std::optional<int> frequent;
  bool hideNames = false;
  bool appendix = false;
  bool era = false;
  bool frequentNames = false;
  std::string out;  // native
  const exports::ExportFormat<reports::Report>* format = nullptr;
  const exports::ExportFormat<reports::DayJournal>* journalFormat = nullptr;
  const exports::ExportFormat<reports::VisitRows>* visitsFormat = nullptr;
};

// Works in two passes: the loop only sorts names and values into a map, and the checks follow, so
// the options may come in any order. It throws BadArguments at the first problem.
Request ReadArguments(const std::vector<std::string>& arguments) {
  std::map<std::string, std::string> values;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> value;
    // Both "--out FILE" and "--out=FILE" are read. Only the first equals sign splits, so
    // "--out=a=b.csv" gives the value "a=b.csv".
    const std::size_t equals = name.find('=');
    if (name.starts_with("--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    // A flag is taken only without a value: "--era=1" passes this branch by and is refused below
    // as an unknown argument.
    if ((name == "--no-names" || name == "--appendix" || name == "--era" || name == "--frequent-names" ||
         name == "--visits") &&
        !value) {
      // emplace keeps the earlier entry and reports false, so a repeated option is refused instead
      // of one of the two winning unseen.
      if (!values.emplace(name, "").second) throw BadArguments{name + " が二度あります"};
      continue;
    }
    if (name != "--from" && name != "--to" && name != "--monthly" && name != "--daily" &&
        name != "--frequent" && name != "--out") {
      throw BadArguments{"知らない引数です: " + name};
    }
    if (!value) {
      if (i + 1 == arguments.size()) throw BadArguments{name + " の値がありません"};
      // The next argument is taken whatever it looks like, and the step of i keeps the loop from
      // reading it again as an option.
      value = arguments[++i];
    }
    if (!values.emplace(name, *value).second) throw BadArguments{name + " が二度あります"};
  }
  Request request;
  request.monthly = values.contains("--monthly");
  request.daily = values.contains("--daily");
  request.visits = values.contains("--visits");
  // Together with the check of --monthly against --daily below, this leaves at most one mode,
  // which the branches further down rely on.
  if (request.visits && (request.monthly || request.daily))
    throw BadArguments{"--visits は --monthly・--daily と一緒に使えません"};
  request.hideNames = values.contains("--no-names");
  request.appendix = values.contains("--appendix");
  request.era = values.contains("--era");
  request.frequentNames = values.contains("--frequent-names");
  if ((request.appendix || request.era || request.frequentNames) && !request.monthly)
    throw BadArguments{"--appendix・--era・--frequent-names は --monthly と一緒に使います"};
  if (request.monthly && request.daily) throw BadArguments{"--monthly と --daily は一緒に使えません"};
  // These two modes carry their own period, which --from or --to could contradict.
  if ((request.monthly || request.daily) && (values.contains("--from") || values.contains("--to"))) {
    throw BadArguments{std::string(request.monthly ? "--monthly" : "--daily") +
                       " と --from・--to は一緒に使えません"};
  }
  for (const char* required : {"--from", "--to", "--out"}) {
    // A month or a day needs only --out; the plain report and --visits need all three. The order
    // of the list decides which missing option is named first.
    if ((request.monthly || request.daily) && std::string_view(required) != "--out") continue;
    if (!values.contains(required)) throw BadArguments{std::string(required) + " がありません"};
  }

  if (request.daily) {
    const auto day = ReadIsoDate(values["--daily"]);
    if (!day) throw BadArguments{"--daily の日付が読めません: " + values["--daily"]};
    // A single day is a period whose two ends are the same date.
    request.period = {*day, *day};
  } else if (request.monthly) {
    const auto month = ReadIsoMonth(values["--monthly"]);
    if (!month) throw BadArguments{"--monthly の月が読めません: " + values["--monthly"]};
    request.period = reports::MonthOf(*month);
  } else {
    const auto from = ReadIsoDate(values["--from"]);
    const auto to = ReadIsoDate(values["--to"]);
    if (!from) throw BadArguments{"--from の日付が読めません: " + values["--from"]};
    if (!to) throw BadArguments{"--to の日付が読めません: " + values["--to"]};
    // Equal dates pass and give a period of one day, as --daily does.
    if (*to < *from) throw BadArguments{"--to が --from より前です"};
    request.period = {*from, *to};
  }

  if (values.contains("--frequent")) {
    const std::string& text = values["--frequent"];
    int frequent = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frequent);
    // Any count from the least up: the most bounds only what the file and
    // the dialog keep.
    const int least = reports::kFrequentVisitsSetting.least;
    // The error code catches a number too large for an int, and the end test catches trailing text
    // such as "12x".
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || frequent < least) {
      throw BadArguments{"--frequent は " + std::to_string(least) + " 以上の整数です: " + text};
    }
    request.frequent = frequent;
  }

  request.out = values["--out"];
  // Each mode looks the extension up in its own format list, and the early return leaves the other
  // format pointers null.
  if (request.visits) {
    request.visitsFormat = exports::FormatOf(request.out, exports::VisitRowsFormats());
    if (request.out.empty() || request.visitsFormat == nullptr)
      throw BadArguments{"来室一覧は " + Extensions(exports::VisitRowsFormats()) +
                         " に書き出します: " + request.out};
    return request;
  }
  if (request.daily) {
    request.journalFormat = exports::FormatOf(request.out, exports::DayJournalFormats());
    if (request.out.empty() || request.journalFormat == nullptr)
      throw BadArguments{"保健日誌は " + Extensions(exports::DayJournalFormats()) +
                         " に書き出します: " + request.out};
    return request;
  }
  request.format = exports::FormatOf(request.out, exports::ReportFormats());
  if (request.out.empty() || request.format == nullptr) {
    throw BadArguments{"この形式には対応していません: " + request.out};
  }
  return request;
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    out << Usage();
    return kReportWritten;
  }
  Request request;
  try {
    // Only the parsing can throw BadArguments. The refusals further down print their message
    // without the usage.
    request = ReadArguments(arguments);
  } catch (const BadArguments& bad) {
    err << bad.message << "\n" << Usage();
    return kBadArguments;
  }

  const records::Bytes folder = records::WorkingFolder();
  // A name that code page 932 cannot hold is refused: written as "?" it
  // would name another file.
  const std::optional<records::Bytes> exact = records::FromNativePathExactly(request.out);
  if (!exact) {
    // The name is printed as it was given, because it has no CP932 form to put into the message;
    // the message is therefore made with an empty name.
    err << records::DecodeCp932(reports::UnstorablePathMessage("")) << request.out << "\n";
    return kBadArguments;
  }
  const records::Bytes path = *exact;
  // Before anything is read: a report never replaces the folder's own data.
  try {
    exports::RefuseWorkingFolderData(folder, path);
  } catch (const records::PlatformError& refused) {
    err << records::DecodeCp932(refused.text()) << "\n";
    return kBadArguments;
  }
  // A malformed settings file is told of, and the report made with the
  // defaults.
  const reports::SettingsReading school = reports::ReadSchoolSettings(folder);
  if (!school.problem.empty()) err << records::DecodeCp932(school.problem) << "\n";
  reports::ReportOptions options = reports::OptionsOf(school.settings);
  // The command line is laid over the school settings. --frequent replaces their count only when
  // it was given, while the four flags below are set in every case, to false when their option is
  // absent.
  if (request.frequent) options.frequentVisits = *request.frequent;
  options.hideNames = request.hideNames;
  options.appendix = request.appendix;
  options.japaneseEra = request.era;
  options.frequentNames = request.frequentNames;
  // Only the one that matches the request is filled. They stand outside the try blocks because
  // reading and writing are separate steps with different error messages.
  reports::Report report;
  reports::DayJournal journal;
  reports::VisitRows visits;
  try {
    // Takes the terms from the options, so the school settings have to be read before it.
    const records::Lines classList = reports::ReadClassOrder(folder, request.period, options.terms);
    const records::RegionalSettings settings = records::SystemRegionalSettings();
    if (request.visits) {
      visits = reports::ReadVisitRows(folder, request.period, settings, request.hideNames);
    } else if (request.daily) {
      // Both ends of the period are the same day here, so the first is the journal's date.
      journal = reports::ReadDayJournal(folder, request.period.first, settings, classList, options);
    } else {
      report = request.monthly
                   ? reports::ReadMonthlyReport(folder, request.period.first.year, request.period.first.month,
                                                settings, classList, options)
                   : reports::ReadReport(folder, request.period, settings, classList, options);
    }
  } catch (const records::PlatformError& error) {
    // The texts of the errors that reading raises hold the file's path.
    err << records::DecodeCp932(records::ErrorBoxText(error.text())) << "\n";
    return kReportFailed;
  }

  try {
    if (request.visits) {
      request.visitsFormat->write(visits, path);
    } else if (request.daily) {
      request.journalFormat->write(journal, path);
    } else {
      request.format->write(report, path);
    }
  } catch (const records::PlatformError& error) {
    // A failed write's own text names no file.
    const records::Bytes text = records::ErrorBoxText(error.text());
    // The path goes in front only when the text does not hold it already, so that the file is
    // named once. The search runs on CP932 bytes on both sides, and the decoding for err comes
    // last.
    err << records::DecodeCp932(text.find(path) == records::Bytes::npos ? path + ": " + text : text) << "\n";
    return kReportFailed;
  }
  return kReportWritten;
}

}  // namespace app

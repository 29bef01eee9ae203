/*
 * Sets up the working folder's class list and rosters from the command line. RunListsCommand picks
 * a handler by the first argument; the handler parses the rest, finds the working folder and calls
 * the functions that read and write it. A bad command line travels as a BadArguments exception up
 * to RunListsCommand, while a records::PlatformError is caught in the handler and becomes
 * kReportFailed. Import and Link show what they would keep and write only with --yes; NewYear acts
 * at once. Import and NewYear end by offering the links between two years' students that Link can
 * then keep.
 */
#include "app/listscommand.h"

#include <charconv>
#include <optional>

#include "app/reportcommand.h"
#include "lists/rosterimport.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/regional.h"
#include "records/schoolyears.h"
#include "reports/policy/calendar.h"
#include "reports/stats/children.h"

namespace app {
namespace {

constexpr std::string_view kUsage =
    "使い方: hokenshitsu lists import FILE [--class-name 1-1|1年1組] [--unstorable replace|skip]\n"
    "                                     [--school-year YYYY] [--yes]\n"
    "        hokenshitsu lists new-year YYYY\n"
    "        hokenshitsu lists link YYYY [--yes]\n"
    "  import: 校務システムの名簿（CSV または .xlsx）から Class.TXT と class\\<クラス>.CSV を作ります。\n"
    "          書き込む内容を表示し、--yes のときだけ書き込みます。置き換える名簿は先に残します。\n"
    "    --class-name: クラス名の形（既定は 1-1）\n"
    "    --unstorable: "
    "シフトJISで記録できない文字のある生徒を、〓に置き換える（replace）か入れない（skip）か\n"
    "    --school-year: 名簿の年度（既定は今日の年度）。今の一覧が前の年度のものなら、\n"
    "                   書き込む前にその年度を始めます（new-year と同じく今の一覧を保管します）。\n"
    "  new-year: YYYY 年度を始めます。終わる年度の名簿を 名簿\\<YYYY-1>年度 に保管します。\n"
    "  link: 学籍番号のない名簿で、YYYY-1 年度と YYYY 年度の同じ生徒（氏名・性別・ふりがなが同じで、\n"
    "        クラスか番号が変わった生徒）を表示し、--yes のときだけ 名簿\\<YYYY-1>年度\\引継ぎ.TXT "
    "に残します。\n";

// Has no base class, so the PlatformError handlers below let it through to RunListsCommand, even
// when it is thrown inside their try blocks.
struct BadArguments {
  std::string message;
};

// Takes exactly four digits from 1000 up. from_chars has to consume the whole text, so "2026"
// passes while "26" and "202x" throw. The floor refuses "0999" and also "-999", which has four
// characters and would otherwise be read as a number.
int YearOf(const std::string& text) {
  int year = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), year);
  if (text.size() != 4 || error != std::errc() || end != text.data() + text.size() || year < 1000) {
    throw BadArguments{"年度が読めません: " + text};
  }
  return year;
}

// The matches a start of year offers, for the staff to check before they
// keep them with lists link.
void ShowOffers(std::string_view folder, int year, const std::vector<reports::YearLink>& offered,
                std::ostream& out) {
  if (offered.empty()) return;
  out << year - 1 << " 年度と " << year
      << " 年度で、氏名・性別・ふりがなが同じでクラスか番号の変わった生徒です（まだ残していません）:\n";
  for (const reports::YearLink& link : offered)
    out << "  " << records::DecodeCp932(reports::LinkText(link)) << "\n";
  // The command names the later year, but the file belongs to the earlier one: for 2026 this
  // prints "lists link 2026" and the path for 2025.
  out << "同じ生徒なら、確かめてから hokenshitsu lists link " << year << " --yes で "
      << records::DecodeCp932(records::YearLinksPath(folder, year - 1)) << " に残します。\n";
}

int Import(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::optional<std::string> file;
  lists::ImportOptions options;
  bool yes = false;
  std::optional<int> schoolYear;
  // Starts at 1 because arguments[0] is still the word "import".
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Takes the argument after the option and moves i onto it, so that the loop does not read it
    // again as an option or a file. An option that stands last has no value and throws.
    const auto value = [&]() -> std::string {
      if (i + 1 == arguments.size()) throw BadArguments{argument + " の値がありません"};
      return arguments[++i];
    };
    if (argument == "--yes") {
      yes = true;
    } else if (argument == "--school-year") {
      schoolYear = YearOf(value());
    } else if (argument == "--class-name") {
      const std::string form = value();
      if (form == "1-1") {
        options.form = lists::ClassNameForm::Hyphen;
      } else if (form == "1年1組") {
        options.form = lists::ClassNameForm::Japanese;
      } else {
        throw BadArguments{"--class-name は 1-1 か 1年1組 です: " + form};
      }
    } else if (argument == "--unstorable") {
      const std::string choice = value();
      if (choice == "replace") {
        options.unstorable = lists::Unstorable::Replace;
      } else if (choice == "skip") {
        options.unstorable = lists::Unstorable::Skip;
      } else {
        throw BadArguments{"--unstorable は replace か skip です: " + choice};
      }
    } else if (argument.starts_with("--") || file) {
      // A second file lands here as well as an unknown option, since file is already set: "a.csv
      // b.csv" is refused at b.csv.
      throw BadArguments{"知らない引数です: " + argument};
    } else {
      file = argument;
    }
  }
  if (!file) throw BadArguments{"名簿のファイルがありません"};

  const records::Bytes path = records::FromNativePath(*file);
  lists::ImportPlan plan;
  try {
    const lists::StudentTable table = lists::ReadStudentFile(path);
    plan = lists::PlanImport(table, lists::RecogniseColumns(table.header), options);
  } catch (const records::PlatformError& error) {
    err << records::DecodeCp932(records::ErrorBoxText(error.text())) << "\n";
    return kReportFailed;
  }
  // Printed before the checks below, so that a run they refuse still shows what was planned.
  out << lists::DescribePlan(plan);
  const records::Bytes folder = records::WorkingFolder();
  // Without --school-year the roster counts for the school year of today's date.
  const int year = schoolYear.value_or(reports::SchoolTerms().SchoolYearNumber(records::LocalNow().date));
  std::optional<int> starts;
  try {
    // Holds a year only when the import has to start one first. It is found before the --yes check
    // so that the preview announces the archiving too.
    starts = reports::YearAnImportStarts(folder, year);
  } catch (const records::PlatformError& error) {
    err << records::DecodeCp932(records::ErrorBoxText(error.text())) << "\n";
    return kReportFailed;
  }
  if (starts) {
    out << year << " 年度の名簿です。書き込む前に " << year << " 年度を始め、今の一覧を "
        << records::DecodeCp932(records::YearArchiveFolder(folder, year - 1)) << " に保管します。\n";
  }
  // A choice between replace and skip is needed only for writing. Without --yes the run goes on to
  // the preview, where the staff can see the plan before they choose.
  if (!plan.undecided.empty() && yes) {
    err << "シフトJISで記録できない文字のある生徒がいます。--unstorable replace か skip を付けてください。\n";
    return kBadArguments;
  }
  // Undecided students count as something to import: a file in which every student is undecided
  // still gets the preview, not this error.
  if (plan.classList.empty() && plan.undecided.empty()) {
    err << *file << ": 取り込める生徒がいません\n";
    return kReportFailed;
  }
  // A preview is a success, so it returns the status 0 although nothing was written.
  if (!yes) {
    out << "まだ何も書き込んでいません。書き込むには --yes を付けてください。\n";
    return kReportWritten;
  }
  try {
    // Has to come before WriteImport: starting a year archives the current lists, and after the
    // import those would already be the new ones.
    if (starts) records::StartSchoolYear(folder, *starts);
    lists::WriteImport(folder, plan, records::LocalNow());
    out << "書き込みました。\n";
    // Asked for after the write, so that the comparison sees the rosters just imported.
    ShowOffers(folder, year, reports::OfferedLinks(folder, year), out);
  } catch (const records::PlatformError& error) {
    err << records::DecodeCp932(records::ErrorBoxText(error.text())) << "\n";
    return kReportFailed;
  }
  return kReportWritten;
}

int NewYear(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  // The word "new-year" itself is the first of the two arguments.
  if (arguments.size() != 2) throw BadArguments{"new-year には年度をひとつ指定します"};
  const int year = YearOf(arguments[1]);
  const records::Bytes folder = records::WorkingFolder();
  try {
    // Only a later year can start: with 2026 current, 2026 and 2025 are refused and 2027 passes.
    // When the folder has no known current year, this check is passed over.
    if (const auto current = records::CurrentListsYear(folder); current && year <= *current) {
      throw BadArguments{"作業フォルダーはすでに " + std::to_string(*current) + " 年度です"};
    }
    records::StartSchoolYear(folder, year);
    out << records::DecodeCp932(records::YearArchiveFolder(folder, year - 1)) << ": " << year - 1
        << " 年度の名簿を保管しました。" << year << " 年度の名簿は Class.TXT と class に入れてください。\n";
    ShowOffers(folder, year, reports::OfferedLinks(folder, year), out);
  } catch (const records::PlatformError& failure) {
    err << records::DecodeCp932(records::ErrorBoxText(failure.text())) << "\n";
    return kReportFailed;
  }
  return kReportWritten;
}

// Works the offers out afresh on each run, with or without --yes, so what is kept follows the
// rosters as they stand at that moment and not an earlier preview.
int Link(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  bool yes = false;
  std::optional<int> year;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--yes") {
      yes = true;
    } else if (year || arguments[i].starts_with("--")) {
      throw BadArguments{"知らない引数です: " + arguments[i]};
    } else {
      year = YearOf(arguments[i]);
    }
  }
  if (!year) throw BadArguments{"link には年度をひとつ指定します"};
  const records::Bytes folder = records::WorkingFolder();
  try {
    const std::vector<reports::YearLink> offered = reports::OfferedLinks(folder, *year);
    // Nothing to link is a normal outcome and returns 0, with --yes too.
    if (offered.empty()) {
      out << *year - 1 << " 年度と " << *year
          << " 年度の名簿に、まだつないでいない同じ生徒は見つかりません。\n";
      return kReportWritten;
    }
    if (!yes) {
      ShowOffers(folder, *year, offered, out);
      return kReportWritten;
    }
    // Printed before they are kept, so the output names the students even if the write fails.
    for (const reports::YearLink& link : offered)
      out << records::DecodeCp932(reports::LinkText(link)) << "\n";
    reports::KeepYearLinks(folder, *year - 1, offered);
    out << records::DecodeCp932(records::YearLinksPath(folder, *year - 1)) << ": " << offered.size()
        << " 人を同じ生徒として残しました。\n";
  } catch (const records::PlatformError& failure) {
    err << records::DecodeCp932(records::ErrorBoxText(failure.text())) << "\n";
    return kReportFailed;
  }
  return kReportWritten;
}

}  // namespace

int RunListsCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  // Help counts only when it stands alone. "import --help" is a bad argument: the usage then goes
  // to err and the status is 2.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    out << kUsage;
    return kReportWritten;
  }
  try {
    // The handlers get the whole vector, their own name included, which is why they read from
    // index 1.
    if (!arguments.empty() && arguments[0] == "import") return Import(arguments, out, err);
    if (!arguments.empty() && arguments[0] == "new-year") return NewYear(arguments, out, err);
    if (!arguments.empty() && arguments[0] == "link") return Link(arguments, out, err);
    throw BadArguments{arguments.empty() ? "lists のあとに import か new-year か link を指定します"
                                         : "知らない引数です: " + arguments[0]};
  } catch (const BadArguments& bad) {
    err << bad.message << "\n" << kUsage;
    return kBadArguments;
  }
}

}  // namespace app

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

namespace app {
namespace {

constexpr std::string_view kUsage =
    "使い方: hokenshitsu lists import FILE [--class-name 1-1|1年1組] [--unstorable replace|skip] [--yes]\n"
    "        hokenshitsu lists new-year YYYY\n"
    "  import: 校務システムの名簿（CSV または .xlsx）から Class.TXT と class\\<クラス>.CSV を作ります。\n"
    "          書き込む内容を表示し、--yes のときだけ書き込みます。置き換える名簿は先に残します。\n"
    "    --class-name: クラス名の形（既定は 1-1）\n"
    "    --unstorable: "
    "シフトJISで記録できない文字のある生徒を、〓に置き換える（replace）か入れない（skip）か\n"
    "  new-year: YYYY 年度を始めます。終わる年度の名簿を 名簿\\<YYYY-1>年度 に保管します。\n";

struct BadArguments {
  std::string message;
};

int Import(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::optional<std::string> file;
  lists::ImportOptions options;
  bool yes = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const auto value = [&]() -> std::string {
      if (i + 1 == arguments.size()) throw BadArguments{argument + " の値がありません"};
      return arguments[++i];
    };
    if (argument == "--yes") {
      yes = true;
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
  out << lists::DescribePlan(plan);
  if (!plan.undecided.empty() && yes) {
    err << "シフトJISで記録できない文字のある生徒がいます。--unstorable replace か skip を付けてください。\n";
    return kBadArguments;
  }
  if (plan.classList.empty() && plan.undecided.empty()) {
    err << *file << ": 取り込める生徒がいません\n";
    return kReportFailed;
  }
  if (!yes) {
    out << "まだ何も書き込んでいません。書き込むには --yes を付けてください。\n";
    return kReportWritten;
  }
  try {
    lists::WriteImport(records::WorkingFolder(), plan, records::LocalNow());
  } catch (const records::PlatformError& error) {
    err << records::DecodeCp932(records::ErrorBoxText(error.text())) << "\n";
    return kReportFailed;
  }
  out << "書き込みました。\n";
  return kReportWritten;
}

int NewYear(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() != 2) throw BadArguments{"new-year には年度をひとつ指定します"};
  const std::string& text = arguments[1];
  int year = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), year);
  if (text.size() != 4 || error != std::errc() || end != text.data() + text.size() || year < 1000) {
    throw BadArguments{"年度が読めません: " + text};
  }
  const records::Bytes folder = records::WorkingFolder();
  try {
    if (const auto current = records::CurrentListsYear(folder); current && year <= *current) {
      throw BadArguments{"作業フォルダーはすでに " + std::to_string(*current) + " 年度です"};
    }
    records::StartSchoolYear(folder, year);
  } catch (const records::PlatformError& failure) {
    err << records::DecodeCp932(records::ErrorBoxText(failure.text())) << "\n";
    return kReportFailed;
  }
  out << records::DecodeCp932(records::YearArchiveFolder(folder, year - 1)) << ": " << year - 1
      << " 年度の名簿を保管しました。" << year << " 年度の名簿は Class.TXT と class に入れてください。\n";
  return kReportWritten;
}

}  // namespace

int RunListsCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    out << kUsage;
    return kReportWritten;
  }
  try {
    if (!arguments.empty() && arguments[0] == "import") return Import(arguments, out, err);
    if (!arguments.empty() && arguments[0] == "new-year") return NewYear(arguments, out, err);
    throw BadArguments{arguments.empty() ? "lists のあとに import か new-year を指定します"
                                         : "知らない引数です: " + arguments[0]};
  } catch (const BadArguments& bad) {
    err << bad.message << "\n" << kUsage;
    return kBadArguments;
  }
}

}  // namespace app

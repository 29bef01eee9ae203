/*
 * Turns the injury-benefit cases of a period into report tables. One pass over the cases fills the
 * list of cases and, beside it, maps that tally them by situation, place, body part, diagnosis,
 * and grade with sex; the maps then become tables with a row of totals. The same build serves the
 * ledger's own report and the statistics, which take over the count tables but not the list.
 */
#include "reports/ledger/injuryreport.h"

#include <algorithm>
#include <map>

#include "records/codepage.h"
#include "records/errors.h"
#include "reports/stats/fieldvalues.h"
#include "reports/stats/hidenames.h"

namespace reports {
namespace {

using records::Bytes;
using records::Lines;
using records::Sjis;

// Gives unfilled fields a row of their own, so that the total of a count table is the number of
// cases.
Bytes OrUnwritten(std::string_view value) { return value.empty() ? Sjis("（未記入）") : Bytes(value); }

// A case without a visit line has nothing to parse, so SexOf gets an empty value. LedgerReport
// counts any answer but 男 and 女 under その他.
Bytes SexOfCase(const InjuryCase& injury) {
  if (injury.visit.line.empty()) return SexOf({});
  return SexOf(Visit(injury.visit.kind, injury.visit.line).Value(records::Field::Sex));
}

// The twelve cells must keep the order of the headings in LedgerReport, as the two are matched by
// position alone. A year of 0 stands for a date not set and leaves its cell empty.
Lines CaseRow(const InjuryCase& injury, bool hideNames) {
  const CaseVisit& visit = injury.visit;
  return {visit.date.year != 0 ? DateText(visit.date) : Bytes(),
          Sjis(visit.kind == records::vkInternal ? "内科" : "外科"),
          visit.studentClass,
          visit.number,
          hideNames ? StudentLabel(visit.studentClass, visit.number) : visit.name,
          injury.occurredOn.year != 0 ? DateText(injury.occurredOn) : Bytes(),
          SituationText(injury.situation),
          injury.place,
          injury.bodyPart,
          injury.diagnosis,
          CaseStateText(StateOf(injury)),
          std::to_string(TotalPoints(injury))};
}

Table Headed(TableId id, const char* title, std::initializer_list<const char*> header) {
  Table table;
  table.id = id;
  table.title = Sjis(title);
  for (const char* heading : header) table.header.push_back(Sjis(heading));
  // One past the last column, so no column holds counts until the caller sets another value.
  table.firstCountColumn = table.header.size();
  return table;
}

// A table of one value per case and its count, the most frequent first (the
// order given first where it is given), with a row of the total.
Table CountTable(TableId id, const char* title, const char* heading, const std::map<Bytes, long>& counts,
                 const std::vector<Bytes>& order = {}) {
  Table table = Headed(id, title, {heading, "件数"});
  table.firstCountColumn = 1;
  std::vector<std::pair<Bytes, long>> rows(counts.begin(), counts.end());
  // A value missing from order ranks at order.size(), behind the listed ones. With an empty order
  // every value ranks 0 and the count alone decides; equal counts then keep the map's byte order,
  // as the sort is stable.
  const auto rank = [&order](const Bytes& value) {
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), value) - order.begin());
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
    if (rank(a.first) != rank(b.first)) return rank(a.first) < rank(b.first);
    return a.second > b.second;
  });
  long total = 0;
  for (const auto& [value, count] : rows) {
    table.rows.push_back({value, std::to_string(count)});
    total += count;
  }
  table.rows.push_back({Sjis("合計"), std::to_string(total)});
  table.totalRow = true;
  return table;
}

}  // namespace

Report LedgerReport(const Ledger& ledger, const Period& period, const ReportOptions& options) {
  Report report;
  report.period = period;
  report.heading = HeadingOf("災害共済給付台帳", options);
  const std::vector<const LedgerCase*> cases = CasesIn(ledger, period);

  Table list = Headed(TableId::InjuryCases, "台帳",
                      {"来室日", "種類", "クラス", "番号", "氏名", "災害発生の日", "場合", "場所", "部位",
                       "傷病名", "状態", "医療費（点）"});
  // Twelve headings make this 11: only the points are a column of numbers.
  list.firstCountColumn = list.header.size() - 1;
  std::map<Bytes, long> situations, places, parts, diagnoses;
  std::map<Bytes, std::map<Bytes, long>> gradesBySex;
  for (const LedgerCase* ledgerCase : cases) {
    const InjuryCase& injury = ledgerCase->injury;
    list.rows.push_back(CaseRow(injury, options.hideNames));
    ++situations[OrUnwritten(SituationText(injury.situation))];
    ++places[OrUnwritten(injury.place)];
    ++parts[OrUnwritten(injury.bodyPart)];
    ++diagnoses[OrUnwritten(injury.diagnosis)];
    ++gradesBySex[OrUnwritten(ClassGrade(injury.visit.studentClass))][SexOfCase(injury)];
    if (injury.visit.kind == records::vkInternal) {
      ++report.visits.internal;
    } else {
      ++report.visits.surgical;
    }
  }
  report.tables.push_back(std::move(list));

  std::vector<Bytes> situationOrder;
  for (const Situation situation : Situations()) situationOrder.push_back(SituationText(situation));
  report.tables.push_back(CountTable(TableId::InjurySituations, "場合", "場合", situations, situationOrder));
  report.tables.push_back(CountTable(TableId::InjuryPlaces, "場所", "場所", places));
  report.tables.push_back(CountTable(TableId::InjuryBodyParts, "部位（災害）", "部位", parts));
  report.tables.push_back(CountTable(TableId::InjuryDiagnoses, "傷病名", "傷病名", diagnoses));

  Table grades = Headed(TableId::InjuryGradesBySex, "学年・性別", {"学年", "男", "女", "その他", "計"});
  grades.firstCountColumn = 1;
  long columnTotals[4] = {};
  for (const auto& [grade, bySex] : gradesBySex) {
    long male = 0, female = 0, other = 0;
    for (const auto& [sex, count] : bySex) {
      if (sex == Sjis("男")) {
        male += count;
      } else if (sex == Sjis("女")) {
        female += count;
      } else {
        other += count;
      }
    }
    // Three boys, one girl and one case of neither give 3, 1, 1, 5. The last column of the total
    // row thus adds up to the number of cases.
    const long values[4] = {male, female, other, male + female + other};
    Lines row{grade};
    for (int i = 0; i < 4; ++i) {
      row.push_back(std::to_string(values[i]));
      columnTotals[i] += values[i];
    }
    grades.rows.push_back(std::move(row));
  }
  Lines total{Sjis("合計")};
  for (const long value : columnTotals) total.push_back(std::to_string(value));
  grades.rows.push_back(std::move(total));
  grades.totalRow = true;
  report.tables.push_back(std::move(grades));

  // An unreadable file has no date to test, so these are listed whatever the period.
  if (!ledger.unreadable.empty()) {
    Table unreadable = Headed(TableId::InjuryUnreadableFiles, "読み取れないファイル", {"ファイル", "理由"});
    for (const UnreadableCase& file : ledger.unreadable) unreadable.rows.push_back({file.path, file.problem});
    report.tables.push_back(std::move(unreadable));
  }
  return report;
}

void AddInjuryTables(Report& report, std::string_view folder) {
  Ledger ledger;
  try {
    ledger = ReadLedger(folder);
  } catch (const records::PlatformError& error) {
    // A folder that does not exist gives an empty ledger and ends at the check for cases below;
    // one that cannot be listed comes here, and the report keeps its tables as they were.
    report.heading.notes.push_back(Sjis("災害共済給付の記録を読めませんでした: ") + error.text());
    return;
  }
  // Otherwise LedgerReport would add its table of these files, and the loop below, which leaves
  // out only the list of cases, would carry it into the statistics.
  ledger.unreadable.clear();  // named in the ledger's own window and papers
  if (CasesIn(ledger, report.period).empty()) return;
  ReportOptions options;
  options.hideNames = report.heading.namesHidden;
  Report injuries = LedgerReport(ledger, report.period, options);
  // Without such a table, at is the number of tables and the counts go to the end. If it is the
  // third of three, at is 2 and the counts push it back.
  const auto unreadable = std::find_if(report.tables.begin(), report.tables.end(),
                                       [](const Table& table) { return table.id == TableId::Unreadable; });
  const std::size_t at = static_cast<std::size_t>(unreadable - report.tables.begin());
  std::vector<Table> counts;
  for (Table& table : injuries.tables) {
    if (table.id != TableId::InjuryCases) counts.push_back(std::move(table));
  }
  report.tables.insert(report.tables.begin() + static_cast<std::ptrdiff_t>(at), counts.begin(), counts.end());
}

}  // namespace reports

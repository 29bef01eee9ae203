/*
 * Picks the words at the head of a report, with a fallback where its heading leaves the title or
 * the subject empty.
 */
#include "exports/heading.h"

#include "records/codepage.h"
#include "reports/stats/hidenames.h"

namespace exports {

records::Bytes ReportTitle(const reports::Report& report) {
  return report.heading.title.empty() ? records::Sjis("保健室来室状況") : report.heading.title;
}

records::Bytes ReportSubject(const reports::Report& report) {
  return report.heading.subject.empty() ? reports::PeriodText(report.period) : report.heading.subject;
}

records::Lines HeadingLines(const reports::Report& report) {
  records::Lines lines;
  records::Bytes who = report.heading.school;
  if (!report.heading.teacher.empty()) {
    // The wide space parts the school from the teacher, so it is left out when there is no school.
    who += (who.empty() ? "" : records::Sjis("　")) + records::Sjis("養護教諭 ") + report.heading.teacher;
  }
  // With neither school nor teacher there is no blank line in their place.
  if (!who.empty()) lines.push_back(who);
  if (report.heading.namesHidden) lines.push_back(reports::NamesHiddenNote());
  lines.insert(lines.end(), report.heading.notes.begin(), report.heading.notes.end());
  return lines;
}

}  // namespace exports

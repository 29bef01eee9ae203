/*
 * Reads the class list that orders the tables' classes, giving an empty list when the folder has
 * none.
 */
#include "reports/stats/classorder.h"

#include "records/files.h"
#include "records/reflists.h"
#include "records/schoolyears.h"

namespace reports {

records::Lines ReadClassOrder(std::string_view folder) {
  if (!records::EntryExists(folder, records::ClassListName())) return {};
  return records::LoadClassList(folder);
}

records::Lines ReadClassOrder(std::string_view folder, const Period& period, const SchoolTerms& terms) {
  // The period's first day alone picks the school year, even when the period runs into the next.
  return ReadClassOrder(records::ListsOfSchoolYear(folder, terms.SchoolYearNumber(period.first)).folder);
}

}  // namespace reports

#include "exports/heading.h"

#include <cstdio>

#include "records/codepage.h"

namespace exports {
namespace {

records::Bytes DateText(const records::Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace

records::Bytes ReportTitle() { return records::Sjis("保健室来室状況"); }

records::Bytes PeriodText(const reports::Period& period) {
  if (period.first == period.last) return DateText(period.first);
  return DateText(period.first) + records::Sjis("～") + DateText(period.last);
}

}  // namespace exports

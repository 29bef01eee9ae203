#include "exports/heading.h"

#include "records/codepage.h"

namespace exports {

records::Bytes ReportTitle() { return records::Sjis("保健室来室状況"); }

}  // namespace exports

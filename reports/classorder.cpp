#include "reports/classorder.h"

#include "records/files.h"
#include "records/reflists.h"

namespace reports {

records::Lines ReadClassOrder(std::string_view folder) {
  if (!records::EntryExists(folder, records::ClassListName())) return {};
  return records::LoadClassList(folder);
}

}  // namespace reports

#include "records/program.h"

namespace records {

Bytes ProgramTitle(std::string_view programPath) {
  const auto folderEnd = programPath.find_last_of("/\\");
  std::string_view name = folderEnd == std::string_view::npos ? programPath : programPath.substr(folderEnd + 1);
  name = name.substr(0, name.find('.'));
  Bytes title(name);
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

}  // namespace records

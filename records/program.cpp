#include "records/program.h"

#ifdef _WIN32
#include <windows.h>

#include <string>

#include "records/codepage.h"
#endif

namespace records {

Bytes ProgramTitle(std::string_view programPath) {
  const auto folderEnd = programPath.find_last_of("/\\");
  std::string_view name =
      folderEnd == std::string_view::npos ? programPath : programPath.substr(folderEnd + 1);
  name = name.substr(0, name.find('.'));
  Bytes title(name);
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

#ifdef _WIN32

Bytes RunningProgramPath(std::string_view argv0) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return Bytes(argv0);
    if (length < buffer.size()) {
      buffer.resize(length);
      return FromWidePath(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

#else

Bytes RunningProgramPath(std::string_view argv0) { return Bytes(argv0); }

#endif

}  // namespace records

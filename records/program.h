#pragma once

#include "records/bytes.h"

namespace records {

// The program's title, the caption of its message boxes: the program file's
// name without its folder and from its first "." on, its first character kept
// and every later letter in lower case.
Bytes ProgramTitle(std::string_view programPath);

// The path of the running program file: on Windows the one the system
// started (argv[0] may be a bare name, or in another code page); elsewhere
// argv0 (UTF-8) in CP932.
Bytes RunningProgramPath(std::string_view argv0);

}  // namespace records

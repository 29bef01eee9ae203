#pragma once

#include <string>
#include <vector>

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

// The arguments the program was started with, after its own name, in
// UTF-8: on Windows from the wide command line, since argv holds them in the
// ANSI code page, which loses what that cannot hold; elsewhere argv as it
// is.
std::vector<std::string> ProgramArguments(int argc, char* argv[]);

}  // namespace records

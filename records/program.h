#pragma once

#include "records/bytes.h"

namespace records {

// The program's title, the caption of its message boxes: the program file's
// name without its folder and from its first "." on, its first character kept
// and every later letter in lower case.
Bytes ProgramTitle(std::string_view programPath);

}  // namespace records

#pragma once
// `hokenshitsu lists`: the working folder's lists set up from the command
// line, for the staff who prepare the PCs: rosters imported from a school
// system's export, and the start of a school year.

#include <ostream>
#include <string>
#include <vector>

namespace app {

// Runs the command on the arguments that follow "lists" (native strings).
// Exit statuses as the report command's: 0 done, 1 a file could not be read
// or written (named in err), 2 a bad command line. What the import will
// write goes to out, messages to err, in UTF-8.
int RunListsCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace app

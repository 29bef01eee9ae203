#pragma once
// `hokenshitsu report`: the statistics of a period of the working folder's
// day logs, written to a file, with no window.

#include <ostream>
#include <string>
#include <vector>

namespace app {

// Exit statuses of the command.
constexpr int kReportWritten = 0;
constexpr int kReportFailed = 1;  // a day log or the output could not be read or written
constexpr int kBadArguments = 2;

// Runs the command on the arguments that follow "report" (native strings, as
// the system passed them). Messages go to err in UTF-8; nothing is written
// but the output file.
int RunReportCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace app

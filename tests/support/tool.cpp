#include "tests/support/tool.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/tempfolder.h"

namespace testsupport {

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

// One argument of a command line as the C runtime splits it: in double
// quotes, a quote and the backslashes before it doubled.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// A file's whole content, or nothing.
std::string ContentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

ToolRun RunTool(const std::vector<std::string>& arguments) {
  // Wine starts a program of the build machine with the standard handles of
  // files, not of pipes, and gives no handle to wait for it. So a shell runs
  // the program, its output going to a file, and writes its exit code to a
  // second file when it has ended. The shell reads no argument: it runs them
  // as "$@".
  const TempFolder folder;
  const std::filesystem::path output = folder.path() / "output";
  const std::filesystem::path ended = folder.path() / "ended";
  std::vector<std::string> shell = {
      "/bin/sh",
      "-c",
      R"(out=$1 ended=$2; shift 2; "$@" >"$out"; echo $? >"$ended.part"; mv "$ended.part" "$ended")",
      "sh",
      ToolPath(output),
      ToolPath(ended)};
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    shell.push_back(i == 0 && arguments[i].find('/') == std::string::npos ? "/usr/bin/" + arguments[i]
                                                                          : arguments[i]);
  }
  std::wstring commandLine;
  for (const std::string& argument : shell)
    commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(Wide(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return {"", false};
  }
  for (int waited = 0; !std::filesystem::exists(ended) && waited < 60000; waited += 20) Sleep(20);
  const std::string code = ContentOf(ended);
  return {ContentOf(output), code == "0\n"};
}

std::string ToolPath(const std::filesystem::path& file) {
  // Wine's own call from a Windows path to the build machine's.
  using UnixName = char*(CDECL*)(LPCWSTR);
  const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unixName == nullptr) throw std::runtime_error("not under Wine: no path on the build machine");
  char* name = unixName(std::filesystem::absolute(file).wstring().c_str());
  if (name == nullptr) throw std::runtime_error("no path on the build machine for " + NativeOf(file));
  std::string path(name);
  HeapFree(GetProcessHeap(), 0, name);
  return path;
}

#else

ToolRun RunTool(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (arguments.empty() || pipe(pipeEnds) != 0) return {"", false};
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  ToolRun run{"", false};
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, got);
  close(pipeEnds[0]);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child)
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

std::string ToolPath(const std::filesystem::path& file) { return NativeOf(file); }

#endif

}  // namespace testsupport

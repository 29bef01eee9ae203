/*
 * Runs the piece by starting this same program again, with the argument in hex and the number of
 * an event handle in two environment variables. In the child, RunPieceIfChild finds them, sets the
 * event and runs the piece, while RunKillable waits for the event before it counts the delay. The
 * exit code carries the result back.
 */
#include <windows.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/killablechild.h"

namespace testsupport {
namespace {

// The exit code of a killed child, as 137 is SIGKILL's in a POSIX shell.
constexpr UINT kKilledCode = 137;
// The child's argument in hex, and the event by which it says its piece began.
constexpr const wchar_t* kArgumentVariable = L"HOKENSHITSU_TEST_CHILD";
constexpr const wchar_t* kBeganVariable = L"HOKENSHITSU_TEST_CHILD_BEGAN";

// Two digits a byte, high half first, so that even a zero byte survives in an environment string:
// the bytes 0x41 0x00 become 4100.
std::wstring Hex(const std::string& bytes) {
  static const wchar_t digits[] = L"0123456789abcdef";
  std::wstring hex;
  for (const unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// Takes only the lower-case digits that Hex writes: 4a gives 4 << 4 | 10, which is 74.
std::string FromHex(const std::wstring& hex) {
  const auto value = [](wchar_t c) { return c <= L'9' ? c - L'0' : c - L'a' + 10; };
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(value(hex[i]) << 4 | value(hex[i + 1]));
  }
  return bytes;
}

// The first call gives the size with the closing zero. An unset variable and an empty one both
// come back as an empty string.
std::wstring Variable(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::vector<wchar_t> value(size);
  GetEnvironmentVariableW(name, value.data(), size);
  return value.data();
}

}  // namespace

ChildEnd RunKillable(ChildPiece, const std::string& argument,
                     std::optional<std::chrono::microseconds> killAfter) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // TRUE makes the event inheritable; the child then holds it under the same value, so passing the
  // number is enough.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE began = CreateEventW(&inherited, TRUE, FALSE, nullptr);
  if (began == nullptr) return ChildEnd::kFailed;
  SetEnvironmentVariableW(kArgumentVariable, Hex(argument).c_str());
  SetEnvironmentVariableW(kBeganVariable, std::to_wstring(reinterpret_cast<std::uintptr_t>(began)).c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\"";
  const bool started = CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                      &startup, &process) != 0;
  // The child has its own copy of the environment by now; left set, these would make a program
  // started later take itself for a child.
  SetEnvironmentVariableW(kArgumentVariable, nullptr);
  SetEnvironmentVariableW(kBeganVariable, nullptr);
  if (!started) {
    CloseHandle(began);
    return ChildEnd::kFailed;
  }
  // The process is waited for too, so that a child which ends before setting the event does not
  // hold the test for the full minute.
  const HANDLE either[] = {began, process.hProcess};
  const DWORD first = WaitForMultipleObjects(2, either, FALSE, 60000);
  if (first == WAIT_OBJECT_0 && killAfter) {
    std::this_thread::sleep_for(*killAfter);
    TerminateProcess(process.hProcess, kKilledCode);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(began);
  if (code == kKilledCode) return ChildEnd::kKilled;
  return code == 0 ? ChildEnd::kReturned : ChildEnd::kFailed;
}

void KillThisProcess() {
  TerminateProcess(GetCurrentProcess(), kKilledCode);
  ExitProcess(kKilledCode);  // not reached
}

void RunPieceIfChild(ChildPiece piece) {
  const std::wstring began = Variable(kBeganVariable);
  // The event's variable decides, not the argument's, since an empty argument reads the same as
  // none.
  if (began.empty()) return;
  const std::string argument = FromHex(Variable(kArgumentVariable));
  SetEnvironmentVariableW(kArgumentVariable, nullptr);
  SetEnvironmentVariableW(kBeganVariable, nullptr);
  // Set only after the argument is decoded, so that the delay in the parent starts right at the
  // piece.
  SetEvent(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(began))));
  UINT code = 0;
  try {
    piece(argument);
  } catch (...) {
    code = 2;
  }
  TerminateProcess(GetCurrentProcess(), code);
  ExitProcess(code);
}

}  // namespace testsupport

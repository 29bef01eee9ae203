#include "records/program.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#endif

#include "records/ascii.h"
#include "records/codepage.h"

namespace records {
namespace {

// The lower-case form of the letter that starts at text[i] (one byte, or two
// for a character of code page 932), written in place. Letters are the
// Latin ones, in either width, and the full-width Greek and Cyrillic ones.
void LowerLetterAt(Bytes& text, std::size_t i, bool twoBytes) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (!twoBytes) {
    text[i] = AsciiLower(text[i]);
    return;
  }
  const unsigned code = lead << 8 | static_cast<unsigned char>(text[i + 1]);
  unsigned lower = code;
  if (code >= 0x8260 && code <= 0x8279) lower = code + 0x21;  // Ａ-Ｚ
  if (code >= 0x839F && code <= 0x83B6) lower = code + 0x20;  // Α-Ω
  if (code >= 0x8440 && code <= 0x8460) {                     // А-Я; 0x847F is no character
    lower = code + 0x30;
    if (lower >= 0x847F) ++lower;
  }
  text[i] = static_cast<char>(lower >> 8);
  text[i + 1] = static_cast<char>(lower & 0xFF);
}

}  // namespace

Bytes ProgramTitle(std::string_view programPath) {
  // The path is walked character by character: the second byte of 表
  // (0x95 0x5C) is no folder separator, and no byte of a character is
  // lower-cased on its own.
  std::size_t nameStart = 0;
  ForEachCharacter(programPath, [&](std::size_t at, std::size_t length) {
    if (length == 1 && (programPath[at] == '/' || programPath[at] == '\\')) nameStart = at + 1;
  });
  Bytes title;
  for (std::size_t i = nameStart; i < programPath.size(); ++i) {
    const bool twoBytes = CharacterLength(programPath, i) == 2;
    if (!twoBytes && programPath[i] == '.') break;
    const std::size_t at = title.size();
    title.append(programPath.substr(i, twoBytes ? 2 : 1));
    if (at > 0) LowerLetterAt(title, at, twoBytes);
    if (twoBytes) ++i;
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

std::vector<std::string> ProgramArguments(int, char*[]) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string argument(length > 0 ? static_cast<std::size_t>(length) : 1, '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), length, nullptr, nullptr);
    argument.pop_back();  // the terminating zero
    arguments.push_back(std::move(argument));
  }
  LocalFree(wide);
  return arguments;
}

#else

Bytes RunningProgramPath(std::string_view argv0) { return FromNativePath(argv0); }

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

#endif

}  // namespace records

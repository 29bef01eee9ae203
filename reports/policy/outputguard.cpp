#include "reports/policy/outputguard.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "records/codepage.h"
#include "records/foldernames.h"

namespace reports {
namespace {

namespace fs = std::filesystem;

// Where a path leads: made absolute against folder, its links and ".."
// followed as far as it exists.
std::optional<fs::path> Resolved(const fs::path& folder, const fs::path& path) {
  std::error_code error;
  const fs::path whole = weakly_canonical(path.is_absolute() ? path : folder / path, error);
  if (error) return std::nullopt;
  return whole;
}

// A path from its UTF-8 form and back: std::string would mean the system's
// ANSI code page on Windows.
fs::path PathOfUtf8(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8Of(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

bool IsDataFileName(std::string_view name) {
  return records::IsRefusedFolderName(name) || records::MayBeDayLogName(name);
}

}  // namespace

bool IsWorkingFolderData(std::string_view folder, std::string_view path) {
  const auto nativeFolder = records::ToNativePath(folder);
  const auto nativePath = records::ToNativePath(path);
  if (!nativeFolder || !nativePath || nativePath->empty()) return false;
  const auto base = Resolved(fs::current_path(), PathOfUtf8(*nativeFolder));
  if (!base) return false;
  const auto target = Resolved(*base, PathOfUtf8(*nativePath));
  if (!target) return false;
  const fs::path inside = target->lexically_relative(*base);
  if (inside.empty() || *inside.begin() == "..") return false;
  if (inside == ".") return true;  // the folder itself
  if (std::next(inside.begin()) != inside.end())
    return records::IsRefusedFolder(records::FromNativePath(Utf8Of(*inside.begin())));
  return IsDataFileName(records::FromNativePath(Utf8Of(inside)));
}

records::Bytes WorkingFolderDataMessage(std::string_view path) {
  return records::Sjis("作業フォルダの記録や一覧のファイルには書き出せません（上書きしません）: ") +
         records::Bytes(path);
}

records::Bytes UnstorablePathMessage(std::string_view approximation) {
  return records::Sjis("シフトJIS で表せない文字を含む名前には書き出せません（別の名前にしてください）: ") +
         records::Bytes(approximation);
}

}  // namespace reports

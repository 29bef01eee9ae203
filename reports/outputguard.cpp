/*
 * Decides whether an output path would land on the working folder's own records, lists or
 * settings, and words the messages for refused paths. IsWorkingFolderData resolves both paths and
 * looks at what is left relative to the folder: the folder itself counts as data, a path deeper
 * down is judged by its first part, and a name directly inside by IsDataFileName. Nothing is
 * written here, so a caller has to ask before it opens the output.
 */
#include "reports/outputguard.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "records/codepage.h"
#include "records/recovery.h"
#include "records/schoolyears.h"
#include "reports/dayjournal.h"
#include "reports/injuryledger.h"
#include "reports/schoolsettings.h"

namespace reports {
namespace {

namespace fs = std::filesystem;

// ASCII letters in lower case; every other byte as it is.
std::string Folded(std::string_view bytes) {
  std::string folded(bytes);
  // A CP932 trail byte can also lie between A and Z and is changed with the letters, so a Japanese
  // name matches reliably only against one folded the same way.
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return folded;
}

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
  const std::string folded = Folded(name);
  if (folded == "class.txt" || folded == "class" || folded == "backup" || folded == kSettingsFileName ||
      folded == records::ListArchiveName() || folded == Folded(CaseFolderName()))
    return true;
  if (records::IsRecoveryFolderName(folded)) return true;
  if (IsDayNotesFileName(name)) return true;
  for (const char* list : {"内科ITEM.CSV", "外科ITEM.CSV"}) {
    if (folded == Folded(records::Sjis(list))) return true;
  }
  // Every date form holds digits; no trail byte of a CP932 character is one.
  for (const std::string_view ending : {"h.csv", "g.csv"}) {
    // The stem must hold a digit: 20260401H.CSV is taken for a day log, while graph.csv, which
    // also ends in h.csv, has the stem "grap" and is not.
    if (folded.size() > ending.size() && folded.ends_with(ending)) {
      const std::string_view stem = std::string_view(folded).substr(0, folded.size() - ending.size());
      if (std::any_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
    }
  }
  return false;
}

}  // namespace

bool IsWorkingFolderData(std::string_view folder, std::string_view path) {
  const auto nativeFolder = records::ToNativePath(folder);
  const auto nativePath = records::ToNativePath(path);
  if (!nativeFolder || !nativePath || nativePath->empty()) return false;
  const auto base = Resolved(fs::current_path(), PathOfUtf8(*nativeFolder));
  if (!base) return false;
  // A relative output path counts from the working folder, not from the current directory.
  const auto target = Resolved(*base, PathOfUtf8(*nativePath));
  if (!target) return false;
  // This compares the paths as text alone, so both must be resolved first; otherwise a link or
  // ".." could hide where the target lies.
  const fs::path inside = target->lexically_relative(*base);
  if (inside.empty() || *inside.begin() == "..") return false;
  if (inside == ".") return true;  // the folder itself
  const std::string first = Folded(records::FromNativePath(Utf8Of(*inside.begin())));
  // Below the top level only the first part decides: Class/a/b.csv is data, out/class.txt is not.
  if (std::next(inside.begin()) != inside.end()) {
    return first == "class" || first == "backup" || records::IsRecoveryFolderName(first) ||
           first == records::ListArchiveName() || first == Folded(CaseFolderName());
  }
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

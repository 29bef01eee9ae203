/*
 * Builds the texts of the program's errors as CP932 bytes wrapped in PlatformError. The functions
 * return the error instead of throwing it, so the throw stands at the place that failed. Fixed
 * wording passes through Sjis, while paths and other inserted values are joined on as they come.
 * ErrorBoxText is the later step that turns a finished text into what the box shows.
 */
#include "records/errors.h"

#include <string>

#include "records/codepage.h"

namespace records {
namespace {

// Only before and after are converted; inserted is copied byte for byte, so the caller must pass
// it in CP932 already.
PlatformError WithText(std::string_view before, std::string_view inserted, std::string_view after) {
  return PlatformError(Sjis(before) + Bytes(inserted) + Sjis(after));
}

}  // namespace

PlatformError FileOpenError(std::string_view path) { return WithText("ﾌｧｲﾙ ", path, " は開けません"); }

PlatformError FileCreateError(std::string_view path) { return WithText("ﾌｧｲﾙ ", path, " を作成できません"); }

namespace {

// What every error of a replacement adds: the file it was to replace stays
// as it was.
Bytes UnchangedNote(std::string_view unchanged) {
  // Opens with the full stop that ends the sentence before it, so the text it is added to must not
  // bring its own.
  return Sjis("。ファイル ") + Bytes(unchanged) + Sjis(" は変更していません");
}

}  // namespace

PlatformError FileCreateError(std::string_view path, std::string_view unchanged) {
  return PlatformError(FileCreateError(path).text() + UnchangedNote(unchanged));
}

PlatformError StreamWriteError(std::string_view path, std::string_view unchanged) {
  return PlatformError(Sjis("ｽﾄﾘｰﾑへの書き込みｴﾗｰ (ﾌｧｲﾙ ") + Bytes(path) + ")" + UnchangedNote(unchanged));
}

PlatformError NotADateError(std::string_view text) { return WithText("'", text, "' は日付ではありません"); }

PlatformError InsertLineError() { return PlatformError(Sjis("行を挿入できません")); }

PlatformError FileInUseError(std::string_view path, std::string_view holders) {
  const Bytes who = holders.empty() ? Sjis("ほかのプログラム (Excel など)") : Bytes(holders);
  return PlatformError(Sjis("ﾌｧｲﾙ ") + Bytes(path) + Sjis(" は ") + who +
                       Sjis(" で開かれているため保存できません。そのプログラムでファイルを閉じてから、もう一"
                            "度保存してください"));
}

PlatformError UnstorableLineError(std::string_view path, int line) {
  // The joined string is a temporary that lives until WithText has returned, by which time its
  // bytes are copied.
  return WithText("ファイル ", path,
                  " の " + std::to_string(line) + " 行目にシフトJISで記録できない文字があります");
}

PlatformError NotCp932TextError(std::string_view path) {
  return WithText("ファイル ", path,
                  " はシフトJISのテキストではありません (UTF-8 や UTF-16 などで保存されています)。"
                  "このファイルは開かず、書き換えもしません");
}

PlatformError LockLostError(std::string_view path) {
  return WithText("ほかの画面やパソコンの保存と重なったため、ファイル ", path,
                  " を保存できませんでした。ファイルは変更していません。来室記録は画面に残っています。"
                  "もう一度保存してください");
}

PlatformError NotAFileError(std::string_view path) {
  return WithText("ファイル ", path,
                  " は普通のファイルではありません (名前付きパイプや装置など)。読み込みません");
}

PlatformError TooLargeFileError(std::string_view path) {
  return WithText("ファイル ", path, " は 1 GB を超えているため読み込みません");
}

PlatformError FolderGoneError(std::string_view folder) {
  return WithText("作業フォルダ ", folder,
                  " が見つからないため保存できませんでした。来室記録は画面に残っています");
}

PlatformError BackupError(std::string_view path) {
  return WithText("バックアップ ", path, " を作成できないため、保存しませんでした");
}

Bytes ErrorBoxText(std::string_view text) {
  // The last character's first byte decides: every Japanese character's lead
  // byte, and every letter, sorts after ".".
  std::size_t lastStart = text.size();
  // Walks from the start because a trail byte alone can look like an ASCII letter. Empty text
  // leaves lastStart at its size, and nothing is added.
  ForEachCharacter(text, [&](std::size_t at, std::size_t) { lastStart = at; });
  Bytes result(text);
  // Without the cast a lead byte such as 0x82 could be negative and sort before ".". "ok" becomes
  // "ok.", while a text ending in ")" (0x29) or "." stays as it is.
  if (lastStart < text.size() && static_cast<unsigned char>(text[lastStart]) > '.') result += '.';
  return result;
}

}  // namespace records

#pragma once
// The platform's errors: each carries the program's Japanese text in CP932,
// ready for the error box (which adds the full stop, see ErrorBoxText).

#include <exception>

#include "records/bytes.h"

namespace records {

class PlatformError : public std::exception {
 public:
  explicit PlatformError(Bytes text) : text_(std::move(text)) {}
  const Bytes& text() const noexcept { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  Bytes text_;
};

PlatformError FileOpenError(std::string_view path);    // ﾌｧｲﾙ %s は開けません
PlatformError FileCreateError(std::string_view path);  // ﾌｧｲﾙ %s を作成できません
// A file that replacing another needs (its lock, its temporary file) cannot
// be made, or written to its end; unchanged is the file that was to be
// replaced, which stays as it was:
// ﾌｧｲﾙ %s を作成できません。ファイル %s は変更していません
PlatformError FileCreateError(std::string_view path, std::string_view unchanged);
// ｽﾄﾘｰﾑへの書き込みｴﾗｰ (ﾌｧｲﾙ %s)。ファイル %s は変更していません
PlatformError StreamWriteError(std::string_view path, std::string_view unchanged);
PlatformError NotADateError(std::string_view text);  // '%s' は日付ではありません
PlatformError InsertLineError();                     // 行を挿入できません
// ファイル %s の %d 行目にシフトJISで記録できない文字があります
PlatformError UnstorableLineError(std::string_view path, int line);
// A day log that is not code-page-932 text at all (UTF-16 or UTF-32) is
// neither opened nor replaced:
// ファイル %s はシフトJISのテキストではありません (UTF-8 や UTF-16 などで保存されています)。
// このファイルは開かず、書き換えもしません
PlatformError NotCp932TextError(std::string_view path);
// A save that could not keep the log's lock to the end, however often it
// started again (another PC took the lock over while this one stood still):
// ほかの画面やパソコンの保存と重なったため、ファイル %s を保存できませんでした。ファイルは変更していません。
// 来室記録は画面に残っています。もう一度保存してください
PlatformError LockLostError(std::string_view path);
// A data file of the folder that is no file (a named pipe, a device, a link
// to one) is never read, lest the program wait on it for ever:
// ファイル %s は普通のファイルではありません (名前付きパイプや装置など)。読み込みません
PlatformError NotAFileError(std::string_view path);
// A data file larger than kMaxFileBytes (files.h) is not read:
// ファイル %s は 1 GB を超えているため読み込みません
PlatformError TooLargeFileError(std::string_view path);
// The folder a save goes to is gone (the working folder removed while the
// window was open):
// 作業フォルダ %s が見つからないため保存できませんでした。来室記録は画面に残っています
PlatformError FolderGoneError(std::string_view folder);
// A day log is not replaced without its backup copy.
PlatformError BackupError(std::string_view path);  // バックアップ %s を作成できないため、保存しませんでした

// A day log that cannot be replaced because another program holds it open
// (Excel showing it, on Windows): names the programs when they are known
// (CP932, joined by "、"), otherwise says "ほかのプログラム (Excel など)".
PlatformError FileInUseError(std::string_view path, std::string_view holders);

// The text an error box shows: the error text with "." added when its last
// character sorts after ".".
Bytes ErrorBoxText(std::string_view text);

}  // namespace records

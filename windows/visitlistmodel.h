#pragma once
// The visit list of an entry window as the list view sees it. The model owns
// the one records::VisitList of the window; every change goes through here so
// that the view always shows what the list holds.

#include <QAbstractListModel>
#include <QSize>
#include <optional>

#include "records/daylog.h"
#include "records/recovery.h"
#include "records/visitlist.h"

namespace windows {

class VisitListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // The line's own CP932 bytes, as a QByteArray.
  static constexpr int BytesRole = Qt::UserRole;

  using QAbstractListModel::QAbstractListModel;

  const records::VisitList& list() const { return list_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // At the line's sorted place; returns its row.
  int Add(records::Bytes line);
  void Delete(int row);
  // In place: the line keeps its row.
  void Replace(int row, records::Bytes line);
  // The last of Add, Delete and Replace taken back (records::VisitEdits).
  std::optional<records::VisitEdits::Undone> Undo();

  // records::ApplyRecovery on the list.
  void ApplyRecovery(const std::vector<records::RecoveryChange>& changes);

  // records::LoadDayLogWithBase and records::SaveDayLogMerging on the list,
  // under the busy cursor. They throw as those do; the view shows the list as
  // it is afterwards either way.
  records::DayLogBase Load(std::string_view path);
  records::MergedSave Save(const records::DayLogBase& base, std::string_view path,
                           const records::Moment& now);

  // How many lines came from the day log loaded (records::VisitEdits::Entered).
  std::size_t LoadedCount() const;
  std::size_t EnteredCount() const { return list_.Count() - LoadedCount(); }
  // The lines entered here saved at enteredPath, merged with what it holds;
  // then the lines loaded saved back at loadedPath, against the base they
  // were loaded from, so that a deletion of one is saved there. What
  // SaveDayLogMerging returns of the first. A failure of the second leaves
  // the list holding the loaded lines alone.
  records::MergedSave SaveApart(const records::DayLogBase& base, std::string_view loadedPath,
                                std::string_view enteredPath, const records::Moment& now);

  // The part of a line that the list shows: a line far longer than any
  // visit (a log damaged into one line of megabytes) is cut after
  // kShownBytes, at a character, since laying out its text would hold the
  // window for many seconds at each paint. The line keeps all its bytes.
  static constexpr std::size_t kShownBytes = 8192;
  static std::string_view ShownPart(std::string_view line);
  // The bytes the list shows of a line: the line, or its shown part and "…".
  static records::Bytes Shown(std::string_view line);

  // The size of every row: its width is the scroll extent of the view.
  void SetRowSize(QSize size);
  QSize RowSize() const { return rowSize_; }

 private:
  records::VisitList list_;
  records::VisitEdits edits_{list_};
  QSize rowSize_;
};

}  // namespace windows

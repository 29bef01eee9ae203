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

  // records::LoadDayLogWithBase and records::SaveDayLogMerging on the list.
  // They throw as those do; the view shows the list as it is afterwards
  // either way.
  records::DayLogBase Load(std::string_view path);
  records::MergedSave Save(const records::DayLogBase& base, std::string_view path,
                           const records::Moment& now);

  // The size of every row: its width is the scroll extent of the view.
  void SetRowSize(QSize size);
  QSize RowSize() const { return rowSize_; }

 private:
  records::VisitList list_;
  records::VisitEdits edits_{list_};
  QSize rowSize_;
};

}  // namespace windows

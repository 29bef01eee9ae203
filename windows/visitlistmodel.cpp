#include "windows/visitlistmodel.h"

#include "records/daylog.h"
#include "windows/display.h"

namespace windows {

int VisitListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.Count());
}

QVariant VisitListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const records::Bytes& line = list_.LineAt(static_cast<std::size_t>(index.row()));
  switch (role) {
    case Qt::DisplayRole:
      return ToDisplay(line);
    case BytesRole:
      return QByteArray(line.data(), static_cast<qsizetype>(line.size()));
    case Qt::SizeHintRole:
      return rowSize_.isValid() ? QVariant(rowSize_) : QVariant();
    default:
      return {};
  }
}

int VisitListModel::Add(records::Bytes line) {
  // The place is known only once the list has taken the line; the view hears
  // of it as a reset, which keeps it consistent at any place.
  beginResetModel();
  std::size_t row = 0;
  try {
    row = edits_.Enter(std::move(line));
  } catch (...) {
    endResetModel();
    throw;
  }
  endResetModel();
  return static_cast<int>(row);
}

void VisitListModel::Delete(int row) {
  beginRemoveRows({}, row, row);
  edits_.Delete(static_cast<std::size_t>(row));
  endRemoveRows();
}

void VisitListModel::ApplyRecovery(const std::vector<records::RecoveryChange>& changes) {
  beginResetModel();
  records::ApplyRecovery(list_, changes);
  // Taken back in as a log is loaded: nothing of it is the teacher's to undo.
  edits_.Forget();
  endResetModel();
}

void VisitListModel::Replace(int row, records::Bytes line) {
  edits_.Replace(static_cast<std::size_t>(row), std::move(line));
  emit dataChanged(index(row), index(row));
}

std::optional<records::VisitEdits::Undone> VisitListModel::Undo() {
  if (!edits_.CanUndo()) return std::nullopt;
  beginResetModel();
  std::optional<records::VisitEdits::Undone> undone;
  try {
    undone = edits_.Undo();
  } catch (...) {
    endResetModel();
    throw;
  }
  endResetModel();
  return undone;
}

records::DayLogBase VisitListModel::Load(std::string_view path) {
  beginResetModel();
  records::DayLogBase base;
  try {
    base = records::LoadDayLogWithBase(list_, path);
    edits_.Forget();
  } catch (...) {
    endResetModel();
    throw;
  }
  endResetModel();
  return base;
}

records::MergedSave VisitListModel::Save(const records::DayLogBase& base, std::string_view path,
                                         const records::Moment& now) {
  // Saving turns the lines into their stored forms in place, and leaves them
  // as they were when it fails; the view is told to show them anew.
  beginResetModel();
  // Saved or not, the lines are in their stored forms now: no change before
  // is to be undone into them.
  edits_.Forget();
  records::MergedSave result;
  try {
    result = records::SaveDayLogMerging(list_, base, path, now);
  } catch (...) {
    endResetModel();
    throw;
  }
  endResetModel();
  return result;
}

void VisitListModel::SetRowSize(QSize size) {
  if (size == rowSize_) return;
  rowSize_ = size;
  // The view keeps one row size for all rows and measures it again only
  // after a layout change.
  emit layoutAboutToBeChanged();
  emit layoutChanged();
}

}  // namespace windows

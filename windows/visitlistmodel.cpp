#include "windows/visitlistmodel.h"

#include "records/codepage.h"
#include "records/daylog.h"
#include "windows/busycursor.h"
#include "windows/displaytext.h"

namespace windows {

int VisitListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(list_.Count());
}

QVariant VisitListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const records::Bytes& line = list_.LineAt(static_cast<std::size_t>(index.row()));
  switch (role) {
    case Qt::DisplayRole:
      return ToDisplay(Shown(line));
    case BytesRole:
      return QByteArray(line.data(), static_cast<qsizetype>(line.size()));
    case Qt::SizeHintRole:
      return rowSize_.isValid() ? QVariant(rowSize_) : QVariant();
    default:
      return {};
  }
}

std::string_view VisitListModel::ShownPart(std::string_view line) {
  if (line.size() <= kShownBytes) return line;
  std::size_t end = 0;
  while (end < kShownBytes) end += records::IsLeadByte(static_cast<unsigned char>(line[end])) ? 2 : 1;
  return line.substr(0, end > kShownBytes ? end - 2 : end);
}

records::Bytes VisitListModel::Shown(std::string_view line) {
  const std::string_view shown = ShownPart(line);
  return shown.size() == line.size() ? records::Bytes(line) : records::Bytes(shown) + records::Sjis("…");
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
  records::Lines loaded;
  for (std::size_t i = 0; i < list_.Count(); ++i) {
    if (!edits_.Entered(i)) loaded.push_back(list_.LineAt(i));
  }
  records::ApplyRecovery(list_, changes);
  // Taken back in as a log is loaded: nothing of it is the teacher's to undo,
  // and what it adds was entered in the window that left it.
  edits_.Forget();
  edits_.SetLoaded(loaded);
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
  const BusyCursor busy;
  beginResetModel();
  records::DayLogBase base;
  try {
    base = records::LoadDayLogWithBase(list_, path);
    edits_.Forget();
    edits_.SetLoaded(list_.All());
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
  const BusyCursor busy;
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

std::size_t VisitListModel::LoadedCount() const {
  std::size_t loaded = 0;
  for (std::size_t i = 0; i < list_.Count(); ++i) loaded += edits_.Entered(i) ? 0 : 1;
  return loaded;
}

records::MergedSave VisitListModel::SaveApart(const records::DayLogBase& base, std::string_view loadedPath,
                                              std::string_view enteredPath, const records::Moment& now) {
  records::Lines loadedLines, enteredLines;
  for (std::size_t i = 0; i < list_.Count(); ++i) {
    (edits_.Entered(i) ? enteredLines : loadedLines).push_back(list_.LineAt(i));
  }
  records::VisitList loaded, entered;
  loaded.AssignInOrder(std::move(loadedLines));
  entered.AssignInOrder(std::move(enteredLines));
  beginResetModel();
  edits_.Forget();
  records::MergedSave result;
  try {
    if (entered.Count() > 0) {
      result = records::SaveDayLogMerging(entered, base, enteredPath, now);
      // They are in their log: should the loaded ones fail to save, a save
      // tried again must not add them twice.
      list_.AssignInOrder(loaded.All());
      edits_.SetLoaded(list_.All());
    }
    records::SaveDayLogMerging(loaded, base, loadedPath, now);
  } catch (...) {
    endResetModel();
    throw;
  }
  records::Lines stored = loaded.TakeAll();
  for (records::Bytes& line : entered.TakeAll()) stored.push_back(std::move(line));
  list_.AssignSorted(std::move(stored));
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

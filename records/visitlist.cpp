/*
 * Keeps visit lines in a vector, together with a journal of the changes made to them. Enter,
 * Replace and Delete change the list first and then push a record; Undo pops the newest record and
 * reverses it, so a stored index fits only while changes are taken back in reverse order. The
 * entered flags run parallel to the lines and shift with them, but may be fewer, a missing one
 * reading as false.
 */
#include "records/visitlist.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>

namespace records {

void VisitList::ReplaceAt(std::size_t index, Bytes line) { lines_.at(index) = std::move(line); }

std::size_t VisitList::Add(Bytes line) {
  // std::string compares as unsigned bytes (char_traits<char>::lt does), so
  // this is byte order.
  const auto place = std::upper_bound(lines_.begin(), lines_.end(), line);
  // The position before inserting: the insertion may move the lines.
  const auto index = static_cast<std::size_t>(place - lines_.begin());
  lines_.insert(place, std::move(line));
  return index;
}

void VisitList::Delete(std::size_t index) {
  if (index >= lines_.size()) throw std::out_of_range("VisitList::Delete");
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

void VisitList::InsertAt(std::size_t index, Bytes line) {
  if (index > lines_.size()) throw std::out_of_range("VisitList::InsertAt");
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
}

void VisitList::Clear() { lines_.clear(); }

void VisitList::AssignSorted(Lines lines) {
  std::stable_sort(lines.begin(), lines.end());
  lines_ = std::move(lines);
}

void VisitList::AssignInOrder(Lines lines) { lines_ = std::move(lines); }

Lines VisitList::TakeAll() {
  Lines lines;
  lines.swap(lines_);
  return lines;
}

std::size_t VisitEdits::Enter(Bytes line) {
  const std::size_t index = list_.Add(std::move(line));
  // Count() already includes the new line, so the flags are padded to the length before it. With
  // five unflagged lines and an entry at 3, they grow to five, then to six; unpadded, the
  // insertion point would lie past their end.
  entered_.resize(list_.Count() - 1, false);
  entered_.insert(entered_.begin() + static_cast<std::ptrdiff_t>(index), true);
  done_.push_back({Change::Entered, index, {}});
  return index;
}

void VisitEdits::Replace(std::size_t index, Bytes line) {
  // Copied out because LineAt returns a reference that ReplaceAt overwrites. A bad index throws
  // here, before anything is changed or recorded.
  Bytes before = list_.LineAt(index);
  list_.ReplaceAt(index, std::move(line));
  done_.push_back({Change::Replaced, index, std::move(before)});
}

void VisitEdits::Delete(std::size_t index) {
  Bytes before = list_.LineAt(index);
  // Read before the flag is erased below, so that Undo can restore it with the line.
  const bool entered = Entered(index);
  list_.Delete(index);
  if (index < entered_.size()) entered_.erase(entered_.begin() + static_cast<std::ptrdiff_t>(index));
  done_.push_back({Change::Deleted, index, std::move(before), entered});
}

void VisitEdits::SetLoaded(const Lines& loaded) {
  std::multiset<std::string_view> left(loaded.begin(), loaded.end());
  entered_.assign(list_.Count(), true);
  for (std::size_t i = 0; i < list_.Count(); ++i) {
    const auto found = left.find(list_.LineAt(i));
    if (found == left.end()) continue;
    // Each loaded line is used up by one match: of two equal lines in the list with one loaded,
    // the first counts as loaded, the second as entered.
    left.erase(found);
    entered_[i] = false;
  }
}

std::optional<VisitEdits::Undone> VisitEdits::Undo() {
  if (done_.empty()) return std::nullopt;
  Done last = std::move(done_.back());
  done_.pop_back();
  switch (last.change) {
    case Change::Entered:
      list_.Delete(last.index);
      if (last.index < entered_.size())
        entered_.erase(entered_.begin() + static_cast<std::ptrdiff_t>(last.index));
      break;
    case Change::Replaced:
      list_.ReplaceAt(last.index, std::move(last.line));
      break;
    case Change::Deleted:
      list_.InsertAt(last.index, std::move(last.line));
      entered_.resize(list_.Count() - 1, false);
      entered_.insert(entered_.begin() + static_cast<std::ptrdiff_t>(last.index), last.entered);
      break;
  }
  return Undone{last.change, last.index};
}

}  // namespace records

/*
 * Keeps the lines in one vector. Add finds its place by binary search, so it needs a vector
 * already in byte order; AssignSorted provides that order, while ReplaceAt and AssignInOrder leave
 * it to their caller.
 */
#include "records/visitlist.h"

#include <algorithm>
#include <stdexcept>

namespace records {

void VisitList::ReplaceAt(std::size_t index, Bytes line) { lines_.at(index) = std::move(line); }

std::size_t VisitList::Add(Bytes line) {
  // std::string compares as unsigned bytes (char_traits<char>::lt does), so
  // this is byte order.
  const auto place = std::upper_bound(lines_.begin(), lines_.end(), line);
  return static_cast<std::size_t>(lines_.insert(place, std::move(line)) - lines_.begin());
}

void VisitList::Delete(std::size_t index) {
  // vector::erase checks no bounds, so a position at or past the end must be refused first.
  if (index >= lines_.size()) throw std::out_of_range("VisitList::Delete");
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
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

}  // namespace records

#pragma once
// The visit list of an entry window: the one copy of its lines, kept in
// ascending byte order as lines are added.

#include <cstddef>

#include "records/bytes.h"

namespace records {

class VisitList {
 public:
  std::size_t Count() const { return lines_.size(); }
  const Bytes& LineAt(std::size_t index) const { return lines_.at(index); }
  const Lines& All() const { return lines_; }

  // Keeps the position, whatever the order; nothing sorts the list again.
  void ReplaceAt(std::size_t index, Bytes line);

  // Puts the line after every line that does not sort after it, found by a
  // binary search; returns its position.
  std::size_t Add(Bytes line);

  void Delete(std::size_t index);
  void Clear();

  // Replaces the content by these lines in ascending order, as adding them
  // one by one to an empty list would (equal lines keep their order).
  void AssignSorted(Lines lines);

  // Replaces the content by these lines in the order given, for a caller
  // that has ordered them by another key (a loaded day log is ordered by its
  // stored lines, then unquoted).
  void AssignInOrder(Lines lines);

  // Hands the lines over in list order, leaving the list empty: for a
  // reader that keeps the lines of a loaded log rather than the list.
  Lines TakeAll();

 private:
  Lines lines_;
};

}  // namespace records

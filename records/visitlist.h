#pragma once
// The visit list of an entry window: the one copy of its lines, kept in
// ascending byte order as lines are added.

#include <cstddef>
#include <optional>
#include <vector>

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
  // Puts the line at the position, whatever the order: for giving back a
  // deleted line where it stood.
  void InsertAt(std::size_t index, Bytes line);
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

// The changes a teacher makes to a visit list, each of which can be undone,
// the last first. Every change of the list goes through here while it is
// kept, so that each change recorded finds the list as it left it.
class VisitEdits {
 public:
  enum class Change { Entered, Replaced, Deleted };
  struct Undone {
    Change change;
    std::size_t index;  // where the line stood, or stands again
  };

  explicit VisitEdits(VisitList& list) : list_(list) {}

  // At the line's sorted place; returns it.
  std::size_t Enter(Bytes line);
  // A correction, or a leaving time stamped: the line keeps its position.
  void Replace(std::size_t index, Bytes line);
  void Delete(std::size_t index);

  // Takes back the last change not yet undone: an entered line goes, a
  // replaced one comes back in its place, a deleted one where it stood.
  // Nothing when there is none.
  std::optional<Undone> Undo();
  bool CanUndo() const { return !done_.empty(); }

  // The list was loaded or saved anew: what was done before is no longer
  // the teacher's to undo.
  void Forget() { done_.clear(); }

  // Whether the line at the position was entered here rather than loaded
  // from the day log; a line corrected or stamped keeps where it came from.
  bool Entered(std::size_t index) const { return index < entered_.size() && entered_[index]; }
  // Every line of the list counts as loaded when an equal line is among
  // these (as a multiset), and as entered otherwise.
  void SetLoaded(const Lines& loaded);

 private:
  struct Done {
    Change change;
    std::size_t index;
    Bytes line;            // the line before the change: replaced or deleted
    bool entered = false;  // where a deleted line came from
  };
  VisitList& list_;
  std::vector<Done> done_;
  std::vector<bool> entered_;  // of each line of the list
};

}  // namespace records

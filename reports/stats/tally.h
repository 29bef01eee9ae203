#pragma once
// The tally of the statistics: the distinct values of every column that a
// table's rule reads, counted over the readable visits of each kind, before
// any table is made of them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/kind.h"
#include "reports/logs/visits.h"
#include "reports/stats/tablerules.h"

namespace reports {

// Distinct values, each with an id in the order of their first appearance
// and the number of times it was counted; each value's bytes are kept, as
// the logs it was read from go once they are counted.
class ValueTally {
 public:
  ValueTally() = default;
  // The ids view the map's own keys, which a copy would not hold.
  ValueTally(const ValueTally&) = delete;
  ValueTally& operator=(const ValueTally&) = delete;
  ValueTally(ValueTally&&) = default;
  ValueTally& operator=(ValueTally&&) = default;

  void Count(std::string_view value, std::int64_t times = 1) {
    const auto found = ids_.find(value);
    if (found != ids_.end()) {
      counts_[found->second] += times;
      return;
    }
    const auto added = ids_.emplace(std::string(value), counts_.size()).first;
    values_.push_back(&added->first);
    counts_.push_back(times);
  }

  // Every value of the other tally as often as it was counted there.
  void Add(const ValueTally& other) {
    for (std::size_t id = 0; id < other.Size(); ++id) Count(other.ValueOf(id), other.CountOf(id));
  }

  std::size_t Size() const { return counts_.size(); }
  std::string_view ValueOf(std::size_t id) const { return *values_[id]; }
  std::int64_t CountOf(std::size_t id) const { return counts_[id]; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view value) const noexcept {
      return std::hash<std::string_view>{}(value);
    }
  };
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> ids_;
  std::vector<const std::string*> values_;  // the keys of ids_, by id
  std::vector<std::int64_t> counts_;
};

// What a rule tallies of a visit of one kind: the value of one column, or
// of the student, the columns from class to name as one stretch of the line.
struct Stretch {
  records::TVisitKind kind;
  std::size_t first;
  std::size_t last;
  KeyFrom part;        // kHour and kStudent read less or more than the value
  std::size_t source;  // the rule's source that it reads
  friend bool operator==(const Stretch& a, const Stretch& b) {
    return a.kind == b.kind && a.first == b.first && a.last == b.last && a.part == b.part;
  }
};

// The stretches that a rule reads, one for each of its sources.
std::vector<Stretch> StretchesOf(const TableRule& rule);

// The part of a visit line that a stretch tallies: its columns from the
// first one's value to the last one's, or for the hour only the arrival
// time up to its first ":".
std::string_view TalliedPart(const Visit& visit, const Stretch& stretch);

// The distinct tallied parts of every stretch that a rule reads, counted
// over the readable visits of each kind.
class ColumnTallies {
 public:
  // The tallies of the stretches that the rules of the chosen tables read.
  explicit ColumnTallies(const TableChoice& tables);

  // Counts the visits of the logs.
  void Count(const std::vector<DayLogVisits>& logs);
  // Counts what the other tallies counted; both tally for the same tables.
  void Add(const ColumnTallies& other);

  // The tally of a stretch.
  const ValueTally& Of(const Stretch& stretch) const;

 private:
  std::vector<Stretch> stretches_;   // of every rule, each once
  std::vector<ValueTally> tallies_;  // a tally for each stretch
};

}  // namespace reports

/*
 * Counts the distinct column values of each kind of visit, so that tables can be made from
 * tallies. The rules of the chosen tables become stretches, equal ones merged, and tallies_ runs
 * parallel to stretches_ by index. Count fills the tallies from logs, Add merges those of another
 * object built for the same tables, and Of finds a tally by its stretch.
 */
#include "reports/stats/tally.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace reports {

using records::Field;
using records::vkInternal;

namespace {

// The stretches of the rules of the tables, each once.
std::vector<Stretch> StretchesOfTables(const TableChoice& tables) {
  std::vector<Stretch> stretches;
  for (const TableRule& rule : Rules()) {
    if (!tables.Has(rule.id)) continue;
    for (const Stretch& stretch : StretchesOf(rule)) {
      // Equality leaves out the source, so rules that read the same column share one tally; the
      // source kept is that of the first.
      if (std::find(stretches.begin(), stretches.end(), stretch) == stretches.end()) {
        stretches.push_back(stretch);
      }
    }
  }
  return stretches;
}

}  // namespace

std::vector<Stretch> StretchesOf(const TableRule& rule) {
  std::vector<Stretch> stretches;
  for (std::size_t s = 0; s < rule.sources.size(); ++s) {
    const Source& source = rule.sources[s];
    if (rule.from == KeyFrom::kStudent) {
      stretches.push_back({source.kind, records::ColumnOf(source.kind, Field::Class),
                           records::ColumnOf(source.kind, Field::Name), KeyFrom::kStudent, s});
    } else {
      const KeyFrom part = rule.from == KeyFrom::kHour ? KeyFrom::kHour : KeyFrom::kValue;
      stretches.push_back({source.kind, source.Column(), source.Column(), part, s});
    }
  }
  return stretches;
}

std::string_view TalliedPart(const Visit& visit, const Stretch& stretch) {
  const std::string_view first = visit.Column(stretch.first);
  // In "8:45" the colon is at 1, so "8:" is tallied; without a colon, npos + 1 wraps to 0 and the
  // part is empty.
  if (stretch.part == KeyFrom::kHour) return first.substr(0, first.find(':') + 1);
  if (stretch.first == stretch.last) return first;
  const std::string_view last = visit.Column(stretch.last);
  // Both views lie in the same line, so the commas and blanks between them are tallied too;
  // differing blanks there make separate values.
  return std::string_view(first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data()));
}

ColumnTallies::ColumnTallies(const TableChoice& tables)
    : stretches_(StretchesOfTables(tables)), tallies_(stretches_.size()) {}

void ColumnTallies::Count(const std::vector<DayLogVisits>& logs) {
  std::array<std::vector<std::pair<const Stretch*, ValueTally*>>, 2> byKind;
  for (std::size_t i = 0; i < stretches_.size(); ++i) {
    byKind[stretches_[i].kind == vkInternal ? 0 : 1].emplace_back(&stretches_[i], &tallies_[i]);
  }
  for (const DayLogVisits& log : logs) {
    const auto& entries = byKind[log.kind == vkInternal ? 0 : 1];
    for (const Visit& visit : log.visits) {
      // Column checks no index; a readable line has all the columns of its kind.
      if (!visit.Readable()) continue;
      for (const auto& [stretch, tally] : entries) tally->Count(TalliedPart(visit, *stretch));
    }
  }
}

void ColumnTallies::Add(const ColumnTallies& other) {
  // Tallies are merged by index, so the stretches must agree in order as well.
  if (other.stretches_ != stretches_) throw std::logic_error("tallies of other tables");
  for (std::size_t i = 0; i < tallies_.size(); ++i) tallies_[i].Add(other.tallies_[i]);
}

const ValueTally& ColumnTallies::Of(const Stretch& stretch) const {
  const auto found = std::find(stretches_.begin(), stretches_.end(), stretch);
  if (found == stretches_.end()) throw std::logic_error("a stretch that no rule reads");
  return tallies_[static_cast<std::size_t>(found - stretches_.begin())];
}

}  // namespace reports

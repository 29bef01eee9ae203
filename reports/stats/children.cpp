/*
 * Follows a child through the school years although the class, number or name in its key may
 * change. The rosters and link files of a folder become nodes, one for each pair of year and key,
 * and nodes that share an ID or are tied by a kept link merge into one child, which can then be
 * asked for its other keys or its latest one. Links are first proposed from likeness between two
 * neighbouring years, then kept in a text file of the ending year, and join nodes the next time
 * the children are read. A roster or link file that raises a PlatformError on reading counts as
 * empty, so the other years are still followed.
 */
#include "reports/stats/children.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/lines.h"
#include "records/reflists.h"
#include "records/schoolyears.h"
#include "records/visit.h"
#include "reports/stats/fieldvalues.h"

namespace reports {
namespace {

using records::Bytes;
using records::Sjis;

// Splits at every comma, with no quoting. The comma byte is never the second byte of a two-byte
// CP932 character, so a byte search is enough. An empty line gives one empty field and "a," gives
// two. The views point into the caller's line and live no longer than it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// A field without the half-width blanks at either end.
Bytes Trimmed(std::string_view value) {
  // For " a b " the first kept byte is at 1 and the last at 3, so three bytes remain; the inner
  // blank stays, as does a full-width blank at either end.
  const std::size_t first = value.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return Bytes(value.substr(first, value.find_last_not_of(" \t") - first + 1));
}

// Union of the nodes' children, the earlier node standing for both.
std::size_t Root(std::vector<std::size_t>& parent, std::size_t node) {
  while (parent[node] != node) node = parent[node] = parent[parent[node]];
  return node;
}

// The larger root is always hung under the smaller, so a root is the lowest index of its group.
// With nodes 0, 3 and 5, joining 3 and 5 puts 5 under 3, and joining 0 and 5 then puts 3 under 0,
// which makes 0 the root of all three. Joining a node to its own group changes nothing.
void Join(std::vector<std::size_t>& parent, std::size_t a, std::size_t b) {
  a = Root(parent, a);
  b = Root(parent, b);
  if (a != b) parent[std::max(a, b)] = std::min(a, b);
}

// Name, sex and ふりがな, as the offer of a new year compares them.
struct Likeness {
  Bytes name, sex, reading;
  friend auto operator<=>(const Likeness&, const Likeness&) = default;
};

// Name and reading are folded, so differences of blanks or written form don't part two years of
// one child; the sex is compared as it stands in the roster.
Likeness LikenessOf(const RosterChild& child) {
  return {MatchingForm(WithoutBlanks(child.name)), child.sex, MatchingForm(WithoutBlanks(child.reading))};
}

}  // namespace

std::vector<RosterChild> RosterChildren(std::string_view studentClass, const records::Lines& lines) {
  std::vector<RosterChild> children;
  for (const Bytes& line : lines) {
    // The key comes from the normalised line, the remaining fields from the line as written. A
    // line with neither number nor name is no child, but one of the two is enough to keep it.
    const StudentKey key = KeyOfStudent(studentClass, records::NormaliseStudent(line));
    if (key.number.empty() && key.name.empty()) continue;
    const auto fields = Fields(line);
    // A short line gives empty values for its missing fields instead of reading past the end.
    auto field = [&](std::size_t at) { return at < fields.size() ? Trimmed(fields[at]) : Bytes(); };
    children.push_back({key, field(1), field(2), field(3), field(4)});
  }
  return children;
}

// Nodes are numbered as they are met, then merged, then indexed by child. For example, key A in
// 2023 is node 0 and key B in 2024 is node 1; a link between them makes 0 the child of both and
// node 1 its latest, so LatestOf(A) gives B and OtherKeysOf(B) gives A of 2023. Having the same
// key in two years does not by itself join the nodes.
Children::Children(const std::vector<YearRoster>& years, const std::map<int, std::vector<YearLink>>& links) {
  std::map<YearStudent, std::size_t> nodeOf;
  auto node = [&](int year, const StudentKey& key) {
    const auto [at, added] = nodeOf.try_emplace(YearStudent{year, key}, nodes_.size());
    if (added) nodes_.push_back(at->first);
    return at->second;
  };
  // Joins are only collected here, because parent can be sized only once the rosters and links
  // have added all their nodes.
  std::vector<std::pair<std::size_t, std::size_t>> joins;
  std::map<Bytes, std::size_t> byId;
  for (const YearRoster& year : years) {
    for (const RosterChild& child : year.children) {
      const std::size_t at = node(year.schoolYear, child.key);
      if (child.id.empty()) continue;
      // The first node with an ID stands for it, and each later one is joined to that node, which
      // is enough to bring them all together.
      const auto [first, added] = byId.try_emplace(child.id, at);
      if (!added) joins.emplace_back(first->second, at);
    }
  }
  // The map's number is the ending year, so a link of 2023 ties a key of 2023 to one of 2024. A
  // key that no roster holds still gets a node here.
  for (const auto& [ending, kept] : links) {
    for (const YearLink& link : kept)
      joins.emplace_back(node(ending, link.ending), node(ending + 1, link.next));
  }
  std::vector<std::size_t> parent(nodes_.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (const auto& [a, b] : joins) Join(parent, a, b);
  childOf_.resize(nodes_.size());
  std::map<std::size_t, std::set<StudentKey>> keysOf;
  for (std::size_t at = 0; at < nodes_.size(); ++at) {
    childOf_[at] = Root(parent, at);
    keysOf[childOf_[at]].insert(nodes_[at].key);
    auto [latest, added] = latest_.try_emplace(childOf_[at], at);
    // Years are compared rather than positions, since the rosters need not come in order of year.
    if (!added && nodes_[latest->second].schoolYear < nodes_[at].schoolYear) latest->second = at;
  }
  // Only the children of more than one key are followed; a key of several
  // years' nodes takes the latest.
  for (std::size_t at = 0; at < nodes_.size(); ++at) {
    if (keysOf[childOf_[at]].size() < 2) continue;
    const auto [known, added] = followed_.try_emplace(nodes_[at].key, at);
    if (!added && nodes_[known->second].schoolYear < nodes_[at].schoolYear) known->second = at;
  }
}

// Gives year and key pairs, so another key held for two years appears twice. A child that kept one
// key throughout is not in followed_ and gives an empty list.
std::vector<YearStudent> Children::OtherKeysOf(const StudentKey& key) const {
  const auto found = followed_.find(key);
  if (found == followed_.end()) return {};
  const std::size_t child = childOf_[found->second];
  std::vector<YearStudent> others;
  for (std::size_t at = 0; at < nodes_.size(); ++at) {
    if (childOf_[at] == child && !(nodes_[at].key == key)) others.push_back(nodes_[at]);
  }
  std::sort(others.begin(), others.end());
  return others;
}

// The reference is either the argument itself, when the key isn't followed, or a key inside
// nodes_. The caller must therefore keep both the argument and this object alive while using it.
const StudentKey& Children::LatestOf(const StudentKey& key) const {
  const auto found = followed_.find(key);
  if (found == followed_.end()) return key;
  return nodes_[latest_.at(childOf_[found->second])].key;
}

// Offers a link only where a likeness belongs to exactly one child in each year. If two children
// of the ending year are alike, neither is offered, as nothing tells which one went on.
std::vector<YearLink> ProposeLinks(const YearRoster& ending, const YearRoster& next,
                                   const std::vector<YearLink>& kept) {
  std::set<StudentKey> linkedEnding, linkedNext;
  for (const YearLink& link : kept) {
    linkedEnding.insert(link.ending);
    linkedNext.insert(link.next);
  }
  std::set<Bytes> idsEnding;
  for (const RosterChild& child : ending.children) {
    if (!child.id.empty()) idsEnding.insert(child.id);
  }
  // Each likeness with the children of either year that hold it.
  std::map<Likeness, std::vector<const RosterChild*>> before, after;
  for (const RosterChild& child : ending.children) before[LikenessOf(child)].push_back(&child);
  for (const RosterChild& child : next.children) after[LikenessOf(child)].push_back(&child);
  std::vector<YearLink> offered;
  for (const RosterChild& child : next.children) {
    const Likeness like = LikenessOf(child);
    // Without a name, the sex and reading alone would be too little to pair two children.
    if (like.name.empty()) continue;
    const auto earlier = before.find(like);
    if (earlier == before.end() || earlier->second.size() != 1 || after[like].size() != 1) continue;
    const RosterChild& was = *earlier->second.front();
    // The same key needs no link; an ID on both sides links by itself.
    if (was.key == child.key) continue;
    // An ID on one side only still leaves the pair to be offered. Two differing IDs also rule it
    // out.
    if (!was.id.empty() && !child.id.empty()) continue;
    // A key already in a kept link, on its own side, is not offered a second partner.
    if (linkedEnding.contains(was.key) || linkedNext.contains(child.key)) continue;
    offered.push_back({was.key, child.key});
  }
  return offered;
}

// One line for each link, with class, number and name of the ending year and then of the next;
// ReadLinksText relies on this order.
Bytes LinksText(const std::vector<YearLink>& links) {
  Bytes text;
  for (const YearLink& link : links) {
    text += link.ending.studentClass + "," + link.ending.number + "," + link.ending.name + "," +
            link.next.studentClass + "," + link.next.number + "," + link.next.name + "\r\n";
  }
  return text;
}

std::vector<YearLink> ReadLinksText(std::string_view text) {
  std::vector<YearLink> links;
  if (records::IsNotCp932Text(text)) return links;
  records::ForEachLine(text, [&](std::string_view line) {
    const auto fields = Fields(line);
    // The count is checked before key() indexes the fields: key(0) reads fields 0 to 2 and key(3)
    // fields 3 to 5. Lines of another length are skipped, not treated as an error.
    if (fields.size() != 6) return;
    auto key = [&](std::size_t at) {
      return StudentKey{MatchingForm(Trimmed(fields[at])), MatchingForm(Trimmed(fields[at + 1])),
                        MatchingForm(Trimmed(fields[at + 2]))};
    };
    YearLink link{key(0), key(3)};
    // Class and number may be empty, but both names must be there.
    if (link.ending.name.empty() || link.next.name.empty()) return;
    links.push_back(std::move(link));
  });
  return links;
}

YearRoster ReadYearRoster(std::string_view folder, int schoolYear) {
  YearRoster roster{schoolYear, {}};
  const records::YearLists lists = records::ListsOfSchoolYear(folder, schoolYear);
  if (lists.standIn) return roster;
  try {
    // The classes of the year's class list: a roster of a class of an
    // earlier year may still lie in the folder.
    std::set<Bytes> seen;
    for (const Bytes& className : records::LoadClassList(lists.folder)) {
      // A class listed twice is read once; otherwise its children would be entered twice and no
      // likeness of theirs would be unique in ProposeLinks.
      if (className.empty() || !seen.insert(className).second) continue;
      try {
        // RosterChildren finishes before the first child is moved, so a roster that fails adds
        // nothing, and the inner catch lets the next class go on.
        for (RosterChild& child : RosterChildren(className, records::LoadRoster(lists.folder, className)))
          roster.children.push_back(std::move(child));
      } catch (const records::PlatformError&) {
        // A roster that cannot be read links none of its children.
      }
    }
  } catch (const records::PlatformError&) {
    // Nor does a class list that cannot be read.
  }
  return roster;
}

std::vector<YearLink> ReadYearLinks(std::string_view folder, int endingYear) {
  try {
    const auto text = records::ReadFileUnlessMissing(records::YearLinksPath(folder, endingYear));
    return text ? ReadLinksText(*text) : std::vector<YearLink>{};
  } catch (const records::PlatformError&) {
    return {};
  }
}

// Writes the whole file anew, with the links already read first and the added ones after them,
// each new link once even if added repeats it. An error from the writing is not caught here and
// reaches the caller.
void KeepYearLinks(std::string_view folder, int endingYear, const std::vector<YearLink>& added) {
  std::vector<YearLink> links = ReadYearLinks(folder, endingYear);
  for (const YearLink& link : added) {
    if (std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
  }
  records::ReplacePrivateFile(records::YearLinksPath(folder, endingYear), LinksText(links));
}

Children ReadChildren(std::string_view folder, std::optional<int> lastYear) {
  std::vector<int> years = records::ArchivedSchoolYears(folder);
  try {
    // The current lists' year, unless a kept year is that one.
    if (const std::optional<int> current = records::CurrentListsYear(folder)) {
      if (std::find(years.begin(), years.end(), *current) == years.end()) years.push_back(*current);
    }
  } catch (const records::PlatformError&) {
    // A record that cannot be read: the kept years only.
  }
  if (years.empty()) return {};
  std::vector<YearRoster> rosters;
  std::map<int, std::vector<YearLink>> links;
  for (const int year : years) {
    // Years after lastYear are left out before their files are read; without a lastYear all are
    // taken.
    if (lastYear && year > *lastYear) continue;
    rosters.push_back(ReadYearRoster(folder, year));
    if (std::vector<YearLink> kept = ReadYearLinks(folder, year); !kept.empty())
      links[year] = std::move(kept);
  }
  return Children(rosters, links);
}

// A new year of 2025 gets offers only if 2024 is among the archived years, since the comparison
// needs that year's own kept rosters.
std::vector<YearLink> OfferedLinks(std::string_view folder, int newYear) {
  const std::vector<int> archived = records::ArchivedSchoolYears(folder);
  if (std::find(archived.begin(), archived.end(), newYear - 1) == archived.end()) return {};
  return ProposeLinks(ReadYearRoster(folder, newYear - 1), ReadYearRoster(folder, newYear),
                      ReadYearLinks(folder, newYear - 1));
}

// Gives importYear only when it lies after the year of the current lists: with lists of 2024, an
// import for 2024 gives nothing and one for 2025 gives 2025. Without a class list there is no
// earlier year to end, so the result is empty.
std::optional<int> YearAnImportStarts(std::string_view folder, int importYear, const SchoolTerms& terms) {
  const Bytes classList = records::JoinPath(folder, records::ClassListName());
  const std::optional<records::FolderEntry> stamp = records::EntryStamp(classList);
  if (!stamp) return std::nullopt;
  std::optional<int> current = records::CurrentListsYear(folder);
  if (!current) {
    // With no recorded year, the class list's modification time decides. It is counted in
    // nanoseconds, hence the division to whole seconds before the local date is taken.
    const auto seconds = static_cast<std::time_t>(stamp->modified / 1'000'000'000);
    current = terms.SchoolYearNumber(records::LocalMomentOf(seconds).date);
  }
  if (importYear <= *current) return std::nullopt;
  return importYear;
}

// Reads the children again only when the folder or one of the stamps differs. The reference stays
// valid, but a later call may replace what it refers to.
const Children& ChildrenCache::Of(std::string_view folder) {
  std::vector<std::optional<records::FolderEntry>> stamps;
  const Bytes archives = records::JoinPath(folder, records::ListArchiveName());
  for (const Bytes& path :
       {records::JoinPath(folder, records::ClassListName()),
        records::JoinPath(folder, records::RosterFolderName()), archives, records::YearRecordPath(folder)}) {
    // A missing file leaves an empty stamp in its place, so its appearing or vanishing also counts
    // as a change.
    stamps.push_back(records::EntryStamp(path));
  }
  for (const int year : records::ArchivedSchoolYears(folder)) {
    const Bytes kept = records::YearArchiveFolder(folder, year);
    stamps.push_back(records::EntryStamp(kept));
    stamps.push_back(records::EntryStamp(records::JoinPath(kept, records::RosterFolderName())));
    stamps.push_back(records::EntryStamp(records::YearLinksPath(folder, year)));
  }
  if (!read_ || folder != folder_ || stamps != stamps_) {
    // The stamps were taken before this reading, so a file changed meanwhile differs at the next
    // call. They are stored only afterwards: if the reading throws, the old state stays whole and
    // the next call tries again.
    children_ = ReadChildren(folder);
    folder_ = folder;
    stamps_ = std::move(stamps);
    read_ = true;
  }
  return children_;
}

Bytes LinkText(const YearLink& link) {
  auto text = [](const StudentKey& key) {
    return key.studentClass + Sjis("　") + key.number + Sjis("番　") + key.name;
  };
  return text(link.ending) + Sjis(" → ") + text(link.next);
}

}  // namespace reports

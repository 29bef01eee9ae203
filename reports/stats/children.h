#pragma once
// One child across the school years. A visit names its student by class,
// number and name (StudentKey), which change each April; the rosters of each
// school year (today's lists for the current year, the archives of 名簿 for
// the earlier ones) tie the keys of one child together: by the ID an
// imported roster carries (学籍番号, the fifth field of a roster line), or,
// without one, by a link the teacher confirmed when the year began (the
// file 引継ぎ.TXT of the ending year's archive). The day logs are never
// changed: the link is made when they are read. No Qt; every text is a CP932
// byte string.

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "records/files.h"
#include "reports/policy/calendar.h"
#include "reports/stats/students.h"

namespace reports {

// A student's key in one school year.
struct YearStudent {
  int schoolYear = 0;
  StudentKey key;
  friend auto operator<=>(const YearStudent&, const YearStudent&) = default;
};

// One child of a school year's roster, as its line gives it.
struct RosterChild {
  StudentKey key;
  records::Bytes name;     // the line's second field as written
  records::Bytes sex;      // third
  records::Bytes reading;  // fourth, ふりがな; empty when the line has none
  records::Bytes id;       // fifth, 学籍番号; empty when the line has none
};

// The children of the rosters of a school year, in the class list's order.
struct YearRoster {
  int schoolYear = 0;
  std::vector<RosterChild> children;
};

// The children of a roster's lines (records::LoadRoster) of a class.
std::vector<RosterChild> RosterChildren(std::string_view studentClass, const records::Lines& lines);

// A link the teacher confirmed: the same child in a school year and the next.
struct YearLink {
  StudentKey ending;  // in the ending year
  StudentKey next;    // in the year after it
  friend bool operator==(const YearLink&, const YearLink&) = default;
};

// The children followed across the school years.
class Children {
 public:
  Children() = default;
  // The rosters of the years and the confirmed links between each year
  // (the map's key, the ending year) and the next.
  Children(const std::vector<YearRoster>& years, const std::map<int, std::vector<YearLink>>& links);

  // Whether no child is followed across years: every key is a child of its own.
  bool Empty() const { return followed_.empty(); }

  // The child's keys of the other school years than the one this key names,
  // in the order of the years: empty when the key is no child followed
  // across years. (A key of several years takes its latest year's child.)
  std::vector<YearStudent> OtherKeysOf(const StudentKey& key) const;

  // The key under which a report of several years counts a student: that of
  // the child's latest year, or the key itself.
  const StudentKey& LatestOf(const StudentKey& key) const;

 private:
  std::vector<YearStudent> nodes_;
  std::vector<std::size_t> childOf_;            // by node: the child's first node
  std::map<StudentKey, std::size_t> followed_;  // key -> node, only the keys of children of many keys
  std::map<std::size_t, std::size_t> latest_;   // child -> its latest node
};

// The matches to offer when a school year begins: the children of the new
// year's rosters that the ending year's rosters hold under another class or
// number, by the same name (blanks aside), sex and ふりがな, one on each
// side. Children that carry an ID on both sides are linked by it and left
// out, as are those already linked.
std::vector<YearLink> ProposeLinks(const YearRoster& ending, const YearRoster& next,
                                   const std::vector<YearLink>& kept = {});

// The links file's lines and back: one link a line, the ending year's class,
// number and name, then the next year's, comma-separated, CR LF. A line that
// does not read as six fields is passed over.
records::Bytes LinksText(const std::vector<YearLink>& links);
std::vector<YearLink> ReadLinksText(std::string_view text);

// The rosters of a school year in the folder (its archive, or today's lists
// for the current lists' year); no children when they cannot be read.
YearRoster ReadYearRoster(std::string_view folder, int schoolYear);

// The links kept for the ending year; none when the file is missing or
// cannot be read.
std::vector<YearLink> ReadYearLinks(std::string_view folder, int endingYear);

// The links of the ending year kept with those added (each once), in one
// step, for its owner only. Throws records::PlatformError naming the file.
void KeepYearLinks(std::string_view folder, int endingYear, const std::vector<YearLink>& added);

// The children of the folder: the rosters of every year kept in 名簿 and of
// the current lists' year, and the links kept. Empty for a folder where no
// school year was started; a list or a links file that cannot be read links
// nothing, and throws nothing.
// With lastYear, only the rosters and links of the school years up to it:
// a report of a period counts a child under its class of the period's last
// year, the same whenever it is made.
Children ReadChildren(std::string_view folder, std::optional<int> lastYear = std::nullopt);

// The matches offered between the rosters of school year newYear - 1 (its
// archive) and those of newYear (today's lists), without those already
// kept; none when the ending year has no archive.
std::vector<YearLink> OfferedLinks(std::string_view folder, int newYear);

// The school year that rosters imported for importYear start, keeping
// today's lists in the archive of the year before it first: importYear,
// when the folder has a class list and it is of an earlier school year.
// The year of today's lists is the one recorded by the last start of a
// school year (records::CurrentListsYear); for lists never kept that way,
// the school year in which the class list last changed. Nothing otherwise:
// rosters of the current year replace its lists, as any import does.
std::optional<int> YearAnImportStarts(std::string_view folder, int importYear, const SchoolTerms& terms = {});

// The children of a folder kept between readings, for the windows that ask
// at each student chosen: read again only when one of the entries they
// come from has another stamp (the class list, the folder class, 名簿 and
// its year record, each kept year's folder, its class folder and its links
// file; a list
// saved replaces its file, which changes its folder's stamp), or for
// another folder.
class ChildrenCache {
 public:
  const Children& Of(std::string_view folder);

 private:
  records::Bytes folder_;
  bool read_ = false;
  std::vector<std::optional<records::FolderEntry>> stamps_;
  Children children_;
};

// 1-2　05番　山田　太郎 → 2-1　07番　山田　太郎, for the offer (CP932).
records::Bytes LinkText(const YearLink& link);

}  // namespace reports

/*
 * Fills a folder with made-up day logs, up to two files for each weekday from 1 April on: one of
 * internal visits and one of surgical ones. WriteSchoolYears walks the calendar and asks one
 * Visits object for the lines of a day; WriteLog quotes them and stores them as one file. The
 * random choices all come from that object's single generator with its fixed seed, so a line
 * depends on the calls made before it, and one draw more or less shifts what follows.
 */
#include "bench/schoolyear.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "records/files.h"
#include "records/kind.h"

namespace bench {
namespace {

using records::Bytes;
using records::Lines;
using records::Sjis;

Lines SjisAll(std::initializer_list<const char*> texts) {
  Lines lines;
  for (const char* text : texts) lines.push_back(Sjis(text));
  return lines;
}

// Keep one object for the whole run: a new one starts again at the same seed and would repeat the
// same visits.
class Visits {
 public:
  Bytes Internal() {
    // 19 fields in all: two times, four for the student, the complaint, three causes, the onset,
    // six answers, the treatment and the temperature.
    Bytes line = Times() + "," + Student() + "," + Skewed(internalComplaints_);
    // The first cause is always filled, the second and third in one visit of three. An empty one
    // keeps its comma, so that the later fields stay in their places.
    for (int cause = 0; cause < 3; ++cause) line += "," + (cause == 0 || Below(3) == 0 ? Pick(causes_) : "");
    line += "," + Pick(onsets_);
    for (const Lines& answers : dailyLife_) line += "," + Pick(answers);
    return line + "," + Pick(internalTreatments_) + "," + Temperature();
  }

  Bytes Surgical() {
    // 15 fields in all; about half of the visits leave the temperature empty.
    Bytes line =
        Times() + "," + Student() + "," + (Below(2) == 0 ? Temperature() : "") + "," + Skewed(injuries_);
    for (int part = 0; part < 3; ++part) line += "," + (part == 0 || Below(4) == 0 ? Pick(parts_) : "");
    return line + "," + Pick(causesOfInjury_) + "," + Pick(whens_) + "," + Pick(surgicalTreatments_) + "," +
           Pick(stays_);
  }

  // A Poisson draw: a mean of 40 gives 34 to 46 on about two days in three. It can also give 0.
  std::size_t Around(std::size_t mean) {
    return std::poisson_distribution<std::size_t>(static_cast<double>(mean))(random_);
  }

 private:
  // From 0 to n - 1. n must be at least 1, because n - 1 wraps around at 0.
  std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  const Bytes& Pick(const Lines& values) { return values[Below(values.size())]; }
  // The first values far more often than the last, as complaints go.
  const Bytes& Skewed(const Lines& values) {
    // The whole part of the draw is the index: 0 comes in about 30 % of the draws, 1 in about 21
    // %. Draws past the end fall on the last value, about 6 % with nine values.
    const double draw = std::exponential_distribution<double>(0.35)(random_);
    return values[std::min(values.size() - 1, static_cast<std::size_t>(draw))];
  }

  static Bytes TwoDigits(int n) { return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

  // Most students come in the morning breaks and at lunch.
  Bytes Times() {
    // Minutes since midnight; the arrival is spread around one of them and kept between 8:00 and
    // 17:30.
    static const int peaks[] = {8 * 60 + 40, 10 * 60 + 30, 12 * 60 + 40, 14 * 60 + 30, 15 * 60 + 40};
    const int arrival =
        std::clamp(static_cast<int>(std::normal_distribution<double>(peaks[Below(5)], 25)(random_)), 8 * 60,
                   17 * 60 + 30);
    // A stay of 5 to 54 minutes.
    const int leave = arrival + 5 + static_cast<int>(Below(50));
    // The hour has no leading zero: 485 and 520 give "8:05, 8:40".
    return std::to_string(arrival / 60) + ":" + TwoDigits(arrival % 60) + ", " + std::to_string(leave / 60) +
           ":" + TwoDigits(leave % 60);
  }

  Bytes Student() {
    // The number alone decides name and sex, so a number keeps them at each visit. Number 12 takes
    // family name 12 % 13 = 12 and given name 84 % 11 = 7, and is 女 as an even number.
    const std::size_t number = 1 + Below(30);
    return classes_[Below(classes_.size())] + "," + TwoDigits(static_cast<int>(number)) + "," +
           families_[number % families_.size()] + Sjis("　") + given_[(number * 7) % given_.size()] + "," +
           (number % 2 ? Sjis("男") : Sjis("女"));
  }

  // From 36.0 to 38.9.
  Bytes Temperature() { return "3" + std::to_string(6 + Below(3)) + "." + std::to_string(Below(10)); }

  std::mt19937 random_{20260401};
  const Lines classes_ = {"1-1", "1-2", "1-3", "2-1", "2-2", "2-3", "3-1", "3-2", "3-3"};
  const Lines families_ = SjisAll({"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林",
                                   "加藤", "吉田", "山田", "髙木"});
  const Lines given_ =
      SjisAll({"翔太", "陽菜", "蓮", "結衣", "湊", "咲良", "大翔", "凛", "悠真", "美月", "颯太"});
  const Lines internalComplaints_ =
      SjisAll({"頭痛", "腹痛", "気分不良", "発熱", "吐き気", "倦怠感", "めまい", "のどの痛み", "便　　秘"});
  const Lines causes_ = SjisAll({"睡眠不足", "かぜ", "朝食抜き", "疲　　れ", "ストレス", "生理痛", "不明"});
  const Lines onsets_ = SjisAll({"今　朝", "昨　夜", "１時間前", "登校後"});
  // One list per question; their order is the order of the answer fields.
  const std::vector<Lines> dailyLife_ = {
      SjisAll({"眠れた", "眠れない"}),       SjisAll({"疲れない", "疲れる"}),
      SjisAll({"心配がない", "心配がある"}), SjisAll({"食欲がある", "食欲がない"}),
      SjisAll({"会話がある", "会話がない"}), SjisAll({"楽しい", "楽しくない"})};
  const Lines internalTreatments_ = SjisAll({"休養", "保健指導", "早退", "医療機関受診（担任）"});
  const Lines injuries_ = SjisAll({"擦り傷", "打撲", "突き指", "捻挫", "切り傷", "鼻出血", "虫刺され"});
  const Lines parts_ = SjisAll({"右ひざ", "左ひざ", "右手", "左指", "右足首", "頭部", "顔面"});
  const Lines causesOfInjury_ = SjisAll({"転倒", "衝突", "自損", "ボール"});
  const Lines whens_ = SjisAll({"休み時間", "昼休み", "体育", "部活中", "放課後"});
  const Lines surgicalTreatments_ = SjisAll({"消毒", "患部冷却", "固定", "湿布"});
  const Lines stays_ = SjisAll({"５分", "１０分", "１５分", "３０分", "１時間"});
};

void WriteLog(std::string_view folder, const records::Date& date, records::TVisitKind kind,
              const Lines& lines, const records::RegionalSettings& settings) {
  // A day without visits writes nothing, so a log already there for that date stays.
  if (lines.empty()) return;
  Bytes content;
  for (const Bytes& line : lines) content += records::QuoteLine(line) + "\r\n";
  records::ReplaceFile(records::DayLogPath(folder, date, kind, settings), content);
}

}  // namespace

void WriteSchoolYears(std::string_view folder, const SchoolYearShape& shape,
                      const records::RegionalSettings& settings) {
  using namespace std::chrono;
  Visits visits;
  for (int year = shape.firstYear; year < shape.firstYear + shape.years; ++year) {
    sys_days day = year_month_day{std::chrono::year{year}, April, std::chrono::day{1}};
    // The day moves on at weekends too, but schoolDay counts weekdays only: 200 of them from 1
    // April 2026 reach 5 January 2027.
    for (int schoolDay = 0; schoolDay < shape.schoolDays; ++day) {
      const weekday weekday{day};
      if (weekday == Saturday || weekday == Sunday) continue;
      ++schoolDay;
      const year_month_day date{day};
      const records::Date when{static_cast<int>(date.year()),
                               static_cast<int>(static_cast<unsigned>(date.month())),
                               static_cast<int>(static_cast<unsigned>(date.day()))};
      // The date until still gets its logs; the return ends the remaining years too.
      if (shape.until < when) return;
      // Fixed counts spend no draw here, so the visits differ from those of a varied run.
      const std::size_t internal = shape.varied ? visits.Around(shape.internalPerDay) : shape.internalPerDay;
      const std::size_t surgical = shape.varied ? visits.Around(shape.surgicalPerDay) : shape.surgicalPerDay;
      Lines lines;
      for (std::size_t i = 0; i < internal; ++i) lines.push_back(visits.Internal());
      WriteLog(folder, when, records::vkInternal, lines, settings);
      lines.clear();
      for (std::size_t i = 0; i < surgical; ++i) lines.push_back(visits.Surgical());
      WriteLog(folder, when, records::vkSurgical, lines, settings);
    }
  }
}

}  // namespace bench

/*
 * Makes internal-medicine visit lines for the benchmarks and turns such lines into the content of
 * a day-log file. Both functions start their own generator from a fixed seed, so neither depends
 * on earlier calls.
 */
#include "bench/visitlines.h"

#include <algorithm>
#include <random>
#include <vector>

#include "records/codepage.h"
#include "records/daylog.h"

namespace bench {

using records::Bytes;
using records::Lines;
using records::Sjis;

Lines InternalVisitLines(std::size_t count) {
  const std::vector<Bytes> classes = {"1-1", "1-2", "1-3", "2-1", "2-2", "2-3", "3-1", "3-2", "3-3"};
  // Number, name and sex are one entry, so that a pick fills three fields that belong together.
  const std::vector<Bytes> students = {Sjis("12,山田　太郎,男"), Sjis("3,佐藤　花子,女"),
                                       Sjis("27,髙橋　翔太,男"), Sjis("8,伊藤　ソラ,女"),
                                       Sjis("15,渡辺　表子,女"), Sjis("31,中村　健一,男")};
  const std::vector<Bytes> complaints = {Sjis("頭痛"),   Sjis("腹痛"),   Sjis("発熱"),  Sjis("気分不良"),
                                         Sjis("吐き気"), Sjis("めまい"), Sjis("倦怠感")};
  // The empty entry stands for a cause not given; its field keeps its comma.
  const std::vector<Bytes> causes = {
      Sjis("睡眠不足"), Sjis("風邪"), Sjis("食べ過ぎ"), Sjis("ストレス"), Sjis("生理痛"), Sjis("不明"), ""};
  const std::vector<Bytes> onsets = {Sjis("今朝から"), Sjis("昨夜から"), Sjis("３時間目から"),
                                     Sjis("昼食後から")};
  const std::vector<Bytes> answers = {
      Sjis("よく眠れた"), Sjis("眠れない"), Sjis("ある"), Sjis("ない"), Sjis("ふつう"), Sjis("楽しい"), ""};
  const std::vector<Bytes> treatments = {Sjis("休養"), Sjis("保健室で休養"), Sjis("早退"), Sjis("検温のみ"),
                                         Sjis("教室へ戻る")};
  std::mt19937 random(20100409);
  const auto pick = [&](const std::vector<Bytes>& values) {
    return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
  };
  const auto twoDigits = [](int n) {
    return Bytes{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  };
  Lines lines;
  lines.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const int arrival = std::uniform_int_distribution<int>(8 * 60, 16 * 60)(random);
    const int leave = arrival + std::uniform_int_distribution<int>(5, 60)(random);
    // Hours have two digits here: 485 minutes become "08:05".
    Bytes line = twoDigits(arrival / 60) + ":" + twoDigits(arrival % 60) + ", " + twoDigits(leave / 60) +
                 ":" + twoDigits(leave % 60) + "," + pick(classes) + "," + pick(students) + "," +
                 pick(complaints);
    for (int cause = 0; cause < 3; ++cause) line += "," + pick(causes);
    line += "," + pick(onsets);
    for (int answer = 0; answer < 6; ++answer) line += "," + pick(answers);
    line += "," + pick(treatments) + ",3" + std::to_string(5 + i % 4) + "." + std::to_string(i % 10);
    lines.push_back(std::move(line));
  }
  return lines;
}

// Works on a copy, so the caller's lines keep their order. Each line is quoted and ends with CR
// LF, the last one included; no lines give empty content.
Bytes ShuffledDayLog(const Lines& visits) {
  Lines shuffled = visits;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  Bytes content;
  for (const Bytes& line : shuffled) content += records::QuoteLine(line) + "\r\n";
  return content;
}

}  // namespace bench

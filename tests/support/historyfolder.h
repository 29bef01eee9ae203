#pragma once
// A working folder whose day logs span the end of school year 2025 (March
// 2026) and the start of 2026 (April 2026), for the tests of one student's
// history and of the notice:
// - 山田　花子 is 1-1 number 1 until March and 2-1 number 12 from April;
// - 髙橋一郎 (1-1, 2) came for both kinds on 10 April; his roster writes 髙
//   in the other of its two codes (0xEE 0xE0);
// - 山﨑太郎 (1-2, 3), 﨑 in its code 0xED 0x95, came on 14 April only;
// - 長谷川小百合子美奈代江 (2-2, 17): her roster line is cut by the student
//   value in the middle of a character, so her visits carry no name;
// - 佐藤次郎 (3-9, 5) is in no roster;
// - 2026-04-08H.CSV holds a line of 山田 with one comma too many.
// Files that are no day logs of the settings lie beside them.

#include <string>

#include "records/bytes.h"
#include "records/codepage.h"
#include "records/daylog.h"
#include "records/files.h"
#include "records/visit.h"
#include "tests/support/tempfolder.h"

namespace testsupport {

inline const records::Bytes kTaka = "\xEE\xE0";  // 髙, NEC-selected IBM extension
inline const records::Bytes kSaki = "\xED\x95";  // 﨑, NEC-selected IBM extension

// The roster lines, as the student box offers them.
inline records::Bytes YamadaLine1() { return records::Sjis("1,山田　花子,女"); }
inline records::Bytes TakahashiLine() { return "2," + kTaka + records::Sjis("橋一郎,男"); }
inline records::Bytes YamazakiLine() { return "3," + records::Sjis("山") + kSaki + records::Sjis("太郎,男"); }
inline records::Bytes YamadaLine2() { return records::Sjis("12,山田　花子,女"); }
inline records::Bytes HasegawaLine() { return records::Sjis("17,長谷川小百合子美奈代江,女"); }

// A visit line of each layout; the student value is the one NormaliseStudent
// gives for the roster line.
inline records::Bytes InternalLine(const std::string& arrival, const std::string& leave,
                                   const records::Bytes& cls, const records::Bytes& student,
                                   const char* complaint, const char* cause, const char* treatment,
                                   const char* temperature) {
  using records::Sjis;
  return arrival + ", " + leave + "," + cls + "," + student + "," + Sjis(complaint) + "," + Sjis(cause) +
         ",,," + Sjis("今朝") + "," + Sjis("眠れた,疲れない,心配がない,食欲がある,会話がある,楽しい") + "," +
         Sjis(treatment) + "," + temperature;
}

inline records::Bytes SurgicalLine(const std::string& arrival, const std::string& leave,
                                   const records::Bytes& cls, const records::Bytes& student,
                                   const char* temperature, const char* complaint, const char* part1,
                                   const char* part2, const char* treatment) {
  using records::Sjis;
  return arrival + "," + leave + "," + cls + "," + student + "," + temperature + "," + Sjis(complaint) + "," +
         Sjis(part1) + "," + Sjis(part2) + ",," + Sjis("転倒,休み時間") + "," + Sjis(treatment) + "," +
         Sjis("１０分");
}

inline std::string Stored(const records::Lines& lines) {
  std::string log;
  for (const auto& line : lines) log += records::QuoteLine(line) + "\r\n";
  return log;
}

// The student values of the roster lines, as the student box stores them.
inline records::Bytes Yamada1() { return records::NormaliseStudent(YamadaLine1()); }
inline records::Bytes Takahashi() { return records::NormaliseStudent(TakahashiLine()); }
inline records::Bytes Yamazaki() { return records::NormaliseStudent(YamazakiLine()); }
inline records::Bytes Yamada2() { return records::NormaliseStudent(YamadaLine2()); }
inline records::Bytes Hasegawa() { return records::NormaliseStudent(HasegawaLine()); }
inline records::Bytes Sato() { return records::Sjis("5,佐藤次郎,男"); }

inline void WriteHistoryFolder(const TempFolder& folder) {
  using records::Sjis;
  folder.Write("Class.TXT", "1-1\r\n1-2\r\n2-1\r\n2-2\r\n");
  folder.Write("class/1-1.CSV", YamadaLine1() + "\r\n" + TakahashiLine() + "\r\n");
  folder.Write("class/1-2.CSV", YamazakiLine() + "\r\n");
  folder.Write("class/2-1.CSV", YamadaLine2() + "\r\n");
  folder.Write("class/2-2.CSV", HasegawaLine() + "\r\n");
  folder.Write("内科ITEM.CSV", Sjis("頭痛\r\n腹痛\r\n発熱\r\n"));
  folder.Write("外科ITEM.CSV", Sjis("すり傷\r\n打撲\r\n"));

  // School year 2025: 山田 in 1-1.
  folder.Write("2026-03-02H.CSV",
               Stored({InternalLine("08:40", "9:10", "1-1", Yamada1(), "頭痛", "睡眠不足", "休養", "36.9")}));
  folder.Write(
      "2026-03-30H.CSV",
      Stored({InternalLine("10:15", "10:40", "1-1", Yamada1(), "腹痛", "朝食抜き", "保健指導", "36.4")}));
  folder.Write("2026-03-31G.CSV", Stored({SurgicalLine("13:05", "13:20", "1-1", Yamada1(), "36.5", "すり傷",
                                                       "右ひざ", "左ひざ", "消毒")}));
  // School year 2026: 山田 in 2-1.
  folder.Write("2026-04-08H.CSV",
               Stored({InternalLine("09:00", ":", "2-1", Yamada2(), "頭痛", "冷　　え", "休養", "37.6"),
                       InternalLine("10:00", "10:20", "2-1", Yamada2(), "かぜ,気味", "", "休養", "36.8")}));
  folder.Write("2026-04-10H.CSV",
               Stored({InternalLine("08:50", "9:30", "1-1", Takahashi(), "発熱", "疲　　れ", "休養", "38.1"),
                       InternalLine("11:00", "11:30", "2-1", Yamada2(), "腹痛", "", "授業に参加", "36.6")}));
  folder.Write(
      "2026-04-10G.CSV",
      Stored({SurgicalLine("12:30", "12:45", "1-1", Takahashi(), "36.7", "打撲", "右手", "", "患部冷却")}));
  folder.Write("2026-04-13H.CSV",
               Stored({InternalLine("09:10", "9:40", "2-2", Hasegawa(), "頭痛", "", "休養", "36.5"),
                       InternalLine("14:00", "14:30", "3-9", Sato(), "腹痛", "", "休養", "36.5")}));
  folder.Write("2026-04-14G.CSV",
               Stored({SurgicalLine("10:00", "10:10", "1-2", Yamazaki(), "", "すり傷", "左手", "", "消毒")}));
  // Named so that no entry window opens them under the settings.
  const std::string stray =
      Stored({InternalLine("09:00", "9:30", "2-1", Yamada2(), "頭痛", "", "休養", "36.5")});
  folder.Write("2026-4-9H.CSV", stray);
  folder.Write("2026-04-09H.CSV.bak", stray);
  // Where names differ by the case of their letters; on Windows this name is
  // the log of 9 April, which the entry windows open.
  if (!records::NamesIgnoreCase()) folder.Write("2026-04-09h.csv", stray);
  folder.Write("memo.txt", "");
}

}  // namespace testsupport

#pragma once
// A working folder of two school years, 2025 kept in 名簿/2025年度 and 2026
// in today's lists, for the tests that follow one child across the years:
// - 山田　花子 is 1-2 number 05 in 2025 and 2-1 number 07 in 2026, the same
//   学籍番号 S1001 in both rosters;
// - 佐藤　次郎 is 1-2 06 in 2025 (S1002) and another 佐藤　次郎 is 2-1 08 in
//   2026 (S2008): two children of one name;
// - 鈴木　一 is 1-1 01 in 2025 and 2-2 03 in 2026, the rosters without an ID:
//   one child only through a link the teacher confirmed.
// The visits: 山田 on 2025-11-10 (twice that day), 2026-02-03 and
// 2026-04-08; 佐藤 1-2 06 on 2026-03-02 and 佐藤 2-1 08 on 2026-04-09 (two
// visits); 鈴木 on 2026-03-03 and 2026-04-09.

#include <string>

#include "records/codepage.h"
#include "tests/support/historyfolder.h"
#include "tests/support/tempfolder.h"

namespace testsupport {

inline records::Bytes YamadaLine2025() { return records::Sjis("05,山田　花子,女,やまだ　はなこ,S1001"); }
inline records::Bytes YamadaLine2026() { return records::Sjis("07,山田　花子,女,やまだ　はなこ,S1001"); }
inline records::Bytes SatoLine2025() { return records::Sjis("06,佐藤　次郎,男,さとう　じろう,S1002"); }
inline records::Bytes SatoLine2026() { return records::Sjis("08,佐藤　次郎,男,さとう　じろう,S2008"); }
inline records::Bytes SuzukiLine2025() { return records::Sjis("01,鈴木　一,男,すずき　はじめ"); }
inline records::Bytes SuzukiLine2026() { return records::Sjis("03,鈴木　一,男,すずき　はじめ"); }

// 1-1,01,鈴木　一 → 2-2,03,鈴木　一, as the links file holds it.
inline std::string SuzukiLink() { return records::Sjis("1-1,01,鈴木　一,2-2,03,鈴木　一\r\n"); }

inline void WriteTwoYearsFolder(const TempFolder& folder) {
  using records::NormaliseStudent;
  using records::Sjis;
  folder.Write("名簿/年度.TXT", "2026\r\n");
  folder.Write("名簿/2025年度/Class.TXT", "1-1\r\n1-2\r\n");
  folder.Write("名簿/2025年度/class/1-1.CSV", SuzukiLine2025() + "\r\n");
  folder.Write("名簿/2025年度/class/1-2.CSV", YamadaLine2025() + "\r\n" + SatoLine2025() + "\r\n");
  folder.Write("Class.TXT", "2-1\r\n2-2\r\n");
  folder.Write("class/2-1.CSV", YamadaLine2026() + "\r\n" + SatoLine2026() + "\r\n");
  folder.Write("class/2-2.CSV", SuzukiLine2026() + "\r\n");
  folder.Write("内科ITEM.CSV", Sjis("頭痛\r\n腹痛\r\n"));
  folder.Write("外科ITEM.CSV", Sjis("すり傷\r\n"));
  const auto yamada25 = NormaliseStudent(YamadaLine2025());
  folder.Write("2025-11-10H.CSV",
               Stored({InternalLine("09:00", "9:30", "1-2", yamada25, "頭痛", "", "休養", "36.5"),
                       InternalLine("13:00", "13:20", "1-2", yamada25, "腹痛", "", "休養", "36.6")}));
  folder.Write("2026-02-03H.CSV",
               Stored({InternalLine("10:00", "10:30", "1-2", yamada25, "頭痛", "", "休養", "36.7")}));
  folder.Write("2026-03-02H.CSV",
               Stored({InternalLine("11:00", "11:10", "1-2", NormaliseStudent(SatoLine2025()), "腹痛", "",
                                    "休養", "36.4")}));
  folder.Write("2026-03-03G.CSV",
               Stored({SurgicalLine("12:00", "12:10", "1-1", NormaliseStudent(SuzukiLine2025()), "36.5",
                                    "すり傷", "膝", "", "消毒")}));
  folder.Write("2026-04-08H.CSV",
               Stored({InternalLine("08:40", "9:00", "2-1", NormaliseStudent(YamadaLine2026()), "頭痛", "",
                                    "休養", "36.8")}));
  const auto sato26 = NormaliseStudent(SatoLine2026());
  folder.Write("2026-04-09H.CSV",
               Stored({InternalLine("09:10", "9:20", "2-1", sato26, "頭痛", "", "休養", "36.5"),
                       InternalLine("14:10", "14:20", "2-1", sato26, "腹痛", "", "休養", "36.5")}));
  folder.Write("2026-04-09G.CSV",
               Stored({SurgicalLine("10:00", "10:10", "2-2", NormaliseStudent(SuzukiLine2026()), "36.6",
                                    "すり傷", "腕", "", "消毒")}));
}

}  // namespace testsupport

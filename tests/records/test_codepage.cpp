#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/program.h"

namespace records {
namespace {

TEST(Codepage, EncodesAndDecodesJapaneseAndExtensionCharacters) {
  struct Row {
    const char* utf8;
    const char* cp932;
  } rows[] = {
      {"保健室", "\x95\xDB\x8C\x92\x8E\xBA"},
      {"ソ表", "\x83\x5C\x95\x5C"},  // second byte 0x5C
      {"ｱｲｳ", "\xB1\xB2\xB3"},       // half-width katakana
      {"髙﨑", "\xFB\xFC\xFA\xB1"},  // IBM extension kanji
      {"a,b\"c", "a,b\"c"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(EncodeCp932(row.utf8), std::optional<Bytes>(row.cp932)) << row.utf8;
    EXPECT_EQ(DecodeCp932(row.cp932), row.utf8) << row.utf8;
  }
}

TEST(Codepage, RefusesTextThatCodePage932CannotHold) {
  for (const char* text : {"\xF0\x9F\x98\x80" /* emoji */, "\xE4\xB8\x82" /* CJK outside JIS */, "\xFF"}) {
    EXPECT_EQ(EncodeCp932(text), std::nullopt) << text;
  }
}

// Characters that one platform's code page 932 stores and the other's would
// refuse: both store them alike, so a name typed on Linux reads the same on
// Windows.
TEST(Codepage, CharactersStoredAlikeOnEveryPlatform) {
  struct Row {
    const char* utf8;
    const char* cp932;
  } rows[] = {
      {"〜", "\x81\x60"},
      {"‖", "\x81\x61"},
      {"−", "\x81\x7C"},
      {"—", "\x81\x5C"},
      {"‾", "\x7E"},
      {"¢", "\x81\x91"},
      {"£", "\x81\x92"},
      {"¬", "\x81\xCA"},
      {"¥", "\x5C"},
      {"1〜3",
       "1\x81\x60"
       "3"},
  };
  for (const Row& row : rows) EXPECT_EQ(EncodeCp932(row.utf8), std::optional<Bytes>(row.cp932)) << row.utf8;
  // Windows would read these bytes as characters and write characters as
  // them; here they are no characters at all.
  for (const char* text : {"\xC2\x80", "\xEF\xA3\xB0", "\xEF\xA3\xB3"}) {
    EXPECT_EQ(EncodeCp932(text), std::nullopt) << text;
  }
}

// A digest of every one- and two-byte sequence decoded and every character
// up to U+2FFFF encoded: the two platforms' converters agree everywhere.
TEST(Codepage, EveryCharacterConvertsAlikeOnEveryPlatform) {
  std::uint64_t digest = 14695981039346656037u;
  const auto add = [&digest](std::string_view text) {
    for (const unsigned char byte : text) digest = (digest ^ byte) * 1099511628211u;
    digest = (digest ^ 0xFFu) * 1099511628211u;  // a separator no output holds alone
  };
  for (int first = 0; first < 256; ++first) add(DecodeCp932(std::string(1, static_cast<char>(first))));
  for (int first = 0x80; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      add(DecodeCp932(std::string{static_cast<char>(first), static_cast<char>(second)}));
    }
  }
  for (char32_t c = 0; c < 0x30000; ++c) {
    std::string utf8;
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      utf8 += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
               static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    const auto encoded = EncodeCp932(utf8);
    add(encoded ? *encoded : "-");
  }
  EXPECT_EQ(digest, 7380389503398890614u);
}

TEST(Codepage, InvalidBytesDecodeToReplacementCharacters) {
  EXPECT_EQ(DecodeCp932("a\x82"), "a\xEF\xBF\xBD");  // lone lead byte at the end
  EXPECT_EQ(DecodeCp932("\xA0z"), "\xEF\xBF\xBDz");  // no character
  EXPECT_EQ(DecodeCp932("\x80\x82\x80"),
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // 0x80 alone or after a lead byte
}

// A zero byte, which only a damaged day log holds, shows as ␀ wherever it
// stands, so that a list shows the line and no text ends at it.
TEST(Codepage, ZeroBytesShowAsTheSymbolForNull) {
  using namespace std::string_literals;
  EXPECT_EQ(DecodeCp932("a\0b"s), "a␀b");
  EXPECT_EQ(DecodeCp932("\0\0"s), "␀␀");
  EXPECT_EQ(DecodeCp932(Sjis("頭") + "\0"s + Sjis("痛")), "頭␀痛");
  EXPECT_EQ(DecodeCp932("\x82\0"s), "\xEF\xBF\xBD␀");  // a lead byte does not take it
}

TEST(Codepage, NativePathsRoundTripAndUnknownCharactersBecomeQuestionMarks) {
  EXPECT_EQ(ToNativePath(Sjis("/tmp/内科ITEM.CSV")), std::optional<std::string>("/tmp/内科ITEM.CSV"));
  EXPECT_EQ(FromNativePath("/tmp/\xF0\x9F\x98\x80x"), "/tmp/?x");
  EXPECT_EQ(ToNativePath("\x82"), std::nullopt);
}

TEST(Codepage, TellsUtf8TextFromCodePage932Text) {
  struct Row {
    const char* what;
    std::string bytes;
    bool utf8;
  } rows[] = {
      // UTF-8 as Notepad saves it.
      {"kanji with the mark",
       "\xEF\xBB\xBF"
       "1-1\r\n"
       "\xE9\xAB\x99",
       true},
      {"kanji without the mark", "1,\xE5\xB1\xB1\xE7\x94\xB0,f\r\n", true},
      {"the mark alone", "\xEF\xBB\xBF", true},
      {"the mark before text that is no UTF-8", "\xEF\xBB\xBF\x83\x5C", true},
      {"half-width katakana in UTF-8", "\xEF\xBD\xB1", true},
      // Code page 932, read byte for byte.
      {"ASCII only", "1-1\r\n1-2\r\n", false},
      {"empty", "", false},
      {"kanji", "\x95\xDB\x8C\x92\x8E\xBA", false},
      {"IBM extension kanji", "\xFB\xFC\xFA\xB1", false},
      {"a second byte of 0x5C", "\x83\x5C\x95\x5C", false},
      {"half-width katakana", "\xB1\xB2\xB3", false},
      // Valid UTF-8 by chance, yet nothing Japanese in it.
      {"half-width katakana pairs: ﾃｽ", "\xC3\xBD\r\n", false},
      {"﨑 in its NEC code, then ソ", "\xED\x95\x83\x5C", false},
      // Not UTF-8 after a Japanese sequence.
      {"UTF-8 kanji, then a code page 932 one", "\xE9\xAB\x99\x95\xDB", false},
      {"an overlong form", "\xE9\xAB\x99\xC0\xAF", false},
      {"a surrogate", "\xE9\xAB\x99\xED\xA0\x80", false},
      {"a sequence cut at the end", "\xE9\xAB\x99\xE9\xAB", false},
  };
  for (const Row& row : rows) EXPECT_EQ(IsUtf8Text(row.bytes), row.utf8) << row.what;
}

// The bytes of a text in UTF-16 or UTF-32, either byte order, with or
// without the byte-order mark.
Bytes Wide(std::u32string_view text, int unitBytes, bool bigEndian, bool mark) {
  std::u32string units = mark ? U"\uFEFF" : U"";
  units += text;
  Bytes bytes;
  for (const char32_t unit : units) {  // the basic plane only: a UTF-16 unit each
    for (int i = 0; i < unitBytes; ++i) {
      const int shift = 8 * (bigEndian ? unitBytes - 1 - i : i);
      bytes += static_cast<char>((unit >> shift) & 0xFF);
    }
  }
  return bytes;
}

TEST(Codepage, FilesInUtf16OrUtf32AreToldFromCodePage932WithOrWithoutAMark) {
  using namespace std::string_literals;
  const std::u32string_view log = U"\"09:05\",\" 09:30\",\"1-1\",\"12\",\"山田　太郎\",\"男\",\"頭痛\"\r\n";
  const std::u32string_view kanji = U"頭痛,腹痛,発熱\r\n擦り傷,打撲\r\n";
  const Bytes cp932Log = Sjis("\"09:05\",\" 09:30\",\"1-1\",\"12\",\"山田　太郎\",\"男\",\"頭痛\"\r\n");
  const struct {
    const char* what;
    Bytes bytes;
    bool wide;
  } rows[] = {
      {"UTF-16 little-endian with its mark (Notepad's Unicode)", Wide(log, 2, false, true), true},
      {"UTF-16 big-endian with its mark", Wide(log, 2, true, true), true},
      {"UTF-16 little-endian without a mark", Wide(log, 2, false, false), true},
      {"UTF-16 big-endian without a mark", Wide(log, 2, true, false), true},
      {"UTF-16 of kanji and few commas", Wide(kanji, 2, false, false), true},
      {"UTF-32 little-endian with its mark", Wide(log, 4, false, true), true},
      {"UTF-32 little-endian without a mark", Wide(log, 4, false, false), true},
      {"UTF-32 big-endian without a mark", Wide(kanji, 4, true, false), true},
      {"the mark of UTF-16 alone", "\xFF\xFE", true},
      {"a log of one visit, damaged", "\"10:\0" + cp932Log.substr(4), false},
      {"every line damaged, but by blocks of zero bytes", "\"10:\0\0\0\0\"\r\n\"11:\0\0\0\0\"\r\n"s, false},
      {"a line in UTF-16 among lines in code page 932", cp932Log + Wide(log, 2, false, false) + cp932Log,
       false},
      {"a day log in code page 932", cp932Log + cp932Log, false},
      {"an empty file", "", false},
      {"a log with one line damaged by a zero byte", cp932Log + "\"10:\0\"\r\n"s + cp932Log, false},
      {"a log whose end a crash filled with zero bytes", cp932Log + Bytes(4096, '\0'), false},
      {"zero bytes only", Bytes(100, '\0'), false},
  };
  for (const auto& row : rows) EXPECT_EQ(IsUtf16Or32Text(row.bytes), row.wide) << row.what;
}

TEST(Errors, TextsAndTheFullStopOfTheErrorBox) {
  EXPECT_EQ(FileOpenError("/w/Class.TXT").text(), Sjis("ﾌｧｲﾙ /w/Class.TXT は開けません"));
  EXPECT_EQ(FileCreateError("/w/a%sH.CSV").text(), Sjis("ﾌｧｲﾙ /w/a%sH.CSV を作成できません"));
  EXPECT_EQ(NotADateError("x").text(), Sjis("'x' は日付ではありません"));
  EXPECT_EQ(UnstorableLineError("/w/Class.TXT", 12).text(),
            Sjis("ファイル /w/Class.TXT の 12 行目にシフトJISで記録できない文字があります"));
  EXPECT_EQ(FileCreateError("/w/a.lock", "/w/a").text(),
            Sjis("ﾌｧｲﾙ /w/a.lock を作成できません。ファイル /w/a は変更していません"));
  EXPECT_EQ(ErrorBoxText(StreamWriteError("/w/.a.Xy12z9", "/w/a").text()),
            Sjis("ｽﾄﾘｰﾑへの書き込みｴﾗｰ (ﾌｧｲﾙ /w/.a.Xy12z9)。ファイル /w/a は変更していません."));
  EXPECT_EQ(ErrorBoxText("done."), "done.");
  EXPECT_EQ(ErrorBoxText("a-"), "a-");
  EXPECT_EQ(ErrorBoxText(""), "");
}

TEST(Program, TitleFromTheProgramFile) {
  EXPECT_EQ(ProgramTitle("/usr/bin/HokenShitsu.exe"), "Hokenshitsu");
  EXPECT_EQ(ProgramTitle("build/hokenshitsu"), "hokenshitsu");
  EXPECT_EQ(ProgramTitle("C:\\x\\HOKEN.v2.EXE"), "Hoken");
}

// A name in Japanese keeps its characters: the second byte of 表 (0x5C) is no
// separator, and letters are lower-cased as characters, never byte by byte.
TEST(Program, TitleFromAJapaneseProgramFile) {
  const struct {
    const char* path;  // as the file system names it, UTF-8
    const char* title;
  } rows[] = {
      {"/opt/保健室.exe", "保健室"},
      {"C:\\ソフト\\表.exe", "表"},
      {"/opt/表Ａ.exe", "表ａ"},              // full-width letters have cases too
      {"/opt/ＨＯＫＥＮ.exe", "Ｈｏｋｅｎ"},  // the first keeps its case
      {"/opt/ΑΒΓ表ДНОЯ", "Αβγ表дноя"},        // О follows a gap in the code page
      {"/opt/保健室ｱｲｳ.v2.exe", "保健室ｱｲｳ"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(DecodeCp932(ProgramTitle(FromNativePath(row.path))), row.title) << row.path;
  }
}

}  // namespace
}  // namespace records

namespace records {
namespace {

// Lead and trail bytes at the edges of their ranges, a lead byte at the end
// and before a byte that is no trail byte.
TEST(CharacterLength, LeadAndTrailBytesAtTheEdges) {
  const struct {
    std::string_view text;
    std::size_t length;         // CharacterLength(text, 0)
    std::size_t checkedLength;  // CheckedCharacterLength(text, 0)
  } cases[] = {
      // Lead bytes: 0x81-0x9F and 0xE0-0xFC; their neighbours stand alone.
      {"\x80\x40", 1, 1},
      {"\x81\x40", 2, 2},
      {"\x9F\xFC", 2, 2},
      {"\xA0\x40", 1, 1},
      {"\xDF\x40", 1, 1},  // half-width katakana ﾟ
      {"\xE0\x40", 2, 2},
      {"\xFC\x4B", 2, 2},
      {"\xFD\x40", 1, 1},
      {"\xFF\x40", 1, 1},
      {"A\x40", 1, 1},
      {std::string_view("\0\x40", 2), 1, 1},
      // Trail bytes: 0x40-0x7E and 0x80-0xFC.
      {"\x83\x3F", 2, 1},
      {"\x83\x40", 2, 2},
      {"\x83\x5C", 2, 2},  // ソ: its second byte is "\"
      {"\x95\x5C", 2, 2},  // 表
      {"\x83\x7E", 2, 2},
      {"\x83\x7F", 2, 1},
      {"\x83\x80", 2, 2},
      {"\x83\xFC", 2, 2},
      {"\x83\xFD", 2, 1},
      {"\x83/", 2, 1},
      {"\x83\"", 2, 1},
      {std::string_view("\x83\0", 2), 2, 1},
      {"\xFB\xFC", 2, 2},  // IBM extension kanji 髙 is 0xFB 0xFC
      // A lead byte at the end.
      {"\x83", 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharacterLength(c.text, 0), c.length) << testing::PrintToString(c.text);
    EXPECT_EQ(CheckedCharacterLength(c.text, 0), c.checkedLength) << testing::PrintToString(c.text);
  }
}

TEST(CharacterLength, ForEachCharacterWalksTheWholeText) {
  std::vector<std::pair<std::size_t, std::size_t>> seen;
  const Bytes text = "a" + Sjis("表") + "\\" + Sjis("ｱ") + "\x83";
  ForEachCharacter(text, [&](std::size_t at, std::size_t length) { seen.emplace_back(at, length); });
  const std::vector<std::pair<std::size_t, std::size_t>> expected{{0, 1}, {1, 2}, {3, 1}, {4, 1}, {5, 1}};
  EXPECT_EQ(seen, expected);
  seen.clear();
  ForEachCharacter("", [&](std::size_t at, std::size_t length) { seen.emplace_back(at, length); });
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace records

namespace records {
namespace {

TEST(IsValidUtf8, WellFormedSequencesOnly) {
  const struct {
    std::string_view bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ASCII", true},
      {"\xE4\xBF\x9D\xE5\x81\xA5", true},  // 保健
      {"\xF0\x9F\x98\x80", true},          // an emoji
      {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF
      {"\xC0\xAF", false},                 // overlong "/"
      {"\xE0\x80\xAF", false},             // overlong in three bytes
      {"\xED\xA0\x80", false},             // a surrogate
      {"\xF4\x90\x80\x80", false},         // beyond U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xE3\x81", false},  // cut short
      {"\x80", false},      // a lone continuation byte
      {"\x95\x5C", false},  // 表 in code page 932
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace records

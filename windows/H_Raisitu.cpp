/*
 * Describes the illness entry window as data: one static table of captions, buttons, boxes and
 * orders, which the constructor hands to EntryForm. The button handlers are EntryForm's own
 * methods, held in the table as member pointers. Each box is tied to a field of the record's state
 * by a pointer to member, and to the tab order and the school's choices by its object name. A name
 * changed in one of these lists therefore has to be changed in the others too.
 */
#include "windows/H_Raisitu.h"

namespace windows {

// Layout() runs here before the base is built. That works because it is static and touches nothing
// of the object; a member read in its place would not exist yet. It returns a reference to a table
// that lives until the program ends, so the base may go on referring to it as long as the window
// lives.
TForm1::TForm1(Services& services, QWidget* parent) : EntryForm(services, Layout(), parent) {}

// Builds the table on the first call and returns the same one afterwards. The lists of choices
// come first because the table's initialiser reads them. As they are static too, they are
// destroyed after the table and can be referred to from it. S shortens the name of the state type:
// a field that type lacks fails to compile in Field(&S::...) instead of going wrong at run time.
// The table is shared by every window of this class, so it is const.
const EntryLayout& TForm1::Layout() {
  using namespace notation;
  using S = records::TInternalEntryState;

  // clang-format off
  // The fixed choices, each list in the order offered.
  static const records::Lines causes = Choices(
      {"睡眠不足", "食べ過ぎ", "朝食抜き", "便　　秘", "冷　　え", "疲　　れ", "心理的", "不　明", "その他"});
  // Serves ComboBox7 alone, while the causes above serve ComboBox4 to ComboBox6, so that a change
  // there shows in three boxes. The digits and the padding inside the words are full-width
  // characters: code that compares with these texts has to spell them the same way.
  static const records::Lines onsets = Choices(
      {"１時間前", "２時間前", "３時間前", "今　朝", "昨　夜", "１日前", "２日前", "３日前", "その他", ""});
  // This and the five lists after it are pairs of answers for ComboBox8 to ComboBox13, in the same
  // order. The first answer is not regularly the good one: 眠れた and 食欲がある are, 疲れる and 心配がある are
  // not. Code must go by the text and not by the position.
  static const records::Lines sleep = Choices({"眠れた", "眠れない"});
  static const records::Lines fatigue = Choices({"疲れる", "疲れない"});
  static const records::Lines worries = Choices({"心配がある", "心配がない"});
  static const records::Lines appetite = Choices({"食欲がある", "食欲がない"});
  static const records::Lines familyTalk = Choices({"会話がある", "会話がない"});
  static const records::Lines schoolLife = Choices({"楽しい", "楽しくない"});
  // Fourteen entries, the same number as the rows given to ComboBox18 below; a longer list calls
  // for a look at that number too. The same box stands in schoolChoices under InternalTreatment.
  static const records::Lines treatments =
      Choices({"授業に参加", "保健指導", "休養", "相談室に行く", "相談（担任）", "相談（副担任）",
               "相談（学年主任）", "相談（その他）", "医療機関受診（担任）", "医療機関受診（副担任）",
               "医療機関受診（学年主任）", "医療機関受診（顧問）", "医療機関受診（その他）", "その他"});

  // The members are named in the order EntryLayout declares them, as the language demands.
  // Positions are absolute, so a box and its caption are moved together: StaticText5 ends at 312 +
  // 63 = 375 and its ComboBox4 starts at 386. BitBtn5 and BitBtn6 end at 694, as does the wide
  // BitBtn7 below them (548 + 146), and that one ends at y 280, just above the list at 288.
  // tabOrder names the 19 boxes, BitBtn1 to BitBtn4, the date box and the list; BitBtn5 to BitBtn7
  // are not in it.
  static const EntryLayout layout{
      .caption = "保健室来室者者記入（内科的）",
      .outerSize = {1196, 728},
      .windowFont = G(12, colour::clWindowText()),
      .kind = KindOf<S>(records::vkInternal, records::ComposeInternalLine),

      .captions =
          {
              // name          kind    left, top, width, height caption               font                   background        alignment size
              {"Label1",       Plain,  {368, 24, 63, 21},   "Label1",                 G(21, clGreen, Bold),  clBtnFace,        Left,   FitsCaption},
              {"StaticText1",  Sunken, {32, 16, 314, 33},   " 今日の来室者（内科） ", R(29, clFuchsia),      clActiveBorder,   Left,   FitsCaption},
              {"StaticText2",  Sunken, {28, 64, 103, 25},   "クラス選択",             G(21, clBlue, Bold),   clBtnFace,        Left,   FitsCaption},
              {"StaticText3",  Sunken, {25, 104, 106, 25},  " 生徒氏名 ",             G(21, clBlue, Bold),   clBtnFace,        Left,   FitsCaption},
              {"StaticText4",  Sunken, {312, 64, 62, 25},   " 主訴 ",                 G(21, clGreen, Bold),  clBtnFace,        Left,   FitsCaption},
              {"StaticText5",  Sunken, {312, 104, 63, 25},  "原因１",                 G(21, clRed, Bold),    clBtnFace,        Left,   FitsCaption},
              {"StaticText6",  Sunken, {312, 136, 63, 25},  "原因２",                 G(21, clRed, Bold),    clBtnFace,        Left,   FitsCaption},
              {"StaticText7",  Sunken, {312, 168, 63, 25},  "原因３",                 G(21, clRed, Bold),    clBtnFace,        Left,   FitsCaption},
              {"StaticText8",  Sunken, {506, 72, 98, 23},   " 発生日時 ",             G(19, clTeal, Bold),   clBtnFace,        Left,   FitsCaption},
              {"StaticText9",  Sunken, {614, 80, 80, 30},   "生活 ",                  R(27, clNavy, Bold),   clInactiveBorder, Centre, Fixed},
              {"StaticText10", Sunken, {698, 80, 84, 23},   " 睡　眠 ",               G(19, clNavy, Bold),   clBtnFace,        Centre, Fixed},
              {"StaticText11", Sunken, {698, 112, 84, 23},  " 疲労度 ",               G(19, clNavy, Bold),   clBtnFace,        Left,   Fixed},
              {"StaticText12", Sunken, {698, 144, 84, 23},  " 心配事 ",               G(19, clNavy, Bold),   clBtnFace,        Left,   Fixed},
              {"StaticText13", Sunken, {698, 176, 84, 23},  " 食　欲 ",               G(19, clNavy, Bold),   clBtnFace,        Centre, Fixed},
              {"StaticText14", Sunken, {698, 208, 84, 23},  "家族会話",               G(19, clNavy, Bold),   clBtnFace,        Left,   FitsCaption},
              {"StaticText15", Sunken, {698, 240, 84, 23},  "学校生活",               G(19, clNavy, Bold),   clBtnFace,        Left,   FitsCaption},
              {"StaticText16", Sunken, {32, 208, 225, 28},  "来室時間",               R(27, clPurple, Bold), clInactiveBorder, Centre, Fixed},
              {"StaticText17", Sunken, {32, 250, 40, 25},   " 時 ",                   G(21, clMaroon, Bold), clBtnFace,        Left,   FitsCaption},
              {"StaticText18", Sunken, {152, 250, 40, 25},  " 分 ",                   G(21, clMaroon, Bold), clBtnFace,        Left,   FitsCaption},
              {"StaticText19", Sunken, {312, 208, 225, 28}, "退室時間",               G(27, clGreen, Bold),  clInactiveBorder, Centre, Fixed},
              {"StaticText20", Sunken, {312, 250, 40, 25},  " 時 ",                   G(21, clGreen, Bold),  clBtnFace,        Left,   FitsCaption},
              {"StaticText21", Sunken, {432, 250, 40, 25},  " 分 ",                   G(21, clGreen, Bold),  clBtnFace,        Left,   FitsCaption},
              {"StaticText22", Sunken, {926, 200, 80, 30},  "処置",                   R(27, clTeal, Bold),   clInactiveBorder, Centre, Fixed},
              {"StaticText23", Sunken, {54, 144, 77, 25},   " 体　温 ",               G(21, clNavy, Bold),   clBtnFace,        Centre, FitsCaption},
          },

      .buttons =
          {
              // name     left, top, width, height font                             caption hint                                event
              {"BitBtn1", {888, 16, 80, 40},   R(27, clRed),                        "保存", "ファイルを保存します",             &EntryForm::BitBtn1Click},
              {"BitBtn2", {1000, 128, 80, 40}, R(27, clMaroon, Bold),               "記入", "データを記入します",               &EntryForm::BitBtn2Click},
              {"BitBtn3", {1080, 16, 73, 41},  P(27, colour::clWindowText(), Bold), "終了", "データ入力を終わります",           &EntryForm::BitBtn3Click},
              {"BitBtn4", {1000, 72, 80, 40},  R(24, clGreen, Bold),                "削除", "反転した位置のデータを削除します", &EntryForm::BitBtn4Click},
          },
      .correctionButtons =
          {
              {"BitBtn5", {548, 202, 70, 34},  G(19, clNavy, Bold), "修正",     "選んだ行を記入欄に戻して直します（F2、ダブルクリック）", &EntryForm::CorrectVisit},
              {"BitBtn6", {624, 202, 70, 34},  G(19, clTeal, Bold), "退室",     "選んだ行に退室時刻を入れます",                           &EntryForm::StampLeaving},
              {"BitBtn7", {548, 244, 146, 36}, G(19, clNavy, Bold), "元に戻す", "最後の記入・修正・退室・削除を取り消します（Ctrl+Z）",   &EntryForm::UndoLastEdit},
          },
      .correctionNote = {1012, 172, 156, 62},
      .dateBox = {"Edit1", {608, 16, 233, 32}, G(24, clRed)},
      .visitList = {"ListBox1", {16, 288, 1153, 393}, G(19, clNavy), "データを選択します！"},

      .boxes =
          {
              // name        left, top, width, height font             rows field                    choices
              {"ComboBox1",  {144, 64, 73, 27},   G(19, clNavy),       20, Field(&S::StudentClass),  {}},
              {"ComboBox2",  {144, 104, 165, 24}, G(16, clBlue),       20, Field(&S::Student),       {}},
              {"ComboBox3",  {386, 64, 111, 27},  G(19, clGreen),      11, Field(&S::Complaint),     {}},
              {"ComboBox4",  {386, 104, 100, 24}, G(16, clRed),        8,  Field(&S::Cause1),        causes},
              {"ComboBox5",  {386, 136, 100, 24}, G(16, clRed),        8,  Field(&S::Cause2),        causes},
              {"ComboBox6",  {386, 168, 100, 24}, G(16, clRed),        8,  Field(&S::Cause3),        causes},
              {"ComboBox7",  {506, 104, 98, 24},  G(16, clTeal),       9,  Field(&S::Onset),         onsets},
              {"ComboBox8",  {794, 80, 121, 24},  G(16, clBlue),       8,  Field(&S::Sleep),         sleep},
              {"ComboBox9",  {794, 112, 121, 24}, G(16, clBlue),       8,  Field(&S::Fatigue),       fatigue},
              {"ComboBox10", {794, 144, 121, 24}, G(16, clBlue),       8,  Field(&S::Worries),       worries},
              {"ComboBox11", {794, 176, 121, 24}, G(16, clBlue),       8,  Field(&S::Appetite),      appetite},
              {"ComboBox12", {794, 208, 121, 24}, G(16, clBlue),       8,  Field(&S::FamilyTalk),    familyTalk},
              {"ComboBox13", {794, 240, 121, 24}, G(16, clBlue),       8,  Field(&S::SchoolLife),    schoolLife},
              {"ComboBox14", {80, 248, 60, 27},   G(19, clMaroon),     24, Field(&S::ArrivalHour),   Hours(true)},
              {"ComboBox15", {200, 248, 60, 27},  G(19, clMaroon),     30, Field(&S::ArrivalMinute), Minutes()},
              {"ComboBox16", {360, 248, 60, 27},  G(19, clGreen),      8,  Field(&S::LeaveHour),     Hours(false)},
              {"ComboBox17", {480, 248, 60, 27},  G(19, clGreen),      8,  Field(&S::LeaveMinute),   Minutes()},
              {"ComboBox18", {928, 240, 193, 24}, G(16, clGreen),      14, Field(&S::Treatment),     treatments},
              {"ComboBox19", {144, 144, 81, 27},  G(19, clNavy, Bold), 8,  Field(&S::Temperature),   Temperatures(false)},
          },

      .tabOrder = {"BitBtn1", "Edit1", "ComboBox1", "ComboBox2", "ComboBox3", "BitBtn2", "ListBox1", "ComboBox4",
                   "ComboBox5", "ComboBox6", "ComboBox7", "ComboBox8", "ComboBox9", "ComboBox10", "ComboBox11",
                   "ComboBox12", "ComboBox13", "BitBtn3", "ComboBox14", "ComboBox15", "BitBtn4", "ComboBox16",
                   "ComboBox17", "ComboBox18", "ComboBox19"},
      .schoolChoices = {{reports::ChoiceList::InternalTreatment, {"ComboBox18"}},
                        {reports::ChoiceList::InternalCause, {"ComboBox4", "ComboBox5", "ComboBox6"}},
                        {reports::ChoiceList::InternalOnset, {"ComboBox7"}}},
  };
  // clang-format on
  return layout;
}

}  // namespace windows

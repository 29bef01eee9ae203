/*
 * Describes the injury entry window as one static table, on the same pattern as the illness
 * window: the constructor gives the table to EntryForm, whose methods the buttons call. What
 * differs is the state type, the function that composes the record's line, the lists of choices
 * and the positions. Object names are local to each window. ComboBox8 is the temperature here but
 * the sleep answer in the illness window, so code must not carry a box's name from one to the
 * other.
 */
#include "windows/H_geka.h"

namespace windows {

// Passes the shared table to the base and adds nothing of its own. Layout() has to stay static,
// since it is called before any part of this object has been built.
TForm2::TForm2(Services& services, QWidget* parent) : EntryForm(services, Layout(), parent) {}

// Made once, on the first call, and returned by reference from then on. The lists stand before the
// table because its boxes use them. bodyParts serves three boxes, ComboBox4 to ComboBox6, so one
// list gives the choices for all three parts of a visit.
const EntryLayout& TForm2::Layout() {
  using namespace notation;
  using S = records::TSurgicalEntryState;

  // clang-format off
  // The fixed choices, each list in the order offered.
  static const records::Lines bodyParts =
      Choices({"頭", "右眼", "左眼", "顔", "歯", "肩", "腰", "右手", "左手", "右指", "左指", "右手首", "左手首",
               "右肘", "左肘", "右足", "左足", "右足指", "左足指", "右足首", "左足首", "右ひざ", "左ひざ", "右大腿",
               "左大腿", "その他"});
  // One cause to a visit here, in ComboBox7, where the illness window has three boxes for it.
  static const records::Lines causes = Choices({"転倒", "衝突", "自損", "過重", "不明", "その他"});
  // Sixteen entries for ComboBox9, which is given 16 rows. The lesson numbers are full-width
  // digits, and a comparison with these texts has to use them too.
  static const records::Lines occurrences =
      Choices({"授業前", "授業中１限", "授業中２限", "授業中３限", "授業中４限", "授業中５限", "授業中６限",
               "授業中７限", "休み時間", "昼休み", "掃除中", "部活中", "放課後", "通学中", "学校行事中", "その他"});
  // For ComboBox10. The wording is this window's own: the doctor's visits are written 医療受診（担任）
  // here and 医療機関受診（担任） in the illness window, so a count or search over both kinds of visit
  // cannot use one text for the two.
  static const records::Lines treatments =
      Choices({"消毒", "止血", "患部冷却", "湿布", "固定", "安静", "医療受診（担任）", "医療受診（副担）",
               "医療受診（学主）", "医療受診（顧問）", "医療受診（他）", "その他"});
  // Twenty-two entries, as many as the rows of ComboBox11. The steps are uneven, 15 minutes
  // between ３０分 and ４５分 but an hour from ４時間 on, so a length cannot be worked out from its
  // position. Unlike the other lists here, this one has no entry in schoolChoices.
  static const records::Lines stayLengths =
      Choices({"５分", "１０分", "１５分", "２０分", "３０分", "４５分", "１時間", "１時間３０分", "２時間",
               "２時間３０分", "３時間", "３時間３０分", "４時間", "５時間", "６時間", "７時間", "８時間", "９時間",
               "１０時間", "１１時間", "１２時間", "１日"});

  // KindOf ties the state type to the surgical kind and to the function that composes its line;
  // the three belong together and change together. ComboBox1 to ComboBox3 have no fixed choices in
  // the table. The order of the rows in boxes is not the order of their numbers: the arrival boxes
  // 12 and 13 stand before 8, so look a box up by name and not by index. The positions leave
  // little room: BitBtn5 to BitBtn7 fill x 940 to 1060 and end at y 254, ten above the list at
  // 264.
  static const EntryLayout layout{
      .caption = "保健室来室者者記入（外科）",
      .outerSize = {1086, 731},
      .windowFont = G(19, clNavy, Bold),
      .kind = KindOf<S>(records::vkSurgical, records::ComposeSurgicalLine),

      .captions =
          {
              // name          kind    left, top, width, height caption               font                    background        alignment size
              {"Label1",       Plain,  {360, 24, 63, 21},   "Label1",                 G(21, clMaroon, Bold),  clBtnFace,        Left,   FitsCaption},
              {"StaticText1",  Sunken, {16, 16, 314, 33},   " 今日の来室者（外科） ", R(29, clNavy),          clActiveBorder,   Left,   FitsCaption},
              {"StaticText2",  Sunken, {32, 64, 103, 25},   "クラス選択",             G(21, clBlue, Bold),    clBtnFace,        Left,   FitsCaption},
              {"StaticText3",  Sunken, {32, 104, 106, 25},  " 生徒氏名 ",             G(21, clBlue, Bold),    clBtnFace,        Left,   FitsCaption},
              {"StaticText4",  Sunken, {304, 64, 77, 25},   " 主　訴 ",               G(21, clGreen, Bold),   clBtnFace,        Left,   FitsCaption},
              {"StaticText5",  Sunken, {304, 112, 77, 25},  " 部位１ ",               G(21, clRed, Bold),     clBtnFace,        Left,   FitsCaption},
              {"StaticText6",  Sunken, {304, 152, 77, 25},  " 部位２ ",               G(21, clRed, Bold),     clBtnFace,        Left,   FitsCaption},
              {"StaticText7",  Sunken, {304, 192, 77, 25},  " 部位３ ",               G(21, clRed, Bold),     clBtnFace,        Left,   FitsCaption},
              {"StaticText8",  Sunken, {496, 112, 98, 25},  " 原　　因 ",             G(21, clFuchsia, Bold), clBtnFace,        Centre, Fixed},
              {"StaticText16", Sunken, {32, 192, 225, 28},  "来室時間",               R(27, clPurple, Bold),  clInactiveBorder, Centre, Fixed},
              {"StaticText17", Sunken, {32, 232, 40, 25},   " 時 ",                   G(21, clMaroon, Bold),  clBtnFace,        Left,   FitsCaption},
              {"StaticText18", Sunken, {152, 232, 40, 25},  " 分 ",                   G(21, clMaroon, Bold),  clBtnFace,        Left,   FitsCaption},
              {"StaticText9",  Sunken, {32, 144, 77, 25},   " 体　温 ",               G(21, clNavy, Bold),    clBtnFace,        Left,   FitsCaption},
              {"StaticText10", Sunken, {496, 153, 98, 23},  " 発生日時 ",             std::nullopt,           clBtnFace,        Left,   FitsCaption},
              {"StaticText11", Sunken, {720, 72, 233, 23},  "　保健室での処置　",     G(21, clNavy, Bold),    clInactiveBorder, Centre, Fixed},
              {"StaticText12", Sunken, {720, 112, 98, 23},  "処　置",                 std::nullopt,           clInactiveBorder, Centre, Fixed},
              {"StaticText13", Sunken, {720, 152, 98, 23},  "利用時間",               std::nullopt,           clInactiveBorder, Centre, Fixed},
              {"StaticText14", Sunken, {504, 192, 225, 28}, "退室時間",               R(27, clTeal, Bold),    clInactiveBorder, Centre, Fixed},
              {"StaticText15", Sunken, {504, 232, 40, 25},  " 時 ",                   G(21, clGreen, Bold),   clBtnFace,        Left,   FitsCaption},
              {"StaticText19", Sunken, {624, 232, 40, 25},  " 分 ",                   G(21, clGreen, Bold),   clBtnFace,        Left,   FitsCaption},
          },

      .buttons =
          {
              // name     left, top, width, height font                            caption hint                                event
              {"BitBtn1", {848, 16, 80, 40},  R(27, clRed),                        "保存", "ファイルを保存します",             &EntryForm::BitBtn1Click},
              {"BitBtn2", {976, 136, 80, 40}, R(27, clMaroon, Bold),               "記入", "データを記入します",               &EntryForm::BitBtn2Click},
              {"BitBtn3", {976, 16, 73, 41},  P(27, colour::clWindowText(), Bold), "終了", "データ入力を終わります",           &EntryForm::BitBtn3Click},
              {"BitBtn4", {848, 208, 80, 40}, R(24, clGreen, Bold),                "削除", "反転した位置のデータを削除します", &EntryForm::BitBtn4Click},
          },
      .correctionButtons =
          {
              {"BitBtn5", {940, 186, 58, 32},  G(16, clNavy, Bold), "修正",     "選んだ行を記入欄に戻して直します（F2、ダブルクリック）", &EntryForm::CorrectVisit},
              {"BitBtn6", {1002, 186, 58, 32}, G(16, clTeal, Bold), "退室",     "選んだ行に退室時刻を入れます",                           &EntryForm::StampLeaving},
              {"BitBtn7", {940, 222, 120, 32}, G(16, clNavy, Bold), "元に戻す", "最後の記入・修正・退室・削除を取り消します（Ctrl+Z）",   &EntryForm::UndoLastEdit},
          },
      .correctionNote = {740, 188, 104, 40},
      .dateBox = {"Edit1", {608, 16, 225, 32}, G(24, clRed)},
      .visitList = {"ListBox1", {24, 264, 1033, 409}, G(19, clNavy), nullptr},

      .boxes =
          {
              // name        left, top, width, height font             rows field                    choices
              {"ComboBox1",  {140, 64, 73, 27},   G(19, clNavy),       20, Field(&S::StudentClass),  {}},
              {"ComboBox2",  {140, 104, 157, 24}, G(16, clBlue),       20, Field(&S::Student),       {}},
              {"ComboBox3",  {386, 64, 105, 27},  G(19, clGreen),      11, Field(&S::Complaint),     {}},
              {"ComboBox4",  {386, 112, 100, 24}, G(16, clRed),        36, Field(&S::BodyPart1),     bodyParts},
              {"ComboBox5",  {386, 152, 100, 24}, G(16, clRed),        36, Field(&S::BodyPart2),     bodyParts},
              {"ComboBox6",  {386, 192, 100, 24}, G(16, clRed),        36, Field(&S::BodyPart3),     bodyParts},
              {"ComboBox7",  {600, 112, 105, 24}, G(16, clFuchsia),    8,  Field(&S::Cause),         causes},
              {"ComboBox12", {80, 230, 60, 27},   G(19, clMaroon),     15, Field(&S::ArrivalHour),   Hours(true)},
              {"ComboBox13", {200, 230, 60, 27},  G(19, clMaroon),     30, Field(&S::ArrivalMinute), Minutes()},
              {"ComboBox8",  {140, 144, 69, 27},  G(19, clNavy, Bold), 20, Field(&S::Temperature),   Temperatures(true)},
              {"ComboBox9",  {600, 152, 105, 24}, G(16, clNavy),       16, Field(&S::Occurrence),    occurrences},
              {"ComboBox10", {824, 112, 137, 24}, G(16, clBlue),       8,  Field(&S::Treatment),     treatments},
              {"ComboBox11", {824, 152, 121, 24}, G(16, clBlue),       22, Field(&S::StayLength),    stayLengths},
              {"ComboBox15", {672, 230, 60, 27},  G(19, clGreen),      30, Field(&S::LeaveMinute),   Minutes()},
              {"ComboBox14", {552, 230, 60, 27},  G(19, clGreen),      15, Field(&S::LeaveHour),     Hours(true)},
          },

      .tabOrder = {"BitBtn1", "Edit1", "ComboBox1", "ComboBox2", "ComboBox3", "BitBtn2", "ListBox1", "ComboBox4",
                   "ComboBox5", "ComboBox6", "ComboBox7", "BitBtn3", "ComboBox12", "ComboBox13", "BitBtn4",
                   "ComboBox8", "ComboBox9", "ComboBox10", "ComboBox11", "ComboBox15", "ComboBox14"},
      .schoolChoices = {{reports::ChoiceList::SurgicalTreatment, {"ComboBox10"}},
                        {reports::ChoiceList::SurgicalPart, {"ComboBox4", "ComboBox5", "ComboBox6"}},
                        {reports::ChoiceList::SurgicalCause, {"ComboBox7"}},
                        {reports::ChoiceList::SurgicalOccurrence, {"ComboBox9"}}},
  };
  // clang-format on
  return layout;
}

}  // namespace windows

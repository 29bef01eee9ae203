#pragma once
// The layout of an entry window as a table: every control with its name,
// place, font and caption, each selection box with its choices and the field
// of the entry state that it sets, the tab order and what Enter does. The
// internal-medicine and surgical windows each give one such table; EntryForm
// builds the window from it and gives it the common behaviour.

#include <QSize>
#include <Qt>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "records/bytes.h"
#include "records/kind.h"
#include "records/regional.h"
#include "records/visit.h"
#include "reports/policy/schoolsettings.h"
#include "windows/theme.h"

namespace windows {

class EntryForm;

// How a caption is drawn: plain (a TLabel), or in a sunken box of its own (a
// TStaticText).
enum class CaptionKind { Plain, Sunken };

// The background colours of the captions, by their system roles.
enum class Backdrop { clBtnFace, clActiveBorder, clInactiveBorder };

QColor BackdropColour(Backdrop backdrop);

struct CaptionRow {
  const char* name;
  CaptionKind kind;
  Place place;
  const char* caption;           // UTF-8, as every text of the tables
  std::optional<FontSpec> font;  // none: the window's font
  Backdrop background;
  Qt::Alignment alignment;  // Qt::AlignLeft or Qt::AlignHCenter
  bool fitsCaption;         // the box takes the size of its text; else the place's
};

struct ButtonRow {
  const char* name;
  Place place;
  FontSpec font;
  const char* caption;
  const char* hint;
  void (EntryForm::*event)();
};

struct DateBoxRow {
  const char* name;
  Place place;
  FontSpec font;
};

struct VisitListRow {
  const char* name;
  Place place;
  FontSpec font;
  const char* hint;  // nullptr: none
};

// What the behaviour needs to know of a field beyond where it is.
// The times and the temperature are the child's own: Enter clears them, as it
// clears the student, and the other values carry to the next child.
enum class FieldRole {
  Value,
  StudentClass,
  Student,
  Complaint,
  Temperature,
  ArrivalHour,
  ArrivalMinute,
  LeaveHour,
  LeaveMinute,
};

// Whether the box keeps its value for the next child after Enter.
constexpr bool CarriesToNextChild(FieldRole role) {
  return role == FieldRole::Value || role == FieldRole::Complaint || role == FieldRole::StudentClass;
}

// The entry-state field that a selection box sets, in the process-wide entry
// state of its kind.
struct EntryField {
  std::function<records::Bytes&()> ref;
  FieldRole role = FieldRole::Value;
};

struct BoxRow {
  const char* name;
  Place place;
  FontSpec font;
  int rowsShown;
  EntryField field;
  records::Lines choices;  // CP932
};

// What Enter does in a window of the kind: stamp the arrival time into the
// kind's entry state and compose its visit line.
struct EntryKind {
  records::TVisitKind kind;
  std::function<records::Bytes(const records::RegionalSettings&, const records::Moment&)> stampAndCompose;
  // Puts the values of a visit line back into the kind's entry state, for a
  // correction; false for a line that no entry state composes again.
  std::function<bool(std::string_view line)> takeBack;
};

struct EntryLayout {
  const char* caption;
  QSize outerSize;
  FontSpec windowFont;
  EntryKind kind;
  std::vector<CaptionRow> captions;
  std::vector<ButtonRow> buttons;
  // 修正, 退室 and 元に戻す, in free space and after the others in the tab
  // order, and the caption that says a line is being corrected.
  std::vector<ButtonRow> correctionButtons;
  Place correctionNote;
  DateBoxRow dateBox;
  VisitListRow visitList;
  std::vector<BoxRow> boxes;
  std::vector<const char*> tabOrder;
  // The boxes that offer the school's own choices of a list (the settings
  // file's), after their fixed ones.
  std::vector<std::pair<reports::ChoiceList, std::vector<const char*>>> schoolChoices;
};

// The process-wide entry state of a kind.
template <typename State>
State& ProcessEntryState();
template <>
inline records::TInternalEntryState& ProcessEntryState() {
  return records::InternalEntryState();
}
template <>
inline records::TSurgicalEntryState& ProcessEntryState() {
  return records::SurgicalEntryState();
}

template <typename State>
EntryField Field(records::Bytes State::*member) {
  FieldRole role = FieldRole::Value;
  if (member == &State::StudentClass) role = FieldRole::StudentClass;
  if (member == &State::Student) role = FieldRole::Student;
  if (member == &State::Complaint) role = FieldRole::Complaint;
  if (member == &State::Temperature) role = FieldRole::Temperature;
  if (member == &State::ArrivalHour) role = FieldRole::ArrivalHour;
  if (member == &State::ArrivalMinute) role = FieldRole::ArrivalMinute;
  if (member == &State::LeaveHour) role = FieldRole::LeaveHour;
  if (member == &State::LeaveMinute) role = FieldRole::LeaveMinute;
  return {[member]() -> records::Bytes& { return ProcessEntryState<State>().*member; }, role};
}

template <typename State>
EntryKind KindOf(records::TVisitKind kind, records::Bytes (*compose)(const State&)) {
  return {kind,
          [compose](const records::RegionalSettings& settings, const records::Moment& now) {
            State& state = ProcessEntryState<State>();
            records::StampArrivalTime(state, settings, now);
            return compose(state);
          },
          [](std::string_view line) {
            std::optional<State> state;
            if constexpr (std::is_same_v<State, records::TInternalEntryState>) {
              state = records::InternalStateOfLine(line);
            } else {
              state = records::SurgicalStateOfLine(line);
            }
            if (!state) return false;
            ProcessEntryState<State>() = *state;
            return true;
          }};
}

// The notation of the layout tables.
namespace notation {
// The faces: G "ＭＳ Ｐゴシック", R "HG丸ｺﾞｼｯｸM-PRO", P "ＭＳ Ｐ明朝"; height in pixels.
inline FontSpec G(int height, QColor colour, bool bold = false) {
  return {Face::PGothic, height, bold, colour};
}
inline FontSpec R(int height, QColor colour, bool bold = false) {
  return {Face::RoundGothic, height, bold, colour};
}
inline FontSpec P(int height, QColor colour, bool bold = false) {
  return {Face::PMincho, height, bold, colour};
}
constexpr bool Bold = true;
constexpr Qt::Alignment Left = Qt::AlignLeft;
constexpr Qt::Alignment Centre = Qt::AlignHCenter;
constexpr bool FitsCaption = true;
constexpr bool Fixed = false;
using enum CaptionKind;
using enum Backdrop;
using colour::clBlue, colour::clFuchsia, colour::clGreen, colour::clMaroon, colour::clNavy, colour::clPurple,
    colour::clRed, colour::clTeal;
}  // namespace notation

// Choice lists, written in UTF-8 and kept in CP932.
records::Lines Choices(std::initializer_list<const char*> utf8);
// "00" to "23" with two digits, or "0" to "23" without leading zeros.
records::Lines Hours(bool twoDigits);
// "00" to "59".
records::Lines Minutes();
// "34.5" to "40.0" in steps of 0.1, then an empty choice when asked for.
records::Lines Temperatures(bool emptyLast);

}  // namespace windows

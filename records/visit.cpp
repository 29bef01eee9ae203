#include "records/visit.h"

#include <span>
#include <stdexcept>
#include <vector>

#include "records/columns.h"
#include "records/dates.h"

namespace records {
namespace {

// Roster lines are cut to this many bytes, after padding with blanks so that
// a short line still yields a two-byte third part.
constexpr std::size_t kStudentBytes = 24;
constexpr std::size_t kStudentPadding = 15;
constexpr std::size_t kStudentThirdPartBytes = 2;

// Both kinds stamp alike; only the field owners differ.
template <typename State>
void Stamp(State& state, const RegionalSettings& settings, const Moment& now) {
  Bytes time = LongTimeText(now, settings);
  if (!state.ArrivalHour.empty() && !state.ArrivalMinute.empty()) {
    state.ArrivalTime = state.ArrivalHour + ":" + state.ArrivalMinute;
    return;
  }
  // Drop what is, in a 24-hour form, the separator and the seconds. The
  // bytes are taken as they stand: with a 12-hour form this may drop the
  // day-period text instead, or split one of its characters.
  time.resize(time.size() >= 3 ? time.size() - 3 : 0);
  // A one-digit hour before ":" gets its leading zero, so that lines sort by
  // time. Only ":" counts; another separator leaves the hour as it is.
  if (time.find(':') == 1) time.insert(0, "0");
  state.ArrivalTime = std::move(time);
}

}  // namespace

TInternalEntryState& InternalEntryState() {
  static TInternalEntryState state;
  return state;
}

TSurgicalEntryState& SurgicalEntryState() {
  static TSurgicalEntryState state;
  return state;
}

void StampArrivalTime(TInternalEntryState& state, const RegionalSettings& settings, const Moment& now) {
  Stamp(state, settings, now);
}

void StampArrivalTime(TSurgicalEntryState& state, const RegionalSettings& settings, const Moment& now) {
  Stamp(state, settings, now);
}

Bytes NormaliseStudent(std::string_view text) {
  Bytes padded(text);
  padded.append(kStudentPadding, ' ');
  const std::string_view cut = std::string_view(padded).substr(0, kStudentBytes);

  std::string_view first;
  std::string_view rest = cut;
  if (const auto comma = cut.find(','); comma != std::string_view::npos) {
    first = cut.substr(0, comma);
    rest = cut.substr(comma + 1);
  }

  std::string_view second;
  std::string_view third;
  if (const auto comma = rest.find(','); comma != std::string_view::npos) {
    second = rest.substr(0, comma);
    // Counted in bytes: may end in a lead byte, or hold a comma.
    third = rest.substr(comma + 1, kStudentThirdPartBytes);
  } else {
    // The cut would keep only the first bytes of a long name, of a name with
    // no sex after it, or of a name typed without a number: the name is kept
    // whole instead, with the two bytes after it (blanks when there are none).
    const auto firstComma = text.find(',');
    const std::size_t nameStart = firstComma == std::string_view::npos ? 0 : firstComma + 1;
    first = text.substr(0, firstComma == std::string_view::npos ? 0 : firstComma);
    const auto secondComma = text.find(',', nameStart);
    second = text.substr(
        nameStart, secondComma == std::string_view::npos ? std::string_view::npos : secondComma - nameStart);
    third = secondComma == std::string_view::npos
                ? std::string_view(padded).substr(text.size(), kStudentThirdPartBytes)
                : std::string_view(padded).substr(secondComma + 1, kStudentThirdPartBytes);
  }

  Bytes student;
  student.reserve(first.size() + second.size() + third.size() + 2);
  student.append(first).append(",").append(second).append(",").append(third);
  return student;
}

namespace {

// The entry state's value of each column, in the order of the kind's
// columns: the arrival time, the leaving time from its hour and minute, then
// one value a column, the roster's student value standing for number, name
// and sex together.
template <typename State>
Bytes Compose(const State& state, TVisitKind kind, std::string_view afterArrival,
              const Bytes* (*valueOf)(const State&, Field)) {
  Bytes line;
  for (const ColumnSpec& column : ColumnsOf(kind)) {
    switch (column.field) {
      case Field::Arrival:
        line.append(state.ArrivalTime);
        break;
      case Field::Leave:
        line.append(afterArrival).append(state.LeaveHour).append(":").append(state.LeaveMinute);
        break;
      case Field::Number:
        line.append(",").append(state.Student);
        break;
      case Field::Name:
      case Field::Sex:
        break;  // in the student value
      default:
        line.append(",").append(*valueOf(state, column.field));
        break;
    }
  }
  return line;
}

const Bytes* InternalValue(const TInternalEntryState& state, Field field) {
  switch (field) {
    case Field::Class:
      return &state.StudentClass;
    case Field::Complaint:
      return &state.Complaint;
    case Field::Cause1:
      return &state.Cause1;
    case Field::Cause2:
      return &state.Cause2;
    case Field::Cause3:
      return &state.Cause3;
    case Field::Onset:
      return &state.Onset;
    case Field::Sleep:
      return &state.Sleep;
    case Field::Fatigue:
      return &state.Fatigue;
    case Field::Worries:
      return &state.Worries;
    case Field::Appetite:
      return &state.Appetite;
    case Field::FamilyTalk:
      return &state.FamilyTalk;
    case Field::SchoolLife:
      return &state.SchoolLife;
    case Field::Treatment:
      return &state.Treatment;
    case Field::Temperature:
      return &state.Temperature;
    default:
      throw std::logic_error("no value of an internal-medicine visit");
  }
}

const Bytes* SurgicalValue(const TSurgicalEntryState& state, Field field) {
  switch (field) {
    case Field::Class:
      return &state.StudentClass;
    case Field::Temperature:
      return &state.Temperature;
    case Field::Complaint:
      return &state.Complaint;
    case Field::BodyPart1:
      return &state.BodyPart1;
    case Field::BodyPart2:
      return &state.BodyPart2;
    case Field::BodyPart3:
      return &state.BodyPart3;
    case Field::Cause:
      return &state.Cause;
    case Field::Occurrence:
      return &state.Occurrence;
    case Field::Treatment:
      return &state.Treatment;
    case Field::StayLength:
      return &state.StayLength;
    default:
      throw std::logic_error("no value of a surgical visit");
  }
}

// The columns of a composed line, split at every comma; Name and Sex go back
// into the student value with the commas between them.
template <typename State>
std::optional<State> StateOfLine(std::string_view line, TVisitKind kind, std::string_view afterArrival,
                                 const Bytes* (*valueOf)(const State&, Field),
                                 Bytes (*compose)(const State&)) {
  if (line.find('\0') != std::string_view::npos) return std::nullopt;
  std::vector<std::string_view> columns;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    columns.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  const std::span<const ColumnSpec> specs = ColumnsOf(kind);
  if (columns.size() != specs.size()) return std::nullopt;
  // The blank of the internal layout stands after the first comma.
  const std::string_view blank = afterArrival.substr(1);
  const auto split = [](std::string_view time, Bytes& hour, Bytes& minute) {
    const std::size_t colon = time.find(':');
    if (colon == std::string_view::npos) return false;
    hour = time.substr(0, colon);
    minute = time.substr(colon + 1);
    return true;
  };
  State state;
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const std::string_view value = columns[i];
    switch (specs[i].field) {
      case Field::Arrival:
        state.ArrivalTime = value;
        if (!split(value, state.ArrivalHour, state.ArrivalMinute)) return std::nullopt;
        break;
      case Field::Leave:
        if (!value.starts_with(blank) ||
            !split(value.substr(blank.size()), state.LeaveHour, state.LeaveMinute)) {
          return std::nullopt;
        }
        break;
      case Field::Number:
        state.Student = value;
        break;
      case Field::Name:
      case Field::Sex:
        state.Student.append(",").append(value);
        break;
      default:
        *const_cast<Bytes*>(valueOf(state, specs[i].field)) = value;
        break;
    }
  }
  if (compose(state) != line) return std::nullopt;
  return state;
}

}  // namespace

std::optional<TInternalEntryState> InternalStateOfLine(std::string_view line) {
  return StateOfLine<TInternalEntryState>(line, vkInternal, ", ", InternalValue, ComposeInternalLine);
}

std::optional<TSurgicalEntryState> SurgicalStateOfLine(std::string_view line) {
  return StateOfLine<TSurgicalEntryState>(line, vkSurgical, ",", SurgicalValue, ComposeSurgicalLine);
}

std::optional<Bytes> WithLeaveTime(TVisitKind kind, std::string_view line, std::string_view hour,
                                   std::string_view minute) {
  const auto with = [&](auto state, auto compose) -> std::optional<Bytes> {
    if (!state) return std::nullopt;
    state->LeaveHour = hour;
    state->LeaveMinute = minute;
    return compose(*state);
  };
  if (kind == vkInternal) return with(InternalStateOfLine(line), ComposeInternalLine);
  return with(SurgicalStateOfLine(line), ComposeSurgicalLine);
}

Bytes ComposeInternalLine(const TInternalEntryState& state) {
  // Unlike the surgical layout: a blank after the first comma, and the
  // temperature last. Day logs already written have this shape.
  return Compose(state, vkInternal, ", ", InternalValue);
}

Bytes ComposeSurgicalLine(const TSurgicalEntryState& state) {
  return Compose(state, vkSurgical, ",", SurgicalValue);
}

}  // namespace records

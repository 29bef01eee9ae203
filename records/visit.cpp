#include "records/visit.h"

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
  std::string_view third = rest.substr(0, kStudentThirdPartBytes);
  if (const auto comma = rest.find(','); comma != std::string_view::npos) {
    second = rest.substr(0, comma);
    // Counted in bytes: may end in a lead byte, or hold a comma.
    third = rest.substr(comma + 1, kStudentThirdPartBytes);
  }

  Bytes student;
  student.reserve(first.size() + second.size() + third.size() + 2);
  student.append(first).append(",").append(second).append(",").append(third);
  return student;
}

Bytes ComposeInternalLine(const TInternalEntryState& state) {
  // Unlike the surgical layout: a blank after the first comma, and the
  // temperature last. Day logs already written have this shape.
  Bytes line = state.ArrivalTime;
  line.append(", ").append(state.LeaveHour).append(":").append(state.LeaveMinute);
  for (const Bytes* value :
       {&state.StudentClass, &state.Student, &state.Complaint, &state.Cause1, &state.Cause2, &state.Cause3,
        &state.Onset, &state.Sleep, &state.Fatigue, &state.Worries, &state.Appetite, &state.FamilyTalk,
        &state.SchoolLife, &state.Treatment, &state.Temperature}) {
    line.append(",").append(*value);
  }
  return line;
}

Bytes ComposeSurgicalLine(const TSurgicalEntryState& state) {
  Bytes line = state.ArrivalTime;
  line.append(",").append(state.LeaveHour).append(":").append(state.LeaveMinute);
  for (const Bytes* value : {&state.StudentClass, &state.Student, &state.Temperature, &state.Complaint,
                             &state.BodyPart1, &state.BodyPart2, &state.BodyPart3, &state.Cause,
                             &state.Occurrence, &state.Treatment, &state.StayLength}) {
    line.append(",").append(*value);
  }
  return line;
}

}  // namespace records

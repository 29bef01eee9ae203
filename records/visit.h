#pragma once
// The two entry states and the visit lines composed from them.

#include <optional>

#include "records/bytes.h"
#include "records/kind.h"
#include "records/regional.h"

namespace records {

struct TInternalEntryState {
  Bytes StudentClass, Student, Complaint;
  Bytes Cause1, Cause2, Cause3, Onset;
  Bytes Sleep, Fatigue, Worries, Appetite, FamilyTalk, SchoolLife;
  Bytes ArrivalHour, ArrivalMinute, LeaveHour, LeaveMinute;
  Bytes Treatment, Temperature;
  Bytes ArrivalTime;
  friend bool operator==(const TInternalEntryState&, const TInternalEntryState&) = default;
};

struct TSurgicalEntryState {
  Bytes StudentClass, Student, Complaint;
  Bytes BodyPart1, BodyPart2, BodyPart3, Cause;
  Bytes Temperature, Occurrence, Treatment, StayLength;
  Bytes ArrivalHour, ArrivalMinute, LeaveHour, LeaveMinute;
  Bytes ArrivalTime;
  friend bool operator==(const TSurgicalEntryState&, const TSurgicalEntryState&) = default;
};

// The process-wide record of each kind: empty at start, never reset, shared
// by every window of the kind.
TInternalEntryState& InternalEntryState();
TSurgicalEntryState& SurgicalEntryState();

// Sets ArrivalTime: the chosen hour and minute when both are set, else the
// clock's time cut to hours and minutes.
void StampArrivalTime(TInternalEntryState& state, const RegionalSettings& settings, const Moment& now);
void StampArrivalTime(TSurgicalEntryState& state, const RegionalSettings& settings, const Moment& now);

// The student value of a roster line: first field, second field and the first
// two bytes of the third, within the first 24 bytes of the line. A line whose
// second comma lies beyond them keeps its name whole: the text before the
// first comma, all up to the second (or the end) and the two bytes after it,
// two blanks when there are none.
Bytes NormaliseStudent(std::string_view text);

Bytes ComposeInternalLine(const TInternalEntryState& state);
Bytes ComposeSurgicalLine(const TSurgicalEntryState& state);

// The entry state that composes the line again byte for byte, for a
// correction: each column's value back in its field, the arrival time as the
// chosen hour and minute (ArrivalTime holds it too). None for a line that no
// entry state composes so: one of a zero byte, of more or fewer columns (a
// value that held a comma of its own), or of a time without a colon.
std::optional<TInternalEntryState> InternalStateOfLine(std::string_view line);
std::optional<TSurgicalEntryState> SurgicalStateOfLine(std::string_view line);

// The line with the leaving time hour:minute and every other byte as it
// was; none for a line that no entry state composes, as above.
std::optional<Bytes> WithLeaveTime(TVisitKind kind, std::string_view line, std::string_view hour,
                                   std::string_view minute);

}  // namespace records

// The student value and the two visit-line layouts, on any values: the
// student value keeps only what the first 24 bytes of the roster line hold,
// and a composed line has the layout's columns plus one for each comma that
// its values bring, never more.
//
// Input: fields separated by the byte 0xFF (see fuzzcheck::Fields); the first
// is the roster line, the others fill the entry states in order.

#include <algorithm>
#include <vector>

#include "records/visit.h"
#include "tests/fuzz/fuzzcheck.h"

namespace {

constexpr std::size_t kStudentBytes = 24;

std::size_t Commas(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
}

// Hands out the fields in turn, empty ones once they run out.
class FieldSource {
 public:
  explicit FieldSource(std::vector<std::string_view> fields) : fields_(std::move(fields)) {}
  std::string_view Next() { return next_ < fields_.size() ? fields_[next_++] : std::string_view(); }

 private:
  std::vector<std::string_view> fields_;
  std::size_t next_ = 0;
};

// Fills each value and returns the commas they hold.
std::size_t Fill(std::initializer_list<records::Bytes*> values, FieldSource& source) {
  std::size_t commas = 0;
  for (records::Bytes* value : values) {
    *value = source.Next();
    commas += Commas(*value);
  }
  return commas;
}

void CheckStudent(std::string_view rosterLine) {
  const records::Bytes student = records::NormaliseStudent(rosterLine);
  const std::string_view head = rosterLine.substr(0, kStudentBytes);
  if (Commas(head) < 2) {
    // The cut would lose the name: number, the whole name, and the two bytes
    // after the name's comma (blanks where there are fewer).
    const std::size_t first = rosterLine.find(',');
    const std::size_t nameStart = first == std::string_view::npos ? 0 : first + 1;
    const std::size_t second = rosterLine.find(',', nameStart);
    const std::string start =
        std::string(first == std::string_view::npos ? "" : rosterLine.substr(0, first)) + "," +
        std::string(rosterLine.substr(nameStart, second - nameStart)) + ",";
    const std::string after =
        second == std::string_view::npos ? std::string() : std::string(rosterLine.substr(second + 1, 2));
    FUZZ_CHECK(student == start + (after + "  ").substr(0, 2));
    return;
  }
  // Two commas of its own, and no more than the head of the line had.
  FUZZ_CHECK(student.size() <= kStudentBytes + 2);
  FUZZ_CHECK(Commas(student) >= 2 && Commas(student) <= 2 + Commas(head));
  // Every other byte comes from the head, in its order.
  std::string_view rest = head;
  for (const char byte : student) {
    const std::size_t at = rest.find(byte);
    if (at == std::string_view::npos) {
      FUZZ_CHECK(byte == ',' || byte == ' ');
      continue;
    }
    rest.remove_prefix(at + 1);
  }
}

// One layout: its values in the order the fields fill them (the arrival
// time and the leaving hour and minute first, the last two values last), the
// text between the arrival and the leaving time, and its own commas.
template <typename State>
void CheckLayout(FieldSource& source, State& state, std::initializer_list<records::Bytes*> values,
                 records::Bytes (*compose)(const State&), std::string_view afterArrival,
                 std::size_t layoutCommas) {
  const std::size_t commas = Fill(values, source);
  const std::vector<records::Bytes*> v(values);
  const records::Bytes line = compose(state);
  FUZZ_CHECK(Commas(line) == layoutCommas + commas);
  FUZZ_CHECK(line.starts_with(*v[0] + std::string(afterArrival) + *v[1] + ":" + *v[2] + ","));
  FUZZ_CHECK(line.ends_with("," + *v[v.size() - 2] + "," + *v.back()));
}

void CheckInternal(FieldSource& source) {
  records::TInternalEntryState s;
  CheckLayout(source, s,
              {&s.ArrivalTime, &s.LeaveHour, &s.LeaveMinute, &s.StudentClass, &s.Student, &s.Complaint,
               &s.Cause1, &s.Cause2, &s.Cause3, &s.Onset, &s.Sleep, &s.Fatigue, &s.Worries, &s.Appetite,
               &s.FamilyTalk, &s.SchoolLife, &s.Treatment, &s.Temperature},
              records::ComposeInternalLine, ", ", 16);
}

void CheckSurgical(FieldSource& source) {
  records::TSurgicalEntryState s;
  CheckLayout(source, s,
              {&s.ArrivalTime, &s.LeaveHour, &s.LeaveMinute, &s.StudentClass, &s.Student, &s.Temperature,
               &s.Complaint, &s.BodyPart1, &s.BodyPart2, &s.BodyPart3, &s.Cause, &s.Occurrence, &s.Treatment,
               &s.StayLength},
              records::ComposeSurgicalLine, ",", 12);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = fuzzcheck::Fields(fuzzcheck::Text(data, size));
  CheckStudent(fields.front());
  FieldSource internal(fields);
  internal.Next();
  CheckInternal(internal);
  FieldSource surgical(fields);
  surgical.Next();
  CheckSurgical(surgical);
  return 0;
}

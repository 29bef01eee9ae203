// The school's settings file, both ways. Settings that the dialog 設定 can
// save (names that code page 932 holds, any terms, counts in range) read
// back from the text written for them exactly, with no problem; and any
// text at all reads to settings whose own text reads back the same, with a
// problem that names a line of the text for each line left out.
//
// Input: fields separated by 0xFF (fuzzcheck::Fields): the school's name
// and the teacher's (CP932 bytes), four bytes for the counts and the terms,
// a text read as a settings file, then choices (CP932 bytes), each in the
// list its first byte picks. A list keeps the choices a list can hold: none
// empty, with blanks at either end or holding 、, which parts them, and
// none twice.

#include <algorithm>
#include <iterator>
#include <string>

#include "records/codepage.h"
#include "records/lines.h"
#include "reports/policy/schoolsettings.h"
#include "tests/fuzz/fuzzcheck.h"

namespace {

// The name as the dialog would hold it: CP932 bytes of a text that code
// page 932 holds, or nothing.
std::optional<records::Bytes> DialogName(std::string_view bytes) {
  const std::optional<records::Bytes> again = records::EncodeCp932(records::DecodeCp932(bytes));
  if (!again || *again != bytes) return std::nullopt;
  return *again;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> fields = fuzzcheck::Fields(fuzzcheck::Text(data, size));
  if (fields.size() < 3) return 0;

  const auto school = DialogName(fields[0]);
  const auto teacher = DialogName(fields[1]);
  if (school && teacher && fields[2].size() >= 4) {
    reports::SchoolSettings settings;
    settings.schoolName = *school;
    settings.teacher = *teacher;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(fields[2][i]); };
    settings.frequentVisits = 1 + (byte(0) | byte(1) << 8) % 999;
    settings.feverStudents = 1 + byte(1) % 99;
    std::vector<reports::MonthDay> starts = {{1 + byte(2) % 12, 1 + byte(3) % 31},
                                             {1 + byte(3) % 12, 1 + byte(2) % 28}};
    if (byte(0) & 1) starts.push_back({1 + (byte(2) ^ byte(3)) % 12, 1});
    if (const auto terms = reports::SchoolTerms::From(starts)) settings.terms = *terms;
    for (std::size_t i = 4; i < fields.size(); ++i) {
      if (fields[i].empty()) continue;
      const auto list =
          reports::kChoiceLists[static_cast<unsigned char>(fields[i][0]) % std::size(reports::kChoiceLists)];
      const auto choice = DialogName(fields[i].substr(1));
      if (!choice || choice->empty() || choice->find(records::Sjis("、")) != std::string::npos) continue;
      if (std::string_view(" \t").find(choice->front()) != std::string_view::npos ||
          std::string_view(" \t").find(choice->back()) != std::string_view::npos)
        continue;
      records::Lines& choices = settings.choices[list];
      if (std::find(choices.begin(), choices.end(), *choice) == choices.end()) choices.push_back(*choice);
    }
    const std::string text = reports::SchoolSettingsText(settings);
    const reports::SettingsReading reading = reports::ParseSchoolSettings(text);
    FUZZ_CHECK(reading.problem.empty());
    FUZZ_CHECK(reading.settings == settings);
  }

  if (fields.size() > 3) {
    const std::string_view text = fields[3];
    const reports::SettingsReading first = reports::ParseSchoolSettings(text);
    const reports::SettingsReading again =
        reports::ParseSchoolSettings(reports::SchoolSettingsText(first.settings));
    FUZZ_CHECK(again.problem.empty());
    FUZZ_CHECK(again.settings == first.settings);
    // Each problem names a line of the text.
    std::size_t lines = 0;
    records::ForEachLine(text, [&lines](std::string_view) { ++lines; });
    const std::string problems = records::DecodeCp932(first.problem);
    for (std::size_t at = 0; (at = problems.find(" の ", at)) != std::string::npos;) {
      at += 4;
      const std::size_t number = std::stoul(problems.substr(at));
      FUZZ_CHECK(number >= 1 && number <= lines);
    }
  }
  return 0;
}

#pragma once
// What the fuzz targets share: a check that reports the broken property and
// stops the run, so that libFuzzer keeps the input as a finding, and the
// input seen as bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace fuzzcheck {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
  std::abort();
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The fields of an input, separated by the byte 0xFF, which code page 932
// never uses: seeds stay readable, and every field can hold any other byte.
inline std::vector<std::string_view> Fields(std::string_view input) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = input.find('\xFF', start)) != std::string_view::npos; start = end + 1) {
    fields.push_back(input.substr(start, end - start));
  }
  fields.push_back(input.substr(start));
  return fields;
}

}  // namespace fuzzcheck

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::fuzzcheck::Fail(#condition, __FILE__, __LINE__))

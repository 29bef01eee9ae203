#pragma once
// Long work split into consecutive parts that run side by side on the
// processor's cores, their results kept in the parts' order. On the two
// cores that a health-room PC has, a year of day logs is read and counted in
// a little over half the time, and nothing about the result depends on the
// split.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace reports {

// How many parts `count` items make when no part is to hold fewer than
// `leastPerPart` of them (at least 1 part), with at most one part a core.
inline std::size_t PartCount(std::size_t count, std::size_t leastPerPart) {
  const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
  return std::clamp<std::size_t>(count / std::max<std::size_t>(1, leastPerPart), 1, cores);
}

// work(begin, end) for `parts` consecutive parts of [0, count), the first on
// the calling thread and each other one on a thread of its own. Returns the
// results in the parts' order. When parts throw, the exception of the first
// of them is thrown, after every part has ended: the one that doing the
// whole in order would have met first, as each part works through its items
// in order and stops at its first error.
template <typename Work>
auto InParts(std::size_t count, std::size_t parts, Work work) {
  using Result = decltype(work(std::size_t{}, std::size_t{}));
  parts = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(1, count));
  std::vector<Result> results(parts);
  std::vector<std::exception_ptr> errors(parts);
  const auto run = [&](std::size_t part) {
    try {
      results[part] = work(count * part / parts, count * (part + 1) / parts);
    } catch (...) {
      errors[part] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> others;
    others.reserve(parts - 1);
    for (std::size_t part = 1; part < parts; ++part) others.emplace_back(run, part);
    run(0);
  }  // every part has ended here
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
  return results;
}

}  // namespace reports

#pragma once
// Long work split into consecutive chunks that threads run side by side on
// the processor's cores, their results kept in the chunks' order. On the two
// cores that a health-room PC has, a year of day logs is read and counted in
// a little over half the time, and nothing about the result depends on the
// split.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace reports {

// The threads that long work may use: the processor's cores, unless set
// otherwise (0 goes back to the cores). Tests set it to run the work split
// on any machine, and benchmarks to measure it on one thread.
inline std::atomic<std::size_t>& ThreadsSet() {
  static std::atomic<std::size_t> threads{0};
  return threads;
}
inline void SetThreads(std::size_t threads) { ThreadsSet() = threads; }
inline std::size_t UsableThreads() {
  const std::size_t set = ThreadsSet();
  return set != 0 ? set : std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

// How many threads `count` items are worth when none is to take fewer than
// `leastPerThread` of them (at least 1), with at most UsableThreads().
inline std::size_t ThreadCount(std::size_t count, std::size_t leastPerThread) {
  return std::clamp<std::size_t>(count / std::max<std::size_t>(1, leastPerThread), 1, UsableThreads());
}

// work(begin, end, thread) for each chunk of `chunkSize` consecutive items
// of [0, count) (the last one perhaps smaller; one empty chunk when there
// are no items), run by `threads` threads: the calling one, numbered 0, and
// others of their own, numbered on below `threads`. Each thread takes the
// next chunk that none has taken until none is left, so a thread whose
// chunks go quickly takes more of them, and the work is shared evenly
// however unevenly it lies among the items. A work that gathers into what
// belongs to `thread` alone needs no lock.
// Returns the results in the chunks' order. Once a chunk throws, the threads
// take no further chunk, and the exception of the first chunk that threw is
// thrown when every thread has ended: the one that doing the whole in order
// would have met first, since the chunks before it were all taken before it
// and run to their end.
template <typename Work>
auto InChunks(std::size_t count, std::size_t chunkSize, std::size_t threads, Work work) {
  using Result = decltype(work(std::size_t{}, std::size_t{}, std::size_t{}));
  chunkSize = std::max<std::size_t>(1, chunkSize);
  const std::size_t chunks = std::max<std::size_t>(1, (count + chunkSize - 1) / chunkSize);
  threads = std::clamp<std::size_t>(threads, 1, chunks);
  // Each chunk's result in a place of its own: threads write them side by
  // side, which the bits that std::vector<bool> packs into one word would
  // not allow.
  struct Place {
    Result result{};
  };
  std::vector<Place> places(chunks);
  std::vector<std::exception_ptr> errors(chunks);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const auto run = [&](std::size_t thread) {
    for (std::size_t chunk = 0; !failed && (chunk = next++) < chunks;) {
      try {
        places[chunk].result =
            work(std::min(count, chunk * chunkSize), std::min(count, (chunk + 1) * chunkSize), thread);
      } catch (...) {
        errors[chunk] = std::current_exception();
        failed = true;
      }
    }
  };
  {
    std::vector<std::jthread> others;
    others.reserve(threads - 1);
    for (std::size_t thread = 1; thread < threads; ++thread) others.emplace_back(run, thread);
    run(0);
  }  // every thread has ended here
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
  std::vector<Result> results;
  results.reserve(chunks);
  for (Place& place : places) results.push_back(std::move(place.result));
  return results;
}

}  // namespace reports

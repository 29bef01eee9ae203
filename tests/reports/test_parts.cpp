#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include "reports/parts.h"

namespace reports {
namespace {

using Range = std::pair<std::size_t, std::size_t>;

TEST(InChunks, ChunksCoverTheItemsInOrderWithoutGapOrOverlap) {
  const struct {
    std::size_t count, chunkSize, threads;
    std::vector<Range> expected;
  } cases[] = {
      {0, 8, 1, {{0, 0}}},  // no items: one empty chunk
      {0, 8, 4, {{0, 0}}},
      {1, 8, 4, {{0, 1}}},  // never more threads than chunks
      {10, 4, 2, {{0, 4}, {4, 8}, {8, 10}}},
      {10, 5, 3, {{0, 5}, {5, 10}}},
      {3, 1, 3, {{0, 1}, {1, 2}, {2, 3}}},
      {5, 0, 0, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},  // at least one item a chunk, one thread
  };
  for (const auto& c : cases) {
    const auto ranges =
        InChunks(c.count, c.chunkSize, c.threads, [](std::size_t begin, std::size_t end, std::size_t) {
          return Range{begin, end};
        });
    EXPECT_EQ(ranges, c.expected) << c.count << " by " << c.chunkSize << " on " << c.threads;
  }
}

TEST(InChunks, ThreadsRunSideBySideEachTellingItsNumber) {
  // Each chunk waits until every thread has begun one: threads that ran one
  // after another would never end.
  constexpr std::size_t kThreads = 3;
  std::atomic<std::size_t> begun{0};
  const auto ran = InChunks(kThreads, 1, kThreads, [&](std::size_t, std::size_t, std::size_t thread) {
    ++begun;
    while (begun < kThreads) std::this_thread::yield();
    return std::make_pair(thread, std::this_thread::get_id());
  });
  std::set<std::size_t> numbers;
  std::set<std::thread::id> threads;
  for (const auto& [number, id] : ran) {
    numbers.insert(number);
    threads.insert(id);
    // The calling thread is number 0, and only it.
    EXPECT_EQ(number == 0, id == std::this_thread::get_id());
  }
  EXPECT_EQ(numbers, (std::set<std::size_t>{0, 1, 2}));
  EXPECT_EQ(threads.size(), kThreads);
}

TEST(InChunks, AThreadHeldUpByOneChunkLeavesTheOthersToTheRest) {
  // Chunk 0 ends only when the other three have ended. Were the chunks
  // dealt out in advance, two to each thread, the thread of chunk 0 would
  // also hold chunk 1, and the wait would never end; the deadline turns
  // that into a failure rather than a hang.
  std::atomic<int> othersDone{0};
  const auto ended = InChunks(4, 1, 2, [&](std::size_t begin, std::size_t, std::size_t) {
    if (begin != 0) {
      ++othersDone;
      return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (othersDone < 3 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return othersDone == 3;
  });
  EXPECT_TRUE(ended[0]);
}

TEST(InChunks, TheFirstFailingChunksErrorIsThrownAfterEveryThreadHasEnded) {
  std::atomic<int> running{0};
  std::atomic<bool> overlapEnded{false};
  try {
    InChunks(4, 1, 2, [&](std::size_t begin, std::size_t, std::size_t) {
      ++running;
      if (begin == 0) {
        // Ends after chunk 1 has failed, and its error still comes first.
        while (running < 2) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        overlapEnded = true;
        throw std::runtime_error("first");
      }
      if (begin == 1) throw std::runtime_error("second");
      return begin;
    });
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "first");
  }
  EXPECT_TRUE(overlapEnded);
}

TEST(InChunks, NoChunkIsTakenOnceOneHasFailed) {
  std::atomic<std::size_t> taken{0};
  EXPECT_THROW(InChunks(100, 1, 1,
                        [&](std::size_t begin, std::size_t, std::size_t) {
                          ++taken;
                          if (begin == 2) throw std::runtime_error("third");
                          return begin;
                        }),
               std::runtime_error);
  EXPECT_EQ(taken, 3u);
}

TEST(ThreadCount, NoThreadTakesFewerItemsThanAskedAndNoMoreThreadsThanCores) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  EXPECT_EQ(ThreadCount(0, 40), 1u);
  EXPECT_EQ(ThreadCount(39, 40), 1u);
  EXPECT_EQ(ThreadCount(1000, 0), cores);
  EXPECT_EQ(ThreadCount(80, 40), std::min<std::size_t>(2, cores));
}

}  // namespace
}  // namespace reports

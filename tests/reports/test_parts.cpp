#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include "reports/parts.h"

namespace reports {
namespace {

using Range = std::pair<std::size_t, std::size_t>;

TEST(InParts, PartsCoverTheItemsInOrderWithoutGapOrOverlap) {
  const struct {
    std::size_t count, parts;
    std::vector<Range> expected;
  } cases[] = {
      {0, 1, {{0, 0}}},
      {0, 4, {{0, 0}}},  // no items: one empty part
      {1, 4, {{0, 1}}},  // never more parts than items
      {10, 3, {{0, 3}, {3, 6}, {6, 10}}},
      {7, 7, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}}},
      {5, 0, {{0, 5}}},  // at least one part
  };
  for (const auto& c : cases) {
    const auto ranges = InParts(c.count, c.parts, [](std::size_t begin, std::size_t end) {
      return Range{begin, end};
    });
    EXPECT_EQ(ranges, c.expected) << c.count << " in " << c.parts;
  }
}

TEST(InParts, PartsRunSideBySideOnThreadsOfTheirOwn) {
  // Each part waits until every part has begun: parts run one after another
  // would never end.
  constexpr std::size_t kParts = 3;
  std::atomic<std::size_t> begun{0};
  const auto threads = InParts(kParts, kParts, [&](std::size_t, std::size_t) {
    ++begun;
    while (begun < kParts) std::this_thread::yield();
    return std::this_thread::get_id();
  });
  EXPECT_EQ(threads[0], std::this_thread::get_id());
  EXPECT_NE(threads[1], threads[0]);
  EXPECT_NE(threads[2], threads[1]);
}

TEST(InParts, TheFirstFailingPartsErrorIsThrownAfterEveryPartHasEnded) {
  std::atomic<int> ended{0};
  try {
    InParts(4, 4, [&](std::size_t begin, std::size_t) {
      ++ended;
      if (begin == 3) throw std::runtime_error("third");
      if (begin == 1) {
        // Ends last, and its error still comes first.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        throw std::runtime_error("first");
      }
      return begin;
    });
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "first");
  }
  EXPECT_EQ(ended, 4);
}

TEST(PartCount, NoPartHoldsFewerItemsThanAskedAndNoMorePartsThanCores) {
  EXPECT_EQ(PartCount(0, 40), 1u);
  EXPECT_EQ(PartCount(39, 40), 1u);
  EXPECT_EQ(PartCount(1000, 0), std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_EQ(PartCount(80, 40), std::min(2u, std::max(1u, std::thread::hardware_concurrency())));
}

}  // namespace
}  // namespace reports

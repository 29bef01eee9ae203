// The charts' own drawing: the heat map's legend and the names beside a pie,
// measured with the papers' font offscreen.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <memory>
#include <vector>

#include "exports/chartpainter.h"
#include "exports/charts.h"
#include "exports/faces.h"
#include "records/codepage.h"
#include "reports/entry/fever.h"

namespace {

// One QGuiApplication serves the whole suite, because Qt measures no font without one. Tests that
// lay out text take this fixture; the legend and scale tests only compute numbers and do without
// it.
class ChartPainterTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt picks its platform plugin while the application is constructed, so the variable must be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application keeps a reference to argc and the argv pointer for its whole life, so these
    // are static rather than locals of this function.
    static int argc = 1;
    static char name[] = "test_chartpainter";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QGuiApplication>(argc, argv);
    exports::RegisterFontSubstitutes();
  }
  static void TearDownTestSuite() { application_.reset(); }
  static inline std::unique_ptr<QGuiApplication> application_;
};

TEST(HeatLegend, ShowsTheWarningCountAndEveryCountOfASmallMap) {
  const struct {
    int highest;
    std::vector<int> values;
  } cases[] = {
      {0, {0}},
      {1, {0, 1}},
      {3, {0, 1, 2, 3}},
      {6, {0, 1, 2, 3, 4, 5, 6}},
      {7, {0, 1, 3, 4, 5, 6, 7}},
      {20, {0, 1, 3, 7, 12, 16, 20}},
  };
  // Up to 6 each count has its own entry. A highest of 7 would need eight, so 2 drops out and
  // seven are left; 20 is spread out, still keeping 0, 1 and 3.
  for (const auto& c : cases) EXPECT_EQ(exports::HeatLegendValues(c.highest), c.values) << c.highest;
  for (int highest = reports::kFeverWarningStudents; highest < 200; ++highest) {
    const std::vector<int> values = exports::HeatLegendValues(highest);
    EXPECT_LE(values.size(), 7u);
    EXPECT_EQ(values.back(), highest);
    EXPECT_NE(std::find(values.begin(), values.end(), reports::kFeverWarningStudents), values.end())
        << highest;
  }
}

TEST_F(ChartPainterTest, APiesNamesStandWholeInsideItsPlace) {
  exports::Chart chart{records::Sjis("内科・外科の割合"), exports::ChartShape::Pie, nullptr, 0, {0}, {}, {}};
  // One series per slice, holding a single value: 1505 and 922 make 2427, so the slices are 62%
  // and 38%.
  chart.series = {{records::Sjis("内科"), 0, {1505}}, {records::Sjis("外科"), 1, {922}}};
  QFont font(exports::AskedFamily(exports::Face::PGothic));
  // Pixels rather than points, so the widths are in the units of the areas below and don't hang on
  // the screen's resolution.
  font.setPixelSize(9);
  const QFontMetricsF metrics(font);
  // Half of a portrait page's width, as the papers set their charts, and
  // narrower: the names take the room from the pie, never from themselves.
  for (const QRectF area : {QRectF(0, 20, 242, 170), QRectF(260, 20, 170, 170), QRectF(0, 0, 500, 120)}) {
    const exports::PieLayout layout = exports::LayOutPie(chart, metrics, area);
    ASSERT_EQ(layout.labels.size(), 2u);
    EXPECT_GT(layout.circle.width(), 20);
    EXPECT_TRUE(area.contains(layout.circle));
    for (const exports::PieSlice& slice : layout.labels) {
      EXPECT_TRUE(area.contains(slice.place)) << slice.text.toStdString() << " in " << area.width();
      EXPECT_GE(slice.place.width(), metrics.horizontalAdvance(slice.text));
      EXPECT_TRUE(slice.text.endsWith(QStringLiteral("%）"))) << slice.text.toStdString();
    }
    EXPECT_EQ(layout.labels[0].text, QStringLiteral("内科 1505（62%）"));
  }
}

}  // namespace

namespace {

// A chart of one category per stack, each stack the sum of its series.
exports::Chart ChartOfStacks(const std::vector<std::vector<double>>& seriesValues) {
  exports::Chart chart{};
  std::size_t categories = 0;
  for (const auto& values : seriesValues) {
    // Series keep their own lengths while the longest sets the number of categories, so a short
    // series reaches ChartScaleOf without its later values.
    chart.series.push_back({"s", 0, values});
    categories = std::max(categories, values.size());
  }
  chart.categories.assign(categories, "c");
  return chart;
}

// The step is the smallest of 1, 2, 5, 10, 20 and so on that reaches the highest stack in eight
// steps or fewer; the top is the first multiple at or above it, and at least 4. For 17, steps of 2
// would take nine, so 5 is used and the top is 20.
TEST(ChartScale, StepsOfOneTwoFiveWithAtMostEightTicksOverTheHighestStack) {
  const struct {
    const char* what;
    std::vector<std::vector<double>> series;
    exports::ChartScale scale;
  } cases[] = {
      {"nothing at all: at least 4", {}, {1, 4}},
      {"zeros", {{0, 0}}, {1, 4}},
      {"below 4", {{1, 3}}, {1, 4}},
      {"8 is eight steps of 1", {{8}}, {1, 8}},
      {"9 takes steps of 2", {{9}}, {2, 10}},
      {"16 is eight steps of 2", {{16}}, {2, 16}},
      {"17 takes steps of 5", {{17}}, {5, 20}},
      {"40 is eight steps of 5", {{40}}, {5, 40}},
      {"41 takes steps of 10", {{41}}, {10, 50}},
      {"a fraction rounds up", {{7.2}}, {1, 8}},
      {"the stacks add up", {{5, 1}, {5, 1}}, {2, 10}},
      {"the highest stack counts", {{3, 30}, {0, 3}}, {5, 35}},
      {"a short series counts as zeros", {{1, 2, 12}, {1}}, {2, 12}},
      {"hundreds", {{401}}, {100, 500}},
      {"thousands", {{1601}}, {500, 2000}},
  };
  for (const auto& c : cases) {
    const exports::ChartScale scale = exports::ChartScaleOf(ChartOfStacks(c.series));
    EXPECT_EQ(scale.step, c.scale.step) << c.what;
    EXPECT_EQ(scale.top, c.scale.top) << c.what;
    EXPECT_LE(scale.top / scale.step, 8) << c.what;
  }
}

}  // namespace

// The visit list's line widths: summed from cached character advances, they
// must cover what the list draws and stay close to it.

#include <QFontMetricsF>
#include <QtTest>

#include "records/codepage.h"
#include "windows/displaytext.h"
#include "windows/textwidth.h"
#include "windows/theme.h"

// Checks the summed line width against Qt's own measurement of the same text in the same font. The
// data function supplies raw byte lines, and the test body runs once for each.
class TextWidthTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { windows::RegisterFontSubstitutes(); }
  void coversTheDrawnWidth_data();
  void coversTheDrawnWidth();
};

void TextWidthTest::coversTheDrawnWidth_data() {
  QTest::addColumn<QByteArray>("line");
  const auto row = [](const char* name, const records::Bytes& bytes) {
    // The explicit size makes a deep copy of exactly these bytes, so the row outlives the
    // temporary string.
    QTest::newRow(name) << QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  };
  row("empty", "");
  row("digits and commas", "08:05, 09:10,1-1,12,,,,,,,,,,,,,,,36.5");
  row("a visit line", records::Sjis("08:05, :,1-1,01,髙橋　一郎,男,頭痛,睡眠不足,,,今　朝,眠れた,疲れる,"
                                    "心配がない,食欲がある,会話がある,楽しい,休養,37.2"));
  row("half-width katakana", records::Sjis("ｷｬﾝｾﾙ ﾌｧｲﾙ ｽﾄﾘｰﾑ"));
  // In code page 932, 0x82 and 0x81 are lead bytes: here a comma follows one and the line ends
  // after the other.
  row("bytes that are no character", "a\x82,\xA0z\x81");
  records::Bytes longLine;
  // 24 characters repeated 60 times make 1440, so small errors per character would add up.
  for (int i = 0; i < 60; ++i) longLine += records::Sjis("医療機関受診（学年主任）,1.5,ABCxyz,");
  row("a very long line", longLine);
}

void TextWidthTest::coversTheDrawnWidth() {
  QFETCH(QByteArray, line);
  const QFont font = windows::LayoutFont({windows::Face::PGothic, 19, false, Qt::black});
  windows::TextWidths widths(font);
  const std::string_view bytes(line.constData(), static_cast<std::size_t>(line.size()));
  const qreal drawn = QFontMetricsF(font).horizontalAdvance(windows::ToDisplay(bytes));
  const int summed = widths.Width(bytes);
  // The sum may never fall short; a drawn width of 1000 allows up to 1007.
  QVERIFY2(summed >= drawn && summed <= drawn + 2 + drawn / 200,
           qPrintable(QStringLiteral("summed %1, drawn %2").arg(summed).arg(drawn)));
  QCOMPARE(widths.Width(bytes), summed);  // the cache gives the same again
}

QTEST_MAIN(TextWidthTest)
#include "tst_textwidth.moc"

// The visit list model under Qt's own model checker: every signal it sends
// for adding, deleting, replacing, undoing and loading must match the rows
// it then reports, or the view would show other lines than the list holds.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/files.h"
#include "tests/support/tempfolder.h"
#include "windows/visitlistmodel.h"

using windows::VisitListModel;

class VisitListModelTest : public QObject {
  Q_OBJECT

 private slots:
  void editsKeepTheModelConsistent();
  void loadingResetsTheModel();
};

namespace {

QStringList Rows(const VisitListModel& model) {
  QStringList rows;
  for (int row = 0; row < model.rowCount(); ++row)
    rows << QString::fromUtf8(model.data(model.index(row), VisitListModel::BytesRole).toByteArray());
  return rows;
}

}  // namespace

void VisitListModelTest::editsKeepTheModelConsistent() {
  VisitListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  QCOMPARE(model.Add("09:00"), 0);
  QCOMPARE(model.Add("08:00"), 0);
  QCOMPARE(model.Add("10:00"), 2);
  QCOMPARE(Rows(model), (QStringList{"08:00", "09:00", "10:00"}));
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.Replace(1, "11:00");  // keeps its row
  QCOMPARE(changed.count(), 1);
  QCOMPARE(Rows(model), (QStringList{"08:00", "11:00", "10:00"}));
  model.Delete(0);
  QCOMPARE(Rows(model), (QStringList{"11:00", "10:00"}));
  QVERIFY(model.Undo());  // the delete
  QVERIFY(model.Undo());  // the replace
  QVERIFY(model.Undo());  // the last add
  QCOMPARE(Rows(model), (QStringList{"08:00", "09:00"}));
  model.Delete(1);
  model.Delete(0);
  QCOMPARE(model.rowCount(), 0);
}

void VisitListModelTest::loadingResetsTheModel() {
  testsupport::TempFolder folder;
  const records::Bytes path = records::JoinPath(records::FromNativePath(folder.path().string()), "x.CSV");
  records::VisitList saved;
  saved.Add("a,b");
  saved.Add("c,d");
  records::SaveDayLog(saved, path);

  VisitListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  model.Add("z");
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  model.Load(path);
  QCOMPARE(reset.count(), 1);
  QCOMPARE(Rows(model), (QStringList{"a,b", "c,d"}));
}

QTEST_GUILESS_MAIN(VisitListModelTest)
#include "tst_visitlistmodel.moc"

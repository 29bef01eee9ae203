// Rosters imported from a workbook: its first sheet, as libxlsxwriter (the
// library the program writes its own workbooks with) stores one.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include "lists/rosterimport.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "tests/support/tempfolder.h"

namespace lists {
namespace {

using records::Sjis;

TEST(WorkbookImport, TheFirstSheetsNumbersAndTextsGiveTheRosters) {
  testsupport::TempFolder folder;
  const std::string path = testsupport::NativeOf(folder.path() / "meibo.xlsx");
  lxw_workbook* workbook = workbook_new(path.c_str());
  lxw_worksheet* students = workbook_add_worksheet(workbook, "生徒");
  lxw_worksheet* other = workbook_add_worksheet(workbook, "職員");
  const char* header[] = {"学年", "組", "出席番号", "姓", "名", "フリガナ", "性別"};
  // Rows and columns count from zero here, so index 1 is the sheet's row 2. Row 1 stays empty, and
  // the header must still be found below it.
  for (int column = 0; column < 7; ++column)
    worksheet_write_string(students, 1, column, header[column], nullptr);
  // Row 3 (index 2) left blank; numbers as numbers, a cell left out.
  worksheet_write_number(students, 3, 0, 2, nullptr);
  worksheet_write_number(students, 3, 1, 1, nullptr);
  worksheet_write_number(students, 3, 2, 7, nullptr);
  worksheet_write_string(students, 3, 3, "高橋", nullptr);
  worksheet_write_string(students, 3, 4, "翼", nullptr);
  worksheet_write_string(students, 3, 6, "男", nullptr);
  worksheet_write_number(students, 4, 0, 1, nullptr);
  // The class is stored as text here but as a number in the row above; both must give the same
  // kind of class name.
  worksheet_write_string(students, 4, 1, "3", nullptr);
  worksheet_write_number(students, 4, 2, 12, nullptr);
  worksheet_write_string(students, 4, 3, "𠮷田", nullptr);
  worksheet_write_string(students, 4, 4, "花", nullptr);
  worksheet_write_string(students, 4, 5, "ヨシダ　ハナ", nullptr);
  worksheet_write_string(students, 4, 6, "女", nullptr);
  worksheet_write_string(other, 0, 0, "氏名", nullptr);
  // Closing writes the file and frees the workbook with its sheets, so it must come before the
  // read, and neither sheet pointer may be used afterwards.
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

  const StudentTable table = ReadStudentFile(records::FromNativePath(path));
  EXPECT_EQ(table.header.line, 2);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[1].line, 5);
  ImportOptions options;
  // 𠮷 is not in code page 932; with Replace its student stays in the roster, written with 〓.
  options.unstorable = Unstorable::Replace;
  const ImportPlan plan = PlanImport(table, RecogniseColumns(table.header), options);
  // Classes come out sorted, not in sheet order: 2-1 stands first in the sheet.
  EXPECT_EQ(plan.classList, (records::Lines{"1-3", "2-1"}));
  ASSERT_EQ(plan.rosters.size(), 2u);
  EXPECT_EQ(plan.rosters[0].second, records::Lines{Sjis("12,〓田　花,女,ヨシダ　ハナ")});
  // The number 7 is padded to 07, and the cell left out for フリガナ adds no trailing comma.
  EXPECT_EQ(plan.rosters[1].second, records::Lines{Sjis("07,高橋　翼,男")});
}

TEST(WorkbookImport, AnArchiveThatIsNoWorkbookCannotBeOpened) {
  testsupport::TempFolder folder;
  // The first four bytes are a zip entry's signature, but no archive follows.
  folder.Write("broken.xlsx", std::string("PK\x03\x04", 4) + "not a zip at all");
  EXPECT_THROW(ReadStudentFile(records::FromNativePath(testsupport::NativeOf(folder.path() / "broken.xlsx"))),
               records::PlatformError);
}

}  // namespace
}  // namespace lists

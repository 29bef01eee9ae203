#pragma once
// The window 来室履歴: one student's visits across every day log of the
// working folder, newest first, with the counts of the month, school term
// and school year, printed, written as PDF or as CSV.

#include <QWidget>
#include <optional>
#include <vector>

#include "records/regional.h"
#include "reports/entry/history.h"
#include "reports/policy/schoolsettings.h"
#include "windows/services.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QTableWidget;

namespace windows {

class ReportDialogs;

class THistoryForm : public QWidget {
  Q_OBJECT

 public:
  // The counts are those of the month, term and school year of day.
  THistoryForm(Services& services, ReportDialogs& outputs, records::Date day, QWidget* parent = nullptr);

  // Shows the student's history, the class and student boxes set to them.
  void ShowStudentOf(const reports::StudentKey& key);

  // Reads the shown student's history afresh, after a save.
  void Refresh();

  // The student shown, with every visit; none before a student is chosen.
  const std::optional<reports::StudentKey>& Student() const { return student_; }
  const std::vector<reports::HistoryVisit>& Visits() const { return visits_; }

  // The history as the PDF and the printout show it.
  reports::Report PaperReport() const;

  void ClassChosen();         // its roster in the student box
  void StudentChosen();       // the student's history
  void NameTyped();           // the students found by the name typed
  void FoundStudentChosen();  // the history of a student found
  void Print();               // 印刷
  void WritePdf();            // PDF
  void WriteCsv();            // CSV
  void OpenCaseOfVisit();     // the injury-benefit case of the chosen visit

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // On a screen whose free area is smaller than the window and its frame (a
  // 1366×768 laptop with its taskbar, at 125 % or not), the window and its
  // controls shrink alike, as the entry windows do.
  void ScaleToScreen();
  void ShowStudent(const reports::StudentKey& key);
  // The class box on the class, the student box on the student's roster
  // line; a class or a student that no roster names shows as a placeholder.
  void SetBoxesTo(const reports::StudentKey& key);
  void ShowNoStudent();
  void ShowCounts();
  void ShowVisits();
  QString SuggestedName(const char* extension) const;

  template <typename Event>
  void Guarded(Event event);

  Services& services_;
  ReportDialogs& outputs_;
  records::Date day_;
  // The school's settings (the defaults when it has none): its terms, and
  // its name for the papers.
  reports::SchoolSettings school_;
  std::optional<reports::StudentKey> student_;
  std::vector<reports::HistoryVisit> visits_;
  std::vector<reports::FoundStudent> found_;

  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QLabel* StaticText5 = nullptr;
  QCheckBox* hideNames_ = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  QTableWidget* StringGrid2 = nullptr;
  std::vector<QWidget*> outputButtons_;  // 印刷, PDF, CSV: only with a student
};

}  // namespace windows

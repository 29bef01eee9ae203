/*
 * Builds the form for the school's settings and turns its boxes back into a settings value. The
 * constructor fills the boxes from the given settings, and ShowTermCount names and shows the term
 * rows that the chosen number of terms uses. Read does all the checking: accept calls it to decide
 * whether the dialog may close, and Settings calls it again for the result, so nothing read is
 * stored between the two. Writing the settings to disk is left to the caller.
 */
#include "windows/settingsdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "reports/policy/countsettings.h"
#include "windows/displaytext.h"

namespace windows {
namespace {

// The range is set before a caller sets the value, because QSpinBox pulls a value outside its
// range to the nearest end: a day box given 40 would show 31.
QSpinBox* NumberBox(QWidget* parent, const QString& name, int from, int to, const QString& suffix) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  box->setRange(from, to);
  box->setSuffix(suffix);
  return box;
}

}  // namespace

TSettingsDialog::TSettingsDialog(const reports::SchoolSettings& settings, QWidget* parent)
    : QDialog(parent), given_(settings) {
  setObjectName(QStringLiteral("SettingsDialog"));
  setWindowTitle(QStringLiteral("設定"));
  schoolName_ = new QLineEdit(ToDisplay(settings.schoolName), this);
  schoolName_->setObjectName(QStringLiteral("SchoolName"));
  teacher_ = new QLineEdit(ToDisplay(settings.teacher), this);
  teacher_->setObjectName(QStringLiteral("Teacher"));
  termCount_ = new QComboBox(this);
  termCount_->setObjectName(QStringLiteral("TermCount"));
  // The item's data holds the number of terms, which ShowTermCount and Read take instead of the
  // index; the index differs from it (0 for 2 terms, 1 for 3).
  termCount_->addItem(QStringLiteral("2学期制（前期・後期）"), 2);
  termCount_->addItem(QStringLiteral("3学期制"), 3);
  termCount_->setCurrentIndex(settings.terms.Count() == 2 ? 0 : 1);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("学校名"), schoolName_);
  form->addRow(QStringLiteral("養護教諭"), teacher_);
  form->addRow(QStringLiteral("学期"), termCount_);
  const std::vector<reports::MonthDay>& starts = settings.terms.Starts();
  // A term the settings do not have shows where the default terms start it.
  const reports::SchoolTerms defaultTerms;
  for (int i = 0; i < 3; ++i) {
    const auto term = static_cast<std::size_t>(i);
    // With two terms, i = 2 lies past the end of starts, so the hidden third row takes the
    // default's start and has a usable date if the user switches to three terms.
    const reports::MonthDay start = term < starts.size() ? starts[term] : defaultTerms.Starts()[term];
    months_[i] = NumberBox(this, QStringLiteral("Term%1Month").arg(i + 1), 1, 12, QStringLiteral(" 月"));
    months_[i]->setValue(start.month);
    days_[i] = NumberBox(this, QStringLiteral("Term%1Day").arg(i + 1), 1, 31, QStringLiteral(" 日から"));
    days_[i]->setValue(start.day);
    auto* row = new QHBoxLayout;
    row->addWidget(months_[i]);
    row->addWidget(days_[i]);
    row->addStretch();
    termNames_[i] = new QLabel(this);
    form->addRow(termNames_[i], row);
  }
  frequent_ = NumberBox(this, QStringLiteral("Frequent"), reports::kFrequentVisitsSetting.least,
                        reports::kFrequentVisitsSetting.most, QStringLiteral(" 回以上"));
  frequent_->setValue(settings.frequentVisits);
  form->addRow(QStringLiteral("頻回来室者"), frequent_);
  fever_ = NumberBox(this, QStringLiteral("Fever"), reports::kFeverStudentsSetting.least,
                     reports::kFeverStudentsSetting.most, QStringLiteral(" 人から"));
  fever_->setValue(settings.feverStudents);
  fever_->setToolTip(QStringLiteral("内科の入力画面で、クラスの発熱の人数を注意の色で示す人数"));
  form->addRow(QStringLiteral("学級の発熱の注意"), fever_);

  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("Problem"));
  problem_->setStyleSheet(QStringLiteral("color: #c00000"));
  problem_->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("保存"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("SaveButton"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &TSettingsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TSettingsDialog::reject);

  auto* note = new QLabel(QStringLiteral("作業フォルダーの hokenshitsu.ini に保存します。"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addWidget(problem_);
  layout->addWidget(buttons);

  // Connected after the index is set and the three rows exist, since ShowTermCount touches them
  // all; the direct call below sets the first state.
  connect(termCount_, &QComboBox::currentIndexChanged, this, &TSettingsDialog::ShowTermCount);
  ShowTermCount();
}

void TSettingsDialog::ShowTermCount() {
  const bool three = termCount_->currentData().toInt() == 3;
  const char* const names[2][3] = {{"前期", "後期", ""}, {"1学期", "2学期", "3学期"}};
  for (int i = 0; i < 3; ++i) {
    termNames_[i]->setText(QString::fromUtf8(names[three ? 1 : 0][i]));
    for (QWidget* box : {static_cast<QWidget*>(months_[i]), static_cast<QWidget*>(days_[i])}) {
      // Hidden boxes keep their values, so switching from three terms to two and back brings the
      // third start back.
      box->setVisible(three || i < 2);
    }
  }
  // Added to the name just set in the loop, so it does not pile up when the count changes again.
  termNames_[0]->setText(termNames_[0]->text() + QStringLiteral("（年度の始まり）"));
}

// Starts from the given settings and replaces what the boxes cover, stopping at the first problem:
// school name, teacher, each term's date, then the order of the terms.
std::variant<reports::SchoolSettings, QString> TSettingsDialog::Read() const {
  reports::SchoolSettings settings = given_;
  const auto name = [](QLineEdit* box, const QString& what) -> std::variant<records::Bytes, QString> {
    const std::optional<records::Bytes> bytes = FromDisplay(box->text().trimmed());
    if (!bytes) return what + QStringLiteral("にシフトJISで書けない文字があります。");
    return *bytes;
  };
  const auto school = name(schoolName_, QStringLiteral("学校名"));
  if (const QString* problem = std::get_if<QString>(&school)) return *problem;
  settings.schoolName = std::get<records::Bytes>(school);
  const auto teacher = name(teacher_, QStringLiteral("養護教諭の名前"));
  if (const QString* problem = std::get_if<QString>(&teacher)) return *problem;
  settings.teacher = std::get<records::Bytes>(teacher);
  std::vector<reports::MonthDay> starts;
  // Counts the terms chosen, not the rows: with two terms the hidden third row is neither checked
  // nor kept.
  for (int i = 0; i < termCount_->currentData().toInt(); ++i) {
    const reports::MonthDay start{months_[i]->value(), days_[i]->value()};
    // The day box goes up to 31 in every month, so a pair such as 4 and 31 can be picked and has
    // to be caught here.
    if (!reports::SchoolTerms::CanStart(start)) {
      // The section cuts the name at the bracket that ShowTermCount adds, so the message says 前期,
      // not 前期（年度の始まり）.
      return QStringLiteral("%1の始まり %2 は毎年ある日ではありません。")
          .arg(termNames_[i]->text().section(QStringLiteral("（"), 0, 0))
          .arg(QString::fromStdString(reports::MonthDayText(start)));
    }
    starts.push_back(start);
  }
  // Each date has passed by itself here; From judges them together and gives nothing when their
  // order is wrong.
  const std::optional<reports::SchoolTerms> terms = reports::SchoolTerms::From(starts);
  if (!terms) return QStringLiteral("学期の始まりは、年度の中で前の学期より後の日にしてください。");
  settings.terms = *terms;
  settings.frequentVisits = frequent_->value();
  settings.feverStudents = fever_->value();
  return settings;
}

// Boxes that do not make settings give default ones, not those the dialog was given, so the call
// belongs after an accepted dialog.
reports::SchoolSettings TSettingsDialog::Settings() const {
  const auto read = Read();
  if (const auto* settings = std::get_if<reports::SchoolSettings>(&read)) return *settings;
  return {};
}

void TSettingsDialog::accept() {
  const auto read = Read();
  if (const QString* problem = std::get_if<QString>(&read)) {
    problem_->setText(*problem);
    return;
  }
  // Removes the message of an earlier refused attempt before the dialog closes.
  problem_->clear();
  QDialog::accept();
}

}  // namespace windows

/*
 * Gets the working folder's lists ready: TSetupForm offers sample lists, an import, an editor and
 * the start of a new school year, and shows after the list actions which lists are still missing.
 * An import reads the chosen file into a table and hands it to TImportForm, where each change of a
 * choice makes a new plan in Replan and Write carries out the latest one. A new year is started
 * before new rosters overwrite the old, so that the ending year's lists are kept. Both ways into a
 * new year end in OfferLinks, which asks which children are the same as the year before. Platform
 * errors are caught in the method that meets them and mostly shown in a box.
 */
#include "windows/setupform.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/reflists.h"
#include "records/schoolyears.h"
#include "reports/policy/calendar.h"
#include "reports/stats/children.h"
#include "windows/displaytext.h"
#include "windows/listsform.h"

namespace windows {
namespace {

// Looks in the folder at each call and remembers nothing, so the answer follows lists that were
// added in the meantime.
bool Missing(std::string_view name) { return !records::EntryExists(records::WorkingFolder(), name); }

// The kinds of column in the order the preview shows their boxes.
constexpr lists::Column kColumns[] = {
    lists::Column::Grade, lists::Column::Class,      lists::Column::Number,
    lists::Column::Name,  lists::Column::FamilyName, lists::Column::GivenName,
    lists::Column::Kana,  lists::Column::Sex,        lists::Column::Id};

QPushButton* BigButton(const QString& text, const QString& hint, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setToolTip(hint);
  button->setMinimumHeight(44);
  QFont font = button->font();
  font.setPixelSize(18);
  button->setFont(font);
  return button;
}

}  // namespace

bool ClassListMissing() { return Missing(records::ClassListName()); }

// An empty text means that nothing is missing; ShowState relies on this to choose its message.
// Several missing lists are joined with と into one sentence.
QString MissingListsText() {
  QStringList missing;
  if (ClassListMissing()) missing << QStringLiteral("クラスの一覧（Class.TXT）");
  if (Missing(records::ComplaintListName(records::vkInternal)))
    missing << QStringLiteral("内科の主訴の一覧（内科ITEM.CSV）");
  if (Missing(records::ComplaintListName(records::vkSurgical)))
    missing << QStringLiteral("外科の主訴の一覧（外科ITEM.CSV）");
  if (missing.isEmpty()) return {};
  return QStringLiteral("この作業フォルダーには、まだ %1 がありません。")
      .arg(missing.join(QStringLiteral("と")));
}

TSetupForm::TSetupForm(Services& services, ReportDialogs& dialogs, QWidget* parent)
    : QDialog(parent), services_(services), dialogs_(dialogs) {
  setObjectName(QStringLiteral("SetupForm"));
  setWindowTitle(QStringLiteral("はじめの設定"));
  auto* layout = new QVBoxLayout(this);
  auto* folder =
      new QLabel(QStringLiteral("作業フォルダー: %1").arg(ToDisplay(records::WorkingFolder())), this);
  folder->setWordWrap(true);
  layout->addWidget(folder);
  state_ = new QLabel(this);
  state_->setObjectName(QStringLiteral("state"));
  state_->setWordWrap(true);
  QFont stateFont = state_->font();
  stateFont.setPixelSize(16);
  state_->setFont(stateFont);
  layout->addWidget(state_);

  sample_ = BigButton(QStringLiteral("見本の一覧を使う"),
                      QStringLiteral("見本のクラス・名簿・主訴の一覧を入れます（まず試すときに）"), this);
  sample_->setObjectName(QStringLiteral("sample"));
  import_ = BigButton(
      QStringLiteral("名簿を取り込む…"),
      QStringLiteral("校務システムから書き出した名簿（CSV・Excel）からクラスと名簿を作ります"), this);
  import_->setObjectName(QStringLiteral("import"));
  edit_ = BigButton(QStringLiteral("一覧を編集する…"),
                    QStringLiteral("クラス・名簿・主訴の一覧を、この画面で作ったり直したりします"), this);
  edit_->setObjectName(QStringLiteral("edit"));
  newYear_ = BigButton(
      QStringLiteral("新しい年度を始める…"),
      QStringLiteral("終わる年度のクラスと名簿を「名簿」フォルダーに残します（四月、名簿を新しくする前に）"),
      this);
  newYear_->setObjectName(QStringLiteral("newYear"));
  // The order of the pairs is the order on the form: each button is followed by its note, indented
  // by 16 pixels. The texts are plain UTF-8 literals, hence fromUtf8 below.
  for (auto [button, text] :
       {std::pair{sample_,
                  "学校の名簿を入れる前に、見本のクラス（1-1 など）と生徒で試せます。"
                  "見本は、まだない一覧だけに入れます。"},
        std::pair{import_,
                  "学年・組・番号・氏名などの見出しのある CSV か Excel の名簿から、"
                  "Class.TXT と class フォルダーの名簿を作ります。書き込む前に確かめられます。"},
        std::pair{
            edit_,
            "クラスの一覧、各クラスの名簿、内科・外科の主訴の一覧と、入力画面の追加の選択肢を編集します。"},
        std::pair{newYear_,
                  "四月、名簿を新しくする前に。終わる年度のクラスと名簿を「名簿」フォルダーに残し、"
                  "その年度の月報は残した名簿で数えます。"}}) {
    layout->addWidget(button);
    auto* note = new QLabel(QString::fromUtf8(text), this);
    note->setWordWrap(true);
    note->setContentsMargins(16, 0, 0, 8);
    layout->addWidget(note);
  }
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  close->setObjectName(QStringLiteral("close"));
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch();
  closeRow->addWidget(close);
  layout->addLayout(closeRow);

  connect(sample_, &QPushButton::clicked, this, &TSetupForm::UseSampleLists);
  connect(import_, &QPushButton::clicked, this, &TSetupForm::ImportRosters);
  connect(edit_, &QPushButton::clicked, this, &TSetupForm::EditLists);
  connect(newYear_, &QPushButton::clicked, this, [this] {
    const records::Date today = services_.now().date;
    // The school year is taken to begin in April: in April 2026 the suggestion is 2026, in March
    // 2027 it is still 2026. The user can change it before it is used.
    const int suggested = today.month >= 4 ? today.year : today.year - 1;
    bool chosen = false;
    const int year = QInputDialog::getInt(this, QStringLiteral("新しい年度を始める"),
                                          QStringLiteral("始める年度（終わる年度の名簿を残します）"),
                                          suggested, 1000, 9999, 1, &chosen);
    // getInt returns a number on cancel as well, so the flag decides, not the year.
    if (chosen) StartNewYear(year);
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  setFixedWidth(560);
  ShowState();
}

// Called at the end of the constructor and after the actions that may add lists, as nothing
// watches the folder.
void TSetupForm::ShowState() {
  const QString missing = MissingListsText();
  state_->setText(missing.isEmpty()
                      ? QStringLiteral("一覧はそろっています。名簿の取り込みや一覧の編集はいつでもできます。")
                      : missing + QStringLiteral("次のどれかで用意してください。"));
}

// Copies the sample files built into the program to the working folder, file by file, without
// replacing a list that is there. Files copied before an error stay, so running it again adds just
// the rest.
void TSetupForm::UseSampleLists() {
  const records::Bytes folder = records::WorkingFolder();
  int added = 0;
  try {
    QDirIterator files(QStringLiteral(":/sample"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString resource = files.next();
      // The path below the resource root: ":/sample/class/x" becomes "class/x", which the code
      // below splits into the folder class and the file x.
      const QString relative = resource.mid(QStringLiteral(":/sample/").size());
      const std::optional<records::Bytes> name = FromDisplay(relative);
      // Once the whole relative name converts, its two parts are taken to convert as well, which
      // is why they are dereferenced below without a check.
      if (!name) continue;
      records::Bytes path = folder;
      const qsizetype slash = relative.indexOf(u'/');
      if (slash >= 0) {
        const records::Bytes subfolder = records::JoinPath(folder, *FromDisplay(relative.left(slash)));
        // The subfolder has to exist before a file can be created in it. A failure is thrown so
        // that it reaches the same error box as the other platform errors.
        if (!records::MakeFolder(subfolder)) throw records::FileCreateError(subfolder);
        path = records::JoinPath(subfolder, *FromDisplay(relative.mid(slash + 1)));
      } else {
        path = records::JoinPath(folder, *name);
      }
      QFile file(resource);
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QByteArray bytes = file.readAll();
      // Creates the file only where none has that name, so the user's own list is left alone and
      // not counted; added stays 0 when every list was there, which picks the other message below.
      if (records::CreateExclusive(path, std::string_view(bytes.constData(), bytes.size()))) ++added;
    }
  } catch (const records::PlatformError& error) {
    // The state is shown again after an error too, because some lists may have been added before
    // it.
    services_.dialogs.ShowError(this, error.text());
    ShowState();
    return;
  }
  services_.dialogs.ShowMessage(this, added
                                          ? records::Sjis("見本の一覧を入れました。")
                                          : records::Sjis("一覧はすでにあるため、見本は入れませんでした。"));
  ShowState();
}

// Reads the whole file before the preview opens, so a file that cannot be read ends here with an
// error box and the folder unchanged.
void TSetupForm::ImportRosters() {
  const QString filter =
      lists::ReadsWorkbooks()
          ? QStringLiteral("名簿 (*.csv *.CSV *.txt *.TXT *.xlsx *.XLSX);;すべてのファイル (*)")
          : QStringLiteral("名簿 (*.csv *.CSV *.txt *.TXT);;すべてのファイル (*)");
  const std::optional<QString> chosen = dialogs_.AskOpenPath(this, QStringLiteral("取り込む名簿"), filter);
  if (!chosen) return;
  lists::StudentTable table;
  try {
    const std::optional<records::Bytes> path = FromDisplay(*chosen);
    // The path cannot be written in the code page of the error text, so a question mark stands in
    // for the name. Throwing sends it through the same error box as a failed read.
    if (!path) throw records::FileOpenError(records::Sjis("？"));
    table = lists::ReadStudentFile(*path);
  } catch (const records::PlatformError& error) {
    services_.dialogs.ShowError(this, error.text());
    return;
  }
  // The table is moved into the preview, which owns it from here on; table must not be used
  // afterwards. The file name is passed for the title alone.
  TImportForm preview(services_, std::move(table), QFileInfo(*chosen).fileName(), this);
  preview.exec();
  ShowState();
}

// Returns true once the year is started, and false when it was refused or failed, with the user
// told in either case.
bool TSetupForm::StartNewYear(int year) {
  const records::Bytes folder = records::WorkingFolder();
  try {
    // The folder's year can only go forward: with lists of 2026, asking for 2026 or 2025 is
    // refused and 2027 goes on. When no current year is known, this check lets any year pass.
    if (const auto current = records::CurrentListsYear(folder); current && year <= *current) {
      services_.dialogs.ShowMessage(
          this, records::Sjis("作業フォルダーはすでに " + std::to_string(*current) + " 年度です。"));
      return false;
    }
    records::StartSchoolYear(folder, year);
  } catch (const records::PlatformError& error) {
    services_.dialogs.ShowError(this, error.text());
    return false;
  }
  services_.dialogs.ShowMessage(
      this, records::Sjis(std::to_string(year - 1) + " 年度の名簿を「名簿」フォルダーに残しました。" +
                          std::to_string(year) + " 年度の名簿を取り込んでください。"));
  // Lists of the new year already in place (put there by hand): the
  // children it can match with the ending year's.
  OfferLinks(services_, this, year);
  // Still true if the user confirms no links or OfferLinks meets an error, since the year has been
  // started by then.
  return true;
}

// Offers the children of the year that match the year before, asks which are right and keeps those
// confirmed. It ends without a message when there is nothing to offer or nothing is confirmed.
// Errors are shown here and not passed on, because the callers' own work is already done.
void OfferLinks(Services& services, QWidget* parent, int year) {
  const records::Bytes folder = records::WorkingFolder();
  try {
    const std::vector<reports::YearLink> offered = reports::OfferedLinks(folder, year);
    if (offered.empty()) return;
    records::Lines texts;
    for (const reports::YearLink& link : offered) texts.push_back(reports::LinkText(link));
    const std::vector<bool> confirmed = services.dialogs.AskConfirmLinks(parent, year, texts);
    std::vector<reports::YearLink> kept;
    // The answers belong to the offers by position. An answer list shorter than the offers counts
    // as no for the rest, and a longer one is not read past the offers.
    for (std::size_t i = 0; i < offered.size() && i < confirmed.size(); ++i) {
      if (confirmed[i]) kept.push_back(offered[i]);
    }
    if (kept.empty()) return;
    // The links are kept under the ending year: for the new year 2027 the call gets 2026.
    reports::KeepYearLinks(folder, year - 1, kept);
    services.dialogs.ShowMessage(
        parent, records::Sjis(std::to_string(kept.size()) + " 人を前の年度と同じ生徒として引き継ぎました。"));
  } catch (const records::PlatformError& error) {
    services.dialogs.ShowError(parent, error.text());
  }
}

// The editor runs until it is closed, and the state is then read anew because lists may have been
// made in it.
void TSetupForm::EditLists() {
  TListsForm lists(services_, this);
  lists.exec();
  ShowState();
}

// Builds the preview from the table it takes over. The order matters: Replan reads the column
// boxes, the options, the year and the summary, so it first runs on the last line, when all of
// them exist.
TImportForm::TImportForm(Services& services, lists::StudentTable table, const QString& file, QWidget* parent)
    : QDialog(parent), services_(services), table_(std::move(table)) {
  setObjectName(QStringLiteral("ImportForm"));
  setWindowTitle(QStringLiteral("名簿の取り込み: %1").arg(file));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("見出しから読み取った列です。違っていれば直してください。書き込"
                                              "むまで、作業フォルダーは変わりません。"),
                               this));

  auto* choices = new QGridLayout;
  const lists::ColumnChoice recognised = lists::RecogniseColumns(table_.header);
  int at = 0;
  for (const lists::Column column : kColumns) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromStdString("column" + std::to_string(static_cast<int>(column))));
    // The data is the column's index in the file, or -1 for none; Replan leaves a kind with -1 out
    // of the choice.
    box->addItem(QStringLiteral("（なし）"), -1);
    for (std::size_t i = 0; i < table_.header.cells.size(); ++i) {
      box->addItem(
          QStringLiteral("%1列目 %2").arg(i + 1).arg(QString::fromStdString(table_.header.cells[i].text)),
          static_cast<int>(i));
    }
    const auto found = recognised.find(column);
    // One further on, because （なし） stands at index 0: the file's column 0 is item 1. It is set
    // before the connection below, so it does not start Replan while later widgets are still
    // missing.
    if (found != recognised.end()) box->setCurrentIndex(found->second + 1);
    columns_[column] = box;
    // Three pairs of label and box to a row: the fifth kind, at = 4, has its label in row 1,
    // column 2 and its box in column 3.
    choices->addWidget(new QLabel(QString::fromStdString(lists::ColumnTitle(column)), this), at / 3,
                       (at % 3) * 2);
    choices->addWidget(box, at / 3, (at % 3) * 2 + 1);
    connect(box, &QComboBox::currentIndexChanged, this, &TImportForm::Replan);
    ++at;
  }
  layout->addLayout(choices);

  auto* options = new QHBoxLayout;
  options->addWidget(new QLabel(QStringLiteral("クラス名の形"), this));
  form_ = new QComboBox(this);
  form_->setObjectName(QStringLiteral("form"));
  form_->addItem(QStringLiteral("1-1"));
  form_->addItem(QStringLiteral("1年1組"));
  options->addWidget(form_);
  options->addSpacing(24);
  options->addWidget(new QLabel(QStringLiteral("シフトJISにない文字"), this));
  unstorable_ = new QComboBox(this);
  unstorable_->setObjectName(QStringLiteral("unstorable"));
  unstorable_->addItem(QStringLiteral("（選んでください）"));
  unstorable_->addItem(QStringLiteral("〓に置き換える"));
  unstorable_->addItem(QStringLiteral("その生徒を入れない"));
  options->addWidget(unstorable_);
  options->addSpacing(24);
  options->addWidget(new QLabel(QStringLiteral("名簿の年度"), this));
  year_ = new QSpinBox(this);
  year_->setObjectName(QStringLiteral("year"));
  year_->setRange(1000, 9999);
  year_->setSuffix(QStringLiteral(" 年度"));
  // Starts at the school year of today's date by the default terms, not by the school's own
  // settings. The value decides in Replan whether the import starts a new year.
  year_->setValue(reports::SchoolTerms().SchoolYearNumber(services_.now().date));
  options->addWidget(year_);
  options->addStretch();
  layout->addLayout(options);
  connect(form_, &QComboBox::currentIndexChanged, this, &TImportForm::Replan);
  connect(unstorable_, &QComboBox::currentIndexChanged, this, &TImportForm::Replan);
  connect(year_, &QSpinBox::valueChanged, this, &TImportForm::Replan);

  // The file as read: its header, then its first rows.
  preview_ = new QTableWidget(this);
  preview_->setObjectName(QStringLiteral("preview"));
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The limit is for display alone: with 500 rows the table shows 200, while PlanImport is given
  // all of them.
  const int shown = std::min<int>(static_cast<int>(table_.rows.size()), 200);
  preview_->setRowCount(shown);
  preview_->setColumnCount(static_cast<int>(table_.header.cells.size()));
  QStringList headings;
  for (const lists::Cell& cell : table_.header.cells) headings << QString::fromStdString(cell.text);
  preview_->setHorizontalHeaderLabels(headings);
  QStringList lines;
  for (int row = 0; row < shown; ++row) {
    const lists::Row& each = table_.rows[row];
    lines << QString::number(each.line);
    // Rows may differ in length from the header: cells beyond its last column are not shown, and a
    // shorter row leaves its last places empty.
    for (std::size_t i = 0; i < each.cells.size() && i < table_.header.cells.size(); ++i) {
      preview_->setItem(row, static_cast<int>(i),
                        new QTableWidgetItem(QString::fromStdString(each.cells[i].text)));
    }
  }
  // The row headings are the line numbers kept with the rows, not a count from 1, so that a row
  // can be found again in the file.
  preview_->setVerticalHeaderLabels(lines);
  preview_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(preview_, 3);

  summary_ = new QPlainTextEdit(this);
  summary_->setObjectName(QStringLiteral("summary"));
  summary_->setReadOnly(true);
  layout->addWidget(summary_, 2);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  write_ = new QPushButton(QStringLiteral("書き込む"), this);
  write_->setObjectName(QStringLiteral("write"));
  auto* cancel = new QPushButton(QStringLiteral("やめる"), this);
  buttons->addWidget(write_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(write_, &QPushButton::clicked, this, &TImportForm::Write);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  resize(900, 640);  // within a 1366x768 screen, task bar and frame included
  Replan();
}

QComboBox* TImportForm::ColumnBox(lists::Column column) const { return columns_.at(column); }

// Makes the plan anew from the table and the current choices, describes it and sets whether it can
// be written. It writes no lists, so it may run at every change of a box.
void TImportForm::Replan() {
  lists::ColumnChoice choice;
  for (const auto& [column, box] : columns_) {
    const int index = box->currentData().toInt();
    if (index >= 0) choice[column] = index;
  }
  lists::ImportOptions options;
  options.form = form_->currentIndex() == 1 ? lists::ClassNameForm::Japanese : lists::ClassNameForm::Hyphen;
  // Index 0, the box's first state, means Ask: the user has to choose what happens to students
  // whose characters Shift-JIS lacks, as the program does not pick for them.
  options.unstorable = unstorable_->currentIndex() == 1   ? lists::Unstorable::Replace
                       : unstorable_->currentIndex() == 2 ? lists::Unstorable::Skip
                                                          : lists::Unstorable::Ask;
  plan_ = lists::PlanImport(table_, choice, options);
  QString text = QString::fromStdString(lists::DescribePlan(plan_));
  if (!plan_.undecided.empty())
    text += QStringLiteral("\nシフトJISにない文字のある生徒をどうするか選んでください。");
  text += QStringLiteral(
      "\n置き換える一覧は、書き込む前に backup フォルダー（名簿は class の中の backup）に残します。");
  // Worked out at each change since it depends on the year box. If the folder cannot be read for
  // this, the import is treated as one that starts no new year, and no error box interrupts the
  // choosing.
  try {
    starts_ = reports::YearAnImportStarts(records::WorkingFolder(), year_->value());
  } catch (const records::PlatformError&) {
    starts_.reset();
  }
  if (starts_) {
    // The first arg fills both places of %1, the second fills %2: for 2027 the text names 2027
    // twice and the folder 2026年度.
    text += QStringLiteral(
                "\n%1 年度の名簿です。書き込む前に %1 年度を始め、今の一覧を"
                "「名簿」フォルダーの %2年度 に残します。")
                .arg(*starts_)
                .arg(*starts_ - 1);
  }
  summary_->setPlainText(text);
  write_->setEnabled(plan_.Writable());
}

// Carries out plan_ and starts_ as the last Replan left them, which is what the summary shows.
// After an error the dialog stays open, so the user can change a choice or try again.
void TImportForm::Write() {
  if (!plan_.Writable()) return;
  try {
    // Rosters of a new school year: the ending year's lists kept first.
    if (starts_) records::StartSchoolYear(records::WorkingFolder(), *starts_);
    lists::WriteImport(records::WorkingFolder(), plan_, services_.now());
  } catch (const records::PlatformError& error) {
    services_.dialogs.ShowError(this, error.text());
    return;
  }
  services_.dialogs.ShowMessage(
      this, records::Sjis("名簿を書き込みました。次に入力画面を開くときから使われます。"));
  // Runs after the rosters are written, as the matching reads the lists from the folder. It shows
  // its own errors, so the dialog is accepted whatever becomes of the links.
  OfferLinks(services_, this, year_->value());
  accept();
}

}  // namespace windows

/*
 * Shows one day's journal as a live page beside its weather and article boxes, and sends the same
 * page to a printer, a PDF or a workbook. journal_ is the one value behind the preview, the
 * summary and the outputs: the constructor puts the day and the stored notes into it, and Refresh
 * rebuilds the rest from the day's logs around those notes. Typing changes journal_.notes at once
 * and the preview after a pause. savedNotes_ keeps what was last read or written, so that
 * SaveNotes writes only a difference. Printing, exporting and closing each save first, but only
 * closing is stopped when the save fails.
 */
#include "windows/journalform.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>

#include "exports/journal.h"
#include "exports/xlsx.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "reports/policy/schoolsettings.h"
#include "reports/stats/classorder.h"
#include "windows/commoncontrols.h"
#include "windows/displaytext.h"
#include "windows/reportdialogs.h"
#include "windows/screenfit.h"
#include "windows/theme.h"

namespace windows {
namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  auto* button = new TBitBtn(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  button->setToolTip(hint);
  return button;
}

QPageLayout A4() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                     QPageLayout::Millimeter);
}

// A text as the notes keep it: CP932, its lines ended by CR LF; what code
// page 932 cannot hold is left out.
records::Bytes Storable(const QString& text) {
  // CR LF has to be folded before the lone CR, or it would count as two line ends: "a\r\nb\rc"
  // becomes "a\nb\nc" and is stored as "a\r\nb\r\nc".
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  records::Bytes bytes;
  // Walking code points rather than QChars keeps a surrogate pair together, so that it is
  // converted or dropped as one character.
  for (const uint character : lines.toUcs4()) {
    if (character == '\n') {
      bytes += "\r\n";
      continue;
    }
    // Converted one character at a time, so that one the code page lacks costs only itself and not
    // the whole text.
    bytes += FromDisplay(QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1)).value_or("");
  }
  return bytes;
}

// 保健日誌_2026-12-18.pdf
QString SuggestedName(const records::Date& day, const QString& extension) {
  // The month and day are padded to two digits, so 7 April gives 2026-04-07 and the files of a
  // folder sort by date. The extension brings its own dot.
  return QStringLiteral("保健日誌_%1-%2-%3")
             .arg(day.year, 4, 10, QLatin1Char('0'))
             .arg(day.month, 2, 10, QLatin1Char('0'))
             .arg(day.day, 2, 10, QLatin1Char('0')) +
         extension;
}

}  // namespace

TJournalForm::TJournalForm(Services& services, ReportDialogs& reportDialogs, const records::Date& day,
                           QWidget* parent)
    : QWidget(parent), services_(services), reportDialogs_(reportDialogs) {
  setObjectName(QStringLiteral("JournalForm"));
  setFont(LayoutFont({Face::PGothic, 14, false, colour::clWindowText()}));
  resize(1000, 760);
  // Refresh takes its day from here, so the date must be set before it is called.
  journal_.date = day;

  weather_ = new QLineEdit(this);
  weather_->setObjectName(QStringLiteral("Weather"));
  weather_->setPlaceholderText(QStringLiteral("晴れ、くもり など"));
  article_ = new QPlainTextEdit(this);
  article_->setObjectName(QStringLiteral("Article"));
  article_->setPlaceholderText(QStringLiteral("行事、健康診断、連絡事項など"));
  article_->setTabChangesFocus(true);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("Summary"));
  summary_->setWordWrap(true);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("Status"));
  status_->setWordWrap(true);

  // A QPrinter is no QObject and the preview widget does not own the one it is given, so the
  // destructor deletes it.
  previewPrinter_ = new QPrinter(QPrinter::HighResolution);
  previewPrinter_->setOutputFormat(QPrinter::PdfFormat);
  previewPrinter_->setPageLayout(A4());
  preview_ = new QPrintPreviewWidget(previewPrinter_, this);
  preview_->setObjectName(QStringLiteral("Preview"));
  preview_->setFocusPolicy(Qt::NoFocus);
  // The page is painted from journal_ as it stands at that moment, so after a change to journal_ a
  // call of updatePreview is enough.
  connect(preview_, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { exports::PaintDayJournal(journal_, *printer); });

  QPushButton* print =
      Button(this, "PrintButton", QStringLiteral("印刷"), QStringLiteral("この日誌を印刷します"));
  QPushButton* pdf =
      Button(this, "PdfButton", QStringLiteral("PDF"), QStringLiteral("A4 の PDF に書き出します"));
  QPushButton* excel = Button(this, "ExcelButton", QStringLiteral("Excel"),
                              QStringLiteral("Excel ブック（.xlsx）に書き出します"));
  QPushButton* close =
      Button(this, "CloseButton", QStringLiteral("閉じる"), QStringLiteral("天気と記事を保存して閉じます"));

  auto* notes = new QFormLayout;
  notes->addRow(QStringLiteral("天気"), weather_);
  notes->addRow(QStringLiteral("記事"), article_);
  auto* side = new QVBoxLayout;
  side->addWidget(summary_);
  side->addLayout(notes, 1);
  side->addWidget(status_);
  auto* buttons = new QGridLayout;
  buttons->addWidget(print, 0, 0);
  buttons->addWidget(pdf, 0, 1);
  buttons->addWidget(excel, 1, 0);
  buttons->addWidget(close, 1, 1);
  side->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(side, 2);
  layout->addWidget(preview_, 3);

  // The page follows the notes as they are written, a moment after the
  // last key.
  previewTimer_.setSingleShot(true);
  // Each start() begins the 300 ms again: keys struck 100 ms apart cause one redraw, 300 ms after
  // the last of them.
  previewTimer_.setInterval(300);
  connect(&previewTimer_, &QTimer::timeout, preview_, &QPrintPreviewWidget::updatePreview);
  connect(weather_, &QLineEdit::textEdited, this, &TJournalForm::NotesEdited);
  connect(article_, &QPlainTextEdit::textChanged, this, &TJournalForm::NotesEdited);
  connect(print, &QPushButton::clicked, this, &TJournalForm::PrintJournal);
  // The result of SaveNotes is not asked here: the export draws on journal_, which holds the typed
  // notes whether or not the file could be written.
  connect(pdf, &QPushButton::clicked, this, [this] {
    SaveNotes();
    Export(exports::FormatWith(".pdf", exports::DayJournalFormats()));
  });
  connect(excel, &QPushButton::clicked, this, [this] {
    SaveNotes();
    Export(exports::FormatWith(".xlsx", exports::DayJournalFormats()));
  });
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  const records::Bytes folder = records::WorkingFolder();
  try {
    savedNotes_ = reports::ReadDayNotes(folder, day);
  } catch (const records::PlatformError& error) {
    services_.dialogs.ShowError(this, error.text());
  }
  // Both copies start out equal, so a window closed without an edit writes nothing.
  journal_.notes = savedNotes_;
  {
    // setPlainText emits textChanged, which would run NotesEdited and replace the notes just read
    // by their converted form, for instance with other line ends; closing would then write a file
    // nobody had edited.
    const QSignalBlocker weatherBlocker(weather_), articleBlocker(article_);
    weather_->setText(ToDisplay(savedNotes_.weather));
    article_->setPlainText(ToDisplay(savedNotes_.article));
  }
  Refresh();
}

TJournalForm::~TJournalForm() { delete previewPrinter_; }

void TJournalForm::Refresh() {
  const records::Bytes folder = records::WorkingFolder();
  // Copied because journal_ is replaced as a whole below. These are the notes as typed, not
  // savedNotes_, so unsaved text survives a refresh.
  const reports::DayNotes notes = journal_.notes;
  const records::Date day = journal_.date;
  reports::ReportOptions options = reports::OptionsOf(reports::ReadSchoolSettings(folder).settings);
  try {
    journal_ = reports::MakeDayJournal(day, reports::ReadDay(folder, day, services_.settings), notes,
                                       reports::ReadClassOrder(folder), options);
  } catch (const records::PlatformError& error) {
    // Reached when either the log or the class order cannot be read. The journal is then made from
    // no visits at all, so that the page still comes up with its day and notes.
    journal_ = reports::MakeDayJournal(day, {}, notes, {}, options);
    status_->setText(ToDisplay(records::ErrorBoxText(error.text())));
    services_.dialogs.ShowError(this, error.text());
  }
  setWindowTitle(QStringLiteral("保健日誌 - ") + ToDisplay(journal_.westernDate));
  // The last entry of grades is used as the total of the day, so there must be at least one entry
  // even for a day without visits. Its visits[0] is shown as 内科 and visits[1] as 外科.
  const reports::JournalCount& total = journal_.grades.back();
  summary_->setText(QStringLiteral("%1　%2\n来室 内科 %3 人・外科 %4 人（早退 %5、医療受診 %6）")
                        .arg(ToDisplay(journal_.westernDate), ToDisplay(journal_.eraDate))
                        .arg(total.visits[0])
                        .arg(total.visits[1])
                        .arg(journal_.earlyLeaves)
                        .arg(journal_.medical));
  preview_->updatePreview();
}

void TJournalForm::NotesEdited() {
  // The notes are kept in their stored form at once, so the preview already lacks a character that
  // the file cannot hold, while the box still shows it.
  journal_.notes = {Storable(weather_->text()), Storable(article_->toPlainText())};
  previewTimer_.start();
}

bool TJournalForm::SaveNotes() {
  // An edit that was undone again compares equal and writes nothing.
  if (journal_.notes == savedNotes_) return true;
  try {
    reports::WriteDayNotes(records::WorkingFolder(), journal_.date, journal_.notes);
  } catch (const records::PlatformError& error) {
    status_->setText(ToDisplay(records::ErrorBoxText(error.text())));
    services_.dialogs.ShowError(this, error.text());
    return false;
  }
  // Set only after the write succeeded, so that after a failure the next save tries again.
  savedNotes_ = journal_.notes;
  status_->setText(QStringLiteral("天気と記事を保存しました"));
  return true;
}

void TJournalForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitOnScreen(*this);
}

void TJournalForm::closeEvent(QCloseEvent* event) {
  // Notes that cannot be written keep the window open, so that they are not
  // lost.
  if (!SaveNotes()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TJournalForm::PrintJournal() {
  SaveNotes();
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(A4());
  printer.setDocName(ToDisplay(journal_.heading.title + " " + journal_.westernDate));
  // A cancelled print dialog ends here, after the notes were saved but before anything is painted.
  if (!reportDialogs_.AskPrint(this, printer)) return;
  if (!exports::PaintDayJournal(journal_, printer)) {
    const records::Bytes text = records::Sjis("印刷できません");
    status_->setText(ToDisplay(records::ErrorBoxText(text)));
    services_.dialogs.ShowError(this, text);
    return;
  }
  status_->setText(QStringLiteral("印刷しました"));
}

void TJournalForm::Export(const exports::ExportFormat<reports::DayJournal>& format) {
  QString error;
  const std::optional<QString> written = ExportFormat(
      reportDialogs_, services_.dialogs, this,
      SuggestedName(journal_.date, QString::fromUtf8(format.kind.extension)), format,
      [this]() -> const reports::DayJournal& { return journal_; }, &error);
  // There are three outcomes: a path when the file was written, an error text, or neither, which
  // leaves the status line as it was.
  if (written) {
    status_->setText(QStringLiteral("書き出しました: ") + *written);
  } else if (!error.isEmpty()) {
    status_->setText(error);
  }
}

}  // namespace windows

#include "windows/carenotecaption.h"

#include <QLabel>

#include "records/carenotes.h"
#include "records/errors.h"
#include "records/files.h"
#include "windows/displaytext.h"
#include "windows/namesonscreen.h"
#include "windows/theme.h"

namespace windows {
namespace {

// Free space of each window, clear of every control and caption: in the
// internal-medicine window between the onset box (bottom 128), the causes
// (right 486), the daily-life captions (left 698), 生活 (bottom 110) and
// 修正 (top 202); in the surgical one between the complaint box (right 491),
// the date box (bottom 48), 原因 (top 112) and 保健室での処置 (left 720).
Place CarePlace(records::TVisitKind kind) {
  return kind == records::vkInternal ? Place{494, 134, 198, 64} : Place{498, 54, 216, 54};
}

}  // namespace

CareNoteCaption::CareNoteCaption(QWidget* window, records::TVisitKind kind) : caption_(new QLabel(window)) {
  caption_->setObjectName(QStringLiteral("CareNote"));
  caption_->setTextFormat(Qt::PlainText);
  caption_->setFocusPolicy(Qt::NoFocus);
  caption_->setWordWrap(true);
  caption_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  caption_->setMargin(2);
  ApplyFont(caption_, {Face::PGothic, 14, true, colour::clMaroon});
  ApplyPlace(caption_, CarePlace(kind));
  caption_->setAutoFillBackground(true);
  caption_->setFrameShape(QFrame::Box);
  QPalette palette = caption_->palette();
  palette.setColor(QPalette::Window, QColor(255, 236, 236));
  caption_->setPalette(palette);
  QObject::connect(&NamesOnScreen::Instance(), &NamesOnScreen::changed, caption_, [this] { Show(); });
  Clear();
}

void CareNoteCaption::Clear() {
  note_.clear();
  Show();
}

void CareNoteCaption::StudentChosen(std::string_view studentClass, std::string_view rosterLine) {
  note_.clear();
  try {
    const records::CareNotes notes = records::ReadCareNotes(records::WorkingFolder());
    if (const records::CareNote* note =
            records::FindCareNote(notes, records::CareNoteKeyOf(studentClass, rosterLine))) {
      note_ = QStringLiteral("要配慮 ") + ToDisplay(note->note);
    }
  } catch (const records::PlatformError&) {
    // The note only informs: a file it cannot read never holds up the entry.
    note_ = QStringLiteral("要配慮の一覧を読めません");
  }
  Show();
}

void CareNoteCaption::Show() {
  const bool shown = !note_.isEmpty() && !NamesOnScreen::Instance().Hidden();
  caption_->setText(shown ? note_ : QString());
  caption_->setToolTip(shown ? note_ : QString());
  caption_->setVisible(shown);
}

}  // namespace windows

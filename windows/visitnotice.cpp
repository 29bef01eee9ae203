#include "windows/visitnotice.h"

#include <QFontMetrics>
#include <QLabel>

#include "records/dates.h"
#include "records/errors.h"
#include "records/files.h"
#include "reports/entry/visitindex.h"
#include "reports/stats/children.h"
#include "windows/busycursor.h"
#include "windows/displaytext.h"
#include "windows/indexbuilder.h"
#include "windows/theme.h"

namespace windows {
namespace {

// Below the temperature box and above the arrival-time heading, the width of
// the captions and boxes to its left, where neither window has a control;
// in the largest face that the strip holds, never smaller than the student
// box's.
Place NoticePlace(records::TVisitKind kind) {
  return kind == records::vkInternal ? Place{32, 173, 272, 33} : Place{32, 172, 268, 20};
}

FontSpec NoticeFont(records::TVisitKind kind) {
  return {Face::PGothic, kind == records::vkInternal ? 19 : 16, true, colour::clNavy};
}

// The caption's text in its face, smaller when the text would run past its
// strip (a child's visits of earlier years make it longer).
void SetFittingText(QLabel* caption, const QString& text, records::TVisitKind kind) {
  FontSpec face = NoticeFont(kind);
  ApplyFont(caption, face);
  caption->setText(text);
  while (face.pixelHeight > 10 && QFontMetrics(caption->font()).horizontalAdvance(text) > caption->width()) {
    --face.pixelHeight;
    ApplyFont(caption, face);
  }
}

QString HistoryHint() {
  return QStringLiteral("クリックまたは %1 で来室履歴を開きます")
      .arg(VisitNotice::kHistoryKey.toString(QKeySequence::NativeText));
}

}  // namespace

reports::VisitIndex& SharedVisitIndex() {
  static reports::VisitIndex index;
  return index;
}

reports::ChildrenCache& SharedChildren() {
  static reports::ChildrenCache children;
  return children;
}

VisitNotice::VisitNotice(QWidget* window, records::TVisitKind kind)
    : kind_(kind), caption_(new QLabel(window)) {
  caption_->setObjectName(QStringLiteral("Label2"));
  caption_->setTextFormat(Qt::PlainText);
  caption_->setFocusPolicy(Qt::NoFocus);
  caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ApplyFont(caption_, NoticeFont(kind));
  ApplyPlace(caption_, NoticePlace(kind));
  Clear();
}

void VisitNotice::Clear() {
  student_.reset();
  caption_->clear();
  ApplyFont(caption_, NoticeFont(kind_));
  caption_->setToolTip(QString());
  caption_->unsetCursor();
  ApplyWarning(caption_, false, colour::clNavy);
}

void VisitNotice::Say(const QString& text) {
  Clear();
  caption_->setText(text);
  ApplyWarning(caption_, true, colour::clNavy);
}

void VisitNotice::StudentChosen(const Services& services, std::string_view studentClass,
                                std::string_view student, std::string_view dateBox,
                                const records::Lines& list) {
  Clear();
  const reports::StudentKey key = reports::KeyOfStudent(studentClass, student);
  if (key.number.empty() && key.name.empty()) return;
  student_ = key;
  caption_->setCursor(Qt::PointingHandCursor);
  caption_->setToolTip(HistoryHint());
  const std::optional<records::Date> day = services.DateInBox(dateBox);
  if (!day) return;  // Save will say so
  try {
    const records::Bytes folder = records::WorkingFolder();
    if (!IndexAvailable(services, folder)) {
      caption_->setText(QString::fromUtf8(kCounting));
      return;
    }
    reports::VisitIndex& index = SharedVisitIndex();
    if (!IndexJustRead()) {
      const BusyCursor busy;
      index.Refresh(folder, services.settings, services.now());
    }
    // A child followed across the school years counts its visits under the
    // keys of earlier years too.
    const reports::Notice notice = reports::ComputeNotice(index, key, *day, kind_, list, {},
                                                          SharedChildren().Of(folder).OtherKeysOf(key));
    SetFittingText(caption_, ToDisplay(reports::NoticeText(notice)), kind_);
    if (notice.frequent) {
      ApplyWarning(caption_, true, colour::clNavy);
      caption_->setToolTip(QStringLiteral("7日間で3回目以上の来室です\n") + HistoryHint());
    }
  } catch (const records::PlatformError& error) {
    // The notice only informs: a log it cannot read is named in its tooltip,
    // never in a box that would hold up the entry.
    caption_->setText(QStringLiteral("来室回数を数えられません"));
    caption_->setToolTip(ToDisplay(error.text()) + QLatin1Char('\n') + HistoryHint());
  }
}

}  // namespace windows

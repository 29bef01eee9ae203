#include "windows/fevernotice.h"

#include <QLabel>

#include "records/dates.h"
#include "records/errors.h"
#include "records/files.h"
#include "reports/entry/fever.h"
#include "reports/entry/visitindex.h"
#include "reports/policy/schoolsettings.h"
#include "windows/busycursor.h"
#include "windows/displaytext.h"
#include "windows/indexbuilder.h"
#include "windows/theme.h"
#include "windows/visitnotice.h"

namespace windows {
namespace {

// Between the class box and the 主訴 caption, where the window has no
// control; in the class box's face.
constexpr Place kPlace{220, 64, 90, 27};
const FontSpec kFont{Face::PGothic, 19, true, colour::clNavy};

}  // namespace

FeverNotice::FeverNotice(QWidget* window)
    : caption_(new QLabel(window)),
      // A malformed file is the statistics window's to report; here its
      // defaults stand.
      threshold_(reports::ReadSchoolSettings(records::WorkingFolder()).settings.feverStudents) {
  caption_->setObjectName(QStringLiteral("Label3"));
  caption_->setTextFormat(Qt::PlainText);
  caption_->setFocusPolicy(Qt::NoFocus);
  caption_->setAlignment(Qt::AlignCenter);
  ApplyFont(caption_, kFont);
  ApplyPlace(caption_, kPlace);
  Clear();
}

void FeverNotice::Clear() {
  caption_->clear();
  caption_->setToolTip(QString());
  ApplyWarning(caption_, false, kFont.colour);
}

void FeverNotice::ClassChosen(const Services& services, std::string_view studentClass,
                              std::string_view dateBox, const records::Lines& list) {
  Clear();
  if (reports::KeyOfStudent(studentClass, "").studentClass.empty()) return;
  const std::optional<records::Date> day = services.DateInBox(dateBox);
  if (!day) return;  // Save will say so
  try {
    reports::VisitIndex& index = SharedVisitIndex();
    const records::Bytes folder = records::WorkingFolder();
    // Choosing a class reads no folder: the notice of each student chosen
    // brings the index up to date.
    if (!IndexAvailable(services, folder)) {
      caption_->setText(QString::fromUtf8(kCounting));
      return;
    }
    if (!index.Holds(folder)) {
      const BusyCursor busy;
      index.Refresh(folder, services.settings, services.now());
    }
    const reports::FeverCount count =
        reports::CountFever(index, studentClass, *day, records::vkInternal, list, threshold_);
    caption_->setText(ToDisplay(reports::FeverText(count)));
    if (count.students > 0) {
      caption_->setToolTip(ToDisplay(reports::FeverDetails(studentClass, count, services.settings)));
    }
    ApplyWarning(caption_, count.warning, kFont.colour);
  } catch (const records::PlatformError& error) {
    // Only informs: a log it cannot read is named in its tooltip.
    caption_->setText(QStringLiteral("発熱 ？"));
    caption_->setToolTip(ToDisplay(error.text()));
  }
}

}  // namespace windows

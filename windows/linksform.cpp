/*
 * Puts the offers before the teacher as rows with check boxes, each checked at first, and closes
 * with accept or reject. Nothing is stored here: the boxes stay in the list widget, and Checked
 * reads them from it row by row.
 */
#include "windows/linksform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/displaytext.h"

namespace windows {

TLinksForm::TLinksForm(int newYear, const records::Lines& offers, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LinksForm"));
  setWindowTitle(QStringLiteral("同じ生徒の引き継ぎ"));
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(
      QStringLiteral(
          "%1 年度と %2 年度の名簿で、氏名・性別・ふりがなが同じで、クラスか番号が変わった生徒です。"
          "同じ生徒のものに印を付けてください。印の生徒は、来室履歴や回数で年度をまたいで"
          "ひとりとして数えます（来室の記録は変わりません）。")
          .arg(newYear - 1)
          .arg(newYear),
      this);
  note->setWordWrap(true);
  layout->addWidget(note);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("links"));
  for (const records::Bytes& offer : offers) {
    // Giving list_ as the parent appends the item to it, so row i is offer i; Checked counts on
    // that order.
    auto* item = new QListWidgetItem(ToDisplay(offer), list_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Checked);
  }
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  keep_ = new QPushButton(QStringLiteral("印の生徒を引き継ぐ"), this);
  keep_->setObjectName(QStringLiteral("keep"));
  keep_->setDefault(true);
  auto* none = new QPushButton(QStringLiteral("引き継がない"), this);
  none->setObjectName(QStringLiteral("none"));
  buttons->addWidget(keep_);
  buttons->addWidget(none);
  layout->addLayout(buttons);
  connect(keep_, &QPushButton::clicked, this, &QDialog::accept);
  // Rejecting leaves the boxes as they are, so Checked gives the same answer after either button
  // and only the dialog's result tells them apart.
  connect(none, &QPushButton::clicked, this, &QDialog::reject);
  resize(640, 420);
}

std::vector<bool> TLinksForm::Checked() const {
  std::vector<bool> checked;
  for (int row = 0; row < list_->count(); ++row)
    checked.push_back(list_->item(row)->checkState() == Qt::Checked);
  return checked;
}

}  // namespace windows

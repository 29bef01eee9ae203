/*
 * Fills a dialog once, in its constructor, with a heading, a licence notice, a table of libraries
 * and an OK button. The table's rows come from BuiltWith, which asks a library for its version
 * where there is a call for it and otherwise uses text fixed when the program is built. The table
 * is filled before it is measured, because its height and least width are added up from its
 * finished rows and columns, and the dialog then takes its size from its contents.
 */
#include "windows/aboutbox.h"

#include <zlib.h>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "exports/xlsx.h"

namespace windows {
namespace {

// Where the full licence texts are, as installed on each platform.
QString LicenceFilesText() {
#ifdef _WIN32
  return QStringLiteral(
      "ライセンスの全文は、プログラムのフォルダの LICENSE.txt と licenses フォルダにあります。");
#else
  return QStringLiteral("ライセンスの全文は /usr/share/doc/hokenshitsu/copyright にあります。");
#endif
}

}  // namespace

std::vector<Component> BuiltWith() {
  // qVersion and zlibVersion answer for the library loaded at run time, not for the headers
  // compiled against, so a shared library that is replaced later shows its own number.
  std::vector<Component> components = {
      {QStringLiteral("Qt (Core, Gui, Widgets, PrintSupport)"), QString::fromLatin1(qVersion()),
       QStringLiteral("LGPL-3.0-only")},
      {QStringLiteral("libxlsxwriter"), QString::fromStdString(exports::XlsxWriterVersion()),
       QStringLiteral("BSD-2-Clause")},
      {QStringLiteral("zlib"), QString::fromLatin1(zlibVersion()), QStringLiteral("Zlib")},
      // minizip has no call that tells its version; libxlsxwriter's copy
      // and Debian's libminizip are both its release 1.1.
      {QStringLiteral("minizip"), QStringLiteral("1.1"), QStringLiteral("Zlib")},
  };
#ifdef _WIN32
  // Both version macros must expand to string literals, since QStringLiteral accepts nothing else.
  // With these two the list has six entries on Windows and four elsewhere.
  components.push_back({QStringLiteral("MinGW-w64 runtime"), QStringLiteral(__MINGW64_VERSION_STR),
                        QStringLiteral("ZPL-2.1 AND MIT AND BSD-3-Clause")});
  components.push_back({QStringLiteral("GCC runtime libraries"), QStringLiteral(GCC_RUNTIME_VERSION),
                        QStringLiteral("GPL-3.0-or-later WITH GCC-exception-3.1")});
#endif
  return components;
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("バージョン情報"));
  setObjectName(QStringLiteral("AboutBox"));

  auto* heading = new QLabel(
      QStringLiteral("保健室利用者記録（hokenshitsu）　バージョン %1").arg(QLatin1String(PROGRAM_VERSION)),
      this);
  heading->setObjectName(QStringLiteral("Heading"));
  QFont bold = heading->font();
  bold.setBold(true);
  // Scaled from the dialog's own font: 9 points become 11.25.
  bold.setPointSizeF(bold.pointSizeF() * 1.25);
  heading->setFont(bold);

  auto* licence =
      new QLabel(QStringLiteral("このプログラムはフリーソフトウェアです。GNU 一般公衆利用許諾書（GPL）"
                                "バージョン 3、またはそれ以降のバージョンの条件のもとで再頒布・改変できます。"
                                "このプログラムは無保証です。\n") +
                     LicenceFilesText(),
                 this);
  licence->setObjectName(QStringLiteral("Licence"));
  // Without wrapping, the longest line of the notice would set the width of the whole dialog.
  licence->setWordWrap(true);

  auto* uses = new QLabel(QStringLiteral("使っているライブラリ："), this);
  const std::vector<Component> components = BuiltWith();
  auto* libraries = new QTableWidget(int(components.size()), 3, this);
  libraries->setObjectName(QStringLiteral("Libraries"));
  libraries->setHorizontalHeaderLabels(
      {QStringLiteral("ライブラリ"), QStringLiteral("バージョン"), QStringLiteral("ライセンス")});
  libraries->verticalHeader()->hide();
  libraries->setEditTriggers(QAbstractItemView::NoEditTriggers);
  libraries->setSelectionMode(QAbstractItemView::NoSelection);
  // The table is for reading only; without focus it leaves the keyboard to the OK button.
  libraries->setFocusPolicy(Qt::NoFocus);
  for (int row = 0; row < int(components.size()); ++row) {
    const Component& component = components[std::size_t(row)];
    // The table takes ownership of the items, so nothing here deletes them.
    libraries->setItem(row, 0, new QTableWidgetItem(component.name));
    libraries->setItem(row, 1, new QTableWidgetItem(component.version));
    libraries->setItem(row, 2, new QTableWidgetItem(component.licence));
  }
  // Has to follow the filling, as the widths are taken from the text in the cells.
  libraries->resizeColumnsToContents();
  libraries->horizontalHeader()->setStretchLastSection(true);
  // Every row in sight, without a scroll bar.
  int height = libraries->horizontalHeader()->height() + 2 * libraries->frameWidth();
  for (int row = 0; row < libraries->rowCount(); ++row) height += libraries->rowHeight(row);
  // Header, both frame edges and the rows together: a header of 24, a frame of 1 and four rows of
  // 30 give 24 + 2 + 120 = 146 pixels.
  libraries->setFixedHeight(height);
  int width = 2 * libraries->frameWidth();
  for (int column = 0; column < libraries->columnCount(); ++column) width += libraries->columnWidth(column);
  // A least width, not a fixed one: the table may grow with the dialog, and its stretched last
  // column takes up the surplus.
  libraries->setMinimumWidth(width + 24);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(licence);
  layout->addWidget(uses);
  layout->addWidget(libraries);
  layout->addWidget(buttons);
  // Keeps the dialog at the size its contents ask for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace windows

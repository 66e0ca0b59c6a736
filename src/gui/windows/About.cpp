/*
 * Builds a fixed-size box with the program's name, version and feature list, and draws the
 * program's icon in code rather than loading an image. The constructor does the whole set-up; the
 * widgets come to belong to the dialog through the layouts that hold them. ProgramIconPixmap is a
 * free function and can be called for other sizes without a box.
 */
#include "windows/About.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPixmap ProgramIconPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  // The tree is laid out on a square of 50 units and scaled: size 100 gives unit 2, with the root
  // at (50, 20) and a circle radius of 12.
  const double unit = size / 50.0;
  const QPointF root(25 * unit, 10 * unit);
  const QPointF children[] = {{10 * unit, 38 * unit}, {25 * unit, 38 * unit}, {40 * unit, 38 * unit}};
  // Below size 50 the width would fall under a pixel, so it is held at 1.
  painter.setPen(QPen(QColor(0, 0, 255), std::max(1.0, unit)));
  for (const QPointF& child : children) painter.drawLine(root, child);
  painter.setPen(QPen(QColor(0, 255, 255), std::max(1.0, unit)));
  painter.setBrush(QColor(255, 255, 0));
  const double radius = 6 * unit;
  // The circles come after the lines, so that they cover the line ends at their centres.
  painter.drawEllipse(root, radius, radius);
  for (const QPointF& child : children) painter.drawEllipse(child, radius, radius);
  return pixmap;
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(tr("About"));
  setFixedSize(298, 213);

  auto* panel = new QFrame;
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Sunken);
  ProgramIcon = new QLabel;
  ProgramIcon->setFixedSize(50, 50);
  ProgramIcon->setScaledContents(true);
  ProgramIcon->setPixmap(ProgramIconPixmap(50));
  ProductName = new QLabel(tr("Product: Quenlor MDI"));
  Version = new QLabel(tr("Version: 2.1."));
  Memo1 = new QPlainTextEdit;
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setStyleSheet("QPlainTextEdit { background: rgb(192, 192, 192); color: rgb(0, 0, 128); }");
  Memo1->setPlainText(
      tr("\n"
         "       Features:\n"
         "    1) Statistic window.\n"
         "    2) Draw function.\n"
         "    3) Limited non-trees functionality.\n"
         "    .............................................."));

  auto* grid = new QGridLayout(panel);
  grid->addWidget(ProgramIcon, 0, 0, 2, 1);
  grid->addWidget(ProductName, 0, 1);
  grid->addWidget(Version, 1, 1);
  grid->addWidget(Memo1, 2, 0, 1, 2);

  OKButton = new QPushButton(tr("OK"));
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(OKButton, 0, Qt::AlignHCenter);
}

/*
 * Builds a fixed-size Qt dialog that shows a process count, the total time in work and the elapsed
 * time of the current process. The constructor lays out the labels and starts the timers; Fill
 * writes the texts its caller hands in, while two timer slots rewrite the time labels on their
 * own. Both start times are taken once, at construction.
 */
#include "app/Statistic.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/DateTime.h"

TfmStat::TfmStat(bool runInProgress, double sessionStart, double processStart, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      processStart_(processStart) {
  setWindowTitle("Processes Information");
  setFixedSize(342, 199);

  auto* GroupBox1 = new QGroupBox("Total for Session:");
  GroupBox1->setFixedHeight(70);
  lbTotProc = new QLabel("0");
  lbTotProc->setFixedWidth(100);
  lbWTime = new QLabel("0:0:0");
  auto* total = new QFormLayout(GroupBox1);
  total->addRow(new QLabel("Processes :"), lbTotProc);
  total->addRow(new QLabel("Time in Work:"), lbWTime);

  auto* GroupBox2 = new QGroupBox("Current Process:");
  GroupBox2->setFixedHeight(90);
  lbCurProc = new QLabel("No Processes running.");
  lbCurProc->setFixedSize(230, 35);
  lbCurProc->setWordWrap(true);
  lbCurProc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lbTimeEl = new QLabel("Time Elapsed:");
  lbTime = new QLabel("0:0:0");
  auto* current = new QFormLayout(GroupBox2);
  current->addRow(new QLabel("Running Process:"), lbCurProc);
  current->addRow(lbTimeEl, lbTime);

  bClose = new QPushButton("Close.");
  bClose->setFixedSize(75, 25);
  connect(bClose, &QPushButton::clicked, this, &QDialog::reject);

  // The group boxes were made without a parent; adding them to this layout hands them to the
  // dialog, which then deletes them.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(GroupBox2);
  layout->addStretch();
  layout->addWidget(bClose, 0, Qt::AlignHCenter);
  bClose->setFocus();

  tTimer = new QTimer(this);
  tTotal = new QTimer(this);
  connect(tTimer, &QTimer::timeout, this, &TfmStat::tTimerTimer);
  connect(tTotal, &QTimer::timeout, this, &TfmStat::tTotalTimer);
  // The 1 ms start brings the first elapsed time almost at once; the slot then slows the timer to
  // 100 ms. Without a run the timer stays idle, so lbTime keeps what Fill gives it.
  if (runInProgress) tTimer->start(1);
  tTotal->start(1000);
  timeInWork_ = NowDateTime() - sessionStart;
  lbWTime->setText(QString::fromStdString(WorkTimeText(timeInWork_)));
}

// Leaves the timers alone: while tTimer runs, its next tick replaces the elapsed text given here.
void TfmStat::Fill(int count, const QString& process, const QString& elapsed, bool elapsedEnabled) {
  lbTotProc->setText(QString::number(count));
  lbCurProc->setText(process);
  lbTime->setText(elapsed);
  lbTime->setEnabled(elapsedEnabled);
  lbTimeEl->setEnabled(elapsedEnabled);
}

void TfmStat::tTimerTimer() {
  tTimer->setInterval(100);
  currentTime = NowDateTime();
  lbTime->setText(QString::fromStdString(ElapsedText(currentTime - processStart_)));
}

void TfmStat::tTotalTimer() {
  // Advanced by one second per tick, not read from the clock again.
  timeInWork_ += kOneSecond;
  lbWTime->setText(QString::fromStdString(WorkTimeText(timeInWork_)));
}

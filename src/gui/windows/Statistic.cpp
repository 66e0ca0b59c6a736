/*
 * Builds a fixed-size dialog with the session's and the current process's figures and keeps its
 * times moving with two timers. The constructor taking a PluginRun delegates to the other one,
 * which creates the labels and starts the timers, and then writes the figures that suit the opener
 * through Fill. From then on tTimer recomputes the elapsed time from the clock, while tTotal adds
 * a second to the time in work at each tick.
 */
#include "windows/Statistic.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "PluginRun.h"
#include "plugins/DateTime.h"

TfmStat::TfmStat(Clock clock, double sessionStart, double processStart, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      processStart_(processStart) {
  setWindowTitle(tr("Processes Information"));
  setFixedSize(342, 199);
  QFont small = font();
  small.setPointSize(8);
  setFont(small);

  // Fixed places, as a dialog of fixed size has them; the values start where the
  // longest caption ends.
  const int valueLeft = 8 + fontMetrics().horizontalAdvance(tr("Running Process:")) + 8;
  auto place = [](QWidget* widget, QWidget* parent, int left, int top) {
    widget->setParent(parent);
    widget->move(left, top);
  };

  auto* GroupBox1 = new QGroupBox(tr("Total for Session:"), this);
  GroupBox1->setGeometry(4, 4, 334, 70);
  place(new QLabel(tr("Processes :")), GroupBox1, 8, 22);
  lbTotProc = new QLabel("0");
  lbTotProc->setObjectName("lbTotProc");
  place(lbTotProc, GroupBox1, valueLeft, 22);
  lbTotProc->setFixedWidth(100);
  place(new QLabel(tr("Time in Work:")), GroupBox1, 8, 44);
  lbWTime = new QLabel("0:0:0");
  lbWTime->setObjectName("lbWTime");
  place(lbWTime, GroupBox1, valueLeft, 44);
  lbWTime->setFixedWidth(200);

  auto* GroupBox2 = new QGroupBox(tr("Current Process:"), this);
  GroupBox2->setGeometry(4, 78, 334, 90);
  place(new QLabel(tr("Running Process:")), GroupBox2, 8, 22);
  lbCurProc = new QLabel(tr("No Processes running."));
  lbCurProc->setObjectName("lbCurProc");
  place(lbCurProc, GroupBox2, valueLeft, 22);
  lbCurProc->setFixedSize(230, 35);
  lbCurProc->setWordWrap(true);
  lbCurProc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lbTimeEl = new QLabel(tr("Time Elapsed:"));
  lbTimeEl->setObjectName("lbTimeEl");
  place(lbTimeEl, GroupBox2, 8, 62);
  lbTime = new QLabel("0:0:0");
  lbTime->setObjectName("lbTime");
  place(lbTime, GroupBox2, valueLeft, 62);
  lbTime->setFixedWidth(200);

  bClose = new QPushButton(tr("Close."), this);
  bClose->setObjectName("bClose");
  bClose->setGeometry(133, 171, 75, 25);
  connect(bClose, &QPushButton::clicked, this, &QDialog::reject);
  bClose->setFocus();

  tTimer = new QTimer(this);
  tTimer->setObjectName("tTimer");
  tTotal = new QTimer(this);
  tTotal->setObjectName("tTotal");
  connect(tTimer, &QTimer::timeout, this, &TfmStat::tTimerTimer);
  connect(tTotal, &QTimer::timeout, this, &TfmStat::tTotalTimer);
  // With a stopped clock this timer is not started, so the elapsed text stays as Fill wrote it.
  // The interval of 1 ms brings the first update almost at once.
  if (clock == Clock::Running) tTimer->start(1);
  tTotal->start(1000);
  // The clock is read once for the session's time; the ticks of tTotal carry it on from here.
  timeInWork_ = NowDateTime() - sessionStart;
  lbWTime->setText(QString::fromStdString(WorkTimeText(timeInWork_)));
}

// The elapsed time runs on only when the menu opens the window during a run. At the end of a run
// it is stopped whatever IsRunning says.
TfmStat::TfmStat(const PluginRun& run, double sessionStart, Opener opener, QWidget* parent)
    : TfmStat(opener == Opener::Menu && run.IsRunning() ? Clock::Running : Clock::Stopped, sessionStart,
              run.processStart(), parent) {
  const QString name = QString::fromStdString(run.processName());
  // The elapsed time is taken here once, because no timer will refresh it.
  if (opener == Opener::RunEnd) {
    currentTime = NowDateTime();
    Fill(run.processCount(), name, QString::fromStdString(ElapsedText(currentTime - run.processStart())),
         Labels::Enabled);
  } else if (!run.IsRunning()) {
    // The count of processes still holds when nothing runs; the elapsed time has no meaning then
    // and is greyed.
    Fill(run.processCount(), tr("None."), "0:0:0::0", Labels::Greyed);
  } else {
    // The time part alone, which the first tick replaces.
    currentTime = NowDateTime();
    Fill(run.processCount(), name, QString::fromStdString(TimeText(currentTime - run.processStart())),
         Labels::Enabled);
  }
}

// Leaves the time in work and both timers alone, so it can be called without disturbing them.
void TfmStat::Fill(int count, const QString& process, const QString& elapsed, Labels labels) {
  lbTotProc->setText(QString::number(count));
  lbCurProc->setText(process);
  lbTime->setText(elapsed);
  lbTime->setEnabled(labels == Labels::Enabled);
  lbTimeEl->setEnabled(labels == Labels::Enabled);
}

void TfmStat::tTimerTimer() {
  // The first tick came after 1 ms; from here on the label is refreshed about ten times a second.
  tTimer->setInterval(100);
  currentTime = NowDateTime();
  lbTime->setText(QString::fromStdString(ElapsedText(currentTime - processStart_)));
}

void TfmStat::tTotalTimer() {
  // Advanced by one second per tick, not read from the clock again.
  timeInWork_ += kOneSecond;
  lbWTime->setText(QString::fromStdString(WorkTimeText(timeInWork_)));
}

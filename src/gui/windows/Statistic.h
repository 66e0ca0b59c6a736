#pragma once
// "Processes Information": the count of plug-in processes, the time in work and
// the current or last run's elapsed time.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class TfmStat : public QDialog {
  Q_OBJECT

 public:
  // runInProgress starts the elapsed-time timer; the times are date-times of the main window.
  TfmStat(bool runInProgress, double sessionStart, double processStart, QWidget* parent = nullptr);

  // What an opener writes: the count, the process caption or "None.", the
  // elapsed text, and whether the elapsed labels are enabled or greyed.
  void Fill(int count, const QString& process, const QString& elapsed, bool elapsedEnabled);

  // The moment of the last elapsed-time update.
  double currentTime = 0;

 public slots:
  void tTimerTimer();
  void tTotalTimer();

 private:
  // Named as the controls are, so that tests find them.
  QLabel* lbTotProc;
  QLabel* lbWTime;
  QLabel* lbCurProc;
  QLabel* lbTimeEl;
  QLabel* lbTime;
  QPushButton* bClose;
  QTimer* tTimer;  // the elapsed time, while a run is in progress
  QTimer* tTotal;  // the time in work, each second
  double processStart_;
  double timeInWork_;
};

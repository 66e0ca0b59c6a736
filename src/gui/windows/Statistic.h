#pragma once
// "Processes Information": the count of plug-in processes, the time in work and
// the current or last run's elapsed time.

#include <QDialog>

class PluginRun;
class QLabel;
class QPushButton;
class QTimer;

class TfmStat : public QDialog {
  Q_OBJECT

 public:
  // Whether the elapsed time runs on, as it does while a run is in progress.
  enum class Clock { Running, Stopped };
  // The times are date-times of the main window.
  TfmStat(Clock clock, double sessionStart, double processStart, QWidget* parent = nullptr);

  // Who opens the window: Tools > Statistics, or the end of a run.
  enum class Opener { Menu, RunEnd };
  // The window as its opener fills it, with the figures read from run as it opens; it is
  // not updated afterwards.
  TfmStat(const PluginRun& run, double sessionStart, Opener opener, QWidget* parent = nullptr);

  // The elapsed labels as the opener leaves them.
  enum class Labels { Enabled, Greyed };
  // What an opener writes: the count, the process caption or "None.", the elapsed text.
  void Fill(int count, const QString& process, const QString& elapsed, Labels labels);

  // The moment of the last elapsed-time update.
  double currentTime = 0;

 public slots:
  void tTimerTimer();
  void tTotalTimer();

 private:
  // Named as the controls are, so that tests find them.
  QLabel* lbTotProc;  // the count of processes started
  QLabel* lbWTime;    // the time in work
  QLabel* lbCurProc;  // the plug-in of the current or last run
  QLabel* lbTimeEl;   // "Time Elapsed:"
  QLabel* lbTime;     // the run's elapsed time
  QPushButton* bClose;
  QTimer* tTimer;  // the elapsed time, while a run is in progress
  QTimer* tTotal;  // the time in work, each second
  double processStart_;
  double timeInWork_;
};

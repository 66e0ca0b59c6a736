#pragma once
// The one place that starts child processes. A child is started from a program and an
// argument list (never through a shell), at normal priority, with its standard streams on
// the null device (standard error may be captured); its end in any way (exit with any code, death by a
// signal) is reported by the signal Finished, delivered by the event loop, also inside modal loops.

#include <QObject>
#include <QProcess>
#include <string>
#include <vector>

class ProcessRunner : public QObject {
  Q_OBJECT

 public:
  explicit ProcessRunner(QObject* parent = nullptr);
  // A child that still runs is left running (it is not killed with its owner).
  ~ProcessRunner() override;

  // Starts one child; returns an empty text on success, else the system's message for the
  // failure. Only one child runs at a time: a start while one runs fails.
  std::string Start(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingDirectory);
  bool IsRunning() const;
  qint64 ProcessId() const;

  // From the next start on: on, the child's standard error is read as it comes into a ring
  // buffer of its last kCaptureLimit bytes, so a chatty child never stalls; off (at first), it
  // goes to the null device.
  void SetCaptureErrors(bool on) { captureErrors_ = on; }
  static constexpr qsizetype kCaptureLimit = 64 * 1024;
  // What the last child wrote to standard error, as far as it was captured.
  const QByteArray& CapturedErrors() const { return captured_; }

  // Asks the child to end (SIGTERM) and kills it (SIGKILL) when it still runs graceMs later.
  // Finished follows once it has ended, as for any end.
  void Stop(int graceMs);

  // How the last child ended: an exit with its code, or death by the signal in code.
  struct Ending {
    bool ended = false;
    bool bySignal = false;
    int code = 0;
  };
  Ending LastEnding() const { return ending_; }

 signals:
  void Finished();

 private:
  void ReadErrors();

  QProcess* process_;
  bool captureErrors_ = false;
  QByteArray captured_;
  Ending ending_;
};

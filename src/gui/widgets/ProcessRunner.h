#pragma once
// The one place that starts child processes. A child is started from a program and an
// argument list (never through a shell), at normal priority, with its standard streams on
// the null device; its end in any way (exit with any code, death by a signal) is reported
// by the signal Finished, delivered by the event loop, also inside modal loops.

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

 signals:
  void Finished();

 private:
  QProcess* process_;
};

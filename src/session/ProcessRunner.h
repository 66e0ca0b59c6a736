#pragma once
// The one place that starts child processes, for the windows and for quenlor-cli. A child is
// started from a program and an argument list (never through a shell), at normal priority,
// with its standard input and output on the null device (standard error as SetErrorStream
// says); its end in any way (exit with any code, death by a signal) is reported by the signal
// Finished, delivered by the event loop, also inside modal loops, or within WaitForEnd.

#include <QObject>
#include <QProcess>
#include <cstdint>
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

  // Where the child's standard error goes, from the next start on: the null device (at first);
  // Captured, read as it comes into a ring buffer of its last kCaptureLimit bytes, so that a
  // chatty child never stalls; Inherited, this process's own.
  enum class ErrorStream : uint8_t { Discarded, Captured, Inherited };
  void SetErrorStream(ErrorStream stream) { errorStream_ = stream; }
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

  // Blocks until the child has ended (Finished is emitted within), for a caller without an
  // event loop; returns how it ended.
  Ending WaitForEnd();

 signals:
  void Finished();

 private:
  void ReadErrors();

  QProcess* process_;
  ErrorStream errorStream_ = ErrorStream::Discarded;
  QByteArray captured_;
  Ending ending_;
};

#include "ProcessRunner.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#if defined(__SANITIZE_ADDRESS__)
#define QUENLOR_LEAK_CHECK
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENLOR_LEAK_CHECK
#endif
#endif
#ifdef QUENLOR_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// QProcess words a failed start as "<system call>: <system's message>"; the user sees the message.
std::string SystemMessage(QString errorText) {
  static const QRegularExpression callPrefix("^[a-z_]+: ");
  return errorText.remove(callPrefix).toStdString();
}

}  // namespace

ProcessRunner::ProcessRunner(QObject* parent) : QObject(parent), process_(new QProcess(this)) {
  process_->setStandardInputFile(QProcess::nullDevice());
  process_->setStandardOutputFile(QProcess::nullDevice());
  process_->setStandardErrorFile(QProcess::nullDevice());
  connect(process_, &QProcess::readyReadStandardError, this, &ProcessRunner::ReadErrors);
  connect(process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    ReadErrors();
    // A death by a signal gives the signal's number as the code.
    ending_ = {true, status == QProcess::CrashExit, code};
    emit Finished();
  });
}

void ProcessRunner::ReadErrors() {
  captured_ += process_->readAllStandardError();
  if (captured_.size() > kCaptureLimit) captured_.remove(0, captured_.size() - kCaptureLimit);
}

void ProcessRunner::Stop(int graceMs) {
  if (!IsRunning()) return;
  process_->terminate();
  QTimer::singleShot(graceMs, process_, [process = process_] {
    if (process->state() != QProcess::NotRunning) process->kill();
  });
}

ProcessRunner::~ProcessRunner() {
  // QProcess kills its child when destroyed; a plug-in outlives the program instead, so a
  // running child's QProcess is let go rather than destroyed.
  if (IsRunning()) {
    disconnect(process_, nullptr, this, nullptr);
    process_->setParent(nullptr);
#ifdef QUENLOR_LEAK_CHECK
    __lsan_ignore_object(process_);  // let go on purpose: not a leak to report
#endif
  }
}

std::string ProcessRunner::Start(const std::string& program, const std::vector<std::string>& arguments,
                                 const std::string& workingDirectory) {
  if (IsRunning()) return "A plug-in is already running.";
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  process_->setWorkingDirectory(QString::fromStdString(workingDirectory));
  // An empty name gives the child a pipe to read from instead of the null device.
  process_->setStandardErrorFile(errorStream_ == ErrorStream::Discarded ? QProcess::nullDevice() : QString());
  process_->setProcessChannelMode(errorStream_ == ErrorStream::Inherited ? QProcess::ForwardedErrorChannel
                                                                         : QProcess::SeparateChannels);
  captured_.clear();
  ending_ = {};
  process_->start(QString::fromStdString(program), args);
  if (process_->waitForStarted(-1)) return {};
  return SystemMessage(process_->errorString());
}

bool ProcessRunner::IsRunning() const { return process_->state() != QProcess::NotRunning; }

qint64 ProcessRunner::ProcessId() const { return process_->processId(); }

ProcessRunner::Ending ProcessRunner::WaitForEnd() {
  if (IsRunning()) process_->waitForFinished(-1);
  return ending_;
}

#include "formats/FileWriting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "formats/Descriptors.h"

namespace {

bool WriteAndClose(int fd, std::string_view text) {
  if (fd < 0) return false;
  const bool written = WriteAll(fd, text);
  // close comes first in the test, so it runs even after a failed write.
  return ::close(fd) == 0 && written;
}

}  // namespace

int CreateReplacing(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0) {
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
      return ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (S_ISDIR(status.st_mode) || ::unlink(path.c_str()) != 0) return -1;
  }
  // O_EXCL: whatever appears at the name meanwhile, a link included, makes this fail.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool WriteReplacing(const std::string& path, std::string_view text) {
  return WriteAndClose(CreateReplacing(path), text);
}

bool AppendToRegularFile(const std::string& path, std::string_view text) {
  // O_NONBLOCK keeps open from waiting on a named pipe without a reader; fstat then checks the
  // file actually opened, whatever the name points to by then.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return false;
  }
  return WriteAndClose(fd, text);
}

// Buffered text output on a descriptor it does not own.
class ResultFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  // Writes what is buffered; false once any write failed.
  bool Drain() {
    if (!failed_ && !WriteAll(fd_, {pbase(), static_cast<size_t>(pptr() - pbase())})) failed_ = true;
    setp(buffer_, buffer_ + sizeof buffer_);
    return !failed_;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  int fd_;
  bool failed_ = false;
  char buffer_[1 << 16];
};

namespace {

// The new file of the result being written, removed by the handler of the signals that end the
// program; one result at a time has it (a second one written meanwhile is not watched).
const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction actionsBefore[std::size(kEndingSignals)];
char partPathForSignals[PATH_MAX + 16];
std::atomic<bool> watching{false};

void RemovePartAndEnd(int signal) {
  ::unlink(partPathForSignals);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] == signal) ::sigaction(signal, &actionsBefore[i], nullptr);
  }
  ::raise(signal);  // delivered as before once the handler returns
}

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

// Makes a new file from pattern (ending in XXXXXX) and, when no other result has it, hands its
// name to the signal handler; the signals wait meanwhile, so none comes between the two.
int MakeWatchedFile(std::string& pattern, bool& watched) {
  const sigset_t ending = EndingSignals();
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &ending, &before);
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  watched = fd >= 0 && pattern.size() < sizeof partPathForSignals && !watching.exchange(true);
  if (watched) {
    std::memcpy(partPathForSignals, pattern.c_str(), pattern.size() + 1);
    struct sigaction action {};
    action.sa_handler = RemovePartAndEnd;
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
      ::sigaction(kEndingSignals[i], nullptr, &actionsBefore[i]);
      // A signal the program ignores (nohup) stays ignored.
      if (actionsBefore[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &action, nullptr);
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return fd;
}

void StopWatching() {
  const sigset_t ending = EndingSignals();
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &ending, &before);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &actionsBefore[i], nullptr);
  partPathForSignals[0] = '\0';
  watching.store(false);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// How long a named pipe at a result's name may go without a reader: 5 s.
constexpr int kPipeWaits = 500;
constexpr useconds_t kPipeWaitMicroseconds = 10000;

std::string CannotWrite(const std::string& path, int error) {
  return "cannot write " + path + ": " + std::strerror(error);
}

}  // namespace

ResultFile::ResultFile() : stream_(nullptr) {}

ResultFile::~ResultFile() { Abandon(); }

bool ResultFile::Open(const std::string& path, std::string& error) {
  Abandon();
  path_ = path;
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      error = "cannot write " + path + ": it is a folder";
      return false;
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) || S_ISFIFO(status.st_mode)) {
      // Opening a pipe without O_NONBLOCK would wait for a reader that may never come: one that
      // comes within a few seconds (started beside the program) is waited for.
      for (int wait = 0;; ++wait) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd_ >= 0 || errno != ENXIO || wait == kPipeWaits) break;
        ::usleep(kPipeWaitMicroseconds);
      }
      if (fd_ < 0) {
        error = errno == ENXIO ? "cannot write " + path + ": a named pipe that nobody reads"
                               : CannotWrite(path, errno);
        return false;
      }
      ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    }
  }
  if (fd_ < 0) {
    std::string pattern = path + ".part-XXXXXX";
    fd_ = MakeWatchedFile(pattern, watched_);
    if (fd_ < 0) {
      error = CannotWrite(path, errno);
      return false;
    }
    partPath_ = pattern;
    // The result keeps the permissions of the file it replaces, or gets a new file's.
    mode_t mode = 0;
    if (S_ISREG(status.st_mode) && ::stat(path.c_str(), &status) == 0) {
      mode = status.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
  }
  buffer_ = std::make_unique<Buffer>(fd_);
  stream_.rdbuf(buffer_.get());
  stream_.clear();
  return true;
}

bool ResultFile::Finish(std::string& error) {
  if (fd_ < 0) {
    error = "cannot write " + path_;
    return false;
  }
  int failure = 0;
  if (!stream_.flush() || !buffer_->Drain()) failure = errno ? errno : EIO;
  // On a regular file the data reach the disk before the name moves, so a crash leaves either.
  if (!failure && !InPlace() && ::fsync(fd_) != 0) failure = errno;
  if (::close(fd_) != 0 && !failure) failure = errno;
  fd_ = -1;
  if (!failure && !InPlace() && ::rename(partPath_.c_str(), path_.c_str()) != 0) failure = errno;
  if (!failure) {
    if (watched_) StopWatching();
    watched_ = false;
    partPath_.clear();
    return true;
  }
  error = CannotWrite(path_, failure) + (InPlace() ? "" : "; it was left as it was");
  Abandon();
  return false;
}

void ResultFile::Abandon() {
  stream_.rdbuf(nullptr);
  buffer_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!partPath_.empty()) ::unlink(partPath_.c_str());
  partPath_.clear();
  if (watched_) StopWatching();
  watched_ = false;
}

bool WriteResultFile(const std::string& path, std::string_view text, std::string& error) {
  ResultFile file;
  if (!file.Open(path, error)) return false;
  file.Stream().write(text.data(), static_cast<std::streamsize>(text.size()));
  return file.Finish(error);
}

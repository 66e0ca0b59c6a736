/*
 * Opens files for writing without following a link as the path's last component; both writers pass
 * their descriptor to WriteAndClose, which closes it.
 */
#include "formats/FileWriting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

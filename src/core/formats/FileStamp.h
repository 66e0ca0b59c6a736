#pragma once
// What tells a rewritten file apart: its size and its modification time, read by the path's
// bytes as they are (a name that is not UTF-8 is stamped like any other).

#include <sys/types.h>

#include <ctime>
#include <string>

struct FileStamp {
  bool read = false;  // false when the file could not be stat'ed
  off_t size = 0;
  struct timespec modified = {};
  bool operator==(const FileStamp& o) const {
    return read == o.read && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

FileStamp StampOf(const std::string& path);

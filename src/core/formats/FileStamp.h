#pragma once
// What tells a rewritten file apart: its size and its modification time; and what tells one
// file from another whatever its name: its device and inode. Both read by the path's bytes as
// they are (a name that is not UTF-8 is stamped like any other), through links.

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

struct FileIdentity {
  bool read = false;  // false when the file could not be stat'ed: equal to no other identity
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity& o) const {
    return read && o.read && device == o.device && inode == o.inode;
  }
};

FileIdentity IdentityOf(const std::string& path);

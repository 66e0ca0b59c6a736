/*
 * Fills both records from stat, which follows symbolic links; when it fails, the default record
 * has read false.
 */
#include "formats/FileStamp.h"

#include <sys/stat.h>

FileStamp StampOf(const std::string& path) {
  struct stat s = {};
  if (stat(path.c_str(), &s) != 0) return {};
  return {true, s.st_size, s.st_mtim};
}

FileIdentity IdentityOf(const std::string& path) {
  struct stat s = {};
  if (stat(path.c_str(), &s) != 0) return {};
  return {true, s.st_dev, s.st_ino};
}

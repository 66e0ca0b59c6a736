#include "formats/LibrarySubset.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "formats/Descriptors.h"
#include "formats/FileWriting.h"

namespace {

// The size bytes at offset into out; false when the file holds fewer.
bool ReadRecord(int fd, int64_t offset, size_t size, std::string& out) {
  out.resize(size);
  out.resize(ReadAt(fd, offset, out.data(), size));
  return out.size() == size;
}

}  // namespace

bool WriteLibrarySubset(const std::string& source, const LibraryEntries& entries,
                        std::span<const int32_t> chosen, const std::string& target, std::string& error) {
  std::error_code ec;
  if (std::filesystem::equivalent(source, target, ec)) {
    error = "the new library cannot replace " + source;
    return false;
  }
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (in < 0 || ::fstat(in, &info) != 0) {
    if (in >= 0) ::close(in);
    error = "cannot read " + source;
    return false;
  }
  ResultFile result;
  if (!result.Open(target, error)) {
    ::close(in);
    return false;
  }
  const int out = result.Descriptor();
  // A record runs from its entry's offset (right after the number before its name) to the '*'
  // that ends it, which is the last '*' before the next entry's offset; the last runs to the end.
  bool ok = WriteAll(out, std::to_string(chosen.size()));
  std::string record;
  for (size_t i = 0; ok && i < chosen.size(); ++i) {
    const size_t k = static_cast<size_t>(chosen[i]);
    if (k >= entries.size()) {
      ok = false;
      break;
    }
    const int64_t start = entries.Offset(k);
    const int64_t end = k + 1 < entries.size() ? entries.Offset(k + 1) : static_cast<int64_t>(info.st_size);
    if (start > end || !ReadRecord(in, start, static_cast<size_t>(end - start), record)) {
      ok = false;
      break;
    }
    if (k + 1 < entries.size()) record.resize(std::min(record.size(), record.rfind('*')));
    if (i > 0) ok = WriteAll(out, "*" + std::to_string(i + 1));
    ok = ok && WriteAll(out, record);
  }
  ::close(in);
  if (ok) return result.Finish(error);
  error = "cannot write " + target;
  return false;
}

// convert IN OUT: graph libraries to and from nauty's graph6 / sparse6 and edge lists.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "Commands.h"
#include "formats/Descriptors.h"
#include "formats/GraphFiles.h"
#include "formats/GraphFormats.h"
#include "formats/LibraryWriter.h"

namespace {

namespace fs = std::filesystem;

bool WriteLibraryGraph(LibraryWriter& writer, const TreeTag& g) {
  static const int32_t kNoLists[] = {0};  // a graph without vertices has no offsets
  return writer.WriteGraph(g.name, g.vertexCount, g.offsets.empty() ? kNoLists : g.offsets.data(),
                           g.neighbours.data());
}

// Text output into a file descriptor: the temporary file is written through the descriptor
// that made it, never reopened by name.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  ~DescriptorBuffer() override {
    if (fd_ >= 0) ::close(fd_);
  }
  // Writes what is buffered and closes; false when any write failed.
  bool Close() {
    const bool drained = Drain();
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return drained && closed;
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
  bool Drain() {
    if (!failed_ && !WriteAll(fd_, {pbase(), static_cast<size_t>(pptr() - pbase())})) failed_ = true;
    setp(buffer_, buffer_ + sizeof buffer_);
    return !failed_;
  }

  int fd_;
  bool failed_ = false;
  char buffer_[1 << 16];
};

// The temporary output while convert runs; a signal that ends the program removes it first.
char partPathForSignals[PATH_MAX + 16];

void RemovePartAndEnd(int signal) {
  ::unlink(partPathForSignals);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// A new file beside outPath, named uniquely and made by us (no link is followed), with the
// permissions outPath has, or a new file's. Returns its descriptor, or -1.
int MakePartFile(const std::string& outPath, std::string& partPath) {
  partPath = outPath + ".part-XXXXXX";
  if (partPath.size() >= sizeof partPathForSignals) return -1;
  // The signals wait while the file is made and named for the handler, so none can come between.
  sigset_t ending, before;
  sigemptyset(&ending);
  struct sigaction action {};
  action.sa_handler = RemovePartAndEnd;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    sigaddset(&ending, signal);
    ::sigaction(signal, &action, nullptr);
  }
  ::sigprocmask(SIG_BLOCK, &ending, &before);
  const int fd = ::mkostemp(partPath.data(), O_CLOEXEC);
  if (fd >= 0) std::memcpy(partPathForSignals, partPath.c_str(), partPath.size() + 1);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  if (fd < 0) return -1;
  struct stat existing {};
  mode_t mode = 0;
  if (::stat(outPath.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  return fd;
}

// Every graph of inPath into outPath. Libraries get CRLF line ends, the nauty formats and
// edge lists LF, as the tools that read them expect. The output is written into a new file
// beside the target and moved over it at the end, so a failure (or a signal that ends the
// program) leaves the target as it was; a link at the target is replaced, not followed.
bool ConvertGraphFile(const std::string& inPath, const std::string& outPath, int64_t& count,
                      std::string& error) {
  GraphFormat inFormat, outFormat;
  for (const std::string& path : {inPath, outPath}) {
    if (!FormatFromPath(path, path == inPath ? inFormat : outFormat)) {
      error = path + ": unknown format; use .drg, .g6, .s6 or .edges";
      return false;
    }
  }
  std::error_code ec;
  if (fs::is_directory(inPath, ec)) {
    error = inPath + ": cannot be read";
    return false;
  }
  // A device or a pipe has no end to read to (/dev/zero as .g6 would grow without bound), and
  // opening a pipe waits for a writer: checked before anything opens the input.
  if (fs::exists(inPath, ec) && !fs::is_regular_file(inPath, ec)) {
    error = inPath + ": is not a regular file";
    return false;
  }
  if (!std::ifstream(inPath, std::ios::binary)) {
    error = inPath + ": cannot be read";
    return false;
  }
  if (fs::exists(outPath, ec) && fs::equivalent(inPath, outPath, ec)) {
    error = outPath + ": is the input file itself";
    return false;
  }
  std::string partPath;
  const int fd = MakePartFile(outPath, partPath);
  if (fd < 0) {
    error = outPath + ": cannot be written";
    return false;
  }
  const bool toLibrary = outFormat == GraphFormat::Library;
  LibraryWriter library;
  std::unique_ptr<DescriptorBuffer> textBuffer;
  if (toLibrary) {
    library.Adopt(fd);
  } else {
    textBuffer = std::make_unique<DescriptorBuffer>(fd);
  }
  std::ostream text(textBuffer.get());

  count = 0;
  std::string line;
  TreeTag relisted;
  auto writeGraph = [&](const TreeTag& g, const EdgeSequence& order, std::string& failure) {
    ++count;
    switch (outFormat) {
      case GraphFormat::Library:
        // A library's lists come out grouped as its edges are met by smaller end; decoded
        // lists are already in the order their file gives the edges.
        if (inFormat == GraphFormat::Library) {
          ListsInEdgeOrder(g, order.order, relisted);
          relisted.name = g.name;
        }
        if (!WriteLibraryGraph(library, inFormat == GraphFormat::Library ? relisted : g)) {
          failure =
              outPath + (library.Failed() ? ": cannot be written" : ": too many graphs for one library");
          return false;
        }
        return true;
      case GraphFormat::Graph6:
        if (!EncodeGraph6(g, line, failure, order)) {
          failure = inPath + " graph " + std::to_string(count) + " (" + g.name + "): " + failure;
          return false;
        }
        text << line << '\n';
        if (!text) failure = outPath + ": cannot be written";
        return static_cast<bool>(text);
      case GraphFormat::Sparse6:
      case GraphFormat::EdgeList: {
        // What we would not read back we do not write.
        // No more edges than list entries: counted only when the entries are too many.
        const int64_t entries = static_cast<int64_t>(g.neighbours.size());
        if (g.vertexCount > kMaxFileVertices || (entries > kMaxFileEdges && EdgeCount(g) > kMaxFileEdges)) {
          failure = inPath + " graph " + std::to_string(count) + " (" + g.name +
                    "): " + std::to_string(g.vertexCount) + " vertices and " + std::to_string(EdgeCount(g)) +
                    " edges; at most " + std::to_string(kMaxFileVertices) + " and " +
                    std::to_string(kMaxFileEdges) + " are read back";
          return false;
        }
        if (outFormat == GraphFormat::Sparse6) {
          EncodeSparse6(g, line);
          line += '\n';
          text.write(line.data(), static_cast<std::streamsize>(line.size()));
        } else {
          WriteEdgeListGraph(text, g, order);
        }
        if (!text) {
          failure = outPath + ": cannot be written";
          return false;
        }
        return true;
      }
    }
    return false;
  };
  bool ok = ReadGraphFile(inPath, inFormat, writeGraph, error);
  const bool written = toLibrary ? library.Close() : (text.flush() && textBuffer->Close());
  if (ok && !written) {
    error = outPath + ": cannot be written";
    ok = false;
  }
  if (ok) {
    fs::rename(partPath, outPath, ec);
    if (ec) {
      error = outPath + ": cannot be written (" + ec.message() + ")";
      ok = false;
    }
  }
  if (!ok) fs::remove(partPath, ec);
  partPathForSignals[0] = '\0';
  return ok;
}

}  // namespace

int RunConvert(const Args& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: quenlor-cli convert IN OUT   (.drg, .g6, .s6, .edges)\n");
    return 2;
  }
  int64_t count = 0;
  std::string error;
  if (!ConvertGraphFile(args[0], args[1], count, error)) {
    std::fprintf(stderr, "quenlor-cli convert: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", nlohmann::json{{"graphs", count}, {"output", args[1]}}.dump().c_str());
  return 0;
}

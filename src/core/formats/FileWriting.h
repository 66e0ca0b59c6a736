#pragma once
// How the program writes the files it makes (plug-in input, reports, results): a link planted
// at the name is replaced, never followed, so nothing elsewhere is written through it.
// No Qt.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

// Makes path a new, empty regular file and returns a descriptor open for writing, or -1 when
// it cannot be made there. A link, regular file, named pipe or socket at path is removed first
// (a link's target stays as it is) and the file is created anew; a device (say /dev/null,
// chosen on purpose) is opened as it is; a folder is left alone and fails.
int CreateReplacing(const std::string& path);

// Replaces path with a file holding text, made as CreateReplacing makes it. False when the
// file cannot be made or written.
bool WriteReplacing(const std::string& path, std::string_view text);

// Appends text to the regular file at path without following a link there. False when path
// is no regular file or the write fails.
bool AppendToRegularFile(const std::string& path, std::string_view text);

// A result the program writes (a command's output, an export) at a name the user gave. At a
// regular file, a link or nothing, it goes into a new file beside the name, made under a name
// nobody can guess (mkostemp), that is moved over the name once all of it is written: what
// stood there, a link included (never its target), is replaced then, and a failure or a signal
// that ends the program removes the new file and leaves the name as it was. A device or a
// named pipe at the name is written into as it stands; a pipe nobody opens for reading within
// a few seconds is refused rather than waited on for ever, and so is a folder.
class ResultFile {
 public:
  ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;
  ~ResultFile();  // a result not finished is removed

  // False, with a message naming path, when nothing can be written there.
  bool Open(const std::string& path, std::string& error);
  // Where the result goes, buffered; Descriptor() for writers of their own (flush first).
  std::ostream& Stream() { return stream_; }
  int Descriptor() const { return fd_; }
  // A device or a pipe, written as it stands: no reading back, no seeking.
  bool InPlace() const { return partPath_.empty(); }
  // Flushes, closes and moves the new file over the name. False, with a message naming the
  // result, when any write failed; the name is left as it was then.
  bool Finish(std::string& error);

 private:
  class Buffer;
  void Abandon();

  std::string path_;
  std::string partPath_;
  int fd_ = -1;
  bool watched_ = false;  // the signal handler removes partPath_
  std::unique_ptr<Buffer> buffer_;
  std::ostream stream_;
};

// text as the whole result at path, written as ResultFile writes it.
bool WriteResultFile(const std::string& path, std::string_view text, std::string& error);

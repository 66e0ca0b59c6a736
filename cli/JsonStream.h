#pragma once
// One JSON document written to a file as it is produced, laid out as nlohmann's dump(2)
// lays it out (two spaces a level, "key": value), so that a document of millions of values
// needs no tree in memory.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class JsonStream {
 public:
  explicit JsonStream(std::FILE* out);
  JsonStream(const JsonStream&) = delete;
  JsonStream& operator=(const JsonStream&) = delete;

  void BeginObject() { Begin('{'); }
  void EndObject() { End('}'); }
  void BeginArray() { Begin('['); }
  void EndArray() { End(']'); }
  // The name of the next member of the open object.
  void Key(std::string_view key) {
    BeforeValue();
    Quoted(key);
    Put(": ");
    afterKey_ = true;
  }
  void Int(int64_t value);
  void Bool(bool value) {
    BeforeValue();
    Put(value ? std::string_view("true") : std::string_view("false"));
  }
  void Null() {
    BeforeValue();
    Put("null");
  }
  // Bytes that are not UTF-8 (names are 8-bit text) are replaced as nlohmann replaces them.
  void String(std::string_view text) {
    BeforeValue();
    Quoted(text);
  }

  // A value whose text the caller laid out: for a value inside an object or array, the lines
  // after its first start with LineStart() and two spaces a level deeper. For the many values
  // of one shape that a document may hold.
  void LaidOut(std::string_view text) {
    BeforeValue();
    Put(text);
  }
  // A line feed and the indentation of the open container's members.
  std::string_view LineStart() const { return std::string_view(separator_).substr(1); }
  // True when a text is written between quotes as it stands, without escapes or replacements.
  static bool IsPlain(std::string_view text) {
    for (const char c : text) {
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x7f) return false;
    }
    return true;
  }

  // True once a write failed: nothing more reaches the file, so a caller may stop early.
  bool Failed() const { return failed_; }
  // Ends the document with a line feed and flushes; false when any write failed.
  bool Finish();

 private:
  static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

  // A member's value follows its key on the same line; an element of an array starts a line.
  void BeforeValue() {
    if (afterKey_) {
      afterKey_ = false;
    } else if (!empty_.empty()) {
      // separator_ is "," and the line start; the first member or element takes no comma.
      Put(std::string_view(separator_).substr(empty_.back() ? 1 : 0));
      empty_.back() = false;
    }
  }
  void Begin(char bracket);
  void End(char bracket);
  void Quoted(std::string_view text);
  void Put(std::string_view text) {
    if (kBufferSize - used_ < text.size()) Flush();
    if (text.size() > kBufferSize) return Write(text);
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
  }
  // Room for size bytes at the end of the buffer (size <= kBufferSize); Advance keeps them.
  char* Room(std::size_t size) {
    if (kBufferSize - used_ < size) Flush();
    return buffer_.data() + used_;
  }
  void Flush();
  void Write(std::string_view text);

  std::FILE* out_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  std::string separator_ = ",\n";  // a comma, a line feed and the open container's indentation
  std::vector<char> empty_;        // per open container: nothing written in it yet
  bool afterKey_ = false;
  bool failed_ = false;
};

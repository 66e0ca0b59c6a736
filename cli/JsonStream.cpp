/*
 * Collects JSON text in a fixed buffer and passes it to the file when the next piece does not fit.
 * Begin and End keep the indentation and the stack of empty flags in step, so every End needs its
 * Begin. The first failed write stops the later ones, and Finish reports it.
 */
#include "JsonStream.h"

#include <charconv>
#include <nlohmann/json.hpp>

JsonStream::JsonStream(std::FILE* out) : out_(out), buffer_(kBufferSize) {}

void JsonStream::Write(std::string_view text) {
  if (!failed_ && std::fwrite(text.data(), 1, text.size(), out_) != text.size()) failed_ = true;
}

void JsonStream::Flush() {
  Write(std::string_view(buffer_.data(), used_));
  used_ = 0;
}

void JsonStream::Begin(char bracket) {
  BeforeValue();
  Put(std::string_view(&bracket, 1));
  empty_.push_back(true);
  separator_ += "  ";
}

void JsonStream::End(char bracket) {
  separator_.resize(separator_.size() - 2);
  const bool empty = empty_.back();
  empty_.pop_back();
  // The closing bracket gets its own line, one level out and without the comma; an empty container
  // closes at once, as in [].
  if (!empty) Put(std::string_view(separator_).substr(1));
  Put(std::string_view(&bracket, 1));
}

void JsonStream::Int(int64_t value) {
  BeforeValue();
  char* const start = Room(24);
  used_ += static_cast<std::size_t>(std::to_chars(start, start + 24, value).ptr - start);
}

void JsonStream::Quoted(std::string_view text) {
  if (text.size() + 2 <= kBufferSize && IsPlain(text)) {
    char* const start = Room(text.size() + 2);
    start[0] = '"';
    std::memcpy(start + 1, text.data(), text.size());
    start[text.size() + 1] = '"';
    used_ += text.size() + 2;
    return;
  }
  // Escapes and replacements are rare: nlohmann writes those.
  Put(nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool JsonStream::Finish() {
  Put("\n");
  Flush();
  if (std::fflush(out_) != 0 || std::ferror(out_)) failed_ = true;
  return !failed_;
}

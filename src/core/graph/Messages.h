#pragma once
// The seam through which the core shows a message box. The windows install a
// handler that shows a real box; the command line and the tests install their own.

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <vector>

// A message box: its caption (the title) and its text. Call sites name both fields, so a
// pair whose caption reads like a text (and the reverse) shows as such where it is written.
struct Message {
  std::string caption;
  std::string text;
  bool operator==(const Message&) const = default;
};

using MessageHandler = std::function<void(const Message& message)>;

// Replaces the handler; returns the previous one. The default writes
// "caption: text" to standard error.
MessageHandler SetMessageHandler(MessageHandler handler);
void ShowMessage(const Message& message);

// A question box: the message with the buttons Yes and No; true for Yes. The default handler
// writes the question to standard error and answers No.
using QuestionHandler = std::function<bool(const Message& message)>;
QuestionHandler SetQuestionHandler(QuestionHandler handler);
bool AskQuestion(const Message& message);

// Shows "No Memory!!" captioned "Error!!", then ends the program through the
// exit handler (std::exit(1) by default; the windows quit the application).
using ExitHandler = std::function<void()>;
ExitHandler SetOutOfMemoryExit(ExitHandler handler);
[[noreturn]] void OutOfMemory();

// A work table of size elements, each set to value; OutOfMemory when it cannot be allocated.
template <typename T>
std::vector<T> AllocateTable(std::size_t size, const T& value) {
  try {
    return std::vector<T>(size, value);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

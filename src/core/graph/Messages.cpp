#include "graph/Messages.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

void WriteToStandardError(const std::string& text, const std::string& caption) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

MessageHandler& CurrentHandler() {
  static MessageHandler handler = WriteToStandardError;
  return handler;
}

ExitHandler& CurrentExit() {
  static ExitHandler handler = [] { std::exit(1); };
  return handler;
}

}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
  return std::exchange(CurrentHandler(), handler ? std::move(handler) : MessageHandler(WriteToStandardError));
}

void ShowMessage(const std::string& text, const std::string& caption) { CurrentHandler()(text, caption); }

ExitHandler SetOutOfMemoryExit(ExitHandler handler) {
  return std::exchange(CurrentExit(), std::move(handler));
}

void OutOfMemory() {
  ShowMessage("No Memory!!", "Error!!");
  if (CurrentExit()) CurrentExit()();
  // The handler asked the application to quit; nothing may continue the failed step.
  std::exit(1);
}

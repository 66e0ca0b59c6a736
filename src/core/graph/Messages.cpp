/*
 * Sends messages, questions and the out-of-memory exit through three replaceable handlers. Each
 * lives in a static inside its accessor, so it is set up on first use, whatever the order of
 * static initialisation. The setters return the previous handler, which lets a caller restore it
 * later.
 */
#include "graph/Messages.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

void WriteToStandardError(const Message& message) {
  std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), message.text.c_str());
}

MessageHandler& CurrentHandler() {
  static MessageHandler handler = WriteToStandardError;
  return handler;
}

bool AnswerNo(const Message& message) {
  WriteToStandardError(message);
  return false;
}

QuestionHandler& CurrentQuestionHandler() {
  static QuestionHandler handler = AnswerNo;
  return handler;
}

ExitHandler& CurrentExit() {
  static ExitHandler handler = [] { std::exit(1); };
  return handler;
}

}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
  // An empty handler brings back the default, so ShowMessage has one to call.
  return std::exchange(CurrentHandler(), handler ? std::move(handler) : MessageHandler(WriteToStandardError));
}

void ShowMessage(const Message& message) { CurrentHandler()(message); }

QuestionHandler SetQuestionHandler(QuestionHandler handler) {
  return std::exchange(CurrentQuestionHandler(), handler ? std::move(handler) : QuestionHandler(AnswerNo));
}

bool AskQuestion(const Message& message) { return CurrentQuestionHandler()(message); }

ExitHandler SetOutOfMemoryExit(ExitHandler handler) {
  // Here an empty handler is stored as it is; OutOfMemory then skips it and calls std::exit
  // directly.
  return std::exchange(CurrentExit(), std::move(handler));
}

void OutOfMemory() {
  ShowMessage({.caption = "Error!!", .text = "No Memory!!"});
  if (CurrentExit()) CurrentExit()();
  // The handler asked the application to quit; nothing may continue the failed step.
  std::exit(1);
}

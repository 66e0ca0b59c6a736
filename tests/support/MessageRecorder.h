#pragma once
// Records the message boxes shown while it lives, instead of showing them.

#include <string>
#include <utility>
#include <vector>

#include "graph/Messages.h"
class MessageRecorder {
 public:
  MessageRecorder()
      : previous_(SetMessageHandler([this](const Message& message) { messages.push_back(message); })) {}
  ~MessageRecorder() { SetMessageHandler(std::move(previous_)); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  std::vector<Message> messages;

 private:
  MessageHandler previous_;
};

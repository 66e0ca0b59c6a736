#pragma once
// Records the message boxes shown while it lives, instead of showing them.

#include <string>
#include <utility>
#include <vector>

#include "graph/Messages.h"

struct RecordedMessage {
  std::string caption;
  std::string text;
  bool operator==(const RecordedMessage&) const = default;
};

class MessageRecorder {
 public:
  MessageRecorder()
      : previous_(SetMessageHandler([this](const std::string& text, const std::string& caption) {
          messages.push_back({caption, text});
        })) {}
  ~MessageRecorder() { SetMessageHandler(std::move(previous_)); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  std::vector<RecordedMessage> messages;

 private:
  MessageHandler previous_;
};

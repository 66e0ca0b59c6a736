#pragma once
// Records the message boxes and questions shown while it lives, instead of showing them;
// every question gets the answer set here.

#include <string>
#include <utility>
#include <vector>

#include "graph/Messages.h"
class MessageRecorder {
 public:
  MessageRecorder()
      : previous_(SetMessageHandler([this](const Message& message) { messages.push_back(message); })),
        previousQuestion_(SetQuestionHandler([this](const Message& question) {
          questions.push_back(question);
          return answer;
        })) {}
  ~MessageRecorder() {
    SetMessageHandler(std::move(previous_));
    SetQuestionHandler(std::move(previousQuestion_));
  }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  std::vector<Message> messages;
  std::vector<Message> questions;
  bool answer = false;  // Yes or No to every question

 private:
  MessageHandler previous_;
  QuestionHandler previousQuestion_;
};

/*
 * Each Start joins the previous thread before touching the stop flag and parameter copy it reads,
 * so the two never overlap.
 */
#include "force/ForceStepThread.h"

#include <utility>

ForceStepThread::~ForceStepThread() { Stop(); }

void ForceStepThread::Start(ForceLayout& layout, const ForceParameters& p, std::function<void()> done) {
  Join();
  stop_ = false;
  parameters_ = p;
  thread_ = std::thread([this, &layout, done = std::move(done)] {
    stepForces(layout, parameters_, &stop_);
    // done must not call Start or Stop, which would make this thread join itself.
    if (!stop_) done();
  });
}

void ForceStepThread::Stop() {
  stop_ = true;
  Join();
}

void ForceStepThread::Join() {
  if (thread_.joinable()) thread_.join();
}

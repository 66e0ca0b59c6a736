#pragma once
// One force step at a time on a thread of its own, for a view whose step takes longer than
// a frame: the window's thread stays free while the velocities are computed. The step is
// stepForces itself, so its results are the same bits.

#include <atomic>
#include <functional>
#include <thread>

#include "force/ForceModel.h"

class ForceStepThread {
 public:
  ForceStepThread() = default;
  ForceStepThread(const ForceStepThread&) = delete;
  ForceStepThread& operator=(const ForceStepThread&) = delete;
  // Stops a step in progress and waits for it.
  ~ForceStepThread();

  // Starts stepForces(layout, p) on the thread, with p as it is now; a step still running is
  // waited for first. done runs on the stepping thread once the step is complete. While it runs
  // the step writes the velocities and only reads the positions, the lists and p's copy.
  void Start(ForceLayout& layout, const ForceParameters& p, std::function<void()> done);
  // Ends a step in progress early, its velocities half computed and done not run, and waits.
  void Stop();

 private:
  void Join();

  std::thread thread_;
  std::atomic<bool> stop_{false};
  ForceParameters parameters_;
};

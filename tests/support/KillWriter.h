#pragma once

// Kills a process in the middle of its saves: forks a child that runs `saveForever`
// (which saves in a loop and never returns), waits for it to report its first
// save done, lets it run `pause` longer, kills it with SIGKILL and reaps it.
// What the kill left on disk is then the caller's to check.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace KillWriter {
// Passed to the child's loop: call it once the first save is complete.
using Ready = std::function<void()>;

// Success when the child reported its first save within `readyTimeout` and
// was then killed by the signal; otherwise says what went wrong (the child is
// killed and reaped either way).
inline ::testing::AssertionResult KillAfterFirstSave(const std::function<void(const Ready&)>& saveForever,
                                                     std::chrono::microseconds pause,
                                                     std::chrono::milliseconds readyTimeout) {
  int ready[2];
  if (::pipe(ready) != 0) return ::testing::AssertionFailure() << "no pipe";
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return ::testing::AssertionFailure() << "no fork";
  }
  if (child == 0) {
    ::close(ready[0]);
    const int fd = ready[1];
    bool told = false;
    saveForever([fd, &told] {
      if (told) return;
      told = true;
      char c = 1;
      (void)!::write(fd, &c, 1);
      ::close(fd);
    });
    ::_exit(0);  // the loop is not meant to end: the parent sees an exit, not a kill
  }
  ::close(ready[1]);
  pollfd wait{ready[0], POLLIN, 0};
  char c = 0;
  const bool reported = ::poll(&wait, 1, static_cast<int>(readyTimeout.count())) == 1 && ::read(ready[0], &c, 1) == 1;
  ::close(ready[0]);
  if (reported) ::usleep(static_cast<useconds_t>(pause.count()));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!reported) return ::testing::AssertionFailure() << "the writer never finished its first save";
  if (!WIFSIGNALED(status)) return ::testing::AssertionFailure() << "the writer ended before the kill";
  return ::testing::AssertionSuccess();
}
}  // namespace KillWriter

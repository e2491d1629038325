/*
 * Forks the executable with its output and error streams on two pipes and drains both in one poll
 * loop, so a child that fills one pipe is not stuck while the parent waits on the other. The loop
 * ends when both pipes reach end of file or the time limit passes. Only then is the child reaped,
 * its exit code read and the BackspinRun returned.
 */
#pragma once
// Runs the game's executable as a player or a script would, and collects what
// it printed, its exit code and how long it took. A run past the time limit is
// killed and reported as timed out.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

struct BackspinRun {
  int exitCode = -1;  // -1 when killed by a signal
  bool timedOut = false;
  std::string out, err;
  double seconds = 0.0;
};

inline BackspinRun RunBackspin(const std::vector<std::string>& args, double timeoutSeconds = 60.0) {
  BackspinRun r;
  int outPipe[2], errPipe[2];
  if (::pipe(outPipe) != 0) return r;
  if (::pipe(errPipe) != 0) return r;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) ::dup2(devnull, 0);
    std::vector<char*> argv;
    std::string exe = BACKSPIN_EXE;
    argv.push_back(exe.data());
    // execv wants writable char pointers, so the arguments are copied; `copy` and `exe` must
    // outlive `argv`, which only points into them.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&r.out, &r.err};
  int open = 2;
  while (open > 0) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (elapsed > timeoutSeconds) {
      r.timedOut = true;
      ::kill(child, SIGKILL);
      break;
    }
    // Waits at most 100 ms, so the time limit is checked even while the child prints nothing.
    if (::poll(fds, 2, 100) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        // poll skips entries with a negative descriptor, so a finished pipe no longer wakes the
        // loop.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int status = 0;
  ::waitpid(child, &status, 0);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 127 means that execv itself failed. A run killed at the limit normally keeps -1.
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  return r;
}

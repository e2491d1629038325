/*
 * Points the standard error descriptor at a temporary file, then restores it and splits what the
 * file holds into lines. file_ is set only once the redirection works, so after a failed start, or
 * when called a second time, Finish returns nothing. On Windows nothing is captured.
 */
#include "platform/core/StderrCapture.h"

#include <cstdio>

#include "platform/core/Log.h"

#if defined(_WIN32)
StderrCapture::StderrCapture() {}
StderrCapture::~StderrCapture() {}
std::vector<std::string> StderrCapture::Finish() { return {}; }
#else
#include <unistd.h>

StderrCapture::StderrCapture() {
  // A temporary file rather than a pipe: a library that writes more than a
  // pipe holds would block with nobody reading.
  std::FILE* f = std::tmpfile();
  if (!f) return;
  // Text buffered before the capture still goes to the real standard error.
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || dup2(fileno(f), STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
    std::fclose(f);
    return;
  }
  file_ = f;
}

StderrCapture::~StderrCapture() { Finish(); }

std::vector<std::string> StderrCapture::Finish() {
  std::vector<std::string> lines;
  if (!file_) return lines;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  auto* f = static_cast<std::FILE*>(file_);
  file_ = nullptr;
  std::rewind(f);
  std::string line;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line.push_back(static_cast<char>(c));
    }
  }
  if (!line.empty()) lines.push_back(line);
  std::fclose(f);
  return lines;
}
#endif

// Finish runs in full before the loop starts, so standard error is restored before the first Log
// call.
void StderrCapture::FinishToLog(const std::string& prefix) {
  for (const auto& line : Finish()) Log::Info(prefix + line);
}

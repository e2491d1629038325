/*
 * Filters log messages and hands them to one replaceable sink. The sink lives in EngineState,
 * while the verbose flag and the written counter are function statics. Write drops info lines when
 * verbose is off, counts the rest and then calls the sink. LogCapture swaps in a sink that records
 * entries and turns verbose on, and its destructor puts both back.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>

#include "platform/core/EngineState.h"

namespace {
void DefaultSink(LogLevel level, const std::string& message) {
  const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
  std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}
struct Output {
  Log::Sink sink = DefaultSink;
};
Log::Sink& CurrentSink() { return EngineState::Get<Output>().sink; }
// A setting from the command line, kept across engine resets.
bool& VerboseFlag() {
  static bool verbose = true;
  return verbose;
}
std::atomic<unsigned long>& WrittenCount() {
  static std::atomic<unsigned long> count{0};
  return count;
}
}  // namespace

unsigned long Log::Written() { return WrittenCount().load(std::memory_order_relaxed); }

void Log::Write(LogLevel level, const std::string& message) {
  if (level == LogLevel::Info && !VerboseFlag()) return;
  // Counted before the sink is looked up, so a message counts even if an empty sink discards it.
  // Relaxed order is enough because the counter guards no other data.
  WrittenCount().fetch_add(1, std::memory_order_relaxed);
  auto& sink = CurrentSink();
  if (sink) sink(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

void Log::ResetSink() { CurrentSink() = DefaultSink; }
void Log::SetVerbose(bool verbose) { VerboseFlag() = verbose; }
bool Log::Verbose() { return VerboseFlag(); }

LogCapture::LogCapture() : previousVerbose_(Log::Verbose()) {
  Log::SetVerbose(true);
  // The sink holds a raw this, so captures that overlap must end in reverse order of creation;
  // otherwise the sink of a dead capture could be put back.
  previous_ = Log::SetSink([this](LogLevel level, const std::string& message) {
    entries_.push_back({level, message});
  });
}

LogCapture::~LogCapture() {
  Log::SetSink(std::move(previous_));
  Log::SetVerbose(previousVerbose_);
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
  for (const auto& e : entries_)
    if (e.level == level && e.message.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(const std::string& text) const {
  int n = 0;
  for (const auto& e : entries_)
    if (e.message.find(text) != std::string::npos) ++n;
  return n;
}

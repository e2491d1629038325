#pragma once
#include <functional>
#include <string>
#include <vector>

enum class LogLevel { Info, Warning, Error };

// The engine's log. Messages go to one sink (stderr by default); tests swap it.
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(const std::string& message) { Write(LogLevel::Info, message); }
  static void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
  static void Error(const std::string& message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, const std::string& message);
  // How many messages have been written (dropped info lines not counted).
  static unsigned long Written();

  // Returns the previous sink so that it can be restored.
  static Sink SetSink(Sink sink);
  static void ResetSink();
  // Info lines are dropped when false (warnings and errors always pass).
  static void SetVerbose(bool verbose);
  static bool Verbose();
};

// Collects every message while alive; restores the previous sink afterwards.
class LogCapture {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& entries() const { return entries_; }
  bool Contains(const std::string& text) const;
  bool Contains(LogLevel level, const std::string& text) const;
  int Count(const std::string& text) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
  Log::Sink previous_;
  bool previousVerbose_;
};

#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A recorded run: what it started from and what came in every frame. Written
// as lines of JSON (docs/replay-format.md) and read strictly: a replay file is
// outside input, so every field, size and count is checked and anything the
// reader does not know is refused.

// Things a run produced that a replay must produce again at the same frame:
// report lines ("report") and notes such as "shot" or "refused".
struct ReplayOutput {
  std::string kind;
  std::string text;
  bool operator==(const ReplayOutput&) const = default;
};

// What the engine was handed between two frames, outside the pointer queue.
struct ReplayPreEvent {
  enum class Kind { Focus, Scroll };
  Kind kind = Kind::Focus;
  float value = 0.0f;  // focus: 1 gained, 0 lost; scroll: pixels
  bool operator==(const ReplayPreEvent&) const = default;
};

// One pointer event as the game saw it after polling. Positions are the
// canvas's pixels (the drawable surface), origin bottom-left, y up.
struct ReplayPointer {
  enum class Kind { Press, Release, Move };
  Kind kind = Kind::Move;
  float x = 0.0f, y = 0.0f;
  bool operator==(const ReplayPointer&) const = default;
};

// One record: a frame, or `repeat` frames in a row that had the same time step
// and nothing else. Record 0 is the start (before the first frame: no step,
// no input); clock readings and outputs made after a frame's end belong to the
// next record.
struct ReplayFrame {
  std::int64_t index = 0;                     // number of the (first) frame; 0 for the start
  std::int64_t repeat = 1;                    // frames this record stands for
  float dt = 0.0f;                            // unscaled seconds handed to the frame
  std::optional<std::pair<int, int>> screen;  // the screen's size when it changed
  std::vector<ReplayPreEvent> pre;
  std::vector<ReplayPointer> input;
  std::vector<std::int64_t> clock;  // local-clock readings, in order
  std::vector<ReplayOutput> out;
  std::optional<std::uint64_t> checksum;  // state checksum at the frame's end

  bool plain() const { return !screen && pre.empty() && input.empty() && clock.empty() && out.empty() && !checksum; }
};

struct ReplaySavedFile {
  std::string name;  // a plain file name in the data folder
  std::string bytes;
};

struct Recording {
  static constexpr int kVersion = 1;
  // Limits the reader holds every file to.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;
  static constexpr std::size_t kMaxLineBytes = 2u << 20;
  static constexpr std::size_t kMaxSavedFiles = 64;
  static constexpr std::size_t kMaxSavedFileBytes = 1u << 20;
  static constexpr std::int64_t kMaxFrames = 1 << 22;
  static constexpr std::size_t kMaxEventsPerFrame = 4096;
  static constexpr std::size_t kMaxOutputBytes = 64u << 10;
  static constexpr std::size_t kMaxChoices = 32;
  static constexpr float kMaxPosition = 100000.0f;
  static constexpr int kMaxScreenSide = 16384;

  std::string game;  // the version text of the game that recorded it
  // The command-line choices that shape play, by option name without dashes.
  std::map<std::string, std::string> choices;
  std::pair<int, int> screen{0, 0};
  float checksumSeconds = 1.0f;
  std::vector<ReplaySavedFile> files;
  std::vector<ReplayFrame> frames;  // frames[0] is the start record
  // After the last frame: how the run ended ("quit": the game asked to stop;
  // "closed": the player closed the window; "frames": a frame limit), and
  // what the shutdown read and produced.
  std::string end;
  std::vector<ReplayPreEvent> endPre;
  std::vector<std::int64_t> endClock;
  std::vector<ReplayOutput> endOut;

  std::int64_t frameCount() const;

  std::string Serialize() const;
  // The pieces of Serialize(), for writing a recording as it goes: the header
  // and saved files, one record (`lastDt`: the step last written), the end.
  std::string HeadLines() const;
  static std::string FrameLine(const ReplayFrame& frame, std::optional<float>& lastDt);
  std::string EndLine(std::int64_t frameCount) const;
  // The replay, or nullopt with `error` saying what is wrong and where.
  static std::optional<Recording> Parse(const std::string& text, std::string& error);
  // Reads and parses a file (size-checked before it is read whole).
  static std::optional<Recording> Load(const std::string& path, std::string& error);
};

// A plain file name: letters, digits, '.', '_', '-', not starting with '.'.
bool IsPlainFileName(const std::string& name);

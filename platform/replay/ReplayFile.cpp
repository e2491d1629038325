/*
 * Turns a Recording into lines of JSON and back. Serialize joins HeadLines, one FrameLine per
 * record and EndLine; Load checks the file's size and hands its text to Parse, which gives each
 * line to ParseHeader, ParseFile, ParseFrame or ParseEnd. The order is fixed: header, saved files,
 * records from frame 0 on, end. Small checked getters throw Bad at the first broken rule, and
 * Parse turns that into an error text with a line number. Writer and reader both carry the last
 * time step from record to record, so a step is stored only when it changes.
 */
#include "platform/replay/ReplayFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {
// Floats are kept as floats: written in their shortest form and read back
// with strtof, so every time step and position comes back bit for bit.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// The position of a character is its 6-bit value; the ranges in Unbase64 have to mirror this
// order.
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four 6-bit digits, highest first. The bytes
// 77, 97 ("Ma") leave a tail of two and give "TWE="; an empty input gives an empty text.
std::string Base64(const std::string& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                 static_cast<unsigned char>(in[i + 2]);
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    out += kB64[(v >> 6) & 63];
    out += kB64[v & 63];
  }
  // One or two bytes are left over. The missing ones count as zero bits and '=' takes the place of
  // the digits that would hold nothing else, so the output length stays a multiple of four.
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    out += i + 1 < in.size() ? kB64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Canonical base64 only (padding required, no spaces, unused bits zero).
std::optional<std::string> Unbase64(const std::string& in) {
  // With the length a multiple of four, the loop below can read four characters at a time without
  // a bounds check. Empty input passes and decodes to no bytes.
  if (in.size() % 4 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // '=' also ends here, so padding anywhere but at the end of the last group is refused.
    return -1;
  };
  std::string out;
  out.reserve(in.size() / 4 * 3);
  for (std::size_t i = 0; i < in.size(); i += 4) {
    bool last = i + 4 == in.size();
    int pad = 0;
    // Padding counts only in the last group: "TWE=" has one, "TQ==" two. In an earlier group '='
    // goes through value() and fails.
    if (last && in[i + 3] == '=') pad = in[i + 2] == '=' ? 2 : 1;
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      int d = k >= 4 - pad ? 0 : value(in[i + static_cast<std::size_t>(k)]);
      if (d < 0) return std::nullopt;
      v = (v << 6) | static_cast<unsigned>(d);
    }
    // Two digits carry 12 bits for one byte and three carry 18 for two, so some bits are left
    // unused. "TWE=" leaves 0x00 in the low byte, while "TWF=" leaves 0x40 and is refused;
    // otherwise two texts could stand for the same bytes.
    if ((pad == 1 && (v & 0xFF)) || (pad == 2 && (v & 0xFFFF))) return std::nullopt;
    out += static_cast<char>((v >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

// Pads to 16 lower-case digits, the only form ParseFrame takes for "sum": 255 becomes
// 00000000000000ff. The 17th byte of the buffer is for the terminator.
std::string Hex(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// The one-letter codes must match the ones ParseFrame compares against; Move is what the default
// covers.
const char* PointerCode(ReplayPointer::Kind k) {
  switch (k) {
    case ReplayPointer::Kind::Press:
      return "p";
    case ReplayPointer::Kind::Release:
      return "r";
    default:
      return "m";
  }
}

Json OutputsJson(const std::vector<ReplayOutput>& outs) {
  Json a = Json::array();
  for (const auto& o : outs) a.push_back(Json::array({o.kind, o.text}));
  return a;
}

// Thrown inside the reader only, caught in Parse.
struct Bad {
  std::string what;
};
// Being noreturn, it lets the getters below carry on after a failed check without a dummy return
// value.
[[noreturn]] void Fail(const std::string& what) { throw Bad{what}; }

// Refuses a key outside the list. It does not ask for the listed ones to be present; that is left
// to Field, or to contains() for optional ones.
void OnlyKeys(const Json& j, std::initializer_list<const char*> allowed) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) Fail("unknown field \"" + it.key() + "\"");
  }
}
// The reference points into `j`, so it must not outlive the parsed line.
const Json& Field(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) Fail(std::string("missing field \"") + key + "\"");
  return *it;
}
// Takes whole numbers from `lo` to `hi`, both included. A value with a fraction part, even 3.0, is
// refused because the library stores it as a float.
std::int64_t Int(const Json& j, const char* what, std::int64_t lo, std::int64_t hi) {
  if (!j.is_number_integer()) Fail(std::string(what) + " must be a whole number");
  // The library keeps non-negative numbers as unsigned. One above INT64_MAX would turn negative in
  // the conversion below and might then pass the range check, so it is caught first.
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
    Fail(std::string(what) + " out of range");
  std::int64_t v = j.get<std::int64_t>();
  if (v < lo || v > hi) Fail(std::string(what) + " out of range (" + std::to_string(v) + ")");
  return v;
}
float Float(const Json& j, const char* what, float lo, float hi) {
  if (!j.is_number()) Fail(std::string(what) + " must be a number");
  // A number written without a fraction, such as 1, is stored as an integer and converted here.
  float v = j.is_number_float() ? j.get<float>() : static_cast<float>(j.get<std::int64_t>());
  // NaN compares false with both bounds, so the range test alone would let it through.
  if (!std::isfinite(v) || v < lo || v > hi) Fail(std::string(what) + " out of range");
  return v;
}
// The limit counts bytes, not characters. The result refers into `j`, so callers copy what they
// keep.
const std::string& Str(const Json& j, const char* what, std::size_t maxBytes) {
  if (!j.is_string()) Fail(std::string(what) + " must be a text");
  const auto& s = j.get_ref<const std::string&>();
  if (s.size() > maxBytes) Fail(std::string(what) + " too long (" + std::to_string(s.size()) + " bytes)");
  return s;
}
// Checks kind and length and gives back the same list, so callers can loop over the result
// directly.
const Json& Array(const Json& j, const char* what, std::size_t maxItems) {
  if (!j.is_array()) Fail(std::string(what) + " must be a list");
  if (j.size() > maxItems) Fail(std::string(what) + " has too many entries (" + std::to_string(j.size()) + ")");
  return j;
}

std::pair<int, int> Screen(const Json& j) {
  const Json& a = Array(j, "screen", 2);
  // Array only sets an upper limit, so a shorter list has to be refused here before a[1] is read.
  if (a.size() != 2) Fail("screen must be [width, height]");
  return {static_cast<int>(Int(a[0], "screen width", 1, Recording::kMaxScreenSide)),
          static_cast<int>(Int(a[1], "screen height", 1, Recording::kMaxScreenSide))};
}

std::vector<std::int64_t> Clock(const Json& j) {
  std::vector<std::int64_t> out;
  // The full 64-bit range is allowed: the readings are only checked to be whole numbers that fit,
  // and their order is kept.
  for (const Json& v : Array(j, "clock", Recording::kMaxEventsPerFrame))
    out.push_back(Int(v, "clock reading", INT64_MIN, INT64_MAX));
  return out;
}

std::vector<ReplayOutput> Outputs(const Json& j) {
  std::vector<ReplayOutput> out;
  for (const Json& o : Array(j, "out", Recording::kMaxEventsPerFrame)) {
    if (!o.is_array() || o.size() != 2) Fail("an output must be [kind, text]");
    const std::string& kind = Str(o[0], "output kind", 32);
    // An empty text is fine for an output, an empty kind is not.
    if (kind.empty()) Fail("output kind is empty");
    out.push_back({kind, Str(o[1], "output text", Recording::kMaxOutputBytes)});
  }
  return out;
}

std::vector<ReplayPreEvent> PreEvents(const Json& j) {
  std::vector<ReplayPreEvent> out;
  for (const Json& e : Array(j, "pre", Recording::kMaxEventsPerFrame)) {
    if (!e.is_array() || e.size() != 2) Fail("a pre event must be [kind, value]");
    const std::string& kind = Str(e[0], "pre event kind", 16);
    // The kind decides how the value is read: focus takes only the whole numbers 0 and 1, scroll
    // any finite number within 100000 pixels either way.
    if (kind == "focus")
      out.push_back({ReplayPreEvent::Kind::Focus, static_cast<float>(Int(e[1], "focus", 0, 1))});
    else if (kind == "scroll")
      out.push_back({ReplayPreEvent::Kind::Scroll, Float(e[1], "scroll", -1e5f, 1e5f)});
    else
      Fail("unknown pre event \"" + kind + "\"");
  }
  return out;
}

// Focus is written as a whole number because PreEvents reads it with Int, which would refuse 1.0.
Json PreJson(const std::vector<ReplayPreEvent>& pre) {
  Json a = Json::array();
  for (const auto& e : pre)
    if (e.kind == ReplayPreEvent::Kind::Focus)
      a.push_back(Json::array({"focus", static_cast<int>(e.value)}));
    else
      a.push_back(Json::array({"scroll", e.value}));
  return a;
}

// Fills the game, screen, checksum interval and choices from the first line. It changes `r` as it
// goes; after a failure Parse throws the half-filled recording away.
void ParseHeader(const Json& j, Recording& r) {
  if (!j.is_object() || !j.contains("replay")) Fail("not a replay file (no \"replay\" header)");
  if (Field(j, "replay") != "backspin") Fail("not a backspin replay");
  const Json& version = Field(j, "version");
  if (!version.is_number_integer()) Fail("version must be a whole number");
  if (version.get<std::int64_t>() != Recording::kVersion)
    Fail("unsupported replay version " + version.dump() + " (this build reads version " +
         std::to_string(Recording::kVersion) + ")");
  // Unknown fields are refused only after the version check, so a file of another version is
  // reported as such and not as having a strange field.
  OnlyKeys(j, {"replay", "version", "game", "screen", "checksumSeconds", "choices"});
  r.game = Str(Field(j, "game"), "game", 64);
  r.screen = Screen(Field(j, "screen"));
  r.checksumSeconds = Float(Field(j, "checksumSeconds"), "checksumSeconds", 0.01f, 3600.0f);
  const Json& choices = Field(j, "choices");
  if (!choices.is_object()) Fail("choices must be an object");
  if (choices.size() > Recording::kMaxChoices) Fail("too many choices");
  // Names are 1 to 32 ASCII letters and digits, so an option's name with dashes in front would be
  // refused.
  for (auto it = choices.begin(); it != choices.end(); ++it) {
    const std::string& key = it.key();
    if (key.empty() || key.size() > 32) Fail("a choice name must be 1 to 32 characters");
    for (char c : key)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
        Fail("a choice name must be letters and digits, got \"" + key + "\"");
    r.choices[key] = Str(it.value(), "choice value", 256);
  }
}

// Adds one saved file after checking its name, its contents and its stated size. The checks on
// count and name come before the decoding, the costly step.
void ParseFile(const Json& j, Recording& r) {
  OnlyKeys(j, {"file", "size", "base64"});
  if (r.files.size() >= Recording::kMaxSavedFiles) Fail("too many saved files");
  const std::string& name = Str(Field(j, "file"), "file name", 128);
  if (!IsPlainFileName(name)) Fail("saved file name \"" + name + "\" is not a plain file name");
  for (const auto& f : r.files)
    if (f.name == name) Fail("saved file \"" + name + "\" appears twice");
  auto size = static_cast<std::size_t>(Int(Field(j, "size"), "file size", 0, Recording::kMaxSavedFileBytes));
  // This is the exact base64 length of the largest file: 1048576 bytes need 349526 groups of
  // three, or 1398104 characters. Such a text could hold up to two bytes more, which the size
  // comparison below rules out.
  const std::string& text = Str(Field(j, "base64"), "file contents", (Recording::kMaxSavedFileBytes / 3 + 1) * 4);
  auto bytes = Unbase64(text);
  if (!bytes) Fail("saved file \"" + name + "\" is not valid base64");
  if (bytes->size() != size)
    Fail("saved file \"" + name + "\" has " + std::to_string(bytes->size()) + " bytes, its size says " +
         std::to_string(size));
  r.files.push_back({name, std::move(*bytes)});
}

// Reads one record. `next` is the frame number due and `lastDt` the step in force; both carry over
// between calls. After f=1 with a dt, the line f=2, n=3 uses the same dt and leaves 5 as the next
// number due.
void ParseFrame(const Json& j, Recording& r, std::int64_t& next, std::optional<float>& lastDt) {
  OnlyKeys(j, {"f", "dt", "n", "screen", "pre", "in", "clock", "out", "sum"});
  ReplayFrame f;
  f.index = Int(Field(j, "f"), "frame number", 0, Recording::kMaxFrames);
  // Records must join up without gaps or overlaps. As `next` starts at 0, this also forces the
  // start record to come first.
  if (f.index != next) Fail("frame " + std::to_string(f.index) + " where frame " + std::to_string(next) + " was due");
  // The start record has no step, so it leaves `lastDt` empty and the first real frame must state
  // its own.
  if (f.index == 0) {
    OnlyKeys(j, {"f", "clock", "out"});
  } else {
    // On a const object the library's [] needs the key to exist, hence contains() before each
    // optional field.
    if (j.contains("dt"))
      lastDt = Float(j["dt"], "dt", 0.0f, 10.0f);
    else if (!lastDt)
      Fail("the first frame has no dt");
    f.dt = *lastDt;
  }
  if (j.contains("n")) f.repeat = Int(j["n"], "n", 1, Recording::kMaxFrames);
  // Both terms are at most kMaxFrames, so the sum cannot overflow. It is the number of the run's
  // last frame.
  if (f.index + f.repeat - 1 > Recording::kMaxFrames)
    Fail("more than " + std::to_string(Recording::kMaxFrames) + " frames");
  if (j.contains("screen")) f.screen = Screen(j["screen"]);
  if (j.contains("pre")) f.pre = PreEvents(j["pre"]);
  if (j.contains("in"))
    for (const Json& e : Array(j["in"], "in", Recording::kMaxEventsPerFrame)) {
      if (!e.is_array() || e.size() != 3) Fail("a pointer event must be [kind, x, y]");
      const std::string& kind = Str(e[0], "pointer event kind", 1);
      ReplayPointer p;
      if (kind == "p")
        p.kind = ReplayPointer::Kind::Press;
      else if (kind == "r")
        p.kind = ReplayPointer::Kind::Release;
      else if (kind == "m")
        p.kind = ReplayPointer::Kind::Move;
      else
        Fail("unknown pointer event \"" + kind + "\"");
      p.x = Float(e[1], "pointer x", -Recording::kMaxPosition, Recording::kMaxPosition);
      p.y = Float(e[2], "pointer y", -Recording::kMaxPosition, Recording::kMaxPosition);
      f.input.push_back(p);
    }
  if (j.contains("clock")) f.clock = Clock(j["clock"]);
  if (j.contains("out")) f.out = Outputs(j["out"]);
  if (j.contains("sum")) {
    const std::string& s = Str(Field(j, "sum"), "sum", 16);
    // The length is checked as well because a shorter text of hex digits, even an empty one, has
    // no foreign character. Sixteen digits always fit the 64 bits that stoull returns.
    if (s.size() != 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos)
      Fail("sum must be 16 lower-case hex digits");
    f.checksum = std::stoull(s, nullptr, 16);
  }
  // Events, outputs or a checksum in a run would not say which of its frames they belong to.
  if (f.repeat > 1 && !f.plain()) Fail("a run of frames (n > 1) carries nothing but dt");
  next = f.index + f.repeat;
  r.frames.push_back(std::move(f));
}

// Reads how the run ended and what came after the last frame. Parse calls it only once a start
// record exists, so `next` is at least 1.
void ParseEnd(const Json& j, Recording& r, std::int64_t next) {
  OnlyKeys(j, {"end", "frames", "pre", "clock", "out"});
  const std::string& end = Str(Field(j, "end"), "end", 16);
  if (end != "quit" && end != "closed" && end != "frames") Fail("unknown end \"" + end + "\"");
  r.end = end;
  std::int64_t frames = Int(Field(j, "frames"), "frames", 0, Recording::kMaxFrames);
  // `next` is one past the last frame and the start record is not counted: with only a start
  // record it is 1, and the end must say 0.
  if (frames != next - 1)
    Fail("the end says " + std::to_string(frames) + " frames, the file holds " + std::to_string(next - 1));
  if (j.contains("pre")) r.endPre = PreEvents(j["pre"]);
  if (j.contains("clock")) r.endClock = Clock(j["clock"]);
  if (j.contains("out")) r.endOut = Outputs(j["out"]);
}
}  // namespace

// Without separators and a leading dot, a name cannot be a path, "." or ".."; dots further in, as
// in "a..b", are allowed.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
          c == '-'))
      return false;
  return true;
}

// The number of the last frame is also the count, as frames are numbered from 1: a last record
// with index 5 and repeat 3 gives 7. The start record alone gives 0.
std::int64_t Recording::frameCount() const {
  if (frames.empty()) return 0;
  const ReplayFrame& last = frames.back();
  return last.index + last.repeat - 1;
}

// Keys come out in the order they are set here, since the JSON type keeps insertion order; the
// choices come sorted by name from the map.
std::string Recording::HeadLines() const {
  std::string out;
  Json h;
  h["replay"] = "backspin";
  h["version"] = kVersion;
  h["game"] = game;
  h["screen"] = Json::array({screen.first, screen.second});
  h["checksumSeconds"] = checksumSeconds;
  Json c = Json::object();
  for (const auto& [k, v] : choices) c[k] = v;
  h["choices"] = c;
  out += h.dump() + "\n";
  for (const auto& f : files) {
    Json j;
    j["file"] = f.name;
    j["size"] = f.bytes.size();
    j["base64"] = Base64(f.bytes);
    out += j.dump() + "\n";
  }
  return out;
}

// Writes one record and leaves out what is empty or has its default value. Records must be passed
// in order with the same `lastDt`, empty at first, or the reader will fill in a wrong step.
std::string Recording::FrameLine(const ReplayFrame& f, std::optional<float>& lastDt) {
  Json j;
  j["f"] = f.index;
  // The bits are compared, not the values, since == would treat 0.0 and -0.0 as equal and lose the
  // difference.
  if (f.index > 0 && (!lastDt || std::memcmp(&*lastDt, &f.dt, sizeof(float)) != 0)) {
    j["dt"] = f.dt;
    lastDt = f.dt;
  }
  if (f.repeat > 1) j["n"] = f.repeat;
  if (f.screen) j["screen"] = Json::array({f.screen->first, f.screen->second});
  if (!f.pre.empty()) j["pre"] = PreJson(f.pre);
  if (!f.input.empty()) {
    Json a = Json::array();
    for (const auto& e : f.input) a.push_back(Json::array({PointerCode(e.kind), e.x, e.y}));
    j["in"] = a;
  }
  if (!f.clock.empty()) j["clock"] = f.clock;
  if (!f.out.empty()) j["out"] = OutputsJson(f.out);
  if (f.checksum) j["sum"] = Hex(*f.checksum);
  return j.dump() + "\n";
}

// The count is passed in so that a caller writing record by record need not keep them in `frames`.
// An unset ending is written as "quit".
std::string Recording::EndLine(std::int64_t frameCount) const {
  Json e;
  e["end"] = end.empty() ? "quit" : end;
  e["frames"] = frameCount;
  if (!endPre.empty()) e["pre"] = PreJson(endPre);
  if (!endClock.empty()) e["clock"] = endClock;
  if (!endOut.empty()) e["out"] = OutputsJson(endOut);
  return e.dump() + "\n";
}

std::string Recording::Serialize() const {
  std::string out = HeadLines();
  std::optional<float> lastDt;
  for (const auto& f : frames) out += FrameLine(f, lastDt);
  return out + EndLine(frameCount());
}

// Walks the text line by line, with `expect` holding which kind of line may come now. Any failure
// gives nullopt, so a caller never gets a partly read recording.
std::optional<Recording> Recording::Parse(const std::string& text, std::string& error) {
  if (text.size() > kMaxFileBytes) {
    error = "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    return std::nullopt;
  }
  Recording r;
  enum class Expect { Header, Body, Done } expect = Expect::Header;
  std::int64_t next = 0;
  std::optional<float> lastDt;
  std::size_t lineNo = 0, pos = 0;
  try {
    while (pos < text.size()) {
      ++lineNo;
      std::size_t nl = text.find('\n', pos);
      // The last line needs its line end too, so a file cut off in the middle of a line is noticed
      // even if the remaining text is valid JSON.
      if (nl == std::string::npos) Fail("the last line is cut off (no line end): the file is truncated");
      if (nl - pos > kMaxLineBytes) Fail("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
      std::string_view line(text.data() + pos, nl - pos);
      pos = nl + 1;
      if (expect == Expect::Done) Fail("text after the end line");
      if (line.empty()) Fail("empty line");
      // With exceptions turned off, bad JSON comes back as a discarded value and gets the short
      // message below.
      Json j = Json::parse(line.begin(), line.end(), nullptr, false);
      if (j.is_discarded()) Fail("not a line of JSON");
      if (!j.is_object()) Fail("a line must be a JSON object");
      if (expect == Expect::Header) {
        ParseHeader(j, r);
        expect = Expect::Body;
      } else if (j.contains("file")) {
        if (!r.frames.empty()) Fail("a saved file after the first frame");
        ParseFile(j, r);
      } else if (j.contains("f")) {
        ParseFrame(j, r, next, lastDt);
      } else if (j.contains("end")) {
        if (r.frames.empty()) Fail("the end comes before the start record");
        ParseEnd(j, r, next);
        expect = Expect::Done;
      } else {
        Fail("a line that is neither a saved file, a frame nor the end");
      }
    }
    if (expect == Expect::Header) Fail("the file is empty");
    if (expect != Expect::Done) {
      // Zero means that no single line is to blame, and the message gets no line number. This
      // check finds a file cut exactly between two lines.
      lineNo = 0;
      Fail("no end line: the file is truncated");
    }
  } catch (const Bad& b) {
    error = lineNo ? "line " + std::to_string(lineNo) + ": " + b.what : b.what;
    return std::nullopt;
  } catch (const std::exception& e) {  // a type mismatch inside the JSON library
    error = "line " + std::to_string(lineNo) + ": " + e.what();
    return std::nullopt;
  }
  return r;
}

// Failures of the file system come back as error texts too, through the error_code forms of the
// calls.
std::optional<Recording> Recording::Load(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "no such replay file";
    return std::nullopt;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileBytes) {
    error = ec ? "cannot read it: " + ec.message()
               : "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    return std::nullopt;
  }
  // Binary mode keeps line ends as they are on disk. Parse checks the size again, which also
  // covers a file that grew since it was measured.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  if (!in && !in.eof()) {
    error = "cannot read it";
    return std::nullopt;
  }
  return Parse(s.str(), error);
}

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/replay/ReplayFile.h"

namespace {
Recording Sample() {
  Recording r;
  r.game = "backspin 0.1";
  r.choices = {{"scene", "Classic"}, {"seed", "7"}};
  r.screen = {540, 960};
  r.files.push_back({"prefs.json", std::string("{\"coins\":3}\0\xff", 13)});
  ReplayFrame start;
  start.clock = {133000000000000000};
  r.frames.push_back(start);
  ReplayFrame f1;
  f1.index = 1;
  f1.dt = 1.0f / 60.0f;
  f1.repeat = 3;
  r.frames.push_back(f1);
  ReplayFrame f4;
  f4.index = 4;
  f4.dt = 0.0171234f;
  f4.screen = std::pair{600, 1000};
  f4.pre = {{ReplayPreEvent::Kind::Focus, 0.0f}, {ReplayPreEvent::Kind::Scroll, -60.0f}};
  f4.input = {{ReplayPointer::Kind::Press, 270.25f, 595.2f}, {ReplayPointer::Kind::Release, 1.0f / 3.0f, -2.5f}};
  f4.out = {{"shot", "1 accuracy 0.5"}, {"report", "{\"score\":\"a\\nb\"}"}};
  f4.checksum = 0x0123456789abcdefull;
  r.frames.push_back(f4);
  r.end = "closed";
  r.endPre = {{ReplayPreEvent::Kind::Focus, 1.0f}};
  r.endClock = {-5};
  return r;
}

// The sample's text with `from` replaced by `to` (once).
std::string Edited(const std::string& from, const std::string& to) {
  std::string text = Sample().Serialize();
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}
}  // namespace

TEST(ReplayFileTest, RoundTripKeepsEveryFieldBitForBit) {
  Recording a = Sample();
  std::string text = a.Serialize();
  std::string error;
  auto b = Recording::Parse(text, error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->Serialize(), text);
  EXPECT_EQ(b->choices, a.choices);
  ASSERT_EQ(b->files.size(), 1u);
  EXPECT_EQ(b->files[0].bytes, a.files[0].bytes);
  ASSERT_EQ(b->frames.size(), 3u);
  EXPECT_EQ(b->frames[1].repeat, 3);
  EXPECT_EQ(b->frames[2].dt, 0.0171234f);
  EXPECT_EQ(b->frames[2].input, a.frames[2].input);
  EXPECT_EQ(b->frames[2].pre, a.frames[2].pre);
  EXPECT_EQ(b->frames[2].out, a.frames[2].out);
  EXPECT_EQ(b->frames[2].checksum, a.frames[2].checksum);
  EXPECT_EQ(b->frames[2].screen, a.frames[2].screen);
  EXPECT_EQ(b->frameCount(), 4);
  EXPECT_EQ(b->end, "closed");
  EXPECT_EQ(b->endPre, a.endPre);
  EXPECT_EQ(b->endClock, a.endClock);
}

TEST(ReplayFileTest, HostileFilesAreRefusedWithTheReason) {
  const std::string good = Sample().Serialize();
  const std::string lastLine = good.substr(good.rfind('\n', good.size() - 2) + 1);
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // a part of the message
  } cases[] = {
      {"empty", "", "empty"},
      {"not JSON", "hello\n", "line 1: not a line of JSON"},
      {"not a replay", "{\"a\":1}\n", "not a replay file"},
      {"wrong version", Edited("\"version\":1", "\"version\":2"),
       "unsupported replay version 2 (this build reads version 1)"},
      {"truncated mid-line", good.substr(0, good.size() - 10), "truncated"},
      {"truncated at a line end", good.substr(0, good.size() - lastLine.size()), "no end line: the file is truncated"},
      {"unknown field", Edited("{\"f\":4,", "{\"f\":4,\"x\":1,"), "unknown field \"x\""},
      {"frame out of order", Edited("{\"f\":4,", "{\"f\":5,"), "frame 5 where frame 4 was due"},
      {"huge run", Edited("\"n\":3", "\"n\":99999999999"), "n out of range"},
      {"run with input", Edited("\"n\":3", "\"n\":3,\"in\":[[\"p\",1,1]]"), "carries nothing but dt"},
      {"frames past the end", good + "{\"f\":5}\n", "text after the end line"},
      {"end counts other frames", Edited("\"frames\":4", "\"frames\":9"), "the end says 9 frames, the file holds 4"},
      {"position out of range", Edited("270.25", "1e9"), "pointer x out of range"},
      {"position not a number", Edited("270.25", "\"x\""), "pointer x must be a number"},
      {"unknown pointer event", Edited("[\"p\",", "[\"q\","), "unknown pointer event \"q\""},
      {"negative dt", Edited("\"dt\":0.0171234", "\"dt\":-1"), "dt out of range"},
      {"screen too big", Edited("[600,1000]", "[600,100000]"), "screen height out of range"},
      {"file name with a path", Edited("\"prefs.json\"", "\"../prefs.json\""), "is not a plain file name"},
      {"file size lies", Edited("\"size\":13", "\"size\":12"), "has 13 bytes, its size says 12"},
      {"bad base64", Edited("\"base64\":\"", "\"base64\":\"*"), "not valid base64"},
      {"file after frames", Edited("{\"f\":1,", "{\"file\":\"x\",\"size\":0,\"base64\":\"\"}\n{\"f\":1,"),
       "a saved file after the first frame"},
      {"bad checksum", Edited("0123456789abcdef", "0123456789ABCDEF"), "sum must be 16 lower-case hex digits"},
      {"empty line", Edited("\n{\"f\":1,", "\n\n{\"f\":1,"), "empty line"},
      {"choice name", Edited("\"seed\":", "\"se-ed\":"), "a choice name must be letters and digits"},
      {"deep nesting", Edited("\"choices\":{", "\"choices\":" + std::string(5000, '[') + "{"), "line 1"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Recording::Parse(c.text, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

TEST(ReplayFileTest, PlainFileNames) {
  for (const char* ok : {"prefs.json", "COINS_PREF.kestrowsave", "a-b_c.1"}) EXPECT_TRUE(IsPlainFileName(ok)) << ok;
  for (const char* bad : {"", ".hidden", "a/b", "..", "a b", "a\\b", "caf\xc3\xa9"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

/*
 * Checks the round trip between records and JSON text, and what happens when the text does not
 * match the record. Small records are registered with a macro that lists their fields, then go
 * through ToJson, FromJson or FromJsonOverwrite. A failed read gives an empty result or false and
 * logs an error, which LogCapture picks up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/JsonUtility.h"

namespace {
struct RankEntry {
  std::string name;
  int score = 0;
};
JSON_RECORD(RankEntry, name, score)

struct RankList {
  std::vector<RankEntry> ranks;
};
JSON_RECORD(RankList, ranks)

// Declared out of alphabetical order on purpose.
struct Settings {
  int volume = 7;
  bool haptics = true;
  float aim = 0.5f;
  std::string label = "default";
};
JSON_RECORD(Settings, volume, haptics, aim, label)

// A record declared with nlohmann's own macro also works.
struct Plain {
  int b = 2;
  int a = 1;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Plain, b, a)
}  // namespace

TEST(JsonUtility, WritesFieldsInDeclarationOrderAndReadsBack) {
  RankList list{{{"YOU", 20}, {"Bob \"B\" ★", 15}}};
  const std::string text = JsonUtility::ToJson(list);
  EXPECT_EQ(text, R"({"ranks":[{"name":"YOU","score":20},{"name":"Bob \"B\" ★","score":15}]})");
  auto back = JsonUtility::FromJson<RankList>(text);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->ranks.size(), 2u);
  EXPECT_EQ(back->ranks[1].name, "Bob \"B\" ★");
  EXPECT_EQ(back->ranks[1].score, 15);

  EXPECT_EQ(JsonUtility::ToJson(Settings{}), R"({"volume":7,"haptics":true,"aim":0.5,"label":"default"})");
  // Fields registered through nlohmann's macro come out in alphabetical order, not as declared,
  // because its default object type sorts keys.
  EXPECT_EQ(JsonUtility::ToJson(Plain{}), R"({"a":1,"b":2})");
  EXPECT_EQ(JsonUtility::FromJson<Plain>(R"({"a":5,"b":6})")->a, 5);
}

TEST(JsonUtility, AbsentFieldsTakeDefaults) {
  auto s = JsonUtility::FromJson<Settings>(R"({"volume":3,"unknown":1})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->volume, 3);
  EXPECT_TRUE(s->haptics);
  EXPECT_EQ(s->label, "default");
}

TEST(JsonUtility, BadTextIsLoggedNeverThrown) {
  const char* cases[] = {"", "{", "not json", R"({"volume":"loud"})", R"({"label":3})", "[1,2]", "42"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // A new capture for each text, so an error logged for an earlier one cannot satisfy the check.
    LogCapture cap;
    EXPECT_FALSE(JsonUtility::FromJson<Settings>(text));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "JsonUtility"));
  }
  LogCapture cap;
  // The wrong type sits inside a list element, and it still fails the whole read.
  EXPECT_FALSE(JsonUtility::FromJson<RankList>(R"({"ranks":[{"name":1}]})"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "does not fit"));
}

TEST(JsonUtility, OverwriteChangesOnlyPresentFields) {
  Settings s;
  s.volume = 1;
  s.label = "mine";
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"aim":0.25})", s));
  EXPECT_EQ(s.volume, 1);
  EXPECT_EQ(s.label, "mine");
  EXPECT_EQ(s.aim, 0.25f);

  LogCapture cap;
  // The aim value is valid by itself but must not be applied, because another field in the same
  // text fails.
  EXPECT_FALSE(JsonUtility::FromJsonOverwrite(R"({"aim":0.75,"volume":"x"})", s));
  EXPECT_FALSE(JsonUtility::FromJsonOverwrite("{oops", s));
  EXPECT_EQ(s.aim, 0.25f) << "a failed read leaves the record as it was";
  // One log line for each of the two failed reads.
  EXPECT_EQ(cap.Count("JsonUtility"), 2);
}

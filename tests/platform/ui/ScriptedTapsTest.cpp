/*
 * Runs a table of strings through ScriptedTaps::Parse and checks which are accepted and how they
 * split into target and seconds.
 */
#include <gtest/gtest.h>

#include "platform/ui/ScriptedTaps.h"

TEST(ScriptedTaps, ParsesNameAtSecondsAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    const char* target;
    float seconds;
  };
  const Case cases[] = {
      {"PlayButton@1", true, "PlayButton", 1.0f},
      {"Box/Close@2.5", true, "Box/Close", 2.5f},
      {"name@with@3", true, "name@with", 3.0f},  // the last @ splits
      {"PlayButton@0", true, "PlayButton", 0.0f},
      {"PlayButton", false, "", 0},
      {"@1", false, "", 0},
      {"PlayButton@", false, "", 0},
      {"PlayButton@-1", false, "", 0},
      {"PlayButton@1s", false, "", 0},
      {"PlayButton@nan", false, "", 0},
      {"PlayButton@1e9", false, "", 0},
  };
  for (const auto& c : cases) {
    auto tap = ScriptedTaps::Parse(c.text);
    // Must be an ASSERT: with an EXPECT the test would go on to read through an empty optional
    // when a valid text is refused.
    ASSERT_EQ(tap.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(tap->target, c.target) << c.text;
    EXPECT_FLOAT_EQ(tap->seconds, c.seconds) << c.text;
  }
}

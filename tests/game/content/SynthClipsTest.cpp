/*
 * Checks the synthesised sounds as a set: each listed name must give a short, audible clip, and an
 * unknown name must give null plus a log line.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/content/SynthClips.h"
#include "platform/core/Log.h"

TEST(SynthClips, EverySoundIsMadeOnceAndIsAudible) {
  for (const auto& name : SynthClips::Names()) {
    SCOPED_TRACE(name);
    auto clip = SynthClips::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 1.0f);
    EXPECT_GT(clip->peak(), 0.2f);
    EXPECT_LE(clip->peak(), 1.0f);
    // Starts and ends quietly (no click).
    EXPECT_LT(std::abs(clip->data().front()), 200);
    EXPECT_LT(std::abs(clip->data().back()), 200);
    // Compares the handles, so a second request must return the same clip, not an equal copy.
    EXPECT_EQ(SynthClips::Get(name), clip);
  }
  EXPECT_EQ(SynthClips::Swish()->data(), SynthClips::Swish()->data()) << "the same every run";
  LogCapture log;
  EXPECT_EQ(SynthClips::Get("trumpet"), nullptr);
  EXPECT_TRUE(log.Contains("No synthesised sound named trumpet"));
}

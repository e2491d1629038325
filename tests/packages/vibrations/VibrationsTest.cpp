/*
 * Checks which vibrator calls each haptic kind turns into, without a device. FakeVibrator stands
 * behind the Android path and writes each call as text, so a test compares whole call sequences.
 * The operating system string set through Device supplies the API level, which decides between
 * effects with strength and plain patterns. A last test uses the recorder backend, which keeps
 * kinds instead of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/vibrations/Vibrations.h"
#include "platform/core/Application.h"

namespace {
// Records the platform calls the Android path makes.
class FakeVibrator : public AndroidVibratorApi {
 public:
  std::vector<std::string> calls;
  // Joins durations with commas, {0, 40} becoming "0,40". The separator depends on the text so
  // far, so there is none in front and an empty list gives empty text. The overload below does the
  // same for strengths.
  static std::string Join(const std::vector<std::int64_t>& v) {
    std::string s;
    for (auto x : v) s.append(s.empty() ? "" : ",").append(std::to_string(x));
    return s;
  }
  static std::string Join(const std::vector<int>& v) {
    std::string s;
    for (auto x : v) s.append(s.empty() ? "" : ",").append(std::to_string(x));
    return s;
  }
  void VibrateRaw(std::int64_t ms) override { calls.push_back("vibrate(" + std::to_string(ms) + ")"); }
  // The second argument is the index to repeat from; -1 plays the pattern once.
  void VibratePattern(const std::vector<std::int64_t>& p, int r) override {
    calls.push_back("vibrate([" + Join(p) + "]," + std::to_string(r) + ")");
  }
  void CreateOneShot(std::int64_t ms, int a) override {
    calls.push_back("createOneShot(" + std::to_string(ms) + "," + std::to_string(a) + ")");
  }
  void CreateWaveform(const std::vector<std::int64_t>& p, int r) override {
    calls.push_back("createWaveform([" + Join(p) + "]," + std::to_string(r) + ")");
  }
  void CreateWaveform(const std::vector<std::int64_t>& p, const std::vector<int>& a, int r) override {
    calls.push_back("createWaveform([" + Join(p) + "],[" + Join(a) + "]," + std::to_string(r) + ")");
  }
  // Playing is separate from creating: an effect is first made by CreateOneShot or CreateWaveform,
  // and this call then starts it.
  void VibrateEffect() override { calls.push_back("vibrate(effect)"); }
  void Cancel() override { calls.push_back("cancel"); }
  void DefaultVibrate() override { calls.push_back("default"); }
  void LoadEffectClass() override { calls.push_back("class"); }
};

class VibrationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new fake for each test, so its call list starts empty. The fixture shares ownership and
    // can read the calls afterwards.
    fake = std::make_shared<FakeVibrator>();
    Vibrations::UseAndroid(fake);
  }
  void TearDown() override {}
  void Device(const char* os) { Application::SetOperatingSystem(os); }
  std::shared_ptr<FakeVibrator> fake;
};
}  // namespace

TEST_F(VibrationsTest, ModernDeviceBuildsEffects) {
  Device("Android OS 10 / API-29 (QKQ1.190910.002)");
  Vibrations::Haptic(HapticTypes::Selection);
  Vibrations::Haptic(HapticTypes::Failure);
  // The effect class is loaded once, ahead of the first effect, and not again for the second. In
  // the waveform each duration pairs with the strength at the same index, and strength 0 is a
  // pause: 40 ms at 120, 20 ms off, 40 ms at 120, 20 ms off, 80 ms at 255, 20 ms off, 20 ms at 40.
  EXPECT_EQ(fake->calls,
            (std::vector<std::string>{"class", "createOneShot(20,40)", "vibrate(effect)",
                                      "createWaveform([0,40,20,40,20,80,20,20],[0,120,0,120,0,255,0,40],-1)",
                                      "vibrate(effect)"}));
}

TEST_F(VibrationsTest, LegacyDevicePlaysPatternsWithoutStrength) {
  // Android's vibration effects arrived with API 26, so 25 is the highest level that must take the
  // old path.
  Device("Android OS 7.1.1 / API-25 (NMF26F)");
  Vibrations::Haptic(HapticTypes::HeavyImpact);
  Vibrations::Haptic(HapticTypes::Selection);
  // HeavyImpact keeps its 80 ms but loses its strength of 255, and Selection becomes a plain 20 ms
  // call. No effect class is loaded.
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"vibrate([0,80],-1)", "vibrate(20)"}));
}

TEST_F(VibrationsTest, EveryKindHasItsWaveform) {
  Device("Android OS 12 / API-31 (X)");
  struct Case {
    HapticTypes type;
    const char* call;
  };
  for (Case c : {Case{HapticTypes::Success, "createWaveform([0,20,20,80],[0,40,0,255],-1)"},
                 Case{HapticTypes::Warning, "createWaveform([0,80,20,40],[0,255,0,120],-1)"},
                 Case{HapticTypes::LightImpact, "createWaveform([0,20],[0,40],-1)"},
                 Case{HapticTypes::MediumImpact, "createWaveform([0,40],[0,120],-1)"},
                 Case{HapticTypes::HeavyImpact, "createWaveform([0,80],[0,255],-1)"}}) {
    fake->calls.clear();
    Vibrations::Haptic(c.type);
    ASSERT_FALSE(fake->calls.empty());
    // The last call plays the effect, so the waveform is the one before it. Counting from the end
    // also passes over the class load that comes ahead of the first effect.
    EXPECT_EQ(fake->calls.end()[-2], c.call);
  }
}

TEST_F(VibrationsTest, NoneUnknownDefaultAndSwitchedOff) {
  Device("Android OS 10 / API-29 (Q)");
  Vibrations::Haptic(HapticTypes::None);
  // A value outside the known kinds is ignored like None instead of reaching the vibrator.
  Vibrations::Haptic(static_cast<HapticTypes>(9));
  EXPECT_TRUE(fake->calls.empty());
  // The true flag swaps the kind's own waveform for the default vibration.
  Vibrations::Haptic(HapticTypes::Success, true);
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"default"}));
  fake->calls.clear();
  // The switch holds back both Haptic and Vibrate before anything reaches the platform.
  Vibrations::canVibrate = false;
  Vibrations::Haptic(HapticTypes::Success);
  Vibrations::Vibrate();
  EXPECT_TRUE(fake->calls.empty());
}

TEST_F(VibrationsTest, ApiLevelIsReadOnce) {
  Device("Android OS 10 / API-29 (Q)");
  EXPECT_EQ(Vibrations::AndroidSDKVersion(), 29);
  Device("Android OS 7 / API-24 (N)");
  // The level found first is kept, so the new system string changes nothing.
  EXPECT_EQ(Vibrations::AndroidSDKVersion(), 29);
  // ParseApiLevel works on its argument alone, untouched by the kept level, and accepts a space
  // after the dash.
  EXPECT_EQ(Vibrations::ParseApiLevel("Android OS 9 / API- 28 (P)"), 28);
  // A dash followed by digits is not enough: the result is -1, not 13.
  EXPECT_EQ(Vibrations::ParseApiLevel("Linux 6.1.0-13-amd64"), -1);
  EXPECT_EQ(Vibrations::ParseApiLevel("no dash"), -1);
}

TEST(VibrationsBackendTest, DesktopDoesNothingAndRecorderKeepsKinds) {
  EXPECT_FALSE(Vibrations::Android());
  Vibrations::Haptic(HapticTypes::Success);  // no backend: nothing at all
  Vibrations::UseRecorder();
  Vibrations::Haptic(HapticTypes::Success);
  Vibrations::Haptic(HapticTypes::None);
  Vibrations::Haptic(HapticTypes::MediumImpact);
  // Three calls followed UseRecorder, but None is not kept.
  ASSERT_EQ(Vibrations::Recorded().size(), 2u);
  EXPECT_EQ(Vibrations::Recorded()[0].type, HapticTypes::Success);
  EXPECT_EQ(Vibrations::Recorded()[1].type, HapticTypes::MediumImpact);
}

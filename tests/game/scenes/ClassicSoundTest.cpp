#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ClassicSceneFixture.h"
#include "game/content/SynthClips.h"
#include "game/controllers/AchievementManager.h"
#include "game/ui/AchievementItem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIWalker.h"

namespace {

// Power of `hz` in the left channel of interleaved stereo samples [from, from + frames).
double Tone(const std::vector<std::int16_t>& s, long long from, long long frames, double hz) {
  const double w = 2.0 * M_PI * hz / 44100.0, c = 2.0 * std::cos(w);
  double q1 = 0, q2 = 0;
  long long n = 0;
  for (long long f = std::max(0LL, from); f < from + frames && 2 * f < static_cast<long long>(s.size()); ++f, ++n) {
    const double q0 = c * q1 - q2 + s[static_cast<std::size_t>(2 * f)] / 32768.0;
    q2 = q1;
    q1 = q0;
  }
  return n ? (q1 * q1 + q2 * q2 - c * q1 * q2) / static_cast<double>(n) : 0.0;
}

class ClassicSoundTest : public ClassicSceneTest {
 protected:
  void TearDown() override {
    AudioDevice::Close();
    ClassicSceneTest::TearDown();
  }
  // One frame, then wait for the mixer to have mixed as far as the game clock,
  // so that the file's position follows game time.
  void Tick() {
    Engine::Tick(1.0f / 60.0f);
    target += 735;
    for (int i = 0; i < 2000 && AudioDevice::mixedFrames() < target; ++i) SDL_Delay(1);
  }
  // A press and a release a frame later; returns the mixer's clock at the click.
  long long Tap(const GameObject* widget) {
    Rect r;
    EXPECT_TRUE(UIWalker::ScreenRect(widget, r));
    Input::Push({PointerEvent::Kind::Move, r.center()});
    Input::Push({PointerEvent::Kind::Press, r.center()});
    Tick();
    Input::Push({PointerEvent::Kind::Release, r.center()});
    const long long at = AudioDevice::mixedFrames();
    Tick();
    return at;
  }
  long long target = 0;
};

}  // namespace

// A perfect solo game heard through SDL's disk driver, with button presses
// before it and a reward claimed after it: the mix never reaches full scale,
// and the click and the coin chime sound where they were caused.
TEST_F(ClassicSoundTest, PerfectSoloGameIsMixedWithoutClippingAndClicksAndChimes) {
  const std::string file = (std::filesystem::path(Application::persistentDataPath()) / "solo.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);  // about ten times real time
  const bool open = AudioDevice::Open();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  ASSERT_TRUE(open);
  // Clips are made on their first play; make these two now, so that on a slow
  // build the mixer's clock at a press is still where their sound starts.
  SynthClips::Click()->chunk();
  SynthClips::Coin()->chunk();
  PlayerPrefs::SetInt("firstPlay", 0);  // the main menu and its buttons
  GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
  Load();
  target = AudioDevice::mixedFrames();
  for (int i = 0; i < 10; ++i) Tick();

  // Clicks: the achievements panel opened and closed before the game.
  HoopGameManager* m = HoopGameManager::Instance();
  GameObject* button = GameObject::Find("AchievementsButton");
  ASSERT_NE(button, nullptr);
  std::vector<long long> clicks;
  clicks.push_back(Tap(button));
  for (int i = 0; i < 20; ++i) Tick();
  ASSERT_TRUE(m->achievementsUI->activeSelf());
  clicks.push_back(Tap(m->achievementsUI->transform()->Find("Box/Close")->gameObject()));
  ASSERT_FALSE(m->achievementsUI->activeSelf());

  // The game, the bot shooting every ball perfectly.
  for (int i = 0; i < 60 * 200 && matchesEnded == 0; ++i) Tick();
  ASSERT_EQ(matchesEnded, 1);
  ASSERT_EQ(m->score, 34);
  for (int i = 0; i < 60 * 4; ++i) Tick();

  // A reward claimed in the achievements panel: a click and the coin chime.
  m->ShowAchievementUI(true);
  for (int i = 0; i < 5; ++i) Tick();
  AchievementItem* row = nullptr;
  for (AchievementItem* r : m->achievementsUI->GetComponentsInChildren<AchievementItem>())
    if (!row && r->gameObject()->activeInHierarchy() && r->button->interactable) row = r;
  ASSERT_NE(row, nullptr) << "a perfect game unlocks an achievement";
  const int coins = m->coins;
  const long long paid = Tap(row->button->gameObject());
  ASSERT_EQ(m->coins, coins + 50);
  for (int i = 0; i < 60; ++i) Tick();
  AudioDevice::Close();
  const long long mixed = AudioDevice::mixedFrames();

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  // The device mixes a buffer or two before the mixer's clock starts: the file
  // is that much ahead of it.
  const long long shift = static_cast<long long>(s.size()) / 2 - mixed;
  ASSERT_GE(shift, 0);
  ASSERT_LT(shift, 44100);
  for (long long& at : clicks) at += shift;
  const long long paidAt = paid + shift;
  ASSERT_GT(static_cast<long long>(s.size()) / 2, paidAt + 22050) << "the whole run was mixed";
  int full = 0, peak = 0;
  for (std::int16_t v : s) {
    if (v >= 32767 || v <= -32767) ++full;
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  EXPECT_EQ(full, 0) << "samples at full scale";
  EXPECT_GT(peak, 8000) << "the game was heard";

  // The click (1.8 kHz) in the 60 ms after each press, well above the quiet before it.
  for (long long at : clicks) {
    const double during = Tone(s, at, 2646, 1800.0), before = Tone(s, at - 8000, 2646, 1800.0);
    EXPECT_GT(during, 20.0 * before + 1e-5) << "click at frame " << at;
  }
  // The chime's two notes (B5, E6) in the half second after the claim.
  EXPECT_GT(Tone(s, paidAt, 22050, 1318.51), 1e-4);
  EXPECT_GT(Tone(s, paidAt, 22050, 1318.51), 20.0 * Tone(s, paidAt - 30000, 22050, 1318.51));
  EXPECT_GT(Tone(s, paidAt, 4000, 987.77), 1e-4);
}

// The same claim with the sound setting off: neither the click nor the chime plays.
TEST_F(ClassicSoundTest, ClickAndChimeAreSilentWithSoundOff) {
  PlayerPrefs::SetInt("firstPlay", 0);
  PlayerPrefs::SetInt("SoundActive", 0);
  Load();
  Frames(5);
  GameObject* sounds = GameObject::Find("UISounds");
  ASSERT_NE(sounds, nullptr);
  AudioSource* src = sounds->GetComponent<AudioSource>();
  GameObject::Find("AchievementsButton")->GetComponent<Button>()->Press();
  HoopGameManager::Instance()->AddCoin(50);
  EXPECT_EQ(src->playCount(), 0);
  PlayerPrefs::SetInt("SoundActive", 1);
  GameObject::Find("AchievementsButton")->GetComponent<Button>()->Press();
  EXPECT_EQ(src->playCount(), 1);
  EXPECT_EQ(src->lastPlayed(), SynthClips::Get("click"));
  HoopGameManager::Instance()->AddCoin(50);
  EXPECT_EQ(src->playCount(), 2);
  EXPECT_EQ(src->lastPlayed(), SynthClips::Get("coin"));
}

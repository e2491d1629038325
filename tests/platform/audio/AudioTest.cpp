/*
 * Exercises audio playback in three situations: with no device open, with SDL's disk driver and
 * with SDL's dummy driver. Without a device, playback time advances through Engine::Tick; the
 * device tests never tick and instead wait in real time for the mixer. Each test resets the engine
 * and makes its own scene first, and the driver variables have to be set before AudioDevice::Open.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/app/Runtime.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace {
// A plain tone, so that these tests need none of the game's sounds.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, float hz) {
  // The product is truncated to whole samples: 0.25 s gives 11025. The amplitude of 0.5 leaves
  // headroom below full scale.
  int n = static_cast<int>(seconds * 44100.0f);
  std::vector<float> samples(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k)
    samples[static_cast<std::size_t>(k)] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(k) / 44100.0f);
  return AudioClip::FromFloats(name, samples);
}
}  // namespace

TEST(AudioSource, KeepsTimeWithoutADevice) {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
  ASSERT_FALSE(AudioDevice::isOpen());
  auto* src = GameObject::Create("speaker")->AddComponent<AudioSource>();
  LogCapture log;
  src->Play();
  EXPECT_TRUE(log.Contains("without a clip"));
  EXPECT_FALSE(src->isPlaying());
  auto coin = Tone("coin", 0.3f, 1320.0f);
  auto click = Tone("click", 0.05f, 2000.0f);
  src->clip = coin;
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  // 40 ticks of 1/60 s are about 0.67 s, well past the 0.3 s clip.
  for (int i = 0; i < 40; ++i) Engine::Tick(1 / 60.f);  // longer than the clip
  EXPECT_FALSE(src->isPlaying());
  src->loop = true;
  src->Play();
  for (int i = 0; i < 40; ++i) Engine::Tick(1 / 60.f);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  src->PlayOneShot(click);
  // The two Play calls with a clip and the one-shot count; the first Play, which had no clip, does
  // not.
  EXPECT_EQ(src->playCount(), 3);
  EXPECT_EQ(src->lastPlayed(), click);
  // A one-shot becomes lastPlayed but must not replace the assigned clip.
  EXPECT_EQ(src->clip, coin);
}

// SDL's disk driver writes what the mixer heard to a file.
TEST(AudioDevice, DiskDriverRecordsWhatWasPlayed) {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
  std::string file = (std::filesystem::path(Application::persistentDataPath()) / "mixed.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);
  bool open = AudioDevice::Open();
  // The variables are process-wide, so they are cleared before the assertion below can leave the
  // test early.
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  ASSERT_TRUE(open);
  EXPECT_EQ(AudioDevice::driver(), "disk");
  auto* src = GameObject::Create("speaker")->AddComponent<AudioSource>();
  src->clip = Tone("rim", 0.25f, 440.0f);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  // Waits at most 100 × 10 ms, so a stuck mixer fails the test rather than hanging it.
  for (int i = 0; i < 100 && src->isPlaying(); ++i) SDL_Delay(10);
  AudioDevice::Close();
  // The file is read only after Close, when nothing writes to it any more.
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 4096u);
  int peak = 0;
  // Joins two bytes, low byte first, into one signed 16-bit sample; the i + 1 bound ignores an odd
  // last byte.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto s = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  EXPECT_GT(peak, 3000) << "the tone was mixed";
  EXPECT_FALSE(src->isPlaying());
}

// At the end of a run the device is paused rather than closed (closing waits
// for SDL's audio thread): nothing sounds or mixes after it, and opening again
// still works.
TEST(AudioDevice, CloseForExitSilencesAndAReopenStillWorks) {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  bool open = AudioDevice::Open();
  ASSERT_TRUE(open);
  const int generation = AudioDevice::generation();
  auto* src = GameObject::Create("speaker")->AddComponent<AudioSource>();
  src->clip = Tone("hum", 0.5f, 220.0f);
  // Looping rules out the clip simply ending, so a stopped source below must come from
  // CloseForExit.
  src->loop = true;
  src->Play();
  // The mixer runs on its own schedule, so this polls for its first frames for up to about a
  // second.
  for (int i = 0; i < 200 && AudioDevice::mixedFrames() == 0; ++i) SDL_Delay(5);
  EXPECT_GT(AudioDevice::mixedFrames(), 0);
  AudioDevice::CloseForExit();
  EXPECT_FALSE(AudioDevice::isOpen());
  EXPECT_FALSE(src->isPlaying());
  const long long mixed = AudioDevice::mixedFrames();
  SDL_Delay(60);  // more than two buffers
  EXPECT_EQ(AudioDevice::mixedFrames(), mixed) << "the mixer stopped";
  src->Play();  // with the device gone, the source only keeps time
  open = AudioDevice::Open();
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(open);
  // One reopening raises the generation by exactly one; CloseForExit adds nothing to it.
  EXPECT_EQ(AudioDevice::generation(), generation + 1);
  src->Play();
  for (int i = 0; i < 200 && AudioDevice::mixedFrames() == 0; ++i) SDL_Delay(5);
  EXPECT_GT(AudioDevice::mixedFrames(), 0);
  EXPECT_TRUE(src->isPlaying());
  AudioDevice::Close();
  EXPECT_FALSE(AudioDevice::isOpen());
}

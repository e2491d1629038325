#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/app/Application.h"
#include "platform/app/Runtime.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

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
    EXPECT_EQ(SynthClips::Get(name), clip);
  }
  EXPECT_EQ(SynthClips::Swish()->data(), SynthClips::Swish()->data()) << "the same every run";
  LogCapture log;
  EXPECT_EQ(SynthClips::Get("trumpet"), nullptr);
  EXPECT_TRUE(log.Contains("No synthesised sound named trumpet"));
}

TEST(AudioSource, KeepsTimeWithoutADevice) {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
  ASSERT_FALSE(AudioDevice::isOpen());
  auto* src = GameObject::Create("speaker")->AddComponent<AudioSource>();
  LogCapture log;
  src->Play();
  EXPECT_TRUE(log.Contains("without a clip"));
  EXPECT_FALSE(src->isPlaying());
  src->clip = SynthClips::Get("coin");
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  for (int i = 0; i < 40; ++i) Engine::Tick(1 / 60.f);  // longer than the clip
  EXPECT_FALSE(src->isPlaying());
  src->loop = true;
  src->Play();
  for (int i = 0; i < 40; ++i) Engine::Tick(1 / 60.f);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  src->PlayOneShot(SynthClips::Get("click"));
  EXPECT_EQ(src->playCount(), 3);
  EXPECT_EQ(src->lastPlayed(), SynthClips::Get("click"));
  EXPECT_EQ(src->clip, SynthClips::Get("coin"));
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
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  ASSERT_TRUE(open);
  EXPECT_EQ(AudioDevice::driver(), "disk");
  auto* src = GameObject::Create("speaker")->AddComponent<AudioSource>();
  src->clip = SynthClips::Get("rim");
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  for (int i = 0; i < 100 && src->isPlaying(); ++i) SDL_Delay(10);
  AudioDevice::Close();
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 4096u);
  int peak = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto s = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  EXPECT_GT(peak, 3000) << "the rim clank was mixed";
  EXPECT_FALSE(src->isPlaying());
}

#include "LevelSceneFixture.h"
#include "game/content/SynthClips.h"
#include "game/controllers/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

// The level variant's payments chime: a level's coins, offline earnings and an
// achievement's reward; spending chimes nothing, nor does anything with sound off.
TEST_F(LevelSceneTest, CoinPaymentsChimeAndSpendingDoesNot) {
  Load();
  Frames(3);
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  GameObject* sounds = GameObject::Find("UISounds");
  ASSERT_NE(sounds, nullptr);
  AudioSource* src = sounds->GetComponent<AudioSource>();
  const int before = src->playCount();
  gm->AddCoins(40);  // a level's coins
  EXPECT_EQ(src->playCount(), before + 1);
  EXPECT_EQ(src->lastPlayed(), SynthClips::Get("coin"));
  gm->SetCoins(gm->Coins() - 10);  // a purchase
  EXPECT_EQ(src->playCount(), before + 1);
  gm->SetDiamonds(gm->Diamonds() + 50);  // an achievement's reward
  EXPECT_EQ(src->playCount(), before + 2);
  PlayerPrefs::SetInt("SoundActive", 0);
  gm->AddCoins(40);
  gm->SetDiamonds(gm->Diamonds() + 50);
  EXPECT_EQ(src->playCount(), before + 2);
}

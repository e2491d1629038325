#include "game/ui/MissionComplete.h"

#include <cmath>

#include "game/controllers/AdsManager.h"
#include "game/controllers/CourtManager.h"
#include "game/controllers/GameManager.h"
#include "game/ui/ProgressionBar.h"
#include "platform/core/Log.h"
#include "platform/services/Localization.h"

namespace {
void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}
void Activate(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
GameObject* ObjectOf(const Ref<Button>& b) { return b ? b->gameObject() : nullptr; }
}  // namespace

void MissionComplete::Start() { Hide(); }

void MissionComplete::Update() {
  const AdsManager* ads = AdsManager::Instance();
  const bool ready = ads && ads->IsRewardVideoReady();
  if (Button* b = _rvButton.get()) b->interactable = ready;
  if (Button* b = _skipButton.get()) b->interactable = ready;
  View<MissionComplete>::Update();
}

void MissionComplete::Show() {
  StopAllSequences();
  GameManager* manager = GameManager::Instance();
  if (!manager) {
    Log::Warning("MissionComplete: no GameManager in the scene");
    View<MissionComplete>::Show();
    return;
  }
  const MissionData& mission = manager->missionData();
  for (std::size_t i = 0; i < goalItems.size(); ++i) {
    GoalItem* row = goalItems[i].get();
    if (!row) continue;
    const bool has = static_cast<int>(i) < mission.goalCount();
    if (has) row->SetGoal(mission.goals[i].type, mission.goals[i].value);
    row->gameObject()->SetActive(has);
  }
  const bool complete = manager->NewPhase == GamePhase::COMPLETE;
  Activate(_closeButton.get(), !complete);
  Activate(ObjectOf(_rvButton), complete);
  Activate(ObjectOf(_skipButton), complete);
  if (complete) {
    const int score = manager->CurrentScore();
    SetText(_score, std::to_string(score));
    SetText(_perfects, std::to_string(manager->levelProgressionPoints));
    const float coins = manager->_IncrementalDefinition.CurrentCoinBonus() * static_cast<float>(score);
    SetText(_coins, std::to_string(static_cast<int>(std::trunc(coins))));
    StartSequence(WaitAndAddProgression());
    Activate(_button.get(), true);
    Activate(_rewards.get(), true);
    Activate(ObjectOf(_rvButton), manager->MissionComplete);
    Activate(ObjectOf(_skipButton), !manager->MissionComplete);
  } else {
    SetText(_title, Localization::Phrase("LEVEL {0}", {std::to_string(manager->CurrentLevel())}));
    SetText(_score, "0");
    SetText(_perfects, "0");
    Activate(_button.get(), false);
    Activate(_rewards.get(), false);
  }
  View<MissionComplete>::Show();
}

void MissionComplete::StartLevelUp() {
  GameManager* manager = GameManager::Instance();
  ProgressionBar* bar = ProgressionBar::Instance();
  if (manager && bar) bar->UpdateProgression(manager->CurrentLevel(), manager->CurrentProgression(), 3, true);
}

Sequence MissionComplete::WaitAndAddProgression() {
  nextLevelTriggered = false;
  moveToNextLevel = false;
  GameManager* manager = GameManager::Instance();
  if (!manager) co_return;
  const bool met = manager->MissionComplete;
  if (met) {
    moveToNextLevel = true;
    SetText(_buttonText, Localization::Get("NEXT LEVEL"));
    SetText(_title, Localization::Get("LEVEL COMPLETE"));
    manager->SetCurrentLevel(manager->CurrentLevel() + 1);
    manager->SetCurrentProgression(0);
  } else {
    SetText(_buttonText, Localization::Get("TRY AGAIN"));
    SetText(_title, Localization::Get("LEVEL FAILED"));
  }
  co_await Wait(0.5f);
  const std::vector<bool> flags = manager->GoalComplete;  // the game's flags, as they stood
  for (std::size_t i = 0; i < flags.size(); ++i) {
    co_await Wait(0.5f);
    if (i >= goalItems.size() || !goalItems[i]) {
      Log::Warning("MissionComplete: no goal row " + std::to_string(i) + " to tick");
      continue;
    }
    GoalItem* row = goalItems[i].get();
    Activate(flags[i] ? row->_imageTick.get() : row->_imageCross.get(), true);
  }
  const int steps = met ? 3 : 0;
  for (int s = 0; s < steps; ++s) {
    co_await Wait(0.1f);
    if (!nextLevelTriggered)
      if (ProgressionBar* bar = ProgressionBar::Instance()) bar->AddProgression(1);
  }
  if (!met) co_return;
  co_await Wait(0.2f);
  nextLevelTriggered = true;
  StartLevelUp();
}

void MissionComplete::OnRVClicked() {
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return;
  Ref<MissionComplete> self(this);
  ads->ShowRewardVideo([self](bool watched) {
    if (watched && self) self->StartSequence(self->ContinueClickCO(kVideoTimes));
  });
}

void MissionComplete::OnSkipClicked() {
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return;
  Ref<MissionComplete> self(this);
  ads->ShowRewardVideo([self](bool watched) {
    if (!watched || !self) return;
    if (GameManager* manager = GameManager::Instance()) {
      manager->SetCurrentLevel(manager->CurrentLevel() + 1);
      manager->SetCurrentProgression(0);
    }
    self->moveToNextLevel = true;
    self->StartSequence(self->ContinueClickCO(1));
  });
}

void MissionComplete::ContinueClick(int times) { StartSequence(ContinueClickCO(times)); }

Sequence MissionComplete::ContinueClickCO(int times) {
  Activate(_coinsAnimation.get(), true);
  co_await Wait(1.0f);
  Activate(_coinsAnimation.get(), false);
  GameManager* manager = GameManager::Instance();
  if (manager) manager->AddCoins(static_cast<float>(times * manager->CurrentScore()));
  if (moveToNextLevel) {
    if (!nextLevelTriggered) StartLevelUp();
    nextLevelTriggered = true;
    CourtManager* courts = CourtManager::Instance();
    if (courts) {
      courts->GenerateNextCourt([] {
        if (GameManager* m = GameManager::Instance()) m->ChangePhase(GamePhase::MAIN_MENU);
      });
    } else if (manager) {
      manager->ChangePhase(GamePhase::MAIN_MENU);
    }
  } else if (manager) {
    manager->ChangePhase(GamePhase::MAIN_MENU);
  }
  StopAllSequences();
  Hide();
}

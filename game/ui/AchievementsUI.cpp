/*
 * Shows the unclaimed achievements as rows and pays out claims. Start builds the rows from a
 * template, Refresh refills them in order, and UpdateItem ties each button to an achievement's ID.
 * A press leads to Claim, which pays, marks the entry as claimed, raises the save event and
 * refreshes, so that the entry leaves the list. The achievements belong to AchievementManager and
 * are changed there in place.
 */
#include "game/ui/AchievementsUI.h"

#include "game/controllers/AchievementManager.h"
#include "game/controllers/GameManager.h"
#include "game/controllers/HoopGameManager.h"
#include "game/data/GameEvent.h"
#include "game/ui/AchievementItem.h"
#include "game/ui/FloatingText.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/services/GameEvents.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"

namespace {
struct Phrases {
  const char* first;
  const char* second;
};

// First and second phrase of a row's description; null for goals without one.
const Phrases* PhrasesFor(GoalTypes goal) {
  // Static, so that the returned pointers stay valid after the call.
  static const Phrases points{"Make", "points in a game"};
  static const Phrases pointsInRow{"Make", "shots in a row"};
  static const Phrases perfect{"Make", "perfect ball in a game"};
  static const Phrases perfectInRow{"Make", "perfects in a row"};
  static const Phrases moneyInGame{"Make", "money balls in a game"};
  static const Phrases shots{"Shoot", "times in total"};
  static const Phrases totalPoints{"Make", "shots in total"};
  switch (goal) {
    case GoalTypes::points:
      return &points;
    case GoalTypes::pointsInRow:
      return &pointsInRow;
    case GoalTypes::perfect:
      return &perfect;
    case GoalTypes::perfectInRow:
      return &perfectInRow;
    case GoalTypes::moneyInGame:
      return &moneyInGame;
    case GoalTypes::shots:
      return &shots;
    case GoalTypes::totalPoints:
      return &totalPoints;
    case GoalTypes::noUse:
      return nullptr;
  }
  return nullptr;
}
}  // namespace

// The order is fixed as first phrase, number, second phrase: a target of 3 for `perfectInRow`
// reads "Make 3 perfects in a row" in English.
std::string AchievementsUI::Describe(const Achievement& achievement) {
  const Phrases* p = PhrasesFor(achievement.goalTypes);
  if (!p) return "";
  return Localization::Get(p->first) + " " + std::to_string(achievement.ProgressTarget) + " " +
         Localization::Get(p->second);
}

// Two passes put the unlocked entries first and keep the manager's order within each group: locked
// A, unlocked B, claimed C, unlocked D gives B, D, A. The pointers lead into the manager's own
// list, so use them at once and do not keep them across a reload.
std::vector<Achievement*> AchievementsUI::Listed() {
  std::vector<Achievement*> out;
  auto& list = AchievementManager::Instance().AchievementsList;
  for (Achievement& a : list)
    if (!a.claimed && a.UnlockedStatus) out.push_back(&a);
  for (Achievement& a : list)
    if (!a.claimed && !a.UnlockedStatus) out.push_back(&a);
  return out;
}

GameObject* AchievementsUI::NewRow() {
  GameObject* row = Object::Instantiate(itemPrefeb.get(), container->transform(), false);
  if (!row) return nullptr;
  row->SetActive(true);
  row->transform()->set_localScale(Vector3(1.0f));
  return row;
}

void AchievementsUI::Start() {
  if (!container || !itemPrefeb) {
    Log::Error("AchievementsUI: the panel has no container or row template; no rows are built");
    return;
  }
  for (Achievement* a : Listed()) {
    GameObject* row = NewRow();
    AchievementItem* ai = row ? row->GetComponent<AchievementItem>() : nullptr;
    if (!ai) {
      Log::Error("AchievementsUI: the row template carries no AchievementItem; no rows are built");
      if (row) Object::DestroyImmediate(row);
      // Leaves `inited` false, so later calls to Refresh do nothing.
      return;
    }
    UpdateItem(*ai, *a);
  }
  inited = true;
  if (ScrollRect* s = scrollRect.get()) s->set_verticalNormalizedPosition(1.0f);
}

void AchievementsUI::Refresh() {
  if (!inited || !container) return;
  Transform* parent = container->transform();
  int row = 0;
  for (Achievement* a : Listed()) {
    // The list only shrinks, but a row is added if a reload listed more.
    GameObject* go = row < parent->childCount() ? parent->GetChild(row)->gameObject() : NewRow();
    AchievementItem* ai = go ? go->GetComponent<AchievementItem>() : nullptr;
    if (!ai) {
      Log::Warning("AchievementsUI: row " + std::to_string(row) + " has no AchievementItem; the list is cut short");
      return;
    }
    go->SetActive(true);
    UpdateItem(*ai, *a);
    ++row;
  }
  // Surplus rows are hidden, not destroyed. They still count as children, so a later refresh can
  // fill them again by index.
  for (int i = row; i < parent->childCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(false);
}

void AchievementsUI::UpdateItem(AchievementItem& ai, Achievement& achievement) {
  // Set before the row is filled, so the reward shown is the amount that Claim pays.
  achievement.Points = kRewardPoints;
  ai.SetValue(achievement.ProgressCurrent, achievement.ProgressTarget, achievement.Points, Describe(achievement),
              achievement);
  if (Button* b = ai.button.get()) {
    // Rows are reused for other achievements; without this, a press would also claim those the row
    // showed before.
    b->onClick.Clear();
    Ref<AchievementsUI> self(this);
    // Captures a Ref and a copy of the ID, not raw pointers, so a press after the panel is gone
    // does nothing and the achievement is looked up afresh.
    b->onClick.Subscribe([self, id = achievement.AchievementID] {
      if (AchievementsUI* panel = self.get()) panel->Claim(id);
    });
  }
}

void AchievementsUI::NewAchievement() {
  if (GameObject* dot = redDot.get()) dot->SetActive(true);
}

void AchievementsUI::Claim(const std::string& achievementID) {
  Achievement* a = AchievementManager::Instance().Find(achievementID);
  if (!a) {
    Log::Warning("AchievementsUI: no achievement \"" + achievementID + "\" to claim");
    return;
  }
  // A claimed reward is never paid twice, nor one that has not been reached.
  if (a->claimed || (!a->UnlockedStatus && a->ProgressCurrent < a->ProgressTarget)) {
    // Either the unlocked flag or full progress is enough: without the flag, 10 of 10 passes and 9
    // of 10 ends here.
    Log::Warning("AchievementsUI: \"" + achievementID + "\" cannot be claimed now");
    return;
  }
  Log::Info("claim:" + a->AchievementID);
  // The level variant pays in its diamonds (the classic variant's coins).
  if (GameManager* level = GameManager::Instance())
    level->SetDiamonds(level->Diamonds() + a->Points);
  else if (HoopGameManager* manager = HoopGameManager::Instance())
    manager->AddCoin(a->Points);
  // Set before the save event and the refresh, so that both find the achievement claimed.
  a->claimed = true;
  if (FloatingText* text = reward.get()) {
    text->SetText("+" + std::to_string(a->Points));
    text->Play();
  }
  GameEvents::Raise(GameEvent(GameEvent::kSave));
  // Keep this last: it clears the buttons' handlers, including the one that may be running, and
  // `achievementID` can refer to that handler's own copy.
  Refresh();
}

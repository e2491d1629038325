#pragma once

class FloatingText;
class HoopGameManager;
class Scene;
class Transform;

namespace GameScenes {
// The leaderboard panel shown after a one-on-one win (rows, claim control) and
// the scene's RankManager; sets `manager.rankUI`. The panel starts hidden.
void BuildLeaderboard(Scene& scene, Transform* canvas, HoopGameManager& manager);

// Fills the achievements panel object `manager.achievementsUI` (rows in a
// scroll view, close control), adds the button that opens it and the scene's
// AchievementRules. `reward` is the rising reward text (may be null).
void BuildAchievementsPanel(Scene& scene, Transform* canvas, HoopGameManager& manager, FloatingText* reward);
}  // namespace GameScenes

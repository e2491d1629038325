#pragma once
// The achievements panel's box as both variants show it: title, close button,
// red marker, the scrolling list and its hidden row template (description,
// progress bar and count, reward, claim button).
#include <functional>

class GameObject;
class Scene;
class ScrollRect;
class Transform;

namespace GameScenes {

struct AchievementsList {
  Transform* box = nullptr;
  GameObject* redDot = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  GameObject* rowTemplate = nullptr;
};

// Builds the box under `root` (a full-screen backdrop); `onClose` runs when its
// close button is pressed.
AchievementsList BuildAchievementsList(Scene& scene, Transform* root, std::function<void()> onClose);

}  // namespace GameScenes

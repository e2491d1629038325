#include "game/scenes/GameScenes.h"
#include "packages/tech/SettingsButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CloseControl.h"

namespace GameScenes {

void MarkCloseControls(Scene& scene) {
  std::vector<GameObject*> marks;
  for (const auto& object : scene.objects()) {
    GameObject* go = object.get();
    if (!go->GetComponent<Button>()) continue;
    // The crosses and "OK" buttons of the panels, and the settings pop-up's close row.
    bool close = go->name() == "Close" || go->name() == "CloseButton" || go->GetComponent<CloseSettingsButton>();
    if (close && !go->GetComponent<CloseControl>()) marks.push_back(go);
  }
  for (GameObject* go : marks) go->AddComponent<CloseControl>();
}

}  // namespace GameScenes

#pragma once

class GameManager;
class Scene;
class Text;
class Transform;

namespace GameScenes {
// The level-progression scene: generated courts, the hoop, the shooter group
// template, the cameras, the level manager and every screen of its phases.
void BuildLevels(Scene& scene);
// Its screens and HUD (LevelSceneUI.cpp); built before the manager.
// Returns the shot-timing hint label.
Text* BuildLevelUI(Scene& scene);
// The power meter on a canvas of its own under `parent`. It belongs to the
// player group: the meter must step after the shooter in every frame, so that
// the shooter reads the fill the player saw when letting go.
void BuildPowerMeter(Scene& scene, Transform* parent);
// The settings pop-up's template and the button on the main menu that opens
// a copy of it (LevelScenePopUp.cpp).
void BuildPopUpSettings(Scene& scene, Transform* canvas, Transform* menu);
}  // namespace GameScenes

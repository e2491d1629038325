#pragma once

class GameManager;
class Image;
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
// The face of an on/off switch at the right of `parent`: a dark track with
// its knob while off; the returned fill covers it while on.
Image* SwitchFace(Scene& scene, Transform* parent);
// The achievements panel and its button on the main menu
// (LevelSceneAchievements.cpp).
void BuildLevelAchievements(Scene& scene, Transform* canvas, Transform* menu);
}  // namespace GameScenes

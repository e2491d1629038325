#pragma once

#include "game/scenes/CourtBuilder.h"

class HoopGameManager;
class PlayerController;
class Scene;
class Transform;

namespace GameScenes {
// Pieces of the classic scene, each in its own file.
void BuildOneOnOneLayouts(Scene& scene, HoopGameManager& manager, const CourtBuilder::HoopParts& hoop);
void BuildCameras(Scene& scene, HoopGameManager& manager, PlayerController& player, const CourtBuilder::HoopParts& hoop,
                  Transform* shooterGroup);
void BuildClassicUI(Scene& scene, HoopGameManager& manager);
}  // namespace GameScenes

#pragma once
#include "game/scenes/CourtBuilder.h"

class HoopGameManager;
class PlayerController;
class Scene;

namespace GameScenes {
// The bonus ring sweeping across the first shooting line, with its confetti,
// and the swipe detector on the shooter.
void BuildClassicExtras(Scene& scene, HoopGameManager& manager, PlayerController& player,
                        const CourtBuilder::HoopParts& hoop);
}  // namespace GameScenes

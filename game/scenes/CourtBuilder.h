#pragma once
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

class Scene;
class Cloth;

// Court geometry shared by the game scenes: floor with lines, hoop (rim, board,
// support, net) and the volumes that tell makes from misses.
//
// World frame: the rim's centre stands at `rimCenter` (3.05 m up); the board
// is behind it (+z); shooters stand on the -z side.
namespace CourtBuilder {

struct HoopParts {
  Ref<GameObject> root;
  Ref<GameObject> rim;    // ring of solid capsules
  Ref<GameObject> board;  // solid box
  Ref<GameObject> net;    // cloth hung from the rim
  Ref<Cloth> cloth;
  Ref<GameObject> makeTrigger;  // thin box below the rim: entered once by a ball that drops through
  Ref<GameObject> aimPoint;     // the launcher's target
  Ref<GameObject> lookTarget;   // where shooters face and orbit (rim centre at floor height)
};

struct CourtParts {
  Ref<GameObject> floor;      // solid; every missed ball reaches it or the catch zone
  Ref<GameObject> catchZone;  // walls all round (solid)
};

inline constexpr float kRimHeight = 3.05f;
inline constexpr float kRimRadius = 0.23f;  // inner radius
inline constexpr float kRimTube = 0.012f;
inline constexpr float kBallRadius = 0.12f;

std::shared_ptr<Material> Lit(const Color& c);

HoopParts BuildHoop(Scene& scene, const Vector3& rimCenter);
CourtParts BuildCourt(Scene& scene, const Color& floorColor = Color::Hex(0xC98B4E),
                      const Color& lineColor = Color::Hex(0xF4EFE6));
// Sun, ambient and the turning sky.
void BuildLightAndSky(Scene& scene);

}  // namespace CourtBuilder

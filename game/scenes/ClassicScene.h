#pragma once

class Scene;

namespace GameScenes {
// The classic shoot-out: court, hoop, racks and ball holder, the player (and
// the opponents' characters), launcher, cameras, the match manager and every
// screen of the variant.
void BuildClassic(Scene& scene);
}  // namespace GameScenes

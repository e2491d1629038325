#pragma once

class Scene;

// Names of the game's scenes, in build order.
namespace GameScenes {
inline constexpr const char* Startup = "Startup";
inline constexpr const char* Classic = "Classic";
inline constexpr const char* Levels = "Levels";

// Registers every scene of the game with the scene manager (idempotent).
void RegisterAll();
// Marks the buttons that close their panel, so that Escape finds them.
void MarkCloseControls(Scene& scene);
}  // namespace GameScenes

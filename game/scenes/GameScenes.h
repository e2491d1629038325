#pragma once

// Names of the game's scenes, in build order.
namespace GameScenes {
inline constexpr const char* Startup = "Startup";
inline constexpr const char* Classic = "Classic";
inline constexpr const char* Levels = "Levels";

// Registers every scene of the game with the scene manager (idempotent).
void RegisterAll();
}  // namespace GameScenes

#pragma once

// Phases of the level variant's game.
enum class GamePhase : int {
  MAIN_MENU = 0,
  GAME = 1,
  SUCCESS = 2,
  FAILURE = 3,
  COMPLETE = 4,
};

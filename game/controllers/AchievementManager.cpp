/*
 * Fetches the one shared achievement store from EngineState by its type.
 */
#include "game/controllers/AchievementManager.h"

#include "platform/core/EngineState.h"

AchievementManager& AchievementManager::Instance() { return EngineState::Get<AchievementManager>(); }

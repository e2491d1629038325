// A platform source reaching up into the game: must not compile.
#include "game/GameConfig.h"
#include "platform/core/Log.h"

void LayerProbe() { Log::Info(GameConfig::Get().headless ? "headless" : "windowed"); }

#pragma once

// Mode of a classic match: the solo 25-shot game, or a five-shot one-on-one
// with both sides shooting at once (ai_mode_1) or one defending and then the
// sides changing (ai_mode_2).
enum class GameMode { single = 0, ai_mode_1 = 1, ai_mode_2 = 2 };

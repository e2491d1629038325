#pragma once

// Control scheme of the classic match. The manager always runs Hold; only the
// tutorial lines of DoubleTap exist.
enum class ControlType { Hold = 0, DoubleTap = 1 };

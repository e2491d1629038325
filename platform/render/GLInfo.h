#pragma once
#include <string>

// The OpenGL driver a window would draw with: opens a hidden window and
// context, reads the driver's version and renderer strings, and closes them.
// Empty when no window can be opened (no display); nothing reaches the
// terminal either way.
std::string ProbeGLDriver();

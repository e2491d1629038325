#pragma once
#include <string>

// What the program says about itself on the terminal.

// --version: the game's version and build type, the SDL, SDL_mixer and Bullet
// versions, and the OpenGL driver when a window can be opened.
std::string VersionText();

// When no window can be opened: what failed and the runs that need no display.
std::string NoDisplayMessage(const std::string& reason);

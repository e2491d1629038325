/*
 * Looks up the scene's classic manager through a replaceable finder function, giving null until
 * one is set.
 */
#include "game/gameplay/ClassicShotHooks.h"

namespace {
ClassicShotHooks::Finder& CurrentFinder() {
  static ClassicShotHooks::Finder finder = nullptr;
  return finder;
}
}  // namespace

ClassicShotHooks* ClassicShotHooks::Find() {
  Finder finder = CurrentFinder();
  return finder ? finder() : nullptr;
}

bool ClassicShotHooks::SetFinder(Finder finder) {
  CurrentFinder() = finder;
  return true;
}

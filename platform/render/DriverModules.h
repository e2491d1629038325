#pragma once

// Under AddressSanitizer only: marks the graphics driver's shared objects
// (loaded by the GL/EGL loader at context creation) as never unloaded, so that
// LeakSanitizer, which runs at exit, can still name their allocations and the
// suppression file (scripts/lsan.supp) can match them. Nothing in other builds.
void KeepGraphicsDriversLoaded();

// Whether this build runs under AddressSanitizer.
bool BuiltWithAddressSanitizer();

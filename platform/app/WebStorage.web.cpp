/*
 * Hands saving to the page's script; where that defines no backspinSave, Save does nothing.
 */
#include "platform/app/WebStorage.h"

#include <emscripten.h>

#include "platform/core/Files.h"

void WebStorage::Install() {
  Files::SetChangeListener([] { Save(); });
  Save();
}

void WebStorage::Save() {
  EM_ASM({
    if (Module.backspinSave) Module.backspinSave();
  });
}

/*
 * Registers two callbacks, once per process: pointer processing in the input stage, and a canvas
 * walk in which enabled graphics fill the overlay's draw list.
 */
#include "platform/ui/UISystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIWalker.h"

void UISystem::Install() {
  static bool done = false;
  if (done) return;
  done = true;
  Engine::AddHook(
      Engine::Stage::Input, [] { EventSystem::Process(); }, 100);
  Renderer::SetOverlaySource([](UIDrawList& list) {
    UIWalker::Walk([&list](const UINode& n) {
      for (auto& c : n.object->components())
        if (auto* g = detail::ComponentCast<Graphic>(c.get()); g && g->enabled() && !c->isDestroying())
          g->Populate(list, n);
      // Zero alpha ends the walk below this object, even for children whose group ignores its
      // parents.
      return n.alpha > 0.0f;
    });
  });
}

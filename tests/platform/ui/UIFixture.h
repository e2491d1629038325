#pragma once
#include <gtest/gtest.h>

#include <ostream>

#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "Rect{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

// A 540 × 960 window (canvas scale 0.5) with one canvas; widgets are placed in
// canvas units from the bottom-left corner.
class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineState::Reset();
    SceneManager::CreateEmptyScene();
    Screen::SetSize(540, 960);
    Screen::SetDpi(160);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }

  // A widget of `size` whose bottom-left corner is at `pos` (canvas units).
  RectTransform* Box(const std::string& name, Vector2 pos, Vector2 size, GameObject* parent = nullptr,
                     bool image = true) {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent((parent ? parent : canvas)->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    if (image) go->AddComponent<Image>();
    return rt;
  }

  // Press and release at window pixels, one frame each.
  void Tap(Vector2 pixels) {
    Input::Push({PointerEvent::Kind::Press, pixels});
    Engine::Tick(1 / 60.f);
    Input::Push({PointerEvent::Kind::Release, pixels});
    Engine::Tick(1 / 60.f);
  }
  void Frame() { Engine::Tick(1 / 60.f); }

  GameObject* canvas = nullptr;
};

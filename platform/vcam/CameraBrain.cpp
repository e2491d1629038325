/*
 * Runs one step per frame for each enabled brain: pick a virtual camera of the active scene, let
 * it place itself, then copy its state, or a mix of two states, onto the brain's own object.
 * Brains enter and leave a shared list as they are enabled and disabled, and the hook set by
 * Install walks that list. ManualUpdate does the choosing and blending and ends in Apply. output_
 * carries over between frames, because a new blend starts from it.
 */
#include "platform/vcam/CameraBrain.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace {
std::vector<CameraBrain*>& Brains() {
  static std::vector<CameraBrain*> list;
  return list;
}

float Ease(CameraBlendDefinition::Style style, float t) {
  t = Mathf::Clamp01(t);
  return style == CameraBlendDefinition::Style::Linear ? t : t * t * (3.0f - 2.0f * t);
}
}  // namespace

void CameraBrain::Install() {
  static bool done = false;
  if (done) return;
  done = true;
  Engine::AddHook(Engine::Stage::CameraBrain, [] {
    // The brains as the frame began; the room is kept between frames.
    static std::vector<Ref<CameraBrain>> list;
    // Works on a copy, since an update that enables or disables a brain changes Brains() and would
    // upset a loop over it.
    std::vector<Ref<CameraBrain>> brains;
    brains.swap(list);
    brains.assign(Brains().begin(), Brains().end());
    for (auto& b : brains)
      if (CameraBrain* brain = b.get())
        if (brain->isActiveAndEnabled()) brain->ManualUpdate(Time::deltaTime());
    // Drops the references but keeps the capacity, which the swap hands back for the next frame.
    brains.clear();
    list.swap(brains);
  });
}

CameraBrain* CameraBrain::main() {
  CameraBrain* first = nullptr;
  for (CameraBrain* b : Brains()) {
    if (!b->isActiveAndEnabled()) continue;
    if (b->CompareTag("MainCamera")) return b;
    if (!first) first = b;
  }
  return first;
}

void CameraBrain::OnEnable() {
  // The search keeps a brain from being listed, and so updated, twice.
  if (std::find(Brains().begin(), Brains().end(), this) == Brains().end()) Brains().push_back(this);
  output_.position = transform()->position();
  output_.rotation = transform()->rotation();
  if (auto* cam = GetComponent<Camera>()) output_.fieldOfView = cam->fieldOfView;
}

void CameraBrain::OnDisable() {
  auto& list = Brains();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

CameraBlendDefinition CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
  const std::string& a = from->name();
  const std::string& b = to->name();
  // Exact pairs win over wildcards.
  const CameraCustomBlend* wild = nullptr;
  for (const CameraCustomBlend& c : customBlends) {
    bool fromOk = c.from == a || c.from == kAnyCamera;
    bool toOk = c.to == b || c.to == kAnyCamera;
    if (!fromOk || !toOk) continue;
    if (c.from == a && c.to == b) return c.blend;
    // Among wildcard matches the earliest in the list wins; the loop goes on because an exact pair
    // may still follow.
    if (!wild) wild = &c;
  }
  return wild ? wild->blend : defaultBlend;
}

void CameraBrain::ManualUpdate(float dt) {
  VirtualCamera* best = nullptr;
  const Scene* scene = SceneManager::GetActiveScene();
  for (VirtualCamera* cam : VirtualCamera::Enabled()) {
    // Live: enabled, active in the hierarchy and not on its way out.
    if (!cam->isLive() || cam->gameObject()->scene() != scene) continue;
    // With priorities 10, 10 and 5 and activation orders 3, 7 and 9, the second camera wins:
    // priority first, then the later activation.
    if (!best || cam->Priority > best->Priority ||
        (cam->Priority == best->Priority && cam->activationOrder() > best->activationOrder()))
      best = cam;
  }
  VirtualCamera* current = active_.get();
  if (best != current) {
    CameraBlendDefinition def = current && best ? BlendFor(current, best) : CameraBlendDefinition{};
    bool cut = !current || !best || def.style == CameraBlendDefinition::Style::Cut || def.time <= 0.0f;
    if (cut) {
      blending_ = false;
    } else {
      // From what is on screen now (the middle of a blend, if one runs).
      blendStart_ = output_;
      // A change in mid-blend has no single camera to follow, so the start stays frozen at
      // output_. Otherwise the old camera is remembered and goes on moving during the blend.
      blendFrom_ = blending_ ? Ref<VirtualCamera>() : Ref<VirtualCamera>(current);
      blend_ = def;
      blendElapsed_ = 0.0f;
      blending_ = true;
    }
    active_ = best;
  }
  if (!best) return;  // nothing live: the camera stays where it is
  best->UpdateState(dt);
  if (blending_) {
    VirtualCamera* from = blendFrom_.get();
    // Once the old camera is no longer live, blendStart_ keeps its last state and the blend runs
    // on from there.
    if (from && from->isLive()) {
      from->UpdateState(dt);
      blendStart_ = from->state();
    }
    // Time counts from the first frame of the blend: with 1 s and dt 0.25, t is 0.25 and the ease
    // in-out weight is 0.0625 * 2.5 = 0.156.
    blendElapsed_ += dt;
    float t = blend_.time > 0 ? blendElapsed_ / blend_.time : 1.0f;
    if (t >= 1.0f) {
      blending_ = false;
      output_ = best->state();
    } else {
      output_ = CameraState::Lerp(blendStart_, best->state(), Ease(blend_.style, t));
    }
  } else {
    output_ = best->state();
  }
  Apply();
}

void CameraBrain::Apply() {
  transform()->SetPositionAndRotation(output_.position, output_.rotation);
  if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = output_.fieldOfView;
}

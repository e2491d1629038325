#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/vcam/VirtualCamera.h"

struct CameraBlendDefinition {
  enum class Style { Cut, EaseInOut, Linear };
  Style style = Style::EaseInOut;
  float time = 1.0f;  // seconds
};

// A blend for one pair of cameras, by the cameras' object names;
// "**ANY CAMERA**" matches any camera.
struct CameraCustomBlend {
  std::string from;
  std::string to;
  CameraBlendDefinition blend;
};

// Sits on the main camera and moves it (and the Camera on the same object,
// if any) to the live virtual camera of highest priority, every frame after
// LateUpdate. A change of camera blends over `defaultBlend` (ease in-out, 1 s)
// or the matching custom blend; the first camera is a cut.
class CameraBrain : public ComponentT<CameraBrain> {
 public:
  static constexpr const char* kAnyCamera = "**ANY CAMERA**";

  CameraBlendDefinition defaultBlend;
  std::vector<CameraCustomBlend> customBlends;

  VirtualCamera* activeCamera() const { return active_.get(); }
  bool isBlending() const { return blending_; }
  const CameraState& output() const { return output_; }
  float fieldOfView() const { return output_.fieldOfView; }

  // One frame of the brain (the engine runs it in the camera stage).
  void ManualUpdate(float deltaTime);

  // The brain on the object tagged "MainCamera", else the first one.
  static CameraBrain* main();
  // Hooks the brains into the frame. Called once at start-up.
  static void Install();

  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraBlendDefinition BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;
  void Apply();

  Ref<VirtualCamera> active_;
  Ref<VirtualCamera> blendFrom_;
  CameraState blendStart_;
  CameraBlendDefinition blend_;
  float blendElapsed_ = 0.0f;
  bool blending_ = false;
  CameraState output_;
};

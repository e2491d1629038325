#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/UIDrawList.h"

class Material;
class Mesh;
class Texture;

// Everything one frame draws, gathered from the scene without GL: the
// renderer's CPU half fills it, the GL backend only walks it.
struct DrawItem {
  const Mesh* mesh;
  const Material* material;
  Matrix4x4 model;
  float distance;  // from the camera, for sorting
  std::uint64_t key;
  // Set in the key of an opaque ground-sized surface (a floor, the land round
  // it): such items sort after the rest and are drawn after them.
  static constexpr std::uint64_t kGroundSized = 1ull << 63;
  // Has not moved for a while: the backend may merge it with others of its
  // kind into a draw it keeps from frame to frame.
  bool settled = false;
};

// Camera-facing geometry made on the CPU each frame: particles, lines, nets.
// Always quads of four corners a, b, c, d (triangles abc and acd).
struct ImmediateVertex {
  Vector3 position;
  Vector2 uv;
  std::uint32_t color;
};

struct CameraFrame {
  Matrix4x4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  Matrix4x4 skyInverse{1.0f};  // inverse of projection × view rotation
  Vector3 position{0.0f};
  Camera::ClearFlags clear = Camera::ClearFlags::Skybox;
  Color background;
  std::vector<DrawItem> opaque;        // sorted by state
  std::vector<DrawItem> transparent;   // back to front
  std::vector<ImmediateVertex> soft;   // soft discs (sparks, bursts), blended
  std::vector<ImmediateVertex> solid;  // lines, nets, confetti: opaque
};

struct FrameData {
  int width = 0, height = 0;
  std::vector<CameraFrame> cameras;
  // The sun and its shadow.
  bool hasLight = false;
  Vector3 toLight{0, 1, 0};
  Color lightColor{1, 1, 1, 1};
  float shadowStrength = 0.0f;
  Matrix4x4 lightViewProjection{1.0f};
  std::vector<DrawItem> shadowCasters;
  // Sky and ambient.
  const Material* sky = nullptr;
  Color ambientSky, ambientGround;
  Color fogColor;
  float fogDensity = 0.0f;
  UIDrawList ui;

  void Clear() {
    // The cameras' lists keep their storage for the next frame.
    while (!cameras.empty()) {
      spareCameras_.push_back(std::move(cameras.back()));
      cameras.pop_back();
    }
    shadowCasters.clear();
    ui.Clear();
    hasLight = false;
    sky = nullptr;
  }
  // A new camera at the end of `cameras`, its lists empty.
  CameraFrame& AddCamera() {
    if (spareCameras_.empty()) return cameras.emplace_back();
    CameraFrame& c = cameras.emplace_back(std::move(spareCameras_.back()));
    spareCameras_.pop_back();
    c.opaque.clear();
    c.transparent.clear();
    c.soft.clear();
    c.solid.clear();
    return c;
  }
  int drawCount() const {
    int n = 0;
    for (auto& c : cameras) n += static_cast<int>(c.opaque.size() + c.transparent.size());
    return n;
  }

 private:
  std::vector<CameraFrame> spareCameras_;
};

#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

class SphereCollider;
struct ClothSim;

// Two spheres that the cloth treats as one capsule between them (the same
// sphere twice is a sphere).
struct ClothSphereColliderPair {
  Ref<SphereCollider> first;
  Ref<SphereCollider> second;
};

// A net hung from a ring: a soft body whose top ring of nodes is pinned to the
// object (the ring lies in the object's xz plane at its origin; the net hangs
// along −y). The cloth reacts to the sphere pairs it is given and never pushes
// them back, so a ball flies the same with or without the net. The shape
// fields are read when the cloth enters the world; call Rebuild() after
// changing them.
class Cloth : public ComponentT<Cloth> {
 public:
  float topRadius = 0.23f;
  float bottomRadius = 0.14f;
  float length = 0.42f;
  int columns = 8;  // nodes around
  int rows = 6;     // rings of nodes, the pinned top ring included
  float mass = 0.15f;
  float stiffness = 0.6f;
  float damping = 0.05f;

  Cloth() = default;
  Cloth(const Cloth& other);
  ~Cloth() override;

  const std::vector<ClothSphereColliderPair>& sphereColliders() const { return pairs_; }
  void set_sphereColliders(std::vector<ClothSphereColliderPair> pairs);
  // Replaces the list with one pair whose both ends are `sphere`.
  void SetClothColliders(SphereCollider* sphere);

  // World positions of the nodes (ring by ring, top first) and the triangles
  // between them, for drawing.
  std::vector<Vector3> nodePositions() const;
  const std::vector<int>& triangles() const { return triangles_; }
  int nodeCount() const { return columns * rows; }
  bool simulating() const { return sim_ != nullptr; }
  // Changes whenever the nodes may have moved (a step that moved them, the
  // object moved, a rebuild): drawing may keep what it made of the nodes while
  // it stays the same.
  std::uint64_t nodesVersion() const;
  // The net has settled: its steps are not solved until something can change it.
  bool resting() const;
  void Rebuild();

  // Off: nets stay in their rest shape and cost nothing (headless runs).
  static bool simulationEnabled();
  static void set_simulationEnabled(bool on);
  // Off: settled nets are solved every step all the same (to compare with).
  static bool restingSkipped();
  static void set_restingSkipped(bool on);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Engine use, round the nets' world step: pins and proxies follow their
  // objects before it; when no net needs it the step is skipped
  // (SkipStep instead of the world's step and PostStep).
  void PreStep(float step);
  static bool AnyNeedsStep(const std::vector<Cloth*>& cloths);
  void PostStep(float step);
  void SkipStep(float step);

 private:
  Vector3 RestLocal(int ring, int column) const;
  void Build();
  void Teardown();
  bool SyncProxies();
  bool StandInNear() const;

  std::vector<ClothSphereColliderPair> pairs_;
  std::vector<int> triangles_;
  ClothSim* sim_ = nullptr;  // never copied
  bool registered_ = false;
  mutable unsigned long restShapeVersion_ = ~0ul;  // of the transform, for nodesVersion without a soft body
  mutable std::uint64_t restShapeStamp_ = 0;
};

#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

// One row of the cohort-to-scene table.
struct ScenePair {
  std::string Key;    // a cohort name
  std::string Value;  // the scene to load for it
};

// Lives in the start-up scene: before its first frame it loads the scene of the
// first pair whose key equals the cohort name, or the default scene.
class SceneLoader : public ComponentT<SceneLoader> {
 public:
  std::string _defaultScene;
  std::vector<ScenePair> _scenePairs;

  void Start() override;
  // The scene the loader picks for the current cohort.
  std::string ChooseScene() const;
};

// Carries experiment data that nothing reads.
class AbTestEnabler : public ComponentT<AbTestEnabler> {
 public:
  std::vector<std::string> tests;
  bool disable = false;
  void Start() override {}
  void Update() override {}
};

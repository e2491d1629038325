#pragma once
#include <functional>
#include <vector>

#include "game/data/CourtDefintion.h"
#include "packages/tech/SingletonMB.h"
#include "platform/core/Sequence.h"

// A court as it stands in the scene: its container, floor and props (either
// of the last two may be missing).
struct CourtGroup {
  Ref<GameObject> container;
  Ref<GameObject> floor;
  Ref<GameObject> props;
};

// Keeps the court being played (around x = 0) and the next level's court
// (50 units along x). Each court is a floor and a prop set of the court
// definition, cycling independently with the level. A won or skipped level
// plays the transition: the props sink, the hoop drops, everything slides 50
// units towards -x, the old court goes, a new next court is built and the
// hoop rises again.
class CourtManager : public SingletonMB<CourtManager> {
 public:
  static constexpr float kCourtSpacing = 50.0f;

  CourtDefintion _courtDefinition;
  bool hasDefinition = true;
  Ref<GameObject> _currentCourt;
  Ref<GameObject> _currentProps;
  Ref<GameObject> _currentCourtParent;
  Ref<GameObject> _nextCourtParent;
  CourtGroup _currentCourtGroup;
  CourtGroup _nextCourtGroup;
  Ref<GameObject> _hoop;
  // Turn (degrees about the vertical) of the built courts, which are authored
  // with the hoop's side towards +z.
  float courtYaw = 0.0f;

  // Built from the definition on first use, one per floor and per prop set;
  // a scene may set its own instead.
  std::vector<Ref<GameObject>> floorTemplates;
  std::vector<Ref<GameObject>> propTemplates;

  void Awake() override;

  void GenerateCourts();
  CourtGroup GenerateLevel(Transform* _parent, int _courtIndex, int _propIndex);
  // Starts the transition to the court of the raised level. A transition in
  // progress owns the courts and the hoop until the hoop stands at its height
  // again: a request meanwhile is ignored (its completion is not called; the
  // running transition's is). With a level manager, a request while the
  // current court already is the level's own moves nothing and completes at
  // once.
  void GenerateNextCourt(std::function<void()> onCompleted);
  Sequence TransitionCourts(std::function<void()> onCompleted);

  int transitionsRunning() const { return transitionsRunning_; }
  // Moving courts or hoop (steps 0 to 6 of the transition).
  bool transitionBusy() const { return busy_; }
  // The level whose court is the current one.
  int courtLevel() const { return courtLevel_; }

  // The procedural look of a floor and of a prop set (inactive templates).
  static GameObject* BuildFloorTemplate(const CourtFloorData& data);
  static GameObject* BuildPropTemplate(const PropSetData& data);

 private:
  void EnsureTemplates();
  static int Level();
  int FloorCount() const;
  int PropCount() const;
  // (L - 1) mod count, or -1 for an empty list.
  static int Wrap(int level, int count);

  Ref<GameObject> _nextGroup;
  CourtGroup nextGrouping;
  float startPoint = 0.0f;
  bool templatesBuilt_ = false;
  int transitionsRunning_ = 0;
  bool busy_ = false;
  int courtLevel_ = 1;
  int transitionSerial_ = 0;  // the latest transition re-enables the camera
};

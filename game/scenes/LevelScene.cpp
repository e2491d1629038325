#include "game/scenes/LevelScene.h"

#include "game/GameConfig.h"
#include "game/content/SynthClips.h"
#include "game/controllers/AutoplayBot.h"
#include "game/controllers/CameraController.h"
#include "game/controllers/CourtManager.h"
#include "game/controllers/GameManager.h"
#include "game/controllers/LevelReport.h"
#include "game/controllers/PlayerController.h"
#include "game/gameplay/BallHolder.h"
#include "game/gameplay/BallLauncher.h"
#include "game/gameplay/BallPool.h"
#include "game/gameplay/Basket.h"
#include "game/gameplay/CollisionHandler.h"
#include "game/gameplay/MissBallChecker.h"
#include "game/gameplay/ScorePoint.h"
#include "game/scenes/CourtBuilder.h"
#include "game/scenes/SceneKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Text.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/DollyPath.h"
#include "platform/vcam/VirtualCamera.h"

namespace GameScenes {

using namespace SceneKit;

namespace {
constexpr float kShootDistance = 6.0f;
constexpr int kGroupBalls = 25;     // one game's balls, with the five of a last rack
constexpr float kCourtYaw = 90.0f;  // the board at +x, shooters on the -x side

// The shooter group of one game: the character, its rack with the game's
// balls in a holder of their own, and the ball camera's path. A template:
// every game starts from a fresh copy.
GameObject* BuildPlayerGroupTemplate(Scene& scene, GameManager& manager, const CourtBuilder::HoopParts& hoop) {
  GameObject* group = Node(scene, "PlayerGroup", nullptr, manager._PlayerStartPosition);

  GameObject* holder = Node(scene, "BallHolder", group->transform(), {0, -5, 0});
  holder->AddComponent<BallHolder>();
  GameObject* ballTemplate = BallTemplate(scene);
  for (int i = 0; i < kGroupBalls; ++i) {
    GameObject* b = Object::Instantiate(ballTemplate);
    b->set_name("Ball");
    b->SetActive(false);
    b->transform()->SetParent(holder->transform(), false);
  }

  GameObject* rack = Node(scene, "Rack", group->transform(), {0.75f, 0, 0.35f});
  Solid(scene, "Stand", MeshBuilder::Box({0.3f, 0.06f, 1.4f}), Lit(Color::Hex(0x4C566A), 0.5f), {0, 0.35f, 0},
        rack->transform());
  auto* pool = rack->AddComponent<BallPool>();
  pool->maxBalls = kGroupBalls;
  for (int i = 0; i < 5; ++i) {
    GameObject* slot = Node(scene, "Slot" + std::to_string(i), rack->transform(), {0, 0.5f, 0.5f - 0.25f * i});
    pool->ballsPos.push_back(slot->transform());
  }

  Character player = BuildCharacter(scene, "Player", group->transform(), Color::Hex(0x2F80ED), Color::Hex(0x1F2A44),
                                    manager._jumpTimer);
  auto* pc = player.object->AddComponent<PlayerController>();
  pc->hand = player.rightHand;
  pc->ballPosition = {0, -0.12f, 0.06f};
  pc->ballPool = pool;
  pc->balls = group->transform();
  pc->target = hoop.lookTarget->transform();
  pc->cameraOffset = {0.0f, 2.7f, -3.6f};

  GameObject* pathObject = Node(scene, "BallCameraPath", group->transform());
  auto* path = pathObject->AddComponent<DollyPath>();
  path->waypoints = {{1.6f, 2.4f, -2.6f}, {1.9f, 3.0f, 0.5f}, {1.8f, 3.4f, 3.0f}};
  pc->cmPath = path;

  BuildPowerMeter(scene, group->transform());
  group->MarkAsTemplate();
  return group;
}

void BuildCameras(Scene& scene, GameManager& manager, const CourtBuilder::HoopParts& hoop) {
  // Where the first shooting position puts the player camera: behind the
  // group once it has orbited to its first spot.
  BuildCameraRig(scene, hoop.lookTarget->transform(), manager._PlayerStartPosition + Vector3(0.0f, 2.7f, -3.6f),
                 Vector3(0, 1.5f, 0));
}

// The ground the balls bounce on and the walls round it: physics only, the
// courts draw themselves.
void BuildGround(Scene& scene) {
  GameObject* ground = Node(scene, "Ground", nullptr, {0, -0.05f, 0});
  auto* fc = ground->AddComponent<BoxCollider>();
  fc->set_size({36.0f, 0.1f, 36.0f});
  fc->set_material({0.7f, 0.55f});
  ground->AddComponent<CollisionHandler>()->collisionAudio = SynthClips::Get("bounce");
  // Misses are reported from the ground and the walls, as in the classic scene.
  ground->AddComponent<MissBallChecker>();
  const struct {
    Vector3 pos, size;
  } walls[] = {{{0, 2, 18}, {36, 4, 0.2f}},
               {{0, 2, -18}, {36, 4, 0.2f}},
               {{18, 2, 0}, {0.2f, 4, 36}},
               {{-18, 2, 0}, {0.2f, 4, 36}}};
  for (const auto& w : walls) {
    GameObject* wall = Node(scene, "Wall", nullptr, w.pos);
    wall->AddComponent<BoxCollider>()->set_size(w.size);
    wall->AddComponent<MissBallChecker>();
  }
}
}  // namespace

void BuildLevels(Scene& scene) {
  RenderSettings::Reset();
  const Vector3 rim{0, CourtBuilder::kRimHeight, 0};
  CourtBuilder::BuildLightAndSky(scene);
  BuildGround(scene);
  CourtBuilder::HoopParts hoop = CourtBuilder::BuildHoop(scene, rim);
  hoop.root->transform()->RotateAround(rim, Vec3::up, kCourtYaw);
  hoop.makeTrigger->AddComponent<ScorePoint>();
  {
    auto* basket = hoop.makeTrigger->AddComponent<Basket>();
    auto* src = hoop.makeTrigger->AddComponent<AudioSource>();
    src->clip = SynthClips::Get("swish");
    basket->basket = src->clip;
  }
  for (Transform* seg : hoop.rim->transform()->children())
    if (seg->gameObject()->name() == "RimSegment")
      seg->gameObject()->AddComponent<CollisionHandler>()->collisionAudio = SynthClips::Get("rim");

  // Screens, the HUD and the advertising manager come before the manager,
  // so that they are set up when its first phase change reaches them.
  Text* hint = BuildLevelUI(scene);
  InterfaceSounds(scene);

  // Courts: two containers under the manager, the next one moved 50 units on
  // at creation.
  GameObject* courtsObject = scene.CreateGameObject("CourtManager");
  auto* courts = courtsObject->AddComponent<CourtManager>();
  courts->_courtDefinition = CourtDefintion::Load();
  courts->_currentCourtParent = scene.CreateGameObject("CurrentCourt");
  courts->_nextCourtParent = scene.CreateGameObject("NextCourt");
  courts->_hoop = hoop.root;
  courts->courtYaw = kCourtYaw;

  GameObject* managerObject = scene.CreateGameObject("GameManager");
  managerObject->AddComponent<AudioSource>();
  auto* manager = managerObject->AddComponent<GameManager>();
  manager->_LevelDef = LevelProgressionDefinition::Load();
  manager->_MissionDef = MissionDefinition::Load();
  manager->_IncrementalDefinition = IncrementalDefinition::Load();
  manager->throughNetAudio = SynthClips::Get("swish");
  manager->_basketCloth = hoop.cloth;
  // The shooting spots orbit this point by 90, 45, 135 and 90 degrees round
  // the hoop, and the shooter group faces +x at the first: the hoop turns its
  // board to +x so that every spot is in front of it.
  manager->_PlayerStartPosition = {0, 0, -kShootDistance};
  manager->perfectText = hint;
  manager->shotParticle = MakeBurst(scene, hoop.root->transform());
  GameObject* launcherObject = Node(scene, "BallLauncher", nullptr, {0, 0, 0});
  auto* launcher = launcherObject->AddComponent<BallLauncher>();
  launcher->target = hoop.aimPoint->transform();
  manager->_BallLauncher = launcher;

  BuildCameras(scene, *manager, hoop);
  manager->_PlayerGroupTemplate = BuildPlayerGroupTemplate(scene, *manager, hoop);

  // Bots and reports of headless runs. The bot rides in the player group,
  // after the shooter, so that it sees the shooter's state of the same frame
  // (every game builds a new group, later than any object of the scene).
  const GameConfig& config = GameConfig::Get();
  if (config.autoplay != GameConfig::Autoplay::None) {
    GameObject* botObject = Node(scene, "AutoplayBot", manager->_PlayerGroupTemplate->transform());
    auto* bot = botObject->AddComponent<AutoplayBot>();
    bot->mode = config.autoplay;
    bot->skill = config.skill;
    bot->pressPoint = {0.03f, 0.6f};  // beside the objectives panel of the main menu
  }
  if (config.autoplay != GameConfig::Autoplay::None || config.reportJson)
    scene.CreateGameObject("HeadlessRun")->AddComponent<LevelReport>();
}

}  // namespace GameScenes

#include "game/scenes/ClassicScene.h"

#include "game/GameConfig.h"
#include "game/content/SynthClips.h"
#include "game/controllers/AutoplayBot.h"
#include "game/controllers/HoopGameManager.h"
#include "game/controllers/MatchReport.h"
#include "game/controllers/PlayerController.h"
#include "game/gameplay/BallHolder.h"
#include "game/gameplay/BallLauncher.h"
#include "game/gameplay/BallPool.h"
#include "game/gameplay/Basket.h"
#include "game/gameplay/CollisionHandler.h"
#include "game/gameplay/MissBallChecker.h"
#include "game/gameplay/ScorePoint.h"
#include "game/scenes/ClassicSceneExtras.h"
#include "game/scenes/ClassicSceneParts.h"
#include "game/scenes/CourtBuilder.h"
#include "game/scenes/SceneKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

namespace GameScenes {

using namespace SceneKit;

namespace {
constexpr float kShootDistance = 6.0f;  // from the hoop's vertical, every solo spot
constexpr int kStoredBalls = 40;        // the most any mode's racks take together, with room

}  // namespace

void BuildClassic(Scene& scene) {
  RenderSettings::Reset();
  const Vector3 rim{0, CourtBuilder::kRimHeight, 0};
  CourtBuilder::BuildLightAndSky(scene);
  CourtBuilder::CourtParts court = CourtBuilder::BuildCourt(scene);
  CourtBuilder::HoopParts hoop = CourtBuilder::BuildHoop(scene, rim);

  // The manager first: its set-up runs before the shooters' (creation order).
  GameObject* managerObject = scene.CreateGameObject("HoopGameManager");
  auto* manager = managerObject->AddComponent<HoopGameManager>();
  managerObject->AddComponent<AudioSource>();
  manager->throughNetAudio = SynthClips::Get("swish");
  manager->lookTarget = hoop.lookTarget->transform();

  // What the ball meets: makes in the volume, misses on the floor and walls,
  // sounds on the rim, board and floor.
  hoop.makeTrigger->AddComponent<ScorePoint>();
  court.floor->AddComponent<MissBallChecker>();
  court.floor->AddComponent<CollisionHandler>()->collisionAudio = SynthClips::Get("bounce");
  for (Transform* wall : court.catchZone->transform()->children()) wall->gameObject()->AddComponent<MissBallChecker>();
  for (Transform* seg : hoop.rim->transform()->children()) {
    if (seg->gameObject()->name() != "RimSegment") continue;
    seg->gameObject()->AddComponent<CollisionHandler>()->collisionAudio = SynthClips::Get("rim");
  }
  hoop.board->AddComponent<CollisionHandler>()->collisionAudio = SynthClips::Get("bounce");
  {
    // The swish of the net, on the make volume so that it sounds for every make.
    auto* basket = hoop.makeTrigger->AddComponent<Basket>();
    auto* src = hoop.makeTrigger->AddComponent<AudioSource>();
    src->clip = SynthClips::Get("swish");
    basket->basket = src->clip;
  }
  manager->shotParticle = MakeBurst(scene, hoop.root->transform());

  // The ball store: inactive balls the racks take at start-up.
  GameObject* ballTemplate = BallTemplate(scene);
  GameObject* holder = Node(scene, "BallHolder", nullptr, {0, -5, 0});
  holder->AddComponent<BallHolder>();
  for (int i = 0; i < kStoredBalls; ++i) {
    GameObject* b = Object::Instantiate(ballTemplate);
    b->set_name("Ball");
    b->SetActive(false);
    b->transform()->SetParent(holder->transform(), false);
  }

  // The launcher near the hoop: launched balls become its children.
  GameObject* launcherObject = Node(scene, "BallLauncher", nullptr, {0, 0, 0});
  auto* launcher = launcherObject->AddComponent<BallLauncher>();
  launcher->target = hoop.aimPoint->transform();
  launcher->net = hoop.cloth;
  manager->ballLauncher = launcher;

  // The solo shooter group, straight in front of the hoop; the shooter orbits
  // it round the hoop between spots.
  GameObject* group = Node(scene, "PlayerRoot", nullptr, {0, 0, -kShootDistance});
  GameObject* soloGroup = Node(scene, "playerGroup1", group->transform());
  BallPool* soloRack = BuildRack(scene, "Rack", soloGroup->transform(), {0.75f, 0, 0.35f}, 25);
  manager->playerGroup1 = soloGroup;
  manager->playerPos1 = group->transform();

  Character player = BuildCharacter(scene, "Player", group->transform(), Color::Hex(0xD03A3A), Color::Hex(0x1F2A44),
                                    manager->jumpTimer);
  auto* pc = player.object->AddComponent<PlayerController>();
  pc->hand = player.rightHand;
  pc->ballPosition = {0, -0.12f, 0.06f};
  pc->ballLauncher = launcher;
  pc->ballPool = soloRack;
  pc->balls = group->transform();
  pc->target = hoop.lookTarget->transform();
  pc->cameraOffset = {0.6f, 3.0f, -4.6f};
  manager->player = pc;
  manager->characterAvaters.push_back(player.object);

  // One-on-one layouts and the opponents' characters.
  BuildOneOnOneLayouts(scene, *manager, hoop);

  // Cameras: the engine camera, the player camera behind the shooter and the
  // ball camera on its dolly.
  BuildCameras(scene, *manager, *pc, hoop, group->transform());

  BuildClassicUI(scene, *manager);
  InterfaceSounds(scene);
  BuildClassicExtras(scene, *manager, *pc, hoop);  // bonus ring, swipe detector

  // Sky candidates: five tints of the same turning sky.
  for (unsigned tint : {0x4A90D9u, 0x2F6DB5u, 0x6FA8DCu, 0xE0886Bu, 0x5B4B8Au}) {
    auto sky = RenderSettings::DefaultSky();
    sky->SetColor("_SkyTint", Color::Hex(tint));
    manager->Skyboxes.push_back(sky);
  }

  // Bots and reports of headless runs; last, so that the bot sees this frame's meter.
  const GameConfig& config = GameConfig::Get();
  if (config.autoplay != GameConfig::Autoplay::None || config.reportJson) {
    GameObject* run = scene.CreateGameObject("HeadlessRun");
    if (config.autoplay != GameConfig::Autoplay::None) {
      auto* bot = run->AddComponent<AutoplayBot>();
      bot->mode = config.autoplay;
      bot->skill = config.skill;
    }
    run->AddComponent<MatchReport>();
  }
}

}  // namespace GameScenes

/*
 * Builds the classic scene's whole interface under one canvas and hands its parts to the game
 * manager, which reaches them later through the fields set here. BuildClassicUI runs from the top
 * bar through menu, tutorials and praise words to the end screens, and calls BuildResultScreen
 * twice, for the full and the simplified result. Siblings under the canvas draw in order, so the
 * sequence of creation decides what covers what. Panels that wait for an event are built complete
 * and then switched off. Control comes back through the restart buttons, which call GameBegin on
 * the manager.
 */
#include "game/controllers/HoopGameManager.h"
#include "game/controllers/ReinforcementController.h"
#include "game/controllers/TutorialManager.h"
#include "game/scenes/ClassicSceneBoards.h"
#include "game/scenes/ClassicSceneParts.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneKit.h"
#include "game/ui/FloatingText.h"
#include "game/ui/ScoreSides.h"
#include "game/ui/SliderUpdater.h"
#include "game/ui/TutorialPrompt.h"
#include "game/ui/WinUI.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace GameScenes {

using namespace SceneKit;
using namespace SceneKit::Palette;

namespace {

// A result screen: the match's and the career's figures, a new-best mark and
// the restart control. The simplified one shows fewer lines; both set every label.
WinUI* BuildResultScreen(Scene& scene, Transform* canvas, HoopGameManager& manager, bool simplified) {
  // Both variants are centred with the same 60 lift and differ in height alone, so everything
  // placed from the centre has to follow that height through `top`.
  Image* panel = Panel(scene, simplified ? "SimplifiedEndUI" : "EndUI", canvas, {0.5f, 0.5f}, {0, 60},
                       {900, simplified ? 900.0f : 1280.0f}, kPanel, 40);
  Transform* p = panel->transform();
  auto* ui = panel->gameObject()->AddComponent<WinUI>();
  // Half the panel's height less 120: 450 - 120 = 330 for the simplified panel, 640 - 120 = 520
  // for the full one. Change a height above and this has to change with it, or the title drifts
  // from the upper edge.
  float top = simplified ? 330.0f : 520.0f;
  Label(scene, "Title", p, {0.5f, 0.5f}, {0, top}, {820, 110}, Phrase("GAME OVER"), 84, TextAnchor::MiddleCenter, kGold,
        true);
  ui->score = Label(scene, "Score", p, {0.5f, 0.5f}, {0, top - 140}, {820, 110}, Phrase("Score: {0}", {"0"}), 76,
                    TextAnchor::MiddleCenter, Color::White(), true);
  ui->newBest = Label(scene, "NewBest", p, {0.5f, 0.5f}, {0, top - 230}, {820, 70}, Phrase("NEW BEST!"), 52,
                      TextAnchor::MiddleCenter, kAccent, true)
                    ->gameObject();
  struct Row {
    const char* caption;
    Ref<Text>* field;
  };
  // Each row points at a field of the WinUI just added. The address serves twice: it tells the
  // rows apart when choosing which to show, and it is where the value label is stored. The order
  // here is the order on screen.
  std::vector<Row> rows = {{"Shots", &ui->shots},        {"Money balls", &ui->money},
                           {"Perfects", &ui->perfects},  {"Streak", &ui->longestStreak},
                           {"Career", &ui->careerShots}, {"Career %", &ui->percentages},
                           {"Best", &ui->best}};
  float y = top - 330;
  for (auto& row : rows) {
    // Chosen by field and not by caption, so a caption can be reworded without changing which
    // lines the simplified screen keeps.
    bool shown = !simplified || row.field == &ui->shots || row.field == &ui->best || row.field == &ui->percentages;
    Text* caption = Label(scene, row.caption, p, {0.5f, 0.5f}, {-170, y}, {460, 80}, Phrase(row.caption), 48,
                          TextAnchor::MiddleLeft, Color::Hex(0xC8D2E6));
    Text* value = Label(scene, std::string(row.caption) + "Value", p, {0.5f, 0.5f}, {230, y}, {360, 80}, "0", 52,
                        TextAnchor::MiddleRight, Color::White(), true);
    *row.field = value;
    // A hidden row is still created and stored, so its WinUI field is set and can be written to on
    // either screen. It leaves y alone, and the next shown row takes its place: on the simplified
    // screen Shots lands at 330 - 330 = 0, Career % at -100 and Best at -200, without gaps.
    if (!shown) {
      caption->gameObject()->SetActive(false);
      value->gameObject()->SetActive(false);
    } else {
      y -= 100;
    }
  }
  // The click handler outlives this call, so it keeps its own copy of the pointer. The manager has
  // to live as long as the button does.
  HoopGameManager* m = &manager;
  MakeButton(scene, "PlayAgain", p, {0.5f, 0.0f}, {0, 120}, {560, 150}, Phrase("PLAY AGAIN"), kAccent,
             [m] { m->GameBegin(); });
  panel->gameObject()->SetActive(false);
  return ui;
}
}  // namespace

// Meant to run once for a manager: another call would build a second canvas and redirect the
// manager's fields to it, leaving the first one on screen.
void BuildClassicUI(Scene& scene, HoopGameManager& manager) {
  GameObject* canvasObject = MakeCanvas(scene, "Canvas");
  Transform* canvas = canvasObject->transform();

  // Top bar: level and its progress, coins, best score; the score in the middle.
  manager.levelText = Label(scene, "LevelText", canvas, {0, 1}, {190, -90}, {320, 70}, Phrase("Level {0}", {"1"}), 46,
                            TextAnchor::MiddleLeft, Color::White(), true);
  // Anchor {0, 1} is the top left corner and negative y runs downwards, so the bar at -150 sits 60
  // below the level text at -90.
  manager.levelSlider =
      MakeSlider(scene, "LevelSlider", canvas, {0, 1}, {190, -150}, {320, 26}, Color::Hex(0x000000, 0.35f), kGold);
  Panel(scene, "CoinIcon", canvas, {1, 1}, {-250, -95}, {56, 56}, kGold, 28);
  manager.coinText = Label(scene, "CoinText", canvas, {1, 1}, {-110, -95}, {200, 70}, "0", 50, TextAnchor::MiddleLeft,
                           Color::White(), true);
  manager.textHighScore = Label(scene, "TextHighScore", canvas, {1, 1}, {-190, -165}, {340, 56},
                                Phrase("HighScore: {0}", {"0"}), 36, TextAnchor::MiddleRight, Color::Hex(0xE6ECF5));
  manager.textScore = Label(scene, "TextScore", canvas, {0.5f, 1}, {0, -250}, {700, 200}, "0", 170,
                            TextAnchor::MiddleCenter, Color::White(), true);
  {
    // The one-on-one's side names, over the two numbers of "you : opponent".
    Transform* score = manager.textScore->transform();
    // The side names are children of the score text, so they move and hide along with it.
    auto* sides = score->gameObject()->AddComponent<ScoreSides>();
    sides->you = Label(scene, "YouLabel", score, {0.5f, 0.5f}, {-190, 110}, {300, 60}, "YOU", 46,
                       TextAnchor::MiddleCenter, Color::Hex(0xFF8A80), true);
    // Starts empty, since the opponent is not known while the scene is being built.
    sides->opponent = Label(scene, "OpponentLabel", score, {0.5f, 0.5f}, {190, 110}, {300, 60}, "", 46,
                            TextAnchor::MiddleCenter, Color::Hex(0x8AB4FF), true);
  }
  manager.perfectText = Label(scene, "PerfectText", canvas, {0.5f, 0.5f}, {0, 260}, {900, 140}, Phrase("Perfect"), 110,
                              TextAnchor::MiddleCenter, kGold, true);
  manager.perfectText->gameObject()->SetActive(false);

  // Main menu: title and best score over the court; the first press plays.
  GameObject* menu = Stretch(scene, "MainMenu", canvas)->gameObject();
  Label(scene, "Title", menu->transform(), {0.5f, 1}, {0, -430}, {1000, 200}, "BACKSPIN", 150, TextAnchor::MiddleCenter,
        Color::White(), true);
  Label(scene, "BestCaption", menu->transform(), {0.5f, 1}, {0, -570}, {800, 70}, Phrase("BEST"), 52,
        TextAnchor::MiddleCenter, kGold, true);
  Label(scene, "TapToPlay", menu->transform(), {0.5f, 0}, {0, 660}, {1000, 90}, Phrase("Press and hold to shoot"), 58,
        TextAnchor::MiddleCenter, Color::White(), true);
  manager.MainMenu = menu;
  // The settings pop-up (sound, haptics) and its button on the main menu.
  BuildPopUpSettings(scene, canvas, menu->transform());
  // Sits 90 below the menu's BEST caption but is a child of the canvas, not of the menu: switching
  // the menu off leaves this number showing until it is switched off itself.
  manager.highScoreText = Label(scene, "HighScoreText", canvas, {0.5f, 1}, {0, -660}, {800, 120}, "0", 110,
                                TextAnchor::MiddleCenter, Color::White(), true);

  // Plain tutorial: the press prompt and the release prompt.
  GameObject* press = Stretch(scene, "TutorialPress", canvas)->gameObject();
  manager.textTutorial1 = Label(scene, "TextTutorial1", press->transform(), {0.5f, 0}, {0, 500}, {1000, 100}, "", 66,
                                TextAnchor::MiddleCenter, Color::White(), true);
  // Switching the full-screen parent hides the text inside it, so the prompt's object and its Text
  // are handed over separately.
  press->SetActive(false);
  manager.tutorialPress = press;
  GameObject* release = Stretch(scene, "TutorialRelease", canvas)->gameObject();
  manager.textTutorial2 = Label(scene, "TextTutorial2", release->transform(), {0.5f, 0}, {0, 540}, {1000, 260}, "", 58,
                                TextAnchor::MiddleCenter, kGold, true);
  release->SetActive(false);
  manager.tutorialRelease = release;

  // Guided tutorial prompt (a hand over the screen).
  {
    // The manager component has an object of its own outside the prompt, so it stays active when
    // the prompt is switched off.
    GameObject* tutorialObject = scene.CreateGameObject("TutorialManager");
    auto* tutorial = tutorialObject->AddComponent<TutorialManager>();
    GameObject* prompt = Stretch(scene, "StartTutorial", canvas)->gameObject();
    Image* hand =
        Panel(scene, "Hand", prompt->transform(), {0.5f, 0.5f}, {0, -300}, {140, 180}, Color::Hex(0xFFFFFF, 0.9f), 60);
    // The hand lies over the play area; as a raycast target it would catch the very press it asks
    // for.
    hand->raycastTarget = false;
    Text* holdText = Label(scene, "HoldText", prompt->transform(), {0.5f, 0.5f}, {0, -470}, {1000, 90},
                           Phrase("Press and hold"), 58, TextAnchor::MiddleCenter, Color::White(), true);
    Text* releaseText = Label(scene, "ReleaseText", prompt->transform(), {0.5f, 0.5f}, {0, -470}, {1000, 100},
                              Phrase("Release now!"), 72, TextAnchor::MiddleCenter, kGold, true);
    auto* anim = prompt->AddComponent<Animator>();
    anim->set_controller(TutorialPrompt::Controller());
    auto* look = prompt->AddComponent<TutorialPrompt>();
    look->anim = anim;
    look->hand = hand->gameObject()->GetComponent<RectTransform>();
    look->handImage = hand;
    look->holdStep = holdText->gameObject();
    look->releaseStep = releaseText->gameObject();
    // Both step texts stand at the same spot, so just one may be active at a time; the prompt
    // opens on the hold step.
    releaseText->gameObject()->SetActive(false);
    tutorial->_startTutorial = prompt;
    // The same Animator that TutorialPrompt was given above: the manager and the prompt's look
    // work on one shared state.
    tutorial->_anim = anim;
  }

  // The power meter, bottom centre; it never fades.
  PowerMeter(scene, canvas, 300, 3.0f);

  // Praise words beside the shooter.
  {
    GameObject* rc = scene.CreateGameObject("ReinforcementController");
    auto* reinforcement = rc->AddComponent<ReinforcementController>();
    GameObject* parent = Stretch(scene, "PraiseWords", canvas)->gameObject();
    for (const char* word : {"Nice!", "Great!", "Awesome!", "Splash!", "On fire!"}) {
      // The word is at once the object's name and the key given to Phrase. All five share one
      // position, so two shown together would overlap.
      Text* t = Label(scene, word, parent->transform(), {0.5f, 0.5f}, {0, 180}, {560, 140}, Phrase(word), 100,
                      TextAnchor::MiddleCenter, kAccent, true);
      reinforcement->_positiveReinforcement.push_back(t->gameObject());
    }
    reinforcement->_animationParent = parent;
    reinforcement->offset = {0, 2.2f, 0};
    reinforcement->distance = 1.0f;
  }

  // Floating reward text.
  FloatingText* reward = nullptr;
  {
    Text* t = Label(scene, "FloatingText", canvas, {0.5f, 0.5f}, {0, 100}, {700, 100}, "+20", 80,
                    TextAnchor::MiddleCenter, kGold, true);
    // Kept in a variable declared outside this block because the achievements panel needs it
    // below, as does the final reordering.
    reward = t->gameObject()->AddComponent<FloatingText>();
    reward->text = t;
  }

  // End screens: the two result screens, the lose panel.
  manager.endUI = BuildResultScreen(scene, canvas, manager, false);
  manager.simplifiedEndUI = BuildResultScreen(scene, canvas, manager, true);
  {
    Image* lose = Panel(scene, "LoseUI", canvas, {0.5f, 0.5f}, {0, 60}, {860, 640}, kPanel, 40);
    Label(scene, "Title", lose->transform(), {0.5f, 0.5f}, {0, 170}, {800, 140}, Phrase("YOU LOSE"), 100,
          TextAnchor::MiddleCenter, Color::Hex(0xFF6B6B), true);
    HoopGameManager* m = &manager;
    MakeButton(scene, "Restart", lose->transform(), {0.5f, 0.5f}, {0, -120}, {520, 150}, Phrase("TRY AGAIN"), kAccent,
               [m] { m->GameBegin(); });
    lose->gameObject()->SetActive(false);
    // There are no figures to fill in here, so the manager gets the bare object and not a WinUI.
    manager.loseUI = lose->gameObject();
  }
  // Achievements panel and its marker (filled by the achievements screen).
  {
    GameObject* achievements = Stretch(scene, "AchievementsUI", canvas)->gameObject();
    achievements->SetActive(false);
    manager.achievementsUI = achievements;
    // A child of the canvas and not of the achievements panel, so the marker can show while that
    // panel is closed.
    Image* dot = Panel(scene, "RedDot", canvas, {0, 1}, {60, -210}, {36, 36}, Color::Hex(0xFF3B30), 18);
    dot->raycastTarget = false;
    dot->gameObject()->SetActive(false);
    manager.redDot = dot->gameObject();
  }
  BuildLeaderboard(scene, canvas, manager);
  // Needs the reward text built earlier. The reordering below has to stay after both calls, or
  // whatever they add to the canvas would be drawn over the text.
  BuildAchievementsPanel(scene, canvas, manager, reward);
  // The reward text rises over the panel whose claim paid it: drawn last.
  reward->transform()->SetAsLastSibling();
}

}  // namespace GameScenes

// The level scene's screens: HUD, score panel, power meter, main menu,
// mission briefing and result, progression bar, upgrades, offline earnings,
// settings, the old level-complete screen, and the managers that drive them.
#include "game/GameConfig.h"
#include "game/controllers/AdsManager.h"
#include "game/controllers/ReinforcementController.h"
#include "game/controllers/UIManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneKit.h"
#include "game/ui/GameComplete.h"
#include "game/ui/InGameUI.h"
#include "game/ui/IncrementalUI.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/MissionComplete.h"
#include "game/ui/OfflineEarningsUI.h"
#include "game/ui/ProgressionBar.h"
#include "game/ui/ScoreUI.h"
#include "game/ui/SettingUI.h"
#include "game/ui/SliderUpdater.h"
#include "platform/core/Scene.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AdsSimulatedProvider.h"
#include "platform/services/Localization.h"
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
const Color kGreen = Color::Hex(0x4CD964);
const Color kRed = Color::Hex(0xFF3B30);
// Shared by whatever goes with a video: the x3 claims, the level skip and the badge on an upgrade
// button.
const Color kVideo = Color::Hex(0x9B51E0);

// A fading screen: a panel (or a bare rectangle) with its group and view.
template <typename T>
T* MakeScreen(Scene& scene, const std::string& name, Transform* canvas, Vector2 anchor, Vector2 pos, Vector2 size,
              const Color& color) {
  // The colour's alpha picks the kind of root: above 0 gives a rounded panel, exactly 0 a bare
  // rectangle with no image of its own. The HUD, the score and the main menu pass a zero alpha, so
  // only their children are drawn.
  GameObject* go = color.a > 0 ? Panel(scene, name, canvas, anchor, pos, size, color, 40)->gameObject()
                               : Widget(scene, name, canvas, anchor, pos, size)->gameObject();
  auto* group = go->AddComponent<CanvasGroup>();
  auto* view = go->AddComponent<T>();
  // T can be any component with an m_Group that takes a CanvasGroup. The group sits on the
  // screen's root, so it covers what is parented under that root and nothing placed beside it on
  // the canvas.
  view->m_Group = group;
  return view;
}

}  // namespace

void BuildPowerMeter(Scene& scene, Transform* parent) {
  // A canvas of its own, drawn under the screens.
  GameObject* canvasObject = MakeCanvas(scene, "MeterCanvas", -1);
  // The level scene calls this before it marks the shooter group as a template, so each game's
  // copy of the group brings its own meter canvas with it.
  canvasObject->transform()->SetParent(parent, false);
  Transform* canvas = canvasObject->transform();
  PowerMeter(scene, canvas, 380, 2.0f);
}

namespace {

// Builds the strip at the top of the canvas: coin figure on the right, the two buttons on the
// left. The view receives its labels through its fields, so a label made here but not assigned
// stays as it was built.
void BuildHud(Scene& scene, Transform* canvas) {
  auto* hud = MakeScreen<InGameUI>(scene, "InGameUI", canvas, {0.5f, 1}, {0, -110}, {1080, 220}, Color{0, 0, 0, 0});
  Transform* h = hud->transform();
  Panel(scene, "CoinIcon", h, {1, 0.5f}, {-290, 10}, {60, 60}, kGold, 30);
  hud->_coinsText = Label(scene, "CoinsText", h, {1, 0.5f}, {-140, 10}, {220, 80}, "0", 56, TextAnchor::MiddleLeft,
                          Color::White(), true);
  // The click handlers hold this plain pointer. They belong to buttons under the HUD's own root;
  // moving such a button to another parent would let it outlive the view it calls.
  InGameUI* ui = hud;
  MakeButton(scene, "ObjectivesButton", h, {0, 0.5f}, {130, 10}, {210, 110}, Phrase("GOALS"), kAccent,
             [ui] { ui->ShowObjective(); });
  Button* settings = MakeButton(scene, "SettingsButton", h, {0, 0.5f}, {385, 10}, {270, 110}, Phrase("SETTINGS"),
                                Color::Hex(0x56657F), [ui] { ui->ShowSettings(); });
  if (Text* caption = settings->GetComponentInChildren<Text>(true)) caption->fontSize = 38;
  // Parented to the canvas and not to the HUD, so the HUD's CanvasGroup does not cover it and its
  // position counts from the middle of the canvas. It starts inactive, and the view gets it
  // through _comboText.
  Text* combo = Label(scene, "ComboText", canvas, {0.5f, 0.5f}, {0, 520}, {1000, 140}, "", 96, TextAnchor::MiddleCenter,
                      kGold, true);
  combo->outline = true;
  combo->gameObject()->SetActive(false);
  hud->_comboText = combo;
}

// Makes one line of the goal list. Rows step down by 95 units and are 90 high, leaving a gap of 5:
// for i = 0 to 3 the centres lie at 290, 195, 100 and 5.
GoalItem* BuildGoalRow(Scene& scene, Transform* parent, int i) {
  RectTransform* row =
      Widget(scene, "Goal" + std::to_string(i), parent, {0.5f, 0.5f}, {0, 290.0f - i * 95.0f}, {820, 90});
  auto* item = row->gameObject()->AddComponent<GoalItem>();
  item->_desc = Label(scene, "Desc", row->transform(), {0, 0.5f}, {350, 0}, {680, 90}, "", 48, TextAnchor::MiddleLeft,
                      Color::White());
  // Tick and cross share the same place and size, so at most one may be active at a time. Both
  // start hidden, which leaves a row without a verdict until the view gives it one.
  item->_imageTick = Panel(scene, "Tick", row->transform(), {1, 0.5f}, {-50, 0}, {70, 70}, kGreen, 35)->gameObject();
  item->_imageCross = Panel(scene, "Cross", row->transform(), {1, 0.5f}, {-50, 0}, {70, 70}, kRed, 35)->gameObject();
  item->_imageTick->SetActive(false);
  item->_imageCross->SetActive(false);
  return item;
}

// One panel serves both the briefing before a level and the result after it. All the controls of
// both uses are built here, some on top of each other, and the view holds a reference to each so
// that it can show the set that fits.
void BuildMissionPanel(Scene& scene, Transform* canvas) {
  auto* screen =
      MakeScreen<MissionComplete>(scene, "MissionComplete", canvas, {0.5f, 0.5f}, {0, 130}, {920, 980}, kPanel);
  Transform* p = screen->transform();
  screen->_title = Label(scene, "Title", p, {0.5f, 1}, {0, -90}, {860, 110}, Phrase("LEVEL {0}", {"1"}), 80,
                         TextAnchor::MiddleCenter, kGold, true);
  // Four rows are what the panel has room for. The last is centred at 5 and ends at -40, while the
  // figures block below is centred at -140 with a height of 160 and begins at -60. A fifth row,
  // centred at -90, would run into it.
  for (int i = 0; i < 4; ++i) screen->goalItems.push_back(BuildGoalRow(scene, p, i));
  // Figures of the result.
  GameObject* rewards = Widget(scene, "Rewards", p, {0.5f, 0.5f}, {0, -140}, {860, 160})->gameObject();
  Transform* r = rewards->transform();
  Label(scene, "ScoreCaption", r, {0.5f, 0.5f}, {-280, 40}, {260, 60}, Phrase("Score"), 40, TextAnchor::MiddleCenter,
        Color::Hex(0xC8D2E6));
  screen->_score = Label(scene, "Score", r, {0.5f, 0.5f}, {-280, -25}, {260, 80}, "0", 66, TextAnchor::MiddleCenter,
                         Color::White(), true);
  Label(scene, "PerfectsCaption", r, {0.5f, 0.5f}, {0, 40}, {260, 60}, Phrase("perfects"), 40, TextAnchor::MiddleCenter,
        Color::Hex(0xC8D2E6));
  screen->_perfects = Label(scene, "Perfects", r, {0.5f, 0.5f}, {0, -25}, {260, 80}, "0", 66, TextAnchor::MiddleCenter,
                            Color::White(), true);
  Panel(scene, "CoinIcon", r, {0.5f, 0.5f}, {200, -25}, {50, 50}, kGold, 25);
  screen->_coins =
      Label(scene, "Coins", r, {0.5f, 0.5f}, {320, -25}, {200, 80}, "0", 66, TextAnchor::MiddleLeft, kGold, true);
  // The captions, the figures and the coin icon are all children of this object, so switching it
  // off hides them together.
  screen->_rewards = rewards;
  MissionComplete* s = screen;
  Button* main = MakeButton(scene, "ContinueButton", p, {0.5f, 0}, {0, 190}, {560, 120}, Phrase("NEXT LEVEL"), kAccent,
                            [s] { s->ContinueClick(1); });
  // The view gets the button's object to show or hide and, separately, its caption to reword, as
  // the same button can follow different results.
  screen->_button = main->gameObject();
  screen->_buttonText = main->GetComponentInChildren<Text>(true);
  // This button and the skip button below occupy the same rectangle, so only one of them can be on
  // show.
  screen->_rvButton = MakeButton(scene, "RvButton", p, {0.5f, 0}, {0, 65}, {560, 110}, Phrase("Claim x3"), kVideo,
                                 [s] { s->OnRVClicked(); });
  screen->_skipButton = MakeButton(scene, "SkipButton", p, {0.5f, 0}, {0, 65}, {560, 110}, Phrase("SKIP LEVEL"), kVideo,
                                   [s] { s->OnSkipClicked(); });
  // Play is centred at 130 and 140 high, so it spans 60 to 200 from the panel's bottom edge. That
  // overlaps the continue button (130 to 250) and the video buttons (10 to 120): it has to be
  // shown instead of them, not along with them.
  screen->_playButton =
      MakeButton(scene, "PlayButton", p, {0.5f, 0}, {0, 130}, {560, 140}, Phrase("PLAY"), kAccent, [s] {
        s->PlayClick();
      })->gameObject();
  screen->_closeButton =
      MakeButton(scene, "CloseButton", p, {1, 1}, {-70, -70}, {100, 100}, "X", Color::Hex(0x56657F), [s] {
        s->Hide();
      })->gameObject();
  GameObject* burst = Widget(scene, "CoinsAnimation", p, {0.5f, 0.5f}, {0, -140}, {400, 200})->gameObject();
  // Six coins in a zigzag: x runs from -150 to 150 in steps of 60, and odd coins sit 40 higher.
  // Their parent stays inactive until the view plays the animation.
  for (int i = 0; i < 6; ++i)
    Panel(scene, "Coin", burst->transform(), {0.5f, 0.5f}, {-150.0f + 60.0f * i, (i % 2) * 40.0f}, {50, 50}, kGold, 25);
  burst->SetActive(false);
  screen->_coinsAnimation = burst;
}

void BuildProgressionBar(Scene& scene, Transform* canvas) {
  auto* bar = MakeScreen<ProgressionBar>(scene, "ProgressionBar", canvas, {0.5f, 1}, {0, -300}, {760, 120},
                                         Color::Hex(0x000000, 0.35f));
  Transform* b = bar->transform();
  // Returns the label inside the circle, not the circle, because the number is the part the view
  // rewrites.
  auto holder = [&](const char* name, float x) {
    Image* circle = Panel(scene, name, b, {0.5f, 0.5f}, {x, 0}, {110, 110}, kAccent, 55);
    return Label(scene, "Text", circle->transform(), {0.5f, 0.5f}, {0, 0}, {110, 110}, "1", 54,
                 TextAnchor::MiddleCenter, Color::White(), true);
  };
  bar->_currentLevelText = holder("CurrentLevel", -320);
  bar->_nextLeveltext = holder("NextLevel", 320);
  RectTransform* layout = Widget(scene, "Dots", b, {0.5f, 0.5f}, {0, 0}, {480, 60});
  // Dots are centred at -150, 0 and 150 and are 120 wide, so 30 units separate them and the row
  // ends at ±210. The level circles begin at ±265, clear of it. Dots enter _points from left to
  // right, so an index there is also a position on the bar.
  for (int i = 0; i < 3; ++i) {
    Image* dot = Panel(scene, "Dot" + std::to_string(i), layout->transform(), {0.5f, 0.5f}, {-150.0f + 150.0f * i, 0},
                       {120, 40}, bar->deactivatedColor, 20);
    bar->_points.push_back(dot);
  }
  bar->_layout = layout;
}

// The menu covers the full 1080 by 1920 layout but has no background, so the court shows through
// it.
void BuildMainMenu(Scene& scene, Transform* canvas) {
  auto* menu = MakeScreen<MainMenuScreen>(scene, "MainMenuScreen", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920},
                                          Color{0, 0, 0, 0});
  Transform* m = menu->transform();
  Label(scene, "Title", m, {0.5f, 1}, {0, -270}, {1000, 130}, "BACKSPIN", 110, TextAnchor::MiddleCenter, Color::White(),
        true)
      ->outline = true;
  // The caption is right-aligned and ends at -10, the number left-aligned from 10, so the gap
  // between them stays 20 however long the number grows. Together they span 330 to 750 on the
  // 1080-wide menu, between the achievements button, which ends at 320, and the settings button,
  // which starts at 760.
  Label(scene, "BestCaption", m, {0.5f, 0}, {-110, 550}, {200, 70}, Phrase("BEST"), 48, TextAnchor::MiddleRight, kGold,
        true);
  menu->_highScoreText = Label(scene, "HighScore", m, {0.5f, 0}, {110, 550}, {200, 80}, "0", 64, TextAnchor::MiddleLeft,
                               Color::White(), true);
  Label(scene, "TapToPlay", m, {0.5f, 0}, {0, 470}, {1000, 80}, Phrase("Press and hold to shoot"), 52,
        TextAnchor::MiddleCenter, Color::White(), true)
      ->outline = true;
  // Both builders take two parents: the panel goes on the canvas and the button that opens it on
  // the menu. The button thus shows and fades with the menu, while the opened panel does not
  // depend on the menu's group.
  BuildPopUpSettings(scene, canvas, m);
  BuildLevelAchievements(scene, canvas, m);
}

void BuildUpgrades(Scene& scene, Transform* canvas) {
  auto* panel = MakeScreen<IncrementalUI>(scene, "IncrementalUI", canvas, {0.5f, 0}, {0, 175}, {1000, 290},
                                          Color::Hex(0x1B2A4A, 0.8f));
  Transform* p = panel->transform();
  Label(scene, "Title", p, {0.5f, 1}, {0, -40}, {900, 60}, Phrase("UPGRADES"), 44, TextAnchor::MiddleCenter, kGold,
        true);
  // Four parallel arrays: index i picks the name, level label, cost label and button of one
  // upgrade. Adding or reordering an upgrade means changing all of them alike. The pointers lead
  // to the panel's own fields, which lets the loop fill them.
  const char* names[] = {"Accuracy", "Coin Bonus", "Offline Earnings"};
  Ref<Text>* levels[] = {&panel->_accuracyLv, &panel->_coinsLv, &panel->_offlineLv};
  Ref<Text>* costs[] = {&panel->_accuracyCost, &panel->_coinsCost, &panel->_offlineCost};
  Ref<Button>* buttons[] = {&panel->_accuracyButton, &panel->_coinsButton, &panel->_offlineButton};
  for (int i = 0; i < 3; ++i) {
    const float x = -320.0f + 320.0f * i;
    // Caption and handler are left empty on purpose of layout: the name, level and price are
    // separate labels added below, and the view reaches the button through its field.
    Button* button =
        MakeButton(scene, std::string(names[i]) + "Button", p, {0.5f, 0.5f}, {x, -30}, {290, 200}, "", kAccent, {});
    Transform* bt = button->transform();
    Label(scene, "Name", bt, {0.5f, 1}, {0, -30}, {280, 50}, Phrase(names[i]), 34, TextAnchor::MiddleCenter,
          Color::White(), true);
    *levels[i] = Label(scene, "Level", bt, {0.5f, 0.5f}, {0, 5}, {280, 50}, Phrase("lv {0}", {"1"}), 36,
                       TextAnchor::MiddleCenter, Color::White());
    GameObject* cost = Widget(scene, "Cost", bt, {0.5f, 0}, {0, 40}, {280, 60})->gameObject();
    *costs[i] = Label(scene, "CostText", cost->transform(), {0.5f, 0.5f}, {0, 0}, {280, 60}, "50", 40,
                      TextAnchor::MiddleCenter, kGold, true);
    // The badge takes the same spot as the price, so the two are alternatives. The price is the
    // one visible at first; IncrementalItem holds both objects and can swap them.
    GameObject* rv = Panel(scene, "RvImage", bt, {0.5f, 0}, {0, 40}, {200, 56}, kVideo, 20)->gameObject();
    Label(scene, "RvText", rv->transform(), {0.5f, 0.5f}, {0, 0}, {200, 56}, Phrase("VIDEO"), 34,
          TextAnchor::MiddleCenter, Color::White(), true);
    rv->SetActive(false);
    *buttons[i] = button;
    auto* item = button->gameObject()->AddComponent<IncrementalItem>();
    item->cost = cost;
    item->RvImage = rv;
    item->button = button;
    // Items are added in the order of the arrays above: accuracy, coins, offline.
    panel->incrementalItems.push_back(item);
  }
}

void BuildOfflineEarnings(Scene& scene, Transform* canvas) {
  auto* panel =
      MakeScreen<OfflineEarningsUI>(scene, "OfflineEarningsUI", canvas, {0.5f, 0.5f}, {0, 0}, {860, 760}, kPanel);
  Transform* p = panel->transform();
  Label(scene, "Title", p, {0.5f, 1}, {0, -90}, {800, 100}, Phrase("Offline Earnings"), 66, TextAnchor::MiddleCenter,
        kGold, true);
  Label(scene, "Away", p, {0.5f, 1}, {0, -190}, {800, 70}, Phrase("While you were away"), 44, TextAnchor::MiddleCenter,
        Color::White());
  panel->_coinsText = Label(scene, "Coins", p, {0.5f, 0.5f}, {0, 40}, {700, 130}, "0", 110, TextAnchor::MiddleCenter,
                            Color::White(), true);
  // Neither button gets a handler here, unlike those of the mission panel; the view has them in
  // its fields. Centred at ±190 and 340 wide, they leave 40 units between them.
  panel->_claimButton =
      MakeButton(scene, "ClaimButton", p, {0.5f, 0}, {-190, 130}, {340, 130}, Phrase("Claim"), kAccent, {});
  panel->_rvButton =
      MakeButton(scene, "RvButton", p, {0.5f, 0}, {190, 130}, {340, 130}, Phrase("Claim x3"), kVideo, {});
  GameObject* burst = Widget(scene, "CoinsAnimation", p, {0.5f, 0.5f}, {0, 40}, {400, 200})->gameObject();
  for (int i = 0; i < 6; ++i)
    Panel(scene, "Coin", burst->transform(), {0.5f, 0.5f}, {-150.0f + 60.0f * i, (i % 2) * 40.0f}, {50, 50}, kGold, 25);
  burst->SetActive(false);
  panel->_coinsAnimation = burst;
}

void BuildSettings(Scene& scene, Transform* canvas) {
  // Opaque: it opens over the other panels and must read whole.
  auto* panel =
      MakeScreen<SettingUI>(scene, "SettingUI", canvas, {0.5f, 0.5f}, {0, 0}, {860, 1000}, Color::Hex(0x1B2A4A));
  Transform* p = panel->transform();
  Label(scene, "Title", p, {0.5f, 1}, {0, -90}, {800, 100}, Phrase("SETTINGS"), 70, TextAnchor::MiddleCenter, kGold,
        true);
  // Pairs each statistic's caption with the field that will hold its value label. The caption also
  // serves as the object's name and as the phrase to look up, so a new line needs just one more
  // entry.
  struct Row {
    const char* caption;
    Ref<Text>* field;
  } rows[] = {{"Best", &panel->_highScore}, {"Makes/Shots", &panel->_shots}, {"Make %", &panel->_percentage}};
  float y = 250;
  for (const Row& row : rows) {
    Label(scene, row.caption, p, {0.5f, 0.5f}, {-180, y}, {420, 80}, Phrase(row.caption), 46, TextAnchor::MiddleLeft,
          Color::Hex(0xC8D2E6));
    *row.field = Label(scene, std::string(row.caption) + "Value", p, {0.5f, 0.5f}, {220, y}, {340, 80}, "0", 50,
                       TextAnchor::MiddleRight, Color::White(), true);
    y -= 100;
  }
  SettingUI* s = panel;
  // Makes one on/off row. `tick` is an output: it receives the object of the fill that SwitchFace
  // returns, so activating it shows the switch as on and deactivating it uncovers the dark track.
  auto switchRow = [&](const char* caption, float yy, Ref<GameObject>& tick, std::function<void()> onClick) {
    Button* b = MakeButton(scene, std::string(caption) + "Switch", p, {0.5f, 0.5f}, {0, yy}, {620, 110}, caption,
                           Color::Hex(0x56657F), std::move(onClick));
    if (Text* label = b->GetComponentInChildren<Text>(true)) {
      // The caption stays clear of the switch.
      label->alignment = TextAnchor::MiddleLeft;
      if (auto* rt = label->gameObject()->GetComponent<RectTransform>()) {
        // With the label anchored at the button's centre, it spans -270 to 150. The switch is
        // centred 95 from the right edge of the 620-wide button, at 215, and being 130 wide it
        // starts at 150, just where the label ends.
        rt->sizeDelta = {420, 110};
        rt->anchoredPosition = {-60, 0};
      }
    }
    tick = SwitchFace(scene, b->transform())->gameObject();
  };
  // The string behind c_str() need not live longer than this statement, so switchRow must use the
  // caption at once and not store the pointer or capture it in a handler.
  switchRow(Phrase("Sound").c_str(), -90, panel->_soundTick, [s] { s->SwitchSound(); });
  switchRow(Phrase("Haptics").c_str(), -220, panel->_hapticTick, [s] { s->SwitchHaptic(); });
  MakeButton(scene, "Close", p, {0.5f, 0}, {0, 100}, {420, 120}, Phrase("OK"), kAccent, [s] { s->Hide(); });
}

void BuildGameComplete(Scene& scene, Transform* canvas) {
  auto* screen = MakeScreen<GameComplete>(scene, "GameComplete", canvas, {0.5f, 0.5f}, {0, 40}, {860, 760}, kPanel);
  Transform* p = screen->transform();
  Label(scene, "Title", p, {0.5f, 1}, {0, -90}, {800, 100}, Phrase("LEVEL DONE"), 70, TextAnchor::MiddleCenter, kGold,
        true);
  screen->_score = Label(scene, "Score", p, {0.5f, 0.5f}, {0, 90}, {700, 120}, "0", 100, TextAnchor::MiddleCenter,
                         Color::White(), true);
  screen->_perfects =
      Label(scene, "Perfects", p, {0.5f, 0.5f}, {0, -40}, {700, 80}, "0", 60, TextAnchor::MiddleCenter, Color::White());
  GameComplete* s = screen;
  Button* b = MakeButton(scene, "Continue", p, {0.5f, 0}, {0, 120}, {520, 130}, Phrase("CONTINUE"), kAccent,
                         [s] { s->ContinueClick(); });
  // Handed to the view so that it can change the wording of the button.
  screen->_buttonText = b->GetComponentInChildren<Text>(true);
}
}  // namespace

Text* BuildLevelUI(Scene& scene) {
  // Screen types are tied to their ids before any screen is built and before the UIManager object
  // is created at the end. Only these four have an id here; the other panels are built without
  // one.
  UIManager::BindScreen<MissionComplete>(UIManager::Screen::Mission);
  UIManager::BindScreen<MainMenuScreen>(UIManager::Screen::MainMenu);
  UIManager::BindScreen<ScoreUI>(UIManager::Screen::Score);
  UIManager::BindScreen<GameComplete>(UIManager::Screen::GameComplete);

  GameObject* adsObject = scene.CreateGameObject("AdsManager");
  adsObject->AddComponent<AdsManager>();
  // Drawing is switched on only when there is a display and the current provider is the simulated
  // one; for another provider the cast gives null and nothing changes.
  if (!GameConfig::Get().headless)
    if (auto* sim = dynamic_cast<AdsSimulatedProvider*>(&AdsSdk::Current())) sim->set_drawing(true);

  GameObject* canvasObject = MakeCanvas(scene, "Canvas");
  Transform* canvas = canvasObject->transform();

  // Stays active with empty text, so it shows nothing until written to. It is the function's
  // result: the level scene passes it to the game manager as perfectText. Being made first on the
  // canvas, it lies beneath the screens that follow.
  Text* hint = Label(scene, "PerfectText", canvas, {0.5f, 0.5f}, {0, 380}, {900, 140}, "", 110,
                     TextAnchor::MiddleCenter, kGold, true);
  hint->outline = true;
  {
    auto* score = MakeScreen<ScoreUI>(scene, "ScoreUI", canvas, {0.5f, 1}, {0, -330}, {700, 200}, Color{0, 0, 0, 0});
    Text* t = Label(scene, "Score", score->transform(), {0.5f, 0.5f}, {0, 0}, {700, 200}, "0", 170,
                    TextAnchor::MiddleCenter, Color::White(), true);
    t->outline = true;
    score->_scoreText = t;
  }
  {
    GameObject* rc = scene.CreateGameObject("ReinforcementController");
    auto* reinforcement = rc->AddComponent<ReinforcementController>();
    GameObject* parent = Stretch(scene, "PraiseWords", canvas)->gameObject();
    // Each word becomes an object of its own, all at the same spot, and the controller gets one
    // entry per word; extending the list is enough to add another. The object keeps the word as
    // written here, while the visible text comes from Phrase.
    for (const char* word : {"Nice!", "Great!", "Awesome!", "Splash!", "On fire!"}) {
      Text* t = Label(scene, word, parent->transform(), {0.5f, 0.5f}, {0, 180}, {900, 140}, Phrase(word), 100,
                      TextAnchor::MiddleCenter, kAccent, true);
      reinforcement->_positiveReinforcement.push_back(t->gameObject());
    }
    reinforcement->_animationParent = parent;
    reinforcement->offset = {0, 2.2f, 0};
    reinforcement->distance = 1.0f;
  }
  // Creation order is stacking order, later siblings being drawn over earlier ones. The full-size
  // menu therefore comes first, with the upgrades and the progression bar above it; settings come
  // after the HUD and the mission panel, from which they can be opened or which they may cover,
  // and the offline earnings lie on top.
  BuildMainMenu(scene, canvas);
  BuildUpgrades(scene, canvas);
  BuildProgressionBar(scene, canvas);
  BuildHud(scene, canvas);
  BuildMissionPanel(scene, canvas);
  BuildGameComplete(scene, canvas);
  BuildSettings(scene, canvas);
  BuildOfflineEarnings(scene, canvas);

  // Created last, when the bindings and all the screens are already in place.
  scene.CreateGameObject("UIManager")->AddComponent<UIManager>();
  return hint;
}

}  // namespace GameScenes

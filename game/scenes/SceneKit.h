#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class BallPool;
class Button;
class CameraBrain;
class CameraController;
class ParticleSystem;
class SliderUpdater;
class Image;
class RectTransform;
class Scene;
class Slider;
class Text;
class Texture;
enum class TextAnchor;

// Small helpers the scene builders share: objects with meshes, UI widgets in
// canvas units (reference 1080×1920, origin at the parent's pivot), labels,
// buttons, the ball template and the characters.
namespace SceneKit {

// The interface's colours, shared by both variants' screens.
namespace Palette {
inline constexpr Color kPanel = Color::Hex(0x1B2A4A, 0.92f);      // screens and result panels
inline constexpr Color kListPanel = Color::Hex(0x1B2A4A, 0.95f);  // the leaderboard and achievements lists
inline constexpr Color kRow = Color::Hex(0x2B3D63);
inline constexpr Color kAccent = Color::Hex(0xF2994A);
inline constexpr Color kGold = Color::Hex(0xFFD54A);
inline constexpr Color kMuted = Color::Hex(0xC8D2E6);
}  // namespace Palette

std::shared_ptr<Material> Lit(const Color& c, float gloss = 0.3f);

// A mesh or texture built from fixed inputs, made on first use and kept for
// the rest of the run: every scene load shares it instead of building it again
// (nothing changes them once built). `key` names the inputs.
std::shared_ptr<Mesh> KeptMesh(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& build);
std::shared_ptr<Texture> KeptTexture(const std::string& key, const std::function<std::shared_ptr<Texture>()>& build);

GameObject* Node(Scene& scene, const std::string& name, Transform* parent = nullptr,
                 const Vector3& localPos = Vec3::zero);
GameObject* Solid(Scene& scene, const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m,
                  const Vector3& localPos, Transform* parent = nullptr);

// The engine camera tagged "MainCamera" with its virtual-camera brain
// (ease in-out blends of 1 s).
CameraBrain* MainCamera(Scene& scene);

// The camera rig of both scenes: the main camera (the ball camera hands back
// to the player camera in 0.6 s), the rig looking at `lookTarget`, the player
// camera at `playerStart` facing `playerLook`, and the ball camera on a dolly
// whose path the shooter supplies. Both cameras are set on the rig.
CameraController* BuildCameraRig(Scene& scene, Transform* lookTarget, const Vector3& playerStart,
                                 const Vector3& playerLook);

// The confetti burst of a make, just under the ring of the hoop at `hoopRoot`.
ParticleSystem* MakeBurst(Scene& scene, Transform* hoopRoot);

// The text of a phrase for a label, in the current language (the phrase name
// is the English text; "{0}"… take `args`).
std::string Phrase(const std::string& name, std::initializer_list<std::string> args = {});

// UI. Anchors are fractions of the parent's rectangle; position and size in canvas units.
GameObject* MakeCanvas(Scene& scene, const std::string& name, int sortingOrder = 0);
RectTransform* Widget(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos,
                      Vector2 size);
RectTransform* Stretch(Scene& scene, const std::string& name, Transform* parent);
Image* Panel(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
             const Color& color, float cornerRadius = 24.0f);
Text* Label(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
            const std::string& text, float fontSize, TextAnchor alignment, const Color& color = Color::White(),
            bool bold = false);
Button* MakeButton(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::string& caption, const Color& color, std::function<void()> onClick);
Slider* MakeSlider(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const Color& back, const Color& fill);

// The power meter, bottom centre of `canvas` at height `y`: a slider with the
// default and flick fills and the perfect zone at its end; it never blocks presses.
SliderUpdater* PowerMeter(Scene& scene, Transform* canvas, float y, float exponent);

// The interface's sounds (button clicks, coin chimes) on their own object.
void InterfaceSounds(Scene& scene);

// A ball rack: a low stand with five slots in a row; takes `maxBalls` balls.
BallPool* BuildRack(Scene& scene, const std::string& name, Transform* parent, const Vector3& localPos, int maxBalls);

// The ball template: sphere mesh, rigid body, sphere collider, money-ball skin
// and (first child) the flight effect. Inactive; copies are made from it.
GameObject* BallTemplate(Scene& scene);

// A character: low-poly rig with a renderer per bone, shooter animator and a
// character capsule. `shirt` colours it. Returns the character object.
struct Character {
  GameObject* object = nullptr;
  Transform* rightHand = nullptr;
};
Character BuildCharacter(Scene& scene, const std::string& name, Transform* parent, const Color& shirt,
                         const Color& shorts, float jumpTimer);

}  // namespace SceneKit

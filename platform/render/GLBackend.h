#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawGroup.h"
#include "platform/render/FrameData.h"

class Material;
class Mesh;
class Texture;

// The GL half of the renderer: programs, buffers, textures and the draw calls
// of one FrameData. Needs a current context for every call.
class GLBackend {
 public:
  struct Counters {
    int drawCalls = 0;
    int triangles = 0;
  };
  static constexpr int kShadowMapSize = 1024;
  // A mesh vertex as the lit and unlit programs read it.
  struct GpuVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint32_t color;
  };

  bool Init(void* (*getProc)(const char*));
  void Shutdown();
  Counters Draw(const FrameData& frame);
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  bool isES() const { return es_; }
  // The 3D pass is drawn at this fraction of the window's size and scaled up;
  // the UI is always drawn at full size. 1 draws straight to the window.
  float renderScale() const { return renderScale_; }
  void set_renderScale(float scale);
  // Mesa's software rasteriser (no GPU).
  bool isSoftware() const { return software_; }
  // Small moving meshes in grouped draws (DrawGroup); off: one call each.
  void set_grouping(bool on) { grouping_ = on; }

 private:
  struct Program {
    unsigned id = 0;
    int model = -1, viewProj = -1, normalMat = -1, lightViewProj = -1, uvScale = -1;
    int color = -1, tex = -1, shadowMap = -1, toLight = -1, lightColor = -1;
    int ambientSky = -1, ambientGround = -1, camPos = -1, gloss = -1, shadowStrength = -1, shadowTexel = -1;
    int fog = -1, fogColor = -1;
    int invViewProj = -1, skyTint = -1, horizon = -1, ground = -1, toSun = -1, sunColor = -1;
    int rotation = -1, exposure = -1, clouds = -1, cloudScale = -1, screen = -1;
    int tex1 = -1, tex2 = -1, tex3 = -1;
  };
  bool Build(Program& p, const char* vs, const char* fs, const char* name);
  void Locate(Program& p);
  // Points a grouped program's block of slots at SlotBlocks::kBinding; false
  // if it has none.
  static bool BindSlots(const Program& p);
  bool Upload(const Mesh& mesh);
  void Bind(const Texture* texture, int unit);
  // The texture each unit holds within a frame (0: not known), and the active unit.
  static constexpr int kTextureUnits = 5;
  unsigned bound_[kTextureUnits] = {};
  int activeUnit_ = -1;
  bool BoundTexture(int unit, unsigned id) const;
  void UseUnit(int unit);
  void DrawShadows(const FrameData& f, Counters& c);
  void DrawCamera(const FrameData& f, const CameraFrame& cam, Counters& c);
  void DrawItems(const FrameData& f, const CameraFrame& cam, const std::vector<DrawItem>& items, Counters& c);
  void DrawSky(const FrameData& f, const CameraFrame& cam, Counters& c);
  // The sky program for this view: without the sun when its glow cannot
  // reach the screen (built when first needed; the full one if that fails).
  const Program& SkyFor(const CameraFrame& cam, const Vector3& toSun, const Color& sunColor, float exposure);
  Program skySunless_;
  bool skySunlessFailed_ = false;
  // Puts the camera's solid then soft quads into the immediate buffer.
  void SendImmediate(const CameraFrame& cam);
  // Quads [firstQuad, firstQuad + quads) of what SendImmediate sent.
  void DrawImmediate(std::size_t firstQuad, std::size_t quads, const CameraFrame& cam, const Texture* tex,
                     Counters& c);
  void DrawUI(const FrameData& f, Counters& c);
  // Fills `ibo` (bound to the current vertex array) with the index pattern of
  // at least `quads` quads, if `capacity` quads are fewer.
  static void QuadPattern(unsigned ibo, std::size_t quads, std::size_t& capacity);

  bool es_ = false;
  Program lit_, shadow_, sky_, unlit_, ui_;
  // The lit program without fog, with and without a texture; lit_ has both.
  Program litClear_, litPlain_;
  const Program& LitFor(const FrameData& f, bool textured) const;
  // The UI programs for batches of one and two textures.
  Program uiOne_, uiTwo_;
  // The window size uScreen holds in uiOne_, uiTwo_ and ui_.
  int uiScreen_[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
  // immIbo_ holds the index pattern of quads, grown as needed.
  unsigned immIbo_ = 0;
  std::size_t immQuads_ = 0;
  unsigned emptyVao_ = 0, uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  // The cameras' immediate quads, written in turn into a ring of buffers.
  struct ImmediateBuffer {
    unsigned vao = 0, vbo = 0;
    std::size_t capacity = 0;  // bytes
    void* fence = nullptr;     // GLsync: set when left, after the draws that read it
  };
  // Writes the two lists one after the other at the start of `b`: into the
  // storage it has when no draw still reads it (mapped without waiting where
  // the context maps buffers), else into new storage.
  void WriteImmediate(ImmediateBuffer& b, const ImmediateVertex* first, std::size_t firstCount,
                      const ImmediateVertex* second, std::size_t secondCount);
  static constexpr int kImmediateRing = 3;
  ImmediateBuffer immRing_[kImmediateRing];
  int immAt_ = 0;         // the buffer that holds immSent_
  bool mapping_ = false;  // buffers can be mapped and fenced
  bool grouping_ = true;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  // The settled shadow casters in one world-space stream, one draw, rebuilt
  // only when one of them, its data or its place changes; small moving casters
  // are drawn grouped (DrawGroup), the rest one by one.
  bool MergeShadowCasters(const FrameData& f);
  // Small untextured one-sided settled lit meshes of the opaque list go out the
  // same way, their colour and gloss baked into the vertices; the rest are drawn
  // one by one. `rest` receives the items not merged.
  void DrawMergedOpaque(const FrameData& f, const CameraFrame& cam, std::vector<DrawItem>& rest, Counters& c);
  void UseLit(const FrameData& f, const CameraFrame& cam, const Program& p);
  void SetLitUniforms(const FrameData& f, const CameraFrame& cam, const Program& p);
  // The camera whose uniforms each lit program holds this frame: the lit
  // program and its two lighter variants, then the grouped one.
  const CameraFrame* litUniformsFor_[4] = {};
  int LitSlot(const Program* p) const { return p == &litGroup_ ? 3 : p == &litPlain_ ? 2 : p == &litClear_ ? 1 : 0; }
  // Moves the small moving meshes of `items` that `group` can hold into one
  // draw a slot each (when there are two or more), the rest into `rest`.
  void DrawGrouped(const FrameData& f, const CameraFrame* cam, const std::vector<DrawItem>& items, DrawGroup& group,
                   std::vector<DrawItem>& rest, Counters& c);
  // The lit and shadow programs reading their matrices by slot (id 0: not
  // built, every mesh is drawn one by one).
  Program litGroup_, shadowGroup_;
  DrawGroup shadowDrawGroup_;
  std::vector<DrawGroup> cameraGroups_;  // one a camera, in the frame's order
  std::vector<DrawItem> movingCasters_;
  std::vector<const DrawItem*> groupItems_;
  std::vector<DrawItem> groupRest_;
  SlotBlocks slotBlocks_;
  std::vector<float> groupBlock_;  // one call's block of slots
  unsigned mergedVao_ = 0, mergedVbo_ = 0, mergedIbo_ = 0;
  std::vector<GpuVertex> mergedVertices_;
  std::vector<std::uint32_t> mergedIndices_;
  std::vector<std::uint64_t> mergedSignature_, mergedSignatureScratch_;
  std::vector<DrawItem> restScratch_;
  std::size_t mergedVertCapacity_ = 0, mergedIdxCapacity_ = 0;
  unsigned shadowVao_ = 0, shadowVbo_ = 0, shadowIbo_ = 0;
  std::vector<Vector3> shadowVertices_;
  std::vector<std::uint32_t> shadowIndices_;
  std::vector<std::uint64_t> shadowSignature_, shadowSignatureScratch_;
  std::size_t shadowVertCapacity_ = 0, shadowIdxCapacity_ = 0;
  bool EnsureSceneTarget(int width, int height);
  void DrawSceneTarget();
  unsigned sceneQuadVao_ = 0, sceneQuadVbo_ = 0;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int sceneW_ = 0, sceneH_ = 0;
  float renderScale_ = 1.0f;
  bool software_ = false;
  bool shadowsDrawn_ = false;
  std::size_t uiVertCapacity_ = 0, uiQuads_ = 0;
  // The UI vertices the buffer holds.
  std::vector<UIVertex> uiSent_;
  // The immediate quads the buffer immRing_[immAt_] holds.
  std::vector<ImmediateVertex> immSent_;
  std::shared_ptr<Texture> softDisc_;
  int width_ = 0, height_ = 0;
};

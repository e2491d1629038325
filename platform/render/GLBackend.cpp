/*
 * Draws a gathered frame with GL: the shadow map, then the cameras in order, at a reduced size if
 * asked for, then the UI at full size. A camera's opaque items pass through three stages, merged,
 * grouped and one by one, where each stage hands on what it did not take. Uploads are skipped by
 * comparing versions, signatures or bytes with what the buffers hold. Bound textures, the active
 * unit and the lit uniforms are cached for a frame, so code that changes them directly must also
 * update the caches. Init comes before Draw, and Shutdown while the context is current.
 */
#include "platform/render/GLBackend.h"

#include <algorithm>
#include <iterator>

#include <cstring>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/GL.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Mipmaps.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shaders.h"
#include "platform/render/SkyClouds.h"
#include "platform/render/SkySun.h"
#include "platform/render/Texture.h"

namespace {
using MeshVertex = GLBackend::GpuVertex;
// The attribute offsets are written as plain numbers, so these sizes must hold: 12 + 12 + 8 + 4
// for a mesh vertex, 12 + 8 + 4 for an immediate one and 8 + 8 + 4 + 8 + 8 + 8 for a widget's.
// They also rule out padding, which would spoil the byte comparisons of sent vertices.
static_assert(sizeof(MeshVertex) == 36);
static_assert(sizeof(ImmediateVertex) == 24);
static_assert(sizeof(UIVertex) == 44);

// With an index buffer bound, GL takes the pointer argument of DrawElements as a byte offset into
// that buffer.
void* Offset(std::size_t n) { return reinterpret_cast<void*>(n); }

void Uniform(int loc, const Color& c) {
  // A location is -1 when the program does not use the uniform, so one set of calls serves
  // programs with different uniforms.
  if (loc >= 0) gl::Uniform4f(loc, c.r, c.g, c.b, c.a);
}
void Uniform3(int loc, const Color& c) {
  if (loc >= 0) gl::Uniform3f(loc, c.r, c.g, c.b);
}
void Uniform(int loc, const Vector3& v) {
  if (loc >= 0) gl::Uniform3f(loc, v.x, v.y, v.z);
}
void Uniform(int loc, const Matrix4x4& m) {
  if (loc >= 0) gl::UniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
}
void Uniform(int loc, float v) {
  if (loc >= 0) gl::Uniform1f(loc, v);
}

// Streams `bytes` into `buffer`. The old storage is orphaned first, so that the
// driver never waits for draws that still read it.
void Stream(GLenum target, unsigned buffer, const void* data, std::size_t bytes, std::size_t& capacity) {
  // Binding an index buffer changes the bound vertex array, so the caller binds the array that
  // owns `buffer` first.
  gl::BindBuffer(target, buffer);
  // Half as much again leaves room to grow: 1000 bytes into a capacity of 800 make it 1500, and a
  // later 1200 bytes keep that size. The capacity does not shrink.
  if (bytes > capacity) capacity = bytes * 3 / 2;
  gl::BufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  // WebGL 2 reads a length of 0 as "to the end of the source" (the whole heap).
  if (bytes > 0) gl::BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}
}  // namespace

namespace {
// The attributes of MeshVertex, for the bound vertex array and buffer.
void MeshLayout() {
  gl::SetAttributes(sizeof(MeshVertex), {{0, 3, GL_FLOAT, false, 0},
                                         {1, 3, GL_FLOAT, false, 12},
                                         {2, 2, GL_FLOAT, false, 24},
                                         {3, 4, GL_UNSIGNED_BYTE, true, 32}});
}

}  // namespace

// Fails if a required function is missing or one of the basic programs does not build. Grouped
// programs, buffer mapping and the shadow map are optional: without them a flag or a zero name
// sends drawing down a plainer path.
bool GLBackend::Init(void* (*getProc)(const char*)) {
  if (!gl::Load(getProc)) return false;
  const char* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
  // Set before the first Build, which picks the shader header by it.
  es_ = version && std::strstr(version, "OpenGL ES");
  const char* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  // A software rasteriser gets its own choice of shadow filter, sky shader and grouping below.
  software_ = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
  Log::Info(std::string("OpenGL: ") + (version ? version : "?") + ", " +
            reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
  const bool hard = RenderSettings::HardShadows(software_);
  if (hard) Log::Info("Shadows: one filtered tap (hard edges)");
  if (!RenderSettings::Grouped(software_)) Log::Info("Draws: small moving meshes one by one (not grouped)");
  const ShaderSource& lit = Shaders::Lit(true, true, hard);
  const ShaderSource& litClear = Shaders::Lit(false, true, hard);
  const ShaderSource& litPlain = Shaders::Lit(false, false, hard);
  bool ok = Build(lit_, lit.vertex, lit.fragment, "lit") &&
            Build(litClear_, litClear.vertex, litClear.fragment, "lit (no fog)") &&
            Build(litPlain_, litPlain.vertex, litPlain.fragment, "lit (no fog, no texture)") &&
            Build(shadow_, Shaders::ShadowDepth().vertex, Shaders::ShadowDepth().fragment, "shadow") &&
            Build(sky_, Shaders::Sky(true, software_).vertex, Shaders::Sky(true, software_).fragment, "sky") &&
            Build(unlit_, Shaders::Unlit().vertex, Shaders::Unlit().fragment, "unlit") &&
            Build(ui_, Shaders::UI().vertex, Shaders::UI().fragment, "ui") &&
            Build(uiOne_, Shaders::UISlots(1).vertex, Shaders::UISlots(1).fragment, "ui (one texture)") &&
            Build(uiTwo_, Shaders::UISlots(2).vertex, Shaders::UISlots(2).fragment, "ui (two textures)");
  if (!ok) {
    gl::Unload();
    return false;
  }
  // Without the grouped programs every mesh is drawn by a call of its own.
  // The grouped lit program is the untextured, fogless one (what it draws is
  // untextured; a frame with fog draws those meshes one by one), with the
  // same shadow filter as the rest.
  const ShaderSource& litFull = Shaders::Lit(false, false, hard);
  const std::string litGrouped = GroupedVertexShader(litFull.vertex, true);
  const std::string shadowGrouped = GroupedVertexShader(Shaders::ShadowDepth().vertex, false);
  // The chain stops at the first failure, so one program may already exist when the other fails.
  // Both are then deleted and zeroed, as DrawGrouped decides by a program's id whether it may
  // group.
  if (litGrouped.empty() || shadowGrouped.empty() ||
      !Build(litGroup_, litGrouped.c_str(), litFull.fragment, "lit (grouped)") ||
      !Build(shadowGroup_, shadowGrouped.c_str(), Shaders::ShadowDepth().fragment, "shadow (grouped)") ||
      !BindSlots(litGroup_) || !BindSlots(shadowGroup_)) {
    Log::Warning("Grouped programs unavailable: moving meshes are drawn one by one");
    for (Program* p : {&litGroup_, &shadowGroup_})
      if (p->id) gl::DeleteProgram(p->id);
    litGroup_ = {};
    shadowGroup_ = {};
  }
  // The five calls are of use only together: writing without synchronisation needs fences to tell
  // when a buffer is idle. If one is missing, data goes through BufferSubData.
  mapping_ = gl::MapBufferRange && gl::UnmapBuffer && gl::FenceSync && gl::ClientWaitSync && gl::DeleteSync;
  if (litGroup_.id) slotBlocks_.Init(mapping_);
  // A core context draws nothing without a bound vertex array, even when the shader reads no
  // attributes, as with the sky's triangle.
  gl::GenVertexArrays(1, &emptyVao_);
  // Particles and lines.
  auto immediateLayout = [] {
    // Locations 0, 2 and 3 mean the same as in MeshLayout, so the unlit program can draw meshes
    // and immediate quads alike. Location 1, the normal, stays off.
    gl::SetAttributes(sizeof(ImmediateVertex),
                      {{0, 3, GL_FLOAT, false, 0}, {2, 2, GL_FLOAT, false, 12}, {3, 4, GL_UNSIGNED_BYTE, true, 20}});
  };
  gl::GenBuffers(1, &immIbo_);
  for (ImmediateBuffer& b : immRing_) {
    // A vertex array records which buffer its attributes read, so each buffer of the ring has an
    // array of its own and switching buffers is one bind.
    gl::GenVertexArrays(1, &b.vao);
    gl::GenBuffers(1, &b.vbo);
    gl::BindVertexArray(b.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, b.vbo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, immIbo_);  // the quads' pattern, shared
    immediateLayout();
  }
  // The quad that puts the scaled 3D pass on the window, made once.
  gl::GenVertexArrays(1, &sceneQuadVao_);
  gl::GenBuffers(1, &sceneQuadVbo_);
  gl::BindVertexArray(sceneQuadVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, sceneQuadVbo_);
  // Corners in triangle strip order, already in clip space: DrawSceneTarget draws them with
  // identity matrices. Texture row 0 is the bottom one, so uv 0, 0 belongs to the corner -1, -1.
  const ImmediateVertex quad[4] = {{{-1, -1, 0}, {0, 0}, 0xFFFFFFFFu},
                                   {{1, -1, 0}, {1, 0}, 0xFFFFFFFFu},
                                   {{-1, 1, 0}, {0, 1}, 0xFFFFFFFFu},
                                   {{1, 1, 0}, {1, 1}, 0xFFFFFFFFu}};
  gl::BufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  immediateLayout();
  // Widgets.
  gl::MakeVertexArray(uiVao_, uiVbo_, uiIbo_);
  gl::SetAttributes(sizeof(UIVertex), {{0, 2, GL_FLOAT, false, 0},
                                       {1, 2, GL_FLOAT, false, 8},
                                       {2, 4, GL_UNSIGNED_BYTE, true, 16},
                                       {3, 2, GL_FLOAT, false, 20},
                                       {4, 2, GL_FLOAT, false, 28},
                                       {5, 2, GL_FLOAT, false, 36}});
  // Merged opaque meshes: the meshes' own layout.
  gl::MakeVertexArray(mergedVao_, mergedVbo_, mergedIbo_);
  MeshLayout();
  // Merged shadow casters: positions only.
  gl::MakeVertexArray(shadowVao_, shadowVbo_, shadowIbo_);
  // The merged casters are stored in world space and depth needs no normals or colours, so a
  // vertex is 12 bytes instead of 36.
  gl::SetAttributes(sizeof(Vector3), {{0, 3, GL_FLOAT, false, 0}});
  gl::BindVertexArray(0);
  // Shadow map.
  gl::GenTextures(1, &shadowTex_);
  gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling compares a reference depth with the stored one and returns the result, 1 where the
  // reference is not farther. With linear filtering the results of neighbouring texels are
  // blended, not their depths.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::GenFramebuffers(1, &shadowFbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // The framebuffer has depth alone. Without these two calls a desktop GL 3.3 context may call it
  // incomplete for want of a colour attachment.
  GLenum none = GL_NONE;
  gl::DrawBuffers(1, &none);
  gl::ReadBuffer(GL_NONE);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("Shadow map framebuffer incomplete: shadows off");
    gl::DeleteFramebuffers(1, &shadowFbo_);
    // Draw tests this name: at 0 DrawShadows is not called, shadowsDrawn_ stays false and the lit
    // programs get a shadow strength of 0.
    shadowFbo_ = 0;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  // A soft round spot for sparks.
  softDisc_ = std::make_shared<Texture>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Measured from pixel centres, so the disc is symmetric: x = 0 gives -0.984 and x = 63 gives
      // 0.984.
      float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = Mathf::Clamp01(1.0f - d);
      // A smooth step from rim to centre: halfway out a is 0.5 and so is the alpha, while at
      // distance 1 and in the corners it is 0, which hides the quad's edges.
      softDisc_->SetPixel(x, y, {1, 1, 1, a * a * (3.0f - 2.0f * a)});
    }
  return true;
}

// The order matters. GL names are deleted while the functions are still loaded, Unload then clears
// the pointers, and Forget comes after it. A second call returns at once, because nothing is
// loaded any more.
void GLBackend::Shutdown() {
  if (!gl::Loaded()) return;
  GpuResources::Flush();
  for (Program* p : {&lit_, &litClear_, &litPlain_, &shadow_, &sky_, &skySunless_, &unlit_, &ui_, &uiOne_, &uiTwo_,
                     &litGroup_, &shadowGroup_})
    if (p->id) gl::DeleteProgram(p->id);
  shadowDrawGroup_.Release();
  slotBlocks_.Release();
  for (DrawGroup& g : cameraGroups_) g.Release();
  unsigned buffers[] = {immIbo_, uiVbo_, uiIbo_, shadowVbo_, shadowIbo_, mergedVbo_, mergedIbo_, sceneQuadVbo_};
  // The counts 8 and 5 must follow the arrays' lengths. Names that are still 0 are ignored by GL.
  gl::DeleteBuffers(8, buffers);
  unsigned arrays[] = {emptyVao_, uiVao_, shadowVao_, mergedVao_, sceneQuadVao_};
  gl::DeleteVertexArrays(5, arrays);
  for (ImmediateBuffer& b : immRing_) {
    // A fence exists only if mapping_ was true, so DeleteSync is loaded whenever this runs.
    if (b.fence) gl::DeleteSync(static_cast<GLsync>(b.fence));
    gl::DeleteBuffers(1, &b.vbo);
    gl::DeleteVertexArrays(1, &b.vao);
  }
  if (shadowFbo_) gl::DeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) gl::DeleteTextures(1, &shadowTex_);
  if (sceneFbo_) gl::DeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) gl::DeleteTextures(1, &sceneColor_);
  if (sceneDepth_) gl::DeleteRenderbuffers(1, &sceneDepth_);
  softDisc_.reset();
  // Meshes and textures that outlive the context forget their GL names.
  gl::Unload();
  GpuResources::Forget();
  *this = GLBackend{};
}

// Compiles both stages, links them and looks up the uniforms. A failure is logged under `name` and
// returned as false.
bool GLBackend::Build(Program& p, const char* vs, const char* fs, const char* name) {
  // The #version line must come first in a shader, so the sources are written without one and get
  // the header for desktop GL or GLES here.
  std::string header =
      es_ ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n" : "#version 330 core\n";
  auto compile = [&](GLenum type, const char* src) -> GLuint {
    GLuint s = gl::CreateShader(type);
    std::string text = header + src;
    const char* ptr = text.c_str();
    gl::ShaderSource(s, 1, &ptr, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048] = {0};
      gl::GetShaderInfoLog(s, sizeof(log), nullptr, log);
      Log::Error(std::string("Shader ") + name + " does not compile: " + log);
      gl::DeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) return false;
  p.id = gl::CreateProgram();
  gl::AttachShader(p.id, v);
  gl::AttachShader(p.id, f);
  gl::LinkProgram(p.id);
  // Deleting an attached shader only marks it; it goes away together with the program.
  gl::DeleteShader(v);
  gl::DeleteShader(f);
  GLint ok = 0;
  gl::GetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    gl::GetProgramInfoLog(p.id, sizeof(log), nullptr, log);
    Log::Error(std::string("Shader ") + name + " does not link: " + log);
    // p.id keeps its name here, which is why SkyFor and the grouped programs' fallback check it
    // and delete the program.
    return false;
  }
  Locate(p);
  return true;
}

bool GLBackend::BindSlots(const Program& p) {
  // The block is looked up by the name GroupedVertexShader gives it and tied to the binding point
  // at which SlotBlocks::Send puts its range. Without this link the shader would not be sure to
  // read the blocks sent.
  const GLuint block = gl::GetUniformBlockIndex(p.id, "Slots");
  if (block == GL_INVALID_INDEX) return false;
  gl::UniformBlockBinding(p.id, block, SlotBlocks::kBinding);
  return true;
}

void GLBackend::Locate(Program& p) {
  // Uniforms that a program lacks, or that its compiler dropped, get -1, and the setters skip
  // them.
  auto u = [&](const char* n) { return gl::GetUniformLocation(p.id, n); };
  p.model = u("uModel");
  p.viewProj = u("uViewProj");
  p.normalMat = u("uNormalMat");
  p.lightViewProj = u("uLightViewProj");
  p.uvScale = u("uUVScale");
  p.color = u("uColor");
  p.tex = u("uTex");
  p.tex1 = u("uTex1");
  p.tex2 = u("uTex2");
  p.tex3 = u("uTex3");
  p.shadowMap = u("uShadowMap");
  p.toLight = u("uToLight");
  p.lightColor = u("uLightColor");
  p.ambientSky = u("uAmbientSky");
  p.ambientGround = u("uAmbientGround");
  p.camPos = u("uCamPos");
  p.gloss = u("uGloss");
  p.shadowStrength = u("uShadowStrength");
  p.shadowTexel = u("uShadowTexel");
  p.fog = u("uFog");
  p.fogColor = u("uFogColor");
  p.invViewProj = u("uInvViewProj");
  p.skyTint = u("uSkyTint");
  p.horizon = u("uHorizon");
  p.ground = u("uGround");
  p.toSun = u("uToSun");
  p.sunColor = u("uSunColor");
  p.rotation = u("uRotation");
  p.exposure = u("uExposure");
  p.clouds = u("uClouds");
  p.cloudScale = u("uCloudScale");
  p.screen = u("uScreen");
  // Uniform1i acts on the program in use. Sampler units are part of a program's state, so setting
  // them once here is enough, and Bind later changes only which texture a unit holds.
  gl::UseProgram(p.id);
  if (p.tex >= 0) gl::Uniform1i(p.tex, 0);
  // Units 2-4 for the UI's extra slots (1 is the shadow map).
  if (p.tex1 >= 0) gl::Uniform1i(p.tex1, 2);
  if (p.tex2 >= 0) gl::Uniform1i(p.tex2, 3);
  if (p.tex3 >= 0) gl::Uniform1i(p.tex3, 4);
  if (p.shadowMap >= 0) gl::Uniform1i(p.shadowMap, 1);
}

// Brings the mesh's GL copy up to date and tells whether there is something to draw. The copy
// lives in the mesh itself, so cameras and the shadow pass share one upload per version.
bool GLBackend::Upload(const Mesh& m) {
  auto& g = m.gpu;
  if (g.context != gl::ContextSerial()) {
    // Drawn under an earlier context (an earlier window): its names are gone.
    g = {};
    g.context = gl::ContextSerial();
  }
  // An invalid mesh that already had buffers also ends here on later calls: its version matches
  // and indexCount is 0, so it stays undrawn without another check of its indices.
  if (g.vao && g.version == m.version()) return g.indexCount > 0;
  if (!m.Valid()) {
    // The version is stored just below, so a broken mesh is logged once per version and not at
    // each draw.
    if (g.version != m.version()) Log::Warning("Mesh " + m.name + " has indices out of range; not drawn");
    g.version = m.version();
    g.indexCount = 0;
    return false;
  }
  if (!g.vao) {
    gl::GenVertexArrays(1, &g.vao);
    gl::GenBuffers(1, &g.vbo);
    gl::GenBuffers(1, &g.ibo);
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    MeshLayout();
  } else {
    gl::BindVertexArray(g.vao);
    // The index buffer needs no bind here, since it came back with the vertex array.
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  }
  std::vector<MeshVertex> v(m.vertices.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vector3& p = m.vertices[i];
    // Normals, uvs and colours may be shorter than the vertices. The gaps are filled with up, 0, 0
    // and opaque white, the same defaults as in DrawGroup::Update.
    Vector3 n = i < m.normals.size() ? m.normals[i] : Vec3::up;
    Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2(0.0f);
    std::uint32_t c = i < m.colors.size() ? UIDrawList::Pack(m.colors[i]) : 0xFFFFFFFFu;
    v[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, c};
  }
  GLenum usage = m.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(), usage);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), usage);
  // Unbound so that a later index buffer bind cannot replace this mesh's.
  gl::BindVertexArray(0);
  g.version = m.version();
  g.indexCount = static_cast<int>(m.indices.size());
  return g.indexCount > 0;
}

void GLBackend::Bind(const Texture* t, int unit) {
  // Null means the white texture, so the programs that sample have something bound for untextured
  // materials.
  if (!t) t = Texture::White().get();
  auto* tex = const_cast<Texture*>(t);
  if (tex->gpuContext != gl::ContextSerial()) {
    // Uploaded under an earlier context (an earlier window): its name is gone.
    tex->gpuId = 0;
    // A version no upload has stored, so the pixels are sent again in the new context.
    tex->gpuVersion = ~0ull;
    tex->gpuContext = gl::ContextSerial();
  }
  if (!tex->gpuId) gl::GenTextures(1, &tex->gpuId);
  const bool current = tex->gpuVersion == tex->version();
  // Both tests are needed: a bound texture whose pixels changed must still be uploaded, and a
  // current one may have lost its unit to another.
  if (current && BoundTexture(unit, tex->gpuId)) return;
  UseUnit(unit);
  gl::BindTexture(GL_TEXTURE_2D, tex->gpuId);
  // The cache is written even if an upload follows, because the bind itself has happened. Units
  // beyond the tracked ones are bound anew at each call.
  if (unit >= 0 && unit < kTextureUnits) bound_[unit] = tex->gpuId;
  if (current) return;
  bool r8 = tex->format() == Texture::Format::R8;
  // Rows are packed tightly. With the default alignment of 4, a one-byte texture 5 pixels wide
  // would be read as if its rows took 8 bytes.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, tex->width(), tex->height(), 0, r8 ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, tex->pixels().data());
  bool mips = tex->mipmaps && !r8;
  if (mips) Mipmaps::UploadBelow(tex->pixels().data(), tex->width(), tex->height());
  // A mipmap filter on a texture without its lower levels makes it incomplete and it samples as
  // black, so the filter follows `mips` and not the texture's wish alone.
  GLint minf = tex->linearFilter ? (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST;
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minf);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tex->linearFilter ? GL_LINEAR : GL_NEAREST);
  GLint wrap = tex->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  tex->gpuVersion = tex->version();
}

// Order of a frame: reset the caches, draw the shadow map, draw the cameras into the window or the
// scaled target, then put the UI on top. The counters gather over the whole frame.
GLBackend::Counters GLBackend::Draw(const FrameData& f) {
  Counters c;
  GpuResources::Flush();
  // Names may have been freed and made again since the last frame.
  std::fill(std::begin(bound_), std::end(bound_), 0u);
  // Lit uniforms are remembered by the camera's address, and the next frame may hold another
  // camera at the same address.
  std::fill(std::begin(litUniformsFor_), std::end(litUniformsFor_), nullptr);
  slotBlocks_.BeginFrame();
  // No unit has this number, so the first UseUnit of the frame does select one.
  activeUnit_ = -1;
  width_ = f.width;
  height_ = f.height;
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::FrontFace(GL_CW);  // clockwise fronts: the left-handed frame
  gl::CullFace(GL_BACK);
  gl::Enable(GL_CULL_FACE);
  // The shadow texture keeps the picture of an earlier frame; this flag tells the lit draws
  // whether it was drawn in this one.
  shadowsDrawn_ = false;
  if (f.hasLight && f.shadowStrength > 0.0f && shadowFbo_ && !f.shadowCasters.empty()) DrawShadows(f, c);
  int sw = f.width, sh = f.height;
  bool scaled = false;
  if (renderScale_ < 0.999f) {
    // Rounded to the nearest pixel and at least 1: a width of 1281 at scale 0.5 gives 641.
    sw = std::max(1, static_cast<int>(static_cast<float>(f.width) * renderScale_ + 0.5f));
    sh = std::max(1, static_cast<int>(static_cast<float>(f.height) * renderScale_ + 0.5f));
    scaled = EnsureSceneTarget(sw, sh);
    // Without a target the frame goes to the window at full size, so the viewport must be the
    // window's again.
    if (!scaled) sw = f.width, sh = f.height;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, scaled ? sceneFbo_ : 0);
  gl::Viewport(0, 0, sw, sh);
  bool first = true;
  for (const auto& cam : f.cameras) {
    Color bg = cam.background;
    // Clear obeys the depth mask, so writing must be on or the old depths would remain.
    gl::DepthMask(GL_TRUE);
    if (first) {
      gl::ClearColor(bg.r, bg.g, bg.b, 1.0f);
      gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      // Later cameras keep the picture so far and draw over it, with fresh depths so that the
      // earlier scene does not hide theirs.
      gl::Clear(GL_DEPTH_BUFFER_BIT);
    }
    first = false;
    DrawCamera(f, cam, c);
  }
  // Without a camera nothing above has cleared the target, and the UI would land on old pixels.
  if (f.cameras.empty()) {
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (scaled) {
    // Up to the window, smoothed; then the UI at full size on top.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, f.width, f.height);
    DrawSceneTarget();
  }
  DrawUI(f, c);
  gl::BindVertexArray(0);
  return c;
}

void GLBackend::set_renderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 1.0f); }

bool GLBackend::EnsureSceneTarget(int width, int height) {
  // Storage is made again only when the size changes, so a steady scale costs nothing from frame
  // to frame.
  if (sceneFbo_ && sceneW_ == width && sceneH_ == height) return true;
  if (!sceneFbo_) {
    gl::GenFramebuffers(1, &sceneFbo_);
    gl::GenTextures(1, &sceneColor_);
    gl::GenRenderbuffers(1, &sceneDepth_);
  }
  gl::BindTexture(GL_TEXTURE_2D, sceneColor_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  std::fill(std::begin(bound_), std::end(bound_), 0u);  // the active unit now holds none
  gl::BindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
  gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    Log::Warning("Scaled scene framebuffer incomplete: drawing at full size");
    // Back to full scale, so the attempt and its warning are not repeated each frame until a new
    // scale is set.
    renderScale_ = 1.0f;
    return false;
  }
  sceneW_ = width;
  sceneH_ = height;
  return true;
}

// Gathers the settled triangle casters into one world-space mesh on the CPU. Returns true if it
// was rebuilt and has to be sent; false means the buffers still match.
bool GLBackend::MergeShadowCasters(const FrameData& f) {
  // What the merged stream was made from: each caster's mesh, data version and matrix.
  auto& sig = shadowSignatureScratch_;
  sig.clear();
  for (const auto& d : f.shadowCasters) {
    if (!d.settled || d.mesh->topology != Mesh::Topology::Triangles) continue;
    sig.push_back(static_cast<std::uint64_t>(d.mesh->id()));
    sig.push_back(d.mesh->version());
    const float* m = glm::value_ptr(d.model);
    // Two floats share one entry by their bits, so a matrix takes 8 entries and a caster 10.
    // Comparing bits notices the smallest movement and avoids the odd rules for comparing floats.
    for (int i = 0; i < 16; i += 2) {
      std::uint32_t a, b;
      std::memcpy(&a, m + i, 4);
      std::memcpy(&b, m + i + 1, 4);
      sig.push_back((static_cast<std::uint64_t>(a) << 32) | b);
    }
  }
  if (sig == shadowSignature_) return false;
  // Stored before the rebuild, and the swap keeps the storage of both vectors for the next frame.
  shadowSignature_.swap(sig);
  shadowVertices_.clear();
  shadowIndices_.clear();
  for (const auto& d : f.shadowCasters) {
    const Mesh& mesh = *d.mesh;
    if (!d.settled || mesh.topology != Mesh::Topology::Triangles) continue;
    // Indices are shifted by the vertices already merged: after a mesh of 8 vertices, index 3 of
    // the next one becomes 11.
    const auto base = static_cast<std::uint32_t>(shadowVertices_.size());
    const std::size_t count = mesh.vertices.size();
    std::size_t firstIndex = shadowIndices_.size();
    bool valid = true;
    for (std::uint32_t i : mesh.indices) {
      if (i >= count) {
        valid = false;
        break;
      }
      shadowIndices_.push_back(base + i);
    }
    if (!valid) {  // a broken mesh casts nothing (the main pass logs it)
      // Takes back the indices pushed before the bad one. The vertices are added only after this
      // check, so the next mesh's base is still right.
      shadowIndices_.resize(firstIndex);
      continue;
    }
    for (const Vector3& v : mesh.vertices) shadowVertices_.push_back(Vector3(d.model * Vector4(v, 1.0f)));
  }
  return true;
}

void GLBackend::DrawShadows(const FrameData& f, Counters& c) {
  if (MergeShadowCasters(f)) {
    // Bound before Stream, whose index buffer bind would otherwise go into some other vertex
    // array.
    gl::BindVertexArray(shadowVao_);
    Stream(GL_ARRAY_BUFFER, shadowVbo_, shadowVertices_.data(), shadowVertices_.size() * sizeof(Vector3),
           shadowVertCapacity_);
    Stream(GL_ELEMENT_ARRAY_BUFFER, shadowIbo_, shadowIndices_.data(), shadowIndices_.size() * sizeof(std::uint32_t),
           shadowIdxCapacity_);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  gl::Viewport(0, 0, kShadowMapSize, kShadowMapSize);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  gl::UseProgram(shadow_.id);
  Uniform(shadow_.viewProj, f.lightViewProjection);
  // The merged vertices are in world space already, so the model matrix is the identity.
  Uniform(shadow_.model, Matrix4x4(1.0f));
  // Back faces into the map: closed shapes cast the same shadow with half
  // the triangles reaching the rasteriser, and less acne on lit faces.
  gl::CullFace(GL_FRONT);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  // Moves the stored depths slightly away from the light, by slope and by a constant, so that
  // surfaces do not shadow themselves through rounding.
  gl::PolygonOffset(2.0f, 4.0f);
  if (!shadowIndices_.empty()) {
    gl::BindVertexArray(shadowVao_);
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(shadowIndices_.size()), GL_UNSIGNED_INT, nullptr);
    ++c.drawCalls;
  }
  // Moving casters: the small ones in one grouped draw, the rest one by one.
  movingCasters_.clear();
  for (const auto& d : f.shadowCasters)
    if (!d.settled && d.mesh->topology == Mesh::Topology::Triangles) movingCasters_.push_back(d);
  // A null camera selects the shadow program and drops the demands on the material. What cannot be
  // grouped comes back in groupRest_.
  DrawGrouped(f, nullptr, movingCasters_, shadowDrawGroup_, groupRest_, c);
  // The grouped draw may have left its own program in use. The view-projection set above is still
  // held by shadow_, so only the model matrix changes per caster.
  if (!groupRest_.empty()) gl::UseProgram(shadow_.id);
  for (const auto& d : groupRest_) {
    if (!Upload(*d.mesh)) continue;
    Uniform(shadow_.model, d.model);
    gl::BindVertexArray(d.mesh->gpu.vao);
    gl::DrawElements(GL_TRIANGLES, d.mesh->gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++c.drawCalls;
  }
  // The camera passes expect back-face culling and no offset, so both are restored here.
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  gl::CullFace(GL_BACK);
  shadowsDrawn_ = true;
}

// Opaque geometry first, with depth writes, then the sky, then the blended items and soft quads.
// Blending needs the finished background, and the depths already written hide what lies behind
// solid things.
void GLBackend::DrawCamera(const FrameData& f, const CameraFrame& cam, Counters& c) {
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
  DrawMergedOpaque(f, cam, restScratch_, c);
  // The index comes from the address, so `cam` must be an element of f.cameras and not a copy.
  // Each camera has its own group, as sharing one would upload the meshes again whenever two
  // cameras list different items.
  const auto index = static_cast<std::size_t>(&cam - f.cameras.data());
  if (cameraGroups_.size() <= index) cameraGroups_.resize(index + 1);
  DrawGrouped(f, &cam, restScratch_, cameraGroups_[index], groupRest_, c);
  DrawItems(f, cam, groupRest_, c);
  // Sends both lists at once; the two DrawImmediate calls then draw their parts of the same
  // buffer, before and after the sky.
  SendImmediate(cam);
  const std::size_t solidQuads = cam.solid.size() / 4, softQuads = cam.soft.size() / 4;
  if (solidQuads) {
    // Camera-facing quads have no fixed winding to rely on, so culling is off while they are
    // drawn.
    gl::Disable(GL_CULL_FACE);
    DrawImmediate(0, solidQuads, cam, nullptr, c);
    gl::Enable(GL_CULL_FACE);
  }
  if (cam.clear == Camera::ClearFlags::Skybox && f.sky) DrawSky(f, cam, c);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended items are tested against the depths but do not write their own, so one does not cut
  // out another drawn after it.
  gl::DepthMask(GL_FALSE);
  DrawItems(f, cam, cam.transparent, c);
  if (softQuads) {
    gl::Disable(GL_CULL_FACE);
    DrawImmediate(solidQuads, softQuads, cam, softDisc_.get(), c);
    gl::Enable(GL_CULL_FACE);
  }
  // Restored for the next camera, whose depth clear and opaque draws need depth writes.
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
}

const GLBackend::Program& GLBackend::LitFor(const FrameData& f, bool textured) const {
  // Fog decides first: a fogged frame uses the full program even for untextured items.
  if (f.fogDensity > 0.0f) return lit_;
  return textured ? litClear_ : litPlain_;
}

void GLBackend::UseLit(const FrameData& f, const CameraFrame& cam, const Program& program) {
  const Program* p = &program;
  gl::UseProgram(p->id);
  // A program keeps its uniforms: the frame's and camera's are set once.
  const CameraFrame*& setFor = litUniformsFor_[LitSlot(p)];
  if (setFor != &cam) {
    setFor = &cam;
    SetLitUniforms(f, cam, *p);
  }
  // Unit 1 belongs to the shadow map, so in most switches of program it is still bound from
  // before.
  if (!BoundTexture(1, shadowTex_)) {
    UseUnit(1);
    gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
    bound_[1] = shadowTex_;
  }
}

void GLBackend::SetLitUniforms(const FrameData& f, const CameraFrame& cam, const Program& program) {
  const Program* p = &program;
  Uniform(p->viewProj, cam.viewProjection);
  // Without a light the direction is still a valid unit vector, and the black colour takes away
  // its effect.
  Uniform(p->toLight, f.hasLight ? f.toLight : Vec3::up);
  Uniform3(p->lightColor, f.hasLight ? f.lightColor : Color::Black());
  Uniform3(p->ambientSky, f.ambientSky);
  Uniform3(p->ambientGround, f.ambientGround);
  Uniform(p->camPos, cam.position);
  Uniform(p->lightViewProj, f.lightViewProjection);
  // The size of one shadow texel in texture coordinates, for filters that step to neighbouring
  // texels.
  Uniform(p->shadowTexel, 1.0f / static_cast<float>(kShadowMapSize));
  if (p->fog >= 0) gl::Uniform4f(p->fog, f.fogDensity, 0, 0, 0);
  Uniform3(p->fogColor, f.fogColor);
}

bool GLBackend::BoundTexture(int unit, unsigned id) const {
  // An id of 0 or an untracked unit counts as not bound, which leads to a bind too many rather
  // than one too few.
  return unit >= 0 && unit < kTextureUnits && id && bound_[unit] == id;
}

void GLBackend::UseUnit(int unit) {
  if (unit == activeUnit_) return;
  gl::ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  activeUnit_ = unit;
}

namespace {
// Limits how much is transformed and sent again when one member of the merge changes.
constexpr std::size_t kMergeMaxVertices = 2048;

// Merged items share one draw, so they may not differ in texture, culling or blending. Normals
// must match the vertices in number because the merge reads them without a check, while missing
// uvs and colours get defaults.
bool Mergeable(const DrawItem& d) {
  const Material& m = *d.material;
  const Mesh& mesh = *d.mesh;
  // Ground-sized surfaces stay out: drawn by themselves after the rest, the
  // pixels of what stands on them fail the depth test.
  return d.settled && !(d.key & DrawItem::kGroundSized) && m.shader == Material::Shader::Lit && !m.transparent &&
         !m.doubleSided && !m.mainTexture && mesh.topology == Mesh::Topology::Triangles && !mesh.dynamic &&
         mesh.vertices.size() <= kMergeMaxVertices && mesh.normals.size() == mesh.vertices.size() &&
         !mesh.indices.empty();
}

// Packs floats by their bits, two to an entry; an odd last one is paired with 0, so 3 values make
// 2 entries.
void Sign(std::vector<std::uint64_t>& sig, const float* values, int count) {
  for (int i = 0; i < count; i += 2) {
    std::uint32_t a = 0, b = 0;
    std::memcpy(&a, values + i, 4);
    if (i + 1 < count) std::memcpy(&b, values + i + 1, 4);
    sig.push_back((static_cast<std::uint64_t>(a) << 32) | b);
  }
}
}  // namespace

// Draws the settled untextured items of the camera in one call from a world-space copy, and puts
// the others into `rest` in their sorted order. The copy is kept until a mesh, matrix, colour or
// gloss in it changes.
void GLBackend::DrawMergedOpaque(const FrameData& f, const CameraFrame& cam, std::vector<DrawItem>& rest, Counters& c) {
  rest.clear();
  auto& sig = mergedSignatureScratch_;
  sig.clear();
  int merged = 0;
  for (const auto& d : cam.opaque) {
    if (!Mergeable(d)) {
      rest.push_back(d);
      continue;
    }
    ++merged;
    sig.push_back(static_cast<std::uint64_t>(d.mesh->id()));
    sig.push_back(d.mesh->version());
    Sign(sig, glm::value_ptr(d.model), 16);
    // Colour and gloss are baked into the vertices, so they belong to the signature: a material
    // that changes its colour has the buffer rebuilt.
    const float look[5] = {d.material->color.r, d.material->color.g, d.material->color.b,
                           Mathf::Clamp01(d.material->GetFloat("_Glossiness", 0.3f)), 0.0f};
    Sign(sig, look, 4);
  }
  if (merged < 2) {  // nothing to gain
    // A single candidate goes back to the full list, which also puts it in its sorted place among
    // the others.
    rest = cam.opaque;
    return;
  }
  // The buffer is shared by the cameras. When two of them list different items, the signature
  // differs at each turn and the merge is made again.
  if (sig != mergedSignature_) {
    mergedSignature_.swap(sig);
    mergedVertices_.clear();
    mergedIndices_.clear();
    for (const auto& d : cam.opaque) {
      if (!Mergeable(d)) continue;
      const Mesh& mesh = *d.mesh;
      if (!mesh.Valid()) continue;  // logged by the one-by-one path's upload
      const auto base = static_cast<std::uint32_t>(mergedVertices_.size());
      const Material& m = *d.material;
      const float gloss = Mathf::Clamp01(m.GetFloat("_Glossiness", 0.3f));
      // The inverse transpose keeps normals at right angles to a surface under uneven scale:
      // stretching x by 2 halves a normal's x, where the model matrix would double it. The length
      // is restored by the normalisation below.
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
      for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3 p = Vector3(d.model * Vector4(mesh.vertices[i], 1.0f));
        const Vector3 n = Vec3::Normalized(normalMatrix * mesh.normals[i]);
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0.0f);
        Color col = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        col = {col.r * m.color.r, col.g * m.color.g, col.b * m.color.b, gloss};  // alpha: the gloss
        mergedVertices_.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, UIDrawList::Pack(col)});
      }
      for (std::uint32_t i : mesh.indices) mergedIndices_.push_back(base + i);
    }
    gl::BindVertexArray(mergedVao_);
    Stream(GL_ARRAY_BUFFER, mergedVbo_, mergedVertices_.data(), mergedVertices_.size() * sizeof(MeshVertex),
           mergedVertCapacity_);
    Stream(GL_ELEMENT_ARRAY_BUFFER, mergedIbo_, mergedIndices_.data(), mergedIndices_.size() * sizeof(std::uint32_t),
           mergedIdxCapacity_);
  }
  // If the merged meshes were all invalid there is nothing to draw, and they are not in `rest`
  // either.
  if (mergedIndices_.empty()) return;
  const Program* p = &LitFor(f, false);
  UseLit(f, cam, *p);
  // Position, normal, colour and gloss are already in the vertices, so the uniforms are set to
  // values that leave them as they are.
  Uniform(p->model, Matrix4x4(1.0f));
  if (p->normalMat >= 0) {
    const glm::mat3 identity(1.0f);
    gl::UniformMatrix3fv(p->normalMat, 1, GL_FALSE, glm::value_ptr(identity));
  }
  Uniform(p->color, Color::White());
  if (p->uvScale >= 0) gl::Uniform2f(p->uvScale, 1.0f, 1.0f);
  // Materials' own gloss is clamped to 0 to 1, so a negative value cannot be mistaken for one.
  Uniform(p->gloss, -1.0f);  // each vertex carries its own
  Uniform(p->shadowStrength, shadowsDrawn_ ? f.shadowStrength : 0.0f);
  Bind(nullptr, 0);
  gl::BindVertexArray(mergedVao_);
  gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(mergedIndices_.size()), GL_UNSIGNED_INT, nullptr);
  ++c.drawCalls;
  c.triangles += static_cast<int>(mergedIndices_.size() / 3);
}

// Draws small moving meshes in calls of up to 24 and leaves the others in `rest`. `items` and
// `rest` must be different vectors, since `rest` is emptied first, and groupItems_ points into
// `items`, which must not change until the draws are made.
void GLBackend::DrawGrouped(const FrameData& f, const CameraFrame* cam, const std::vector<DrawItem>& items,
                            DrawGroup& group, std::vector<DrawItem>& rest, Counters& c) {
  // Shadow casters need only their shape; the camera's draws must also be
  // lit, opaque, one-sided and untextured, their colour and gloss a slot's.
  auto held = [cam](const DrawItem& d) {
    if (!DrawGroup::Holds(*d.mesh)) return false;
    if (!cam) return true;
    const Material& m = *d.material;
    return m.shader == Material::Shader::Lit && !m.transparent && !m.doubleSided && !m.mainTexture;
  };
  rest.clear();
  groupItems_.clear();
  const Program& p = cam ? litGroup_ : shadowGroup_;
  // The grouped lit program has no fog, so in a foggy frame the camera's items go to `rest`. The
  // shadow pass is not affected.
  const bool fogged = cam && f.fogDensity > 0.0f;
  const bool grouping = grouping_ && RenderSettings::Grouped(software_);
  for (const auto& d : items) {
    if (grouping && p.id && !fogged && held(d))
      groupItems_.push_back(&d);
    else
      rest.push_back(d);
  }
  // One item is cheaper by itself. It is put at the end of `rest`, out of its sorted place, which
  // changes the order of drawing but not the set drawn.
  if (groupItems_.size() < 2) {  // nothing to gain
    for (const DrawItem* d : groupItems_) rest.push_back(*d);
    return;
  }
  // Must come before the calls are read: it fills the call list and makes the vertex array on
  // first use.
  group.Update(groupItems_);
  if (cam) {
    UseLit(f, *cam, p);
    Uniform(p.color, Color::White());
    if (p.uvScale >= 0) gl::Uniform2f(p.uvScale, 1.0f, 1.0f);
    Uniform(p.gloss, -1.0f);  // each slot's colour carries its gloss
    Uniform(p.shadowStrength, shadowsDrawn_ ? f.shadowStrength : 0.0f);
    Bind(nullptr, 0);
  } else {
    gl::UseProgram(p.id);
    Uniform(p.viewProj, f.lightViewProjection);
  }
  gl::BindVertexArray(group.vertexArray());
  const std::size_t floats = cam ? SlotBlocks::kLitFloats : SlotBlocks::kShadowFloats;
  if (groupBlock_.size() < floats) groupBlock_.resize(floats);
  float* block = groupBlock_.data();
  for (const DrawGroup::Call& call : group.calls()) {
    // The meshes of this call were all invalid; sending a block for it would be wasted.
    if (!call.indexCount) continue;
    for (std::size_t i = 0; i < call.count; ++i) {
      // Position i in a call is the slot Update gave the vertices: with 30 items, i = 2 in the
      // second call is item 26, whose vertices carry slot 2.
      const DrawItem& d = *groupItems_[call.first + i];
      std::memcpy(block + SlotBlocks::kModels + 16 * i, glm::value_ptr(d.model), 16 * sizeof(float));
      if (!cam) continue;
      // std140 keeps each column of a mat3 in four floats.
      const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d.model)));
      // In floats, the normal matrices start at 16 * 24 = 384 and the looks at 384 + 12 * 24 =
      // 672, so slot 2 writes at 408 and 680.
      float* normal = block + SlotBlocks::kNormals + 12 * i;
      for (int column = 0; column < 3; ++column) {
        normal[4 * column] = nm[column].x;
        normal[4 * column + 1] = nm[column].y;
        normal[4 * column + 2] = nm[column].z;
        normal[4 * column + 3] = 0.0f;
      }
      const Material& m = *d.material;
      float* look = block + SlotBlocks::kLooks + 4 * i;
      look[0] = m.color.r;
      look[1] = m.color.g;
      look[2] = m.color.b;
      look[3] = Mathf::Clamp01(m.GetFloat("_Glossiness", 0.3f));
    }
    // The block goes out at its full size even if few slots are filled, because the bound range
    // must cover the block the shader declares. Leftovers in the unused slots do no harm, as no
    // vertex of this call names them.
    slotBlocks_.Send(block, floats);
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_INT,
                     Offset(call.firstIndex * sizeof(std::uint32_t)));
    ++c.drawCalls;
    // Triangles are counted for camera draws alone; shadow draws add to drawCalls only.
    if (cam) c.triangles += static_cast<int>(call.indexCount / 3);
  }
}

// One draw per item, in list order. Program, material and culling are changed only where
// neighbours differ, so a list sorted by state needs few changes, while a back-to-front list keeps
// its order at the price of more.
void GLBackend::DrawItems(const FrameData& f, const CameraFrame& cam, const std::vector<DrawItem>& items, Counters& c) {
  const Program* current = nullptr;
  const Material* lastMat = nullptr;
  bool culling = true;
  for (const auto& d : items) {
    // May bind vertex arrays and buffers, so it comes before the item's own array is bound below.
    if (!Upload(*d.mesh)) continue;
    const Material& m = *d.material;
    bool lit = m.shader == Material::Shader::Lit;
    const Program* p = lit ? &LitFor(f, m.mainTexture != nullptr) : &unlit_;
    if (p != current) {
      current = p;
      // The material's uniforms were set in the old program; the new one must get them even if the
      // material is the same.
      lastMat = nullptr;
      if (lit) {
        UseLit(f, cam, *p);
      } else {
        gl::UseProgram(p->id);
        Uniform(p->viewProj, cam.viewProjection);
      }
    }
    if (&m != lastMat) {
      lastMat = &m;
      Uniform(p->color, m.color);
      if (p->uvScale >= 0) gl::Uniform2f(p->uvScale, m.mainTextureScale.x, m.mainTextureScale.y);
      Uniform(p->gloss, Mathf::Clamp01(m.GetFloat("_Glossiness", 0.3f)));
      Uniform(p->shadowStrength, shadowsDrawn_ ? f.shadowStrength : 0.0f);
      Bind(m.mainTexture.get(), 0);
      // Equal means the state is wrong: a double-sided material while culling is on, or a
      // one-sided one while it is off.
      if (m.doubleSided == culling) {
        culling = !m.doubleSided;
        culling ? gl::Enable(GL_CULL_FACE) : gl::Disable(GL_CULL_FACE);
      }
    }
    Uniform(p->model, d.model);
    if (lit && p->normalMat >= 0) {
      // Computed per item because it depends on the model matrix; unlit programs do without it.
      glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d.model)));
      gl::UniformMatrix3fv(p->normalMat, 1, GL_FALSE, glm::value_ptr(nm));
    }
    gl::BindVertexArray(d.mesh->gpu.vao);
    bool lines = d.mesh->topology == Mesh::Topology::Lines;
    gl::DrawElements(lines ? GL_LINES : GL_TRIANGLES, d.mesh->gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++c.drawCalls;
    if (!lines) c.triangles += d.mesh->gpu.indexCount / 3;
  }
  // Culling is on between passes, so a list that ends with a double-sided item turns it on again.
  if (!culling) gl::Enable(GL_CULL_FACE);
}

const GLBackend::Program& GLBackend::SkyFor(const CameraFrame& cam, const Vector3& toSun, const Color& sunColor,
                                            float exposure) {
  // The full program is needed when the sun or its glow can show in this view. It also serves as
  // the fallback once the program without sun has failed to build.
  if (SkySun::Reaches(cam.skyInverse, toSun, SkySun::GlowCosine(sunColor, exposure)) || skySunlessFailed_) return sky_;
  // Built on first need, so a game whose views have the sun in them does not pay for compiling it.
  if (!skySunless_.id) {
    const ShaderSource& src = Shaders::Sky(false, software_);
    if (!Build(skySunless_, src.vertex, src.fragment, "sky (no sun)")) {
      if (skySunless_.id) gl::DeleteProgram(skySunless_.id);
      skySunless_ = {};
      // Remembered so that a failing build is tried, and logged, once and not in each frame.
      skySunlessFailed_ = true;
      return sky_;
    }
  }
  return skySunless_;
}

void GLBackend::DrawSky(const FrameData& f, const CameraFrame& cam, Counters& c) {
  const Material& m = *f.sky;
  // Without a light the sky still gets a sun, at a fixed direction and white.
  const Vector3 toSun = f.hasLight ? f.toLight : Vec3::Normalized({0.3f, 0.6f, 0.5f});
  const Color sunColor = f.hasLight ? f.lightColor : Color::White();
  const float exposure = m.GetFloat("_Exposure", 1.0f);
  const Program& sky = SkyFor(cam, toSun, sunColor, exposure);
  gl::UseProgram(sky.id);
  Uniform(sky.invViewProj, cam.skyInverse);
  Uniform3(sky.skyTint, m.GetColor("_SkyTint", Color::Hex(0x4A90D9)));
  Uniform3(sky.horizon, m.GetColor("_HorizonColor", Color::Hex(0xD8E8F5)));
  Uniform3(sky.ground, m.GetColor("_GroundColor", Color::Hex(0x8C8270)));
  Uniform(sky.toSun, toSun);
  Uniform3(sky.sunColor, sunColor);
  Uniform(sky.rotation, m.GetFloat("_Rotation", 0.0f));
  Uniform(sky.exposure, exposure);
  Uniform(sky.clouds, m.GetFloat("_Clouds", 0.5f));
  Uniform(sky.cloudScale, 1.0f / SkyClouds::kPeriod);
  Bind(SkyClouds::Noise().get(), 0);
  // The sky lies behind everything, so it must not write depths that later transparent items would
  // be tested against.
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  gl::BindVertexArray(emptyVao_);
  // One triangle without vertex buffers. It needs fewer edges than a quad, and three vertices can
  // be placed by their number alone.
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  gl::Enable(GL_CULL_FACE);
  // Depth writes and culling go back to what the following passes expect.
  gl::DepthMask(GL_TRUE);
  ++c.drawCalls;
  c.triangles += 1;
}

void GLBackend::QuadPattern(unsigned ibo, std::size_t quads, std::size_t& capacity) {
  // The pattern does not depend on the vertices, so a buffer made for more quads serves fewer.
  // `ibo` must belong to the bound vertex array, since filling it binds it there.
  if (quads <= capacity) return;
  // Corners shared by the quad's two triangles are shaded once.
  capacity = std::max<std::size_t>(1024, quads * 3 / 2);
  std::vector<std::uint32_t> pattern;
  // Six indices a quad: quad 1 gives 4, 5, 6, 4, 6, 7. A need of 100 quads makes 1024 and one of
  // 2000 makes 3000, so small growth does not rebuild it.
  pattern.reserve(capacity * 6);
  for (std::uint32_t q = 0; q < capacity; ++q)
    pattern.insert(pattern.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pattern.size() * sizeof(std::uint32_t)),
                 pattern.data(), GL_STATIC_DRAW);
}

// Writes the two lists one behind the other into the buffer, replacing its contents. Mapping is
// tried first, and BufferSubData does the work if mapping is unavailable or fails.
void GLBackend::WriteImmediate(ImmediateBuffer& b, const ImmediateVertex* first, std::size_t firstCount,
                               const ImmediateVertex* second, std::size_t secondCount) {
  constexpr std::size_t kSize = sizeof(ImmediateVertex);
  const std::size_t bytes = (firstCount + secondCount) * kSize;
  gl::BindVertexArray(b.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, b.vbo);
  // Called before the size is looked at, because it also clears the fence, which would otherwise
  // refer to draws of storage that is about to be replaced.
  const bool idle = gl::TakeFence(b.fence);  // no draw may still read the buffer
  // New storage when it is too small or may still be read; the driver then
  // keeps the old until its draws are done.
  if (bytes > b.capacity || !idle || !mapping_) {
    b.capacity = std::max(b.capacity, bytes * 3 / 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (mapping_) {
    // Mapping without synchronisation is correct here because the storage is either idle by its
    // fence or was made new just above.
    void* mapped = gl::MapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                      GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (mapped) {
      auto* v = static_cast<ImmediateVertex*>(mapped);
      if (firstCount) std::memcpy(v, first, firstCount * kSize);
      if (secondCount) std::memcpy(v + firstCount, second, secondCount * kSize);
      // A false result means that the contents were lost while mapped, so the data is sent again
      // below.
      if (gl::UnmapBuffer(GL_ARRAY_BUFFER)) return;
    }
    // Not mapped, or its contents lost while mapped: sent the plain way.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (firstCount) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(firstCount * kSize), first);
  // The second list starts right after the first, so the quad pattern runs on across both without
  // a gap.
  if (secondCount)
    gl::BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstCount * kSize),
                      static_cast<GLsizeiptr>(secondCount * kSize), second);
}

void GLBackend::SendImmediate(const CameraFrame& cam) {
  // Both lists in one buffer, the opaque quads first; sent again only when
  // they differ from what the buffer holds (a net at rest, no sparks), and
  // then into the next buffer of the ring: the storage stays and the draws
  // of the frames before that still read the others need not be waited for.
  const std::size_t solid = cam.solid.size() / 4 * 4, soft = cam.soft.size() / 4 * 4;
  const std::size_t count = solid + soft;
  if (!count) return;
  constexpr std::size_t kSize = sizeof(ImmediateVertex);
  // The byte comparison relies on ImmediateVertex having no padding. The total size alone would
  // not do, as vertices may move between the two lists.
  const bool same = immSent_.size() == count &&
                    (!solid || std::memcmp(immSent_.data(), cam.solid.data(), solid * kSize) == 0) &&
                    (!soft || std::memcmp(immSent_.data() + solid, cam.soft.data(), soft * kSize) == 0);
  if (!same) {
    // The draws issued so far read the buffer being left: fenced, so that it
    // is written again without waiting only once they are done.
    ImmediateBuffer& left = immRing_[immAt_];
    // An existing fence is kept, since overwriting the pointer would leak it.
    if (mapping_ && !left.fence) left.fence = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    immAt_ = (immAt_ + 1) % kImmediateRing;
    WriteImmediate(immRing_[immAt_], cam.solid.data(), solid, cam.soft.data(), soft);
    // Remembers what the buffer now holds, whole quads only, so that the next comparison has the
    // same lengths.
    immSent_.assign(cam.solid.begin(), cam.solid.begin() + static_cast<std::ptrdiff_t>(solid));
    immSent_.insert(immSent_.end(), cam.soft.begin(), cam.soft.begin() + static_cast<std::ptrdiff_t>(soft));
  }
  // Bound for QuadPattern, which may fill the shared index buffer. The buffer keeps its name when
  // it grows, so the other arrays of the ring see the new pattern too.
  gl::BindVertexArray(immRing_[immAt_].vao);
  QuadPattern(immIbo_, count / 4, immQuads_);
}

// The scaled 3D pass over the whole viewport, filtered, by the unlit program:
// the same picture as a linear blit, without the software rasteriser's blit
// shaders, which it compiles on the first frame for tens of milliseconds.
void GLBackend::DrawSceneTarget() {
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  gl::UseProgram(unlit_.id);
  Uniform(unlit_.viewProj, Matrix4x4(1.0f));
  Uniform(unlit_.model, Matrix4x4(1.0f));
  Uniform(unlit_.color, Color::White());
  UseUnit(0);
  gl::BindTexture(GL_TEXTURE_2D, sceneColor_);
  // sceneColor_ is a bare GL name and not a Texture, so Bind cannot be used and the cache is
  // updated by hand. Otherwise the UI could take the unit for still holding its own texture.
  bound_[0] = sceneColor_;
  gl::BindVertexArray(sceneQuadVao_);
  gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  // Culling stays off, which suits DrawUI, and Draw enables it again at the start of the next
  // frame.
  gl::Enable(GL_DEPTH_TEST);
}

void GLBackend::DrawImmediate(std::size_t firstQuad, std::size_t quads, const CameraFrame& cam, const Texture* tex,
                              Counters& c) {
  gl::UseProgram(unlit_.id);
  Uniform(unlit_.viewProj, cam.viewProjection);
  Uniform(unlit_.model, Matrix4x4(1.0f));
  Uniform(unlit_.color, Color::White());
  Bind(tex, 0);
  gl::BindVertexArray(immRing_[immAt_].vao);
  // Six indices a quad, and the pattern's values move along with it: firstQuad = 10 starts at byte
  // 240, where the first index is 40, the first corner of quad 10.
  gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT,
                   Offset(firstQuad * 6 * sizeof(std::uint32_t)));
  ++c.drawCalls;
  c.triangles += static_cast<int>(quads * 2);
}

// Draws the widget batches in list order over the finished picture, blended and without depth, so
// later batches cover earlier ones.
void GLBackend::DrawUI(const FrameData& f, Counters& c) {
  const UIDrawList& ui = f.ui;
  if (ui.vertices.empty()) return;
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // A program keeps its uniforms: the window's size is set when it changes.
  const Program* const programs[3] = {&uiOne_, &uiTwo_, &ui_};
  const Program* current = nullptr;
  auto use = [&](int k) {
    const Program* p = programs[k];
    if (p == current) return;
    current = p;
    gl::UseProgram(p->id);
    // Remembered per program and across frames, unlike the texture cache, because a program keeps
    // its uniforms until it is deleted.
    if (uiScreen_[k][0] != f.width || uiScreen_[k][1] != f.height) {
      uiScreen_[k][0] = f.width;
      uiScreen_[k][1] = f.height;
      if (p->screen >= 0) gl::Uniform2f(p->screen, static_cast<float>(f.width), static_cast<float>(f.height));
    }
  };
  gl::BindVertexArray(uiVao_);
  // Widgets are quads of four vertices like the immediate ones, so the batches' index ranges refer
  // to the same repeating pattern and no indices are sent with the frame.
  QuadPattern(uiIbo_, ui.vertices.size() / 4, uiQuads_);
  // Most frames show the same widgets as the last: their vertices are sent
  // again only when they differ.
  const std::size_t bytes = ui.vertices.size() * sizeof(UIVertex);
  if (bytes != uiSent_.size() * sizeof(UIVertex) || std::memcmp(uiSent_.data(), ui.vertices.data(), bytes) != 0) {
    Stream(GL_ARRAY_BUFFER, uiVbo_, ui.vertices.data(), bytes, uiVertCapacity_);
    uiSent_.assign(ui.vertices.begin(), ui.vertices.end());
  }
  // Unit 1 is left to the shadow map. The numbers must match the sampler units set in Locate.
  static constexpr int kUnits[UIBatch::kSlots] = {0, 2, 3, 4};
  for (const auto& b : ui.batches) {
    if (!b.indexCount) continue;
    // A batch of one or two textures reads only those.
    use(b.used <= 1 ? 0 : (b.used == 2 ? 1 : 2));
    // A batch that uses no texture still binds slot 0, because even the smallest program has one.
    for (int i = 0; i < std::max(1, b.used); ++i) Bind(b.textures[i], kUnits[i]);
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                     Offset(b.firstIndex * sizeof(std::uint32_t)));
    ++c.drawCalls;
    c.triangles += static_cast<int>(b.indexCount / 3);
  }
  // Returns to the state the 3D passes start from.
  gl::Disable(GL_BLEND);
  gl::Enable(GL_DEPTH_TEST);
  gl::Enable(GL_CULL_FACE);
}

// Copies the picture out as RGBA rows from the top down. It reads the framebuffer bound at the
// time, which after Draw is the window's, so it belongs between Draw and the next change of
// framebuffer.
bool GLBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  // The size is that of the last Draw, so there is nothing to read before the first one.
  if (!gl::Loaded() || width_ <= 0 || height_ <= 0) return false;
  width = width_;
  height = height_;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  std::size_t row = static_cast<std::size_t>(width) * 4;
  // GL delivers the bottom row first, so the rows are turned over: with a height of 3, output row
  // 0 comes from raw row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row,
                raw.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  // The window has no use for alpha: keep the picture opaque.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

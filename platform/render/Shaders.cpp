/*
 * Holds the GLSL text of the surface, shadow, sky, unlit and interface programs, and hands out
 * variants of it. A variant is the same text with #define lines put in front by WithDefines; the
 * accessors build their tables on first use and then return references that last for the program's
 * life. The texts carry no #version line, and GLSL wants that ahead of everything else, so it has
 * to be added before the defines when compiling. A change to a base text reaches all its variants.
 */
#include "platform/render/Shaders.h"

#include <deque>
#include <string>

namespace {
// Shadow scales the direct light and highlight but not the ambient or rim: at strength 0.6 a fully
// shadowed point keeps 0.4 of the direct light. A uGloss of -0.5 or less switches to merged mode,
// where vertex alpha is the gloss and no longer affects opacity. Gloss sets the highlight exponent
// from 8 to 96, so 0.5 gives 52. Back faces flip their normal, so both sides are lit. Fog grows
// with distance: density 0.02 at 50 units gives 1 - exp(-1), about 63 % fog colour.
const ShaderSource kLit = {R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uLightViewProj;
uniform vec2 uUVScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vShadow;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = normalize(uNormalMat * aNormal);
  vUV = aUV * uUVScale;
  vColor = aColor;
  // A small push along the normal keeps surfaces from shadowing themselves.
  // The light's projection is orthographic (w is 1), so the map coordinates
  // are linear across a triangle and found here once a corner.
  vec4 s = uLightViewProj * vec4(w.xyz + vNormal * 0.05, 1.0);
  vShadow = s.xyz / s.w * 0.5 + 0.5;
  gl_Position = uViewProj * w;
}
)",
                           R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vShadow;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCamPos;
uniform float uGloss;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;

// Straight-line code: a software rasteriser runs both sides of any branch
// that differs between neighbouring pixels, so selections are made by step.
float ShadowFactor() {
  vec3 p = vShadow;
#ifdef HARD_SHADOWS
  // One filtered tap: an edge one texel wide.
  float s = texture(uShadowMap, p);
#else
  // Four filtered taps: a soft edge about three texels wide.
  float t = uShadowTexel * 1.2;
  float s = texture(uShadowMap, p + vec3(t, t, 0.0));
  s += texture(uShadowMap, p + vec3(-t, t, 0.0));
  s += texture(uShadowMap, p + vec3(t, -t, 0.0));
  s += texture(uShadowMap, p + vec3(-t, -t, 0.0));
  s *= 0.25;
#endif
  // Outside the map's box nothing is shadowed.
  vec2 inside = step(vec2(0.0), p.xy) * step(p.xy, vec2(1.0));
  return mix(1.0, s, inside.x * inside.y * (1.0 - step(1.0, p.z)));
}

void main() {
  // A gloss below 0 marks merged meshes: each vertex's alpha is its gloss.
  float merged = step(uGloss, -0.5);
  float gloss = mix(uGloss, vColor.a, merged);
#ifdef NO_TEXTURE
  vec4 base = uColor * vec4(vColor.rgb, mix(vColor.a, 1.0, merged));
#else
  vec4 base = uColor * texture(uTex, vUV) * vec4(vColor.rgb, mix(vColor.a, 1.0, merged));
#endif
  vec3 n = normalize(vNormal) * (gl_FrontFacing ? 1.0 : -1.0);
  vec3 toCam = uCamPos - vWorld;
#ifdef NO_FOG
  vec3 v = toCam * inversesqrt(dot(toCam, toCam));
#else
  float camDistance = length(toCam);
  vec3 v = toCam / camDistance;
#endif
  float ndl = max(dot(n, uToLight), 0.0);
  float lit = mix(1.0, ShadowFactor(), uShadowStrength);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 h = normalize(v + uToLight);
  float power = mix(8.0, 96.0, gloss);
#ifdef FAST_SPECULAR
  // x^power as exp2(power log2 x), the logarithm from its series at 1,
  // log x = t - t^2 / 2 (t = x - 1): within 2 % where a highlight shows
  // (x above 0.8), and a light level of 0 where it does not.
  float t = max(dot(n, h), 0.0) - 1.0;
  float specular = exp2(power * 1.442695 * t * (1.0 - 0.5 * t)) * gloss * 0.6 * ndl;
#else
  float specular = pow(max(dot(n, h), 0.0), power) * gloss * 0.6 * ndl;
#endif
  float edge = 1.0 - max(dot(n, v), 0.0);
  float rim = edge * edge * edge * 0.12;
  vec3 c = base.rgb * (ambient + uLightColor * ndl * lit) + uLightColor * specular * lit + ambient * rim;
#ifndef NO_FOG
  // No fog at a density of 0: the factor is then 0.
  float f = 1.0 - exp(-uFog.x * camDistance);
  c = mix(c, uFogColor, clamp(f, 0.0, 1.0));
#endif
  fragColor = vec4(c, base.a);
}
)"};

// The fragment colour is a constant; the depth written by the rasteriser is what counts. Only the
// position is read, so neither texture nor vertex alpha can cut holes in a shadow: a caster
// shadows with its whole geometry.
const ShaderSource kShadow = {R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)",
                              R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)"};

// Needs no vertex buffer: vertex ids 0, 1 and 2 become the corners (-1,-1), (3,-1) and (-1,3),
// which cover the screen. Depth comes out as exactly 1, so over a depth buffer cleared to 1 the
// test must accept equal values. The 0.12 added to `up` keeps the cloud plane's division finite at
// the horizon, where the clouds are faded out anyway. The ground reaches its full colour at y =
// -1/3. FAST_GRADIENT at up = 0.25 gives 0.4625, against about 0.4665 for the exact power.
const ShaderSource kSky = {R"(
// Corners at w = 1: what is passed on is linear on the screen, and is
// interpolated so (where the language has the word) without the divide by w.
#ifdef GL_ES
#define SCREEN_LINEAR
#else
#define SCREEN_LINEAR noperspective
#endif
uniform mat4 uInvViewProj;
uniform float uRotation;
SCREEN_LINEAR out vec3 vDir;
SCREEN_LINEAR out vec2 vCloudDir;
void main() {
  // One triangle that covers the screen, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // The view ray is linear across the screen (w is the same at every corner),
  // so it is found here once a corner rather than once a pixel.
  vec4 r = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = r.xyz / r.w;
  // Its horizontal part turned by the sky's rotation, for the clouds.
  float a = radians(uRotation);
  vCloudDir = vec2(cos(a) * vDir.x - sin(a) * vDir.z, sin(a) * vDir.x + cos(a) * vDir.z);
  gl_Position = vec4(p, 1.0, 1.0);
}
)",
                           R"(
#ifdef GL_ES
#define SCREEN_LINEAR
#else
#define SCREEN_LINEAR noperspective
#endif
SCREEN_LINEAR in vec3 vDir;
SCREEN_LINEAR in vec2 vCloudDir;
uniform vec3 uSkyTint;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uExposure;
uniform float uClouds;
uniform float uCloudScale;
uniform sampler2D uTex;
out vec4 fragColor;

// Straight-line code: a software rasteriser shades both sides of a branch that
// differs between neighbouring pixels, and the cloud texture needs its
// derivatives everywhere.
void main() {
  float len = length(vDir);
  vec3 d = vDir / len;
  float y = d.y;
  float up = max(y, 0.0);
#ifdef FAST_GRADIENT
  // up^0.55 as sqrt(up) (0.85 + 0.15 sqrt(up)): within 0.0072 over 0..1.
  float root = sqrt(up);
  vec3 sky = mix(uHorizon, uSkyTint, root * (0.85 + 0.15 * root));
#else
  vec3 sky = mix(uHorizon, uSkyTint, pow(up, 0.55));
#endif
  // Clouds on a plane above: three octaves of noise, baked into a texture
  // that wraps every uCloudScale units of the plane.
  vec2 q = vCloudDir / (len * (up + 0.12));
  float n = texture(uTex, q * uCloudScale).r;
  float cloud = smoothstep(0.45, 0.75, n) * uClouds * smoothstep(0.0, 0.25, y);
  sky = mix(sky, vec3(1.0), cloud * 0.85);
  vec3 ground = mix(uHorizon, uGround, sqrt(min(max(-y, 0.0) * 3.0, 1.0)));
  vec3 c = mix(ground, sky, step(0.0, y));
#ifndef NO_SUN
  // NO_SUN: the sun is so far outside the view that its glow adds nothing.
  float s = max(dot(d, uToSun), 0.0);
  float s2 = s * s;
  float s4 = s2 * s2;
  // The disc: s^900, which near s = 1 (the only place it is not 0) is
  // exp(-900 (1 - s)) to within a percent, one exponential instead of two.
  float disc = exp2(-1298.4 * (1.0 - s));
  c += uSunColor * (disc * 4.0 + s4 * s4 * s4 * 0.18);
#endif
  fragColor = vec4(c * uExposure, 1.0);
}
)"};

// Location 1 is left out so that UV and colour keep the same slots as in the lit program, and one
// mesh layout serves both. The result is a plain product, so an untextured draw needs a white
// texture bound to keep its colour.
const ShaderSource kUnlit = {R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
}
)",
                             R"(
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = uColor * texture(uTex, vUV) * vColor; }
)"};

// aParams.y packs 4 * slot + mode, with mode 0 plain, 1 glyph and 2 image: 9 means slot 2, glyph.
// The 0.5 added before the floor absorbs small interpolation errors. Corners use the distance to a
// rounded box: with half-size (50, 20) and radius 8, the point (50, 0) has distance 0 and half
// alpha, while the corner (50, 20) is about 3.3 outside and vanishes. A radius of 0 gives the
// effect no weight. Positions are in uScreen's units, with (0, 0) at the bottom left of clip
// space.
const ShaderSource kUI = {R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec2 aParams;
// Corners at w = 1: what is passed on is linear on the screen, and is
// interpolated so (where the language has the word) without the divide by w.
#ifdef GL_ES
#define SCREEN_LINEAR
#else
#define SCREEN_LINEAR noperspective
#endif
uniform vec2 uScreen;
SCREEN_LINEAR out vec2 vUV;
SCREEN_LINEAR out vec4 vColor;
SCREEN_LINEAR out vec2 vLocal;
SCREEN_LINEAR out vec2 vHalf;
SCREEN_LINEAR out vec2 vParams;
void main() {
  vUV = aUV;
  vColor = aColor;
  vLocal = aLocal;
  vHalf = aHalf;
  vParams = aParams;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)",
                          R"(
#ifdef GL_ES
#define SCREEN_LINEAR
#else
#define SCREEN_LINEAR noperspective
#endif
SCREEN_LINEAR in vec2 vUV;
SCREEN_LINEAR in vec4 vColor;
SCREEN_LINEAR in vec2 vLocal;
SCREEN_LINEAR in vec2 vHalf;
SCREEN_LINEAR in vec2 vParams;
#ifndef SLOTS
#define SLOTS 4
#endif
uniform sampler2D uTex;
#if SLOTS > 1
uniform sampler2D uTex1;
#endif
#if SLOTS > 2
uniform sampler2D uTex2;
uniform sampler2D uTex3;
#endif
out vec4 fragColor;
// Straight-line code: a software rasteriser runs both sides of a branch that
// differs between neighbouring pixels, so every slot is read and the quad's
// own (the same over the whole quad) is picked, and each mode's effect is
// applied with a weight of 0 or 1.
void main() {
  float r = vParams.x;
  float slot = floor((vParams.y + 0.5) / 4.0);
  float mode = vParams.y - 4.0 * slot;
  // A batch of fewer slots reads only those.
#if SLOTS == 1
  vec4 t = texture(uTex, vUV);
#elif SLOTS == 2
  vec4 t = mix(texture(uTex, vUV), texture(uTex1, vUV), slot);
#else
  vec4 t0 = texture(uTex, vUV);
  vec4 t1 = texture(uTex1, vUV);
  vec4 t2 = texture(uTex2, vUV);
  vec4 t3 = texture(uTex3, vUV);
  vec4 t = slot < 0.5 ? t0 : (slot < 1.5 ? t1 : (slot < 2.5 ? t2 : t3));
#endif
  float glyph = step(0.5, mode) * step(mode, 1.5);
  float image = step(1.5, mode);
  vec4 c = vColor;
  // Glyph: a distance field, 0.5 on the outline.
  float w = max(fwidth(t.r) * 0.75, 0.01);
  c.a *= mix(1.0, smoothstep(0.5 - w, 0.5 + w, t.r), glyph);
  c *= mix(vec4(1.0), t, image);
  // Rounded corners of radius r (not for glyphs).
  vec2 q = abs(vLocal) - vHalf + vec2(r);
  float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  c.a *= mix(1.0, clamp(0.5 - dist, 0.0, 1.0), step(1e-6, r) * (1.0 - glyph));
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)"};

// `source` with `defines` (whole lines) in front, kept for the program's life.
ShaderSource WithDefines(const ShaderSource& source, const char* defines) {
  // A deque does not move its elements when it grows at the end, so the pointers returned for
  // earlier variants stay valid. In a vector, growth would move the strings and could leave those
  // pointers dangling.
  static std::deque<std::string> texts;
  // Each call adds two texts that are not freed before exit, so call this once per variant, from a
  // static initialiser as below, and not once per draw.
  const std::string& vs = texts.emplace_back(std::string(defines) + source.vertex);
  const std::string& fs = texts.emplace_back(std::string(defines) + source.fragment);
  return {vs.c_str(), fs.c_str()};
}
}  // namespace

// The text without defines: fog, texture, four shadow taps and the exact highlight power.
const ShaderSource& Shaders::Lit() { return kLit; }
const ShaderSource& Shaders::Lit(bool fog, bool textured, bool hardShadows) {
  // The order is tied to the index computed below: three soft-shadow entries, then the same three
  // kinds with hard shadows. Hard shadows also bring the approximate highlight.
  static const ShaderSource variants[6] = {
      WithDefines(kLit, "#define NO_FOG\n"),
      WithDefines(kLit, "#define NO_FOG\n#define NO_TEXTURE\n"),
      WithDefines(kLit, ""),
      WithDefines(kLit, "#define NO_FOG\n#define HARD_SHADOWS\n#define FAST_SPECULAR\n"),
      WithDefines(kLit, "#define NO_FOG\n#define NO_TEXTURE\n#define HARD_SHADOWS\n#define FAST_SPECULAR\n"),
      WithDefines(kLit, "#define HARD_SHADOWS\n#define FAST_SPECULAR\n"),
  };
  // Fog takes precedence over `textured`: there is no fogged variant without a texture, so fogged
  // draws sample uTex even when `textured` is false. No fog, no texture and hard shadows give 1 +
  // 3 = entry 4.
  const int kind = fog ? 2 : (textured ? 0 : 1);
  return variants[kind + (hardShadows ? 3 : 0)];
}
const ShaderSource& Shaders::ShadowDepth() { return kShadow; }
const ShaderSource& Shaders::Sky() { return kSky; }
const ShaderSource& Shaders::Sky(bool sun, bool fastGradient) {
  // Leaving out the sun adds 1 to the index and the fast gradient adds 2, so the entries must stay
  // in this order; no sun with the fast gradient is entry 3.
  static const ShaderSource variants[4] = {
      kSky,
      WithDefines(kSky, "#define NO_SUN\n"),
      WithDefines(kSky, "#define FAST_GRADIENT\n"),
      WithDefines(kSky, "#define NO_SUN\n#define FAST_GRADIENT\n"),
  };
  return variants[(sun ? 0 : 1) + (fastGradient ? 2 : 0)];
}
const ShaderSource& Shaders::Unlit() { return kUnlit; }
const ShaderSource& Shaders::UI() { return kUI; }
// Quads drawn with a variant must name slots below its count. The one-slot text ignores the slot,
// while the two-slot text uses it as a blend weight, where anything but 0 or 1 would mix the
// textures wrongly.
const ShaderSource& Shaders::UISlots(int slots) {
  static const ShaderSource one = WithDefines(kUI, "#define SLOTS 1\n");
  static const ShaderSource two = WithDefines(kUI, "#define SLOTS 2\n");
  // Three slots use the full text, whose SLOTS defaults to 4; 0 or less is treated as one.
  return slots <= 1 ? one : (slots == 2 ? two : kUI);
}

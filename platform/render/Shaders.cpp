#include "platform/render/Shaders.h"

namespace {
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
out vec4 vShadow;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = normalize(uNormalMat * aNormal);
  vUV = aUV * uUVScale;
  vColor = aColor;
  // A small push along the normal keeps surfaces from shadowing themselves.
  vShadow = uLightViewProj * vec4(w.xyz + vNormal * 0.05, 1.0);
  gl_Position = uViewProj * w;
}
)",
                           R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadow;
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

float ShadowFactor() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four filtered taps: a soft edge about three texels wide.
  float t = uShadowTexel * 1.2;
  float s = texture(uShadowMap, p + vec3(t, t, 0.0));
  s += texture(uShadowMap, p + vec3(-t, t, 0.0));
  s += texture(uShadowMap, p + vec3(t, -t, 0.0));
  s += texture(uShadowMap, p + vec3(-t, -t, 0.0));
  return s * 0.25;
}

void main() {
  // A gloss below 0 marks merged meshes: each vertex's alpha is its gloss.
  bool merged = uGloss < 0.0;
  float gloss = merged ? vColor.a : uGloss;
  vec4 base = uColor * texture(uTex, vUV) * vec4(vColor.rgb, merged ? 1.0 : vColor.a);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCamPos - vWorld);
  float ndl = max(dot(n, uToLight), 0.0);
  float lit = mix(1.0, ShadowFactor(), uShadowStrength);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 h = normalize(v + uToLight);
  float specular = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, gloss)) * gloss * 0.6 * ndl;
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
  vec3 c = base.rgb * (ambient + uLightColor * ndl * lit) + uLightColor * specular * lit + ambient * rim;
  if (uFog.x > 0.0) {
    float f = 1.0 - exp(-uFog.x * length(uCamPos - vWorld));
    c = mix(c, uFogColor, clamp(f, 0.0, 1.0));
  }
  fragColor = vec4(c, base.a);
}
)"};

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

const ShaderSource kSky = {R"(
out vec2 vNdc;
void main() {
  // One triangle that covers the screen, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)",
                           R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSkyTint;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uRotation;
uniform float uExposure;
uniform float uClouds;
out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

void main() {
  vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(p.xyz / p.w);
  float y = d.y;
  vec3 c;
  if (y >= 0.0) {
    c = mix(uHorizon, uSkyTint, pow(y, 0.55));
    // Clouds on a plane above, turned by the sky's rotation.
    float a = radians(uRotation);
    vec2 q = vec2(cos(a) * d.x - sin(a) * d.z, sin(a) * d.x + cos(a) * d.z) / (y + 0.12);
    float n = Noise(q * 1.3) * 0.55 + Noise(q * 2.9 + 7.0) * 0.3 + Noise(q * 6.1 + 3.0) * 0.15;
    float cloud = smoothstep(0.45, 0.75, n) * uClouds * smoothstep(0.0, 0.25, y);
    c = mix(c, vec3(1.0), cloud * 0.85);
  } else {
    c = mix(uHorizon, uGround, pow(min(-y * 3.0, 1.0), 0.5));
  }
  float s = max(dot(d, uToSun), 0.0);
  c += uSunColor * (pow(s, 900.0) * 4.0 + pow(s, 12.0) * 0.18);
  fragColor = vec4(c * uExposure, 1.0);
}
)"};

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

const ShaderSource kUI = {R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec2 aParams;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vParams;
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
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalf;
in vec2 vParams;
uniform sampler2D uTex;
uniform sampler2D uTex1;
uniform sampler2D uTex2;
uniform sampler2D uTex3;
out vec4 fragColor;
// The quad's texture slot is the same over the whole quad, so each branch
// runs for whole quads and the derivatives stay defined.
vec4 Sample(float slot, vec2 uv) {
  if (slot < 0.5) return texture(uTex, uv);
  if (slot < 1.5) return texture(uTex1, uv);
  if (slot < 2.5) return texture(uTex2, uv);
  return texture(uTex3, uv);
}
void main() {
  float slot = floor((vParams.y + 0.5) / 4.0);
  float mode = vParams.y - 4.0 * slot;
  float r = vParams.x;
  vec4 c = vColor;
  if (mode > 0.5 && mode < 1.5) {
    // Glyph: a distance field, 0.5 on the outline.
    float d = Sample(slot, vUV).r;
    float w = max(fwidth(d) * 0.75, 0.01);
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
  } else {
    if (mode > 1.5) c *= Sample(slot, vUV);
    if (r > 0.0) {
      vec2 q = abs(vLocal) - vHalf + vec2(r);
      float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
      c.a *= clamp(0.5 - dist, 0.0, 1.0);
    }
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)"};
}  // namespace

const ShaderSource& Shaders::Lit() { return kLit; }
const ShaderSource& Shaders::ShadowDepth() { return kShadow; }
const ShaderSource& Shaders::Sky() { return kSky; }
const ShaderSource& Shaders::Unlit() { return kUnlit; }
const ShaderSource& Shaders::UI() { return kUI; }

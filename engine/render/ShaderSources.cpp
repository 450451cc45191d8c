/*
 * Holds the GLSL text of the built-in shaders, finds a shader by name and builds variants of its
 * stages. Optional parts of the text sit behind KESTRO_ macros, which ShaderVariantText defines
 * just after the version line, so one source serves several feature sets. Both stages of a shader
 * need the same shadow setting: vShadow exists in each only under KESTRO_SHADOWS, and a fragment
 * stage reading an input that the vertex stage doesn't write fails to link.
 */
#include "engine/render/ShaderSources.h"

#include <array>


namespace Engine::Render {

namespace {

// Attribute slots: 0 position, 1 normal, 2 uv, 3 colour.
constexpr std::string_view kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#ifdef KESTRO_SHADOWS
uniform mat4 uLightViewProj;
out vec4 vShadow;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(transpose(inverse(uModel))) * aNormal;
  vUv = aUv;
  vColor = aColor;
#ifdef KESTRO_SHADOWS
  vShadow = uLightViewProj * world;
#endif
  gl_Position = uViewProj * world;
}
)";

// Fog, shared by the lit and unlit shaders (mirrored in Shading.cpp). Without KESTRO_FOG (a frame
// where no visible point lies inside the fog) the colour passes unchanged, as the fog maths would
// leave it.
#define KESTRO_FOG_GLSL                                                                    \
  "#ifdef KESTRO_FOG\n"                                                                    \
  "uniform vec3 uCameraPosition;\n"                                                        \
  "uniform vec4 fogOffset;\n"                                                              \
  "uniform vec4 fogDistances;\n"                                                           \
  "uniform vec4 startColor;\n"                                                             \
  "uniform vec4 endColor;\n"                                                               \
  "float Ramp(float d, float s, float r) { return r > 1e-4 ? clamp((d - s) / r, 0.0, 1.0) : step(s, d); }\n" \
  "vec3 ApplyFog(vec3 c, vec3 world) {\n"                                                  \
  "  float d = length(world.xz - (uCameraPosition.xz + fogOffset.xy));\n"                  \
  "  vec3 fogColor = mix(startColor.rgb, endColor.rgb, Ramp(d, fogDistances.x, fogDistances.y));\n" \
  "  return mix(c, fogColor, Ramp(d, fogDistances.z, fogDistances.w));\n"                  \
  "}\n"                                                                                    \
  "#else\n"                                                                                \
  "vec3 ApplyFog(vec3 c, vec3 world) { return c; }\n"                                      \
  "#endif\n"

// uLightDirection points from the light towards the surface, hence the minus signs. Shadows dim
// the directional light only, and points outside the shadow box count as lit. Four compared
// samples are averaged, then weakened by the strength: two of four lit at strength 0.6 gives
// mix(1, 0.5, 0.6) = 0.7. The bias grows from 0.0015 facing the light to 0.0035 edge-on, against
// self-shadowing. A point light fades with the square: range 10 at distance 5 gives 0.5 * 0.5 =
// 0.25. uPointCount must not exceed the 4 array slots. _FinalColor covers the lit colour before
// fog is applied.
constexpr std::string_view kLitFragment = "#version 330 core\n" KESTRO_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 _BaseColor;
uniform vec4 _FinalColor;
uniform sampler2D _BaseMap;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
#ifdef KESTRO_POINT_LIGHTS
uniform int uPointCount;
uniform vec4 uPointPositions[4];  // xyz, range
uniform vec4 uPointColors[4];     // rgb × intensity
#endif
out vec4 fragColor;
#ifdef KESTRO_SHADOWS
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uReceiveShadows;
uniform float uShadowStrength;
float Shadow(vec3 n) {
  if (uReceiveShadows < 0.5) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0015 + 0.002 * (1.0 - max(dot(n, -uLightDirection), 0.0));
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float lit = 0.0;
  for (int x = -1; x <= 1; x += 2)
    for (int y = -1; y <= 1; y += 2)
      lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel * 0.75, p.z - bias));
  return mix(1.0, lit * 0.25, uShadowStrength);
}
#else
float Shadow(vec3 n) { return 1.0; }
#endif
void main() {
  vec4 base = _BaseColor * texture(_BaseMap, vUv) * vColor;
  vec3 n = normalize(vNormal);
  vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
  float lambert = max(dot(n, -uLightDirection), 0.0);
  vec3 light = ambient + uLightColor * lambert * Shadow(n);
#ifdef KESTRO_POINT_LIGHTS
  for (int i = 0; i < uPointCount; ++i) {
    vec3 toLight = uPointPositions[i].xyz - vWorld;
    float fall = clamp(1.0 - length(toLight) / max(uPointPositions[i].w, 1e-3), 0.0, 1.0);
    light += uPointColors[i].rgb * fall * fall * max(dot(n, normalize(toLight)), 0.0);
  }
#endif
  vec3 color = base.rgb * light;
  color = mix(color, _FinalColor.rgb, clamp(_FinalColor.a, 0.0, 1.0));
  fragColor = vec4(ApplyFog(color, vWorld), base.a);
}
)";

// Mixes in _FinalColor and then fog as the lit shader does, but reads no normal, light or shadow.
// Fog distance is measured on the ground plane, so height doesn't matter. The second number of
// each fogDistances pair is a length, not an end: with z = 20 and w = 40, a point 30 away gets (30
// - 20) / 40 = 0.25 fog, and full fog starts at 60.
constexpr std::string_view kUnlitFragment = "#version 330 core\n" KESTRO_FOG_GLSL R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform vec4 _BaseColor;
uniform vec4 _FinalColor;
uniform sampler2D _BaseMap;
out vec4 fragColor;
void main() {
  vec4 base = _BaseColor * texture(_BaseMap, vUv) * vColor;
  vec3 color = mix(base.rgb, _FinalColor.rgb, clamp(_FinalColor.a, 0.0, 1.0));
  fragColor = vec4(ApplyFog(color, vWorld), base.a);
}
)";

// Particles, trails, lines and sprites: vertex colour × tint × texture, no lighting or fog.
constexpr std::string_view kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
out vec4 fragColor;
void main() { fragColor = _BaseColor * texture(_BaseMap, vUv) * vColor; }
)";

// Needs positions only. The stored depths fit the lit pass only if uViewProj here holds the matrix
// that kMeshVertex receives as uLightViewProj.
constexpr std::string_view kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

// Empty because depth is written without any fragment output. No texture is read, so transparent
// texels cast a solid shadow too.
constexpr std::string_view kShadowFragment = R"(#version 330 core
void main() {}
)";

// Expects positions already in clip space, with no matrix applied: x or y of -1 becomes uv 0, and
// 1 becomes uv 1. The mesh's own z is ignored.
constexpr std::string_view kFullScreenVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
out vec2 vUv;
void main() { vUv = aPosition.xy * 0.5 + 0.5; gl_Position = vec4(aPosition.xy, 0.0, 1.0); }
)";

// The screen-hole transition: everything outside a circle around "_Center" (viewport units) goes
// to "_BaseColor" (black by default). "_HoleRadius" 1 opens the whole screen, 0 closes it.
constexpr std::string_view kScreenHoleFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec4 _Center;
uniform float _HoleRadius;
uniform vec4 _BaseColor;
uniform float uAspect;
out vec4 fragColor;
void main() {
  vec2 scale = vec2(uAspect, 1.0);
  vec2 c = _Center.xy;
  float reach = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 corner = vec2(float(i & 1), float(i >> 1));
    reach = max(reach, length((corner - c) * scale));
  }
  float d = length((vUv - c) * scale);
  float edge = _HoleRadius * reach;
  float inside = 1.0 - smoothstep(edge - 0.004, edge + 0.004, d);
  if (_HoleRadius >= 1.0) inside = 1.0;
  vec4 scene = texture(_MainTex, vUv);
  fragColor = vec4(mix(_BaseColor.rgb, scene.rgb, inside), 1.0);
}
)";

// Copies the texture with its alpha, unlike the screen-hole shader, which writes alpha 1.
constexpr std::string_view kBlitFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUv); }
)";

// The fourth value names the optional blocks a shader's text reacts to: Unlit lists fog alone
// because its fragment stage has no shadow or point light block. "Particles" and "Sprite" are two
// names for the same text. Rows are found by name, so their order is free, but adding one means
// raising the array size.
const std::array<ShaderSource, 7> kShaders = {{
    {"Lit", kMeshVertex, kLitFragment, ShaderFeature::All},
    {"Unlit", kMeshVertex, kUnlitFragment, ShaderFeature::Fog},
    {"Particles", kMeshVertex, kParticleFragment},
    {"Sprite", kMeshVertex, kParticleFragment},
    {"Hidden/Shadow", kShadowVertex, kShadowFragment},
    {"ScreenHole", kFullScreenVertex, kScreenHoleFragment},
    {"Hidden/Blit", kFullScreenVertex, kBlitFragment},
}};

}  // namespace

// GLSL wants the version directive ahead of all other code, so the defines go in as lines of their
// own after the first line. With Fog alone, a stage becomes its version line, then "#define
// KESTRO_FOG", then the rest unchanged. Every stage must therefore start with its version line, as
// a leading blank line would put the defines ahead of it.
std::string ShaderVariantText(std::string_view stage, std::uint32_t features) {
  const std::size_t line = stage.find('\n');
  // Without a line break there is no place for defines, so the text comes back as it is and the
  // features are ignored.
  if (line == std::string_view::npos) return std::string(stage);
  std::string text(stage.substr(0, line + 1));
  // A macro that the stage never tests changes nothing, so a feature can be passed to both stages
  // even when only one uses it.
  if (features & ShaderFeature::PointLights) text += "#define KESTRO_POINT_LIGHTS\n";
  if (features & ShaderFeature::Shadows) text += "#define KESTRO_SHADOWS\n";
  if (features & ShaderFeature::Fog) text += "#define KESTRO_FOG\n";
  text += stage.substr(line + 1);
  return text;
}

// Names must match exactly, including case and any "Hidden/" prefix. The result points into the
// constant table, so it stays valid for the whole run and the caller doesn't free it.
const ShaderSource* FindShaderSource(std::string_view name) {
  for (const auto& s : kShaders)
    if (s.name == name) return &s;
  // An unknown name gives null, with no fallback shader, so callers must check.
  return nullptr;
}

}  // namespace Engine::Render

#pragma once
// A material: a shader name, a render queue and named properties ("_BaseColor", "_BaseMap",
// "_FinalColor", ...). Renderers share a material unless they ask for their own instance; a
// property block on a renderer overrides properties for that renderer alone.
//
// Built-in shaders: "Lit" (sun, hemispheric ambient, fog, shadows, point lights, overlay colour),
// "Unlit" (colour × texture, fog), "Particles" (vertex colour × texture, no fog), "Sprite", and the
// full-screen "ScreenHole" effect. Queue 2500 and above draws in the transparent pass.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"

namespace Engine::Render {

class Texture;

struct MaterialProperty {
  enum class Kind { Float, Vector, Texture };
  Kind kind = Kind::Float;
  glm::vec4 value{0.0f};  // a float sits in x; colours as r, g, b, a
  const Texture* texture = nullptr;
};

// Named values; used by materials, property blocks and the renderer's global values.
class PropertySet {
 public:
  void SetFloat(std::string_view name, float v);
  void SetVector(std::string_view name, const glm::vec4& v);
  void SetColor(std::string_view name, const Color& c) { SetVector(name, c.ToVec4()); }
  void SetTexture(std::string_view name, const Texture* t);
  bool Has(std::string_view name) const { return values_.find(name) != values_.end(); }
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  glm::vec4 GetVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
  Color GetColor(std::string_view name, const Color& fallback = Color()) const {
    return Color(GetVector(name, fallback.ToVec4()));
  }
  const Texture* GetTexture(std::string_view name) const;
  const MaterialProperty* Find(std::string_view name) const;
  void Clear() { values_.clear(); }
  bool empty() const { return values_.empty(); }
  const std::map<std::string, MaterialProperty, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, MaterialProperty, std::less<>> values_;
};

class Material : public Reflected, public PropertySet {
  KESTRO_REFLECTED(Material)

 public:
  static constexpr int opaqueQueue = 2000;
  static constexpr int transparentQueue = 3000;
  static constexpr int transparentThreshold = 2500;

  Material() = default;
  explicit Material(std::string shaderName, std::string name = {});
  // A copy that the caller owns (a renderer's own instance); named "<name> (Instance)".
  std::unique_ptr<Material> Clone() const;

  std::string name;
  std::string shader = "Lit";
  int renderQueue = opaqueQueue;
  bool cullBack = true;       // false draws both faces
  bool additive = false;      // transparent pass blends additively (glows, sparks)

  bool transparent() const { return renderQueue >= transparentThreshold; }
};

// Per-renderer overrides, applied over the material's own values for that renderer only.
class MaterialPropertyBlock : public PropertySet {};

}  // namespace Engine::Render

/*
 * Keeps named values in a map whose entries carry a kind tag. Setters create or overwrite an entry
 * through Slot; getters look it up with Find and fall back when the name is missing or the kind
 * does not suit. Floats and vectors share storage and can be read as each other, textures cannot.
 */
#include "engine/render/Material.h"

namespace Engine::Render {

KESTRO_TYPE(Material, "Engine.Render.Material", void)
void Material::Reflect(TypeBuilder<Material>&) {}

namespace {
MaterialProperty& Slot(std::map<std::string, MaterialProperty, std::less<>>& values, std::string_view name) {
  // The map's transparent comparator allows a lookup by string_view, so a string is built only
  // when a name is first inserted.
  auto it = values.find(name);
  if (it == values.end()) it = values.emplace(std::string(name), MaterialProperty{}).first;
  return it->second;
}
}  // namespace

void PropertySet::SetFloat(std::string_view name, float v) {
  auto& p = Slot(values_, name);
  p.kind = MaterialProperty::Kind::Float;
  p.value = glm::vec4(v, 0, 0, 0);
}

void PropertySet::SetVector(std::string_view name, const glm::vec4& v) {
  auto& p = Slot(values_, name);
  p.kind = MaterialProperty::Kind::Vector;
  p.value = v;
}

void PropertySet::SetTexture(std::string_view name, const Texture* t) {
  auto& p = Slot(values_, name);
  p.kind = MaterialProperty::Kind::Texture;
  // Only the pointer is kept, so the texture must outlive its use here.
  p.texture = t;
}

const MaterialProperty* PropertySet::Find(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

float PropertySet::GetFloat(std::string_view name, float fallback) const {
  const auto* p = Find(name);
  // A vector read as a float yields its x.
  return p && p->kind != MaterialProperty::Kind::Texture ? p->value.x : fallback;
}

glm::vec4 PropertySet::GetVector(std::string_view name, const glm::vec4& fallback) const {
  const auto* p = Find(name);
  return p && p->kind != MaterialProperty::Kind::Texture ? p->value : fallback;
}

const Texture* PropertySet::GetTexture(std::string_view name) const {
  const auto* p = Find(name);
  return p && p->kind == MaterialProperty::Kind::Texture ? p->texture : nullptr;
}

Material::Material(std::string shaderName, std::string n) : name(std::move(n)), shader(std::move(shaderName)) {}

std::unique_ptr<Material> Material::Clone() const {
  // The copy has its own property map but points at the same textures.
  auto copy = std::make_unique<Material>(*this);
  copy->name = name + " (Instance)";
  return copy;
}

}  // namespace Engine::Render

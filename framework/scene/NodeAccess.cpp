// Node access to the engine components on its own object. Each call looks its component up anew;
// a missing component makes getters return 0, false or none and setters do nothing.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/resources/scenes/MaterialsManager.h"
#include "framework/resources/scenes/MeshesManager.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/scenes/SpritesManager.h"
#include "framework/scene/Node.h"

namespace Kestro::Entities {

namespace R = Engine::Render;
using Engine::Physics::Rigidbody;

namespace {
// Null when the object carries an ordinary transform, which is how the size methods tell a layout
// rectangle from anything else.
Engine::UI::RectTransform* Rect(const Node& n) { return dynamic_cast<Engine::UI::RectTransform*>(&n.transform()); }
// Recursion stops at an inactive child, so its whole branch keeps the old layer, even objects in
// it whose own active flag is set. The starting object is changed without that test: calling this
// on an inactive object still sets its layer and then goes through its active children.
void SetLayerOfActive(Engine::Transform& t, int layer) {
  t.object().SetLayer(layer);
  for (Engine::Transform* child : t.children())
    if (child->object().activeSelf()) SetLayerOfActive(*child, layer);
}
}  // namespace

// ---- camera --------------------------------------------------------------------------------------

void Node::SetField(float value) {
  if (auto* c = GetComponent<R::Camera>()) c->fieldOfView = value;
}
float Node::GetField() {
  auto* c = GetComponent<R::Camera>();
  return c ? c->fieldOfView : 0.0f;
}
void Node::SetRenderTexture(R::Texture* texture) {
  if (auto* c = GetComponent<R::Camera>()) c->targetTexture = texture;
}

// ---- object --------------------------------------------------------------------------------------

void Node::SetLayer(int layerIndex) { object().SetLayer(layerIndex); }
void Node::SetLayerRecursive(int layerIndex) { SetLayerOfActive(transform(), layerIndex); }
std::string Node::GetName() { return object().name(); }
void Node::SetName(const std::string& name) { object().SetName(name); }
// Looks at the direct parent only. A parent object without a Node gives null even when an object
// further up has one.
Node* Node::GetParent() {
  Engine::Object* parent = object().parent();
  return parent ? parent->GetComponent<Node>() : nullptr;
}
void Node::SetParent(Node* parent, bool position) {
  transform().SetParent(parent ? &parent->transform() : nullptr, position);
}

// ---- materials, meshes, sprites, textures ---------------------------------------------------------

void Node::SetMaterial(const std::string& name) { SetMaterial(&Managers::MaterialsManager::GetMaterialByName(name)); }
void Node::SetMaterial(R::Material* material) {
  if (auto* s = GetComponent<R::SpriteRenderer>()) s->SetSharedMaterial(material);
}

// The mesh is looked up before the components are, so the lookup happens even on an object with
// neither. The renderer stores the address of the manager's mesh and needs it to stay alive, while
// the collider is handed the positions and indices.
void Node::SetMesh(const std::string& name) {
  R::Mesh& mesh = Managers::MeshesManager::GetMeshesByName(name);
  if (auto* m = GetComponent<R::MeshRenderer>()) m->mesh = &mesh;
  if (auto* c = GetComponent<Engine::Physics::MeshCollider>()) c->SetMesh(mesh.positions, mesh.indices);
}

// The two components take different things: the sprite renderer needs the texture registered under
// the sprite's name, the image takes the sprite itself. When no texture has that name the sprite
// renderer keeps its old one, but the image still changes.
void Node::SetSprite(const std::shared_ptr<R::Sprite>& sprite) {
  if (!sprite || sprite->name == "white-square") return;
  if (auto* s = GetComponent<R::SpriteRenderer>())
    if (R::Texture* texture = Managers::SpritesManager::FindTexture(sprite->name)) s->sprite = texture;
  if (auto* i = GetComponent<Engine::UI::Image>()) {
    // The override goes in before SetNativeSize, so that the resize runs with the new sprite in
    // place.
    i->overrideSprite = sprite;
    if (i->type == Engine::UI::ImageType::Simple) i->SetNativeSize();
  }
}
// A null result from the load ends at the null check of the other overload, and the old sprite
// stays.
void Node::SetSprite(const std::string& path) { SetSprite(Managers::SpritesManager::LoadSprite(path)); }

// The two renderers are handled independently, so an object with both has both materials changed.
// A renderer without a material is skipped.
void Node::SetTexture(R::Texture* texture) {
  if (auto* m = GetComponent<R::MeshRenderer>())
    if (R::Material* mat = m->material()) mat->SetTexture("_BaseMap", texture);
  if (auto* m = GetComponent<R::SkinnedMeshRenderer>())
    if (R::Material* mat = m->material()) mat->SetTexture("_BaseMap", texture);
}
void Node::SetTexture(const std::string& path) {
  SetTexture(&Managers::ResourcesContext::RenderAssets().GetSprite(path));
}

// ---- rigid body ------------------------------------------------------------------------------------

glm::vec3 Node::GetVelocity() {
  auto* b = GetComponent<Rigidbody>();
  return b ? b->velocity() : glm::vec3(0.0f);
}
// The single-axis getters go through the virtual vector getter, so an override of that one changes
// what they return too.
float Node::GetVelocityX() { return GetVelocity().x; }
float Node::GetVelocityY() { return GetVelocity().y; }
float Node::GetVelocityZ() { return GetVelocity().z; }
// The other SetVelocity forms and the single-axis setters all end here. A subclass that overrides
// this form therefore catches them as well, but not ResetVelocity, which writes to the body
// directly.
void Node::SetVelocity(const glm::vec3& velocity) {
  if (auto* b = GetComponent<Rigidbody>()) b->SetVelocity(velocity);
}
void Node::SetVelocity(float x, float y, float z) { SetVelocity(glm::vec3(x, y, z)); }
void Node::SetVelocity(float x, float y) { SetVelocity(glm::vec3(x, y, 0.0f)); }
// Reads the whole vector, replaces one axis and writes it back, so the others survive: (3, -9, 0)
// with value 5 becomes (5, -9, 0). Without a body the read gives zero and the write does nothing.
void Node::SetVelocityX(float value) {
  glm::vec3 v = GetVelocity();
  v.x = value;
  SetVelocity(v);
}
void Node::SetVelocityY(float value) {
  glm::vec3 v = GetVelocity();
  v.y = value;
  SetVelocity(v);
}
void Node::SetVelocityZ(float value) {
  glm::vec3 v = GetVelocity();
  v.z = value;
  SetVelocity(v);
}

glm::vec3 Node::GetAngularVelocity() {
  auto* b = GetComponent<Rigidbody>();
  return b ? b->angularVelocity() : glm::vec3(0.0f);
}
float Node::GetAngularVelocityX() { return GetAngularVelocity().x; }
float Node::GetAngularVelocityY() { return GetAngularVelocity().y; }
float Node::GetAngularVelocityZ() { return GetAngularVelocity().z; }
// The end point of every other angular setter here, in the same way as SetVelocity(const
// glm::vec3&).
void Node::SetAngularVelocity(const glm::vec3& velocity) {
  if (auto* b = GetComponent<Rigidbody>()) b->SetAngularVelocity(velocity);
}
// Clears the turn about x and y, unlike SetAngularVelocityZ, which keeps it: from (1, 2, 3), a
// value of 5 gives (0, 0, 5) here and (1, 2, 5) there.
void Node::SetAngularVelocity(float velocity) { SetAngularVelocity(glm::vec3(0.0f, 0.0f, velocity)); }
void Node::SetAngularVelocity(float x, float y, float z) { SetAngularVelocity(glm::vec3(x, y, z)); }
void Node::SetAngularVelocity(float x, float y) { SetAngularVelocity(glm::vec3(x, y, 0.0f)); }
void Node::SetAngularVelocityX(float value) {
  glm::vec3 v = GetAngularVelocity();
  v.x = value;
  SetAngularVelocity(v);
}
void Node::SetAngularVelocityY(float value) {
  glm::vec3 v = GetAngularVelocity();
  v.y = value;
  SetAngularVelocity(v);
}
void Node::SetAngularVelocityZ(float value) {
  glm::vec3 v = GetAngularVelocity();
  v.z = value;
  SetAngularVelocity(v);
}

// Passed to AddForce, so it adds to what acts on the body and does not replace an earlier force.
// SetTorque works the same way through AddTorque.
void Node::SetForce(float x, float y, float z) {
  if (auto* b = GetComponent<Rigidbody>()) b->AddForce(glm::vec3(x, y, z));
}
// The body takes power first, then position and radius. Radius and power are both floats, so the
// compiler would not notice a swap.
void Node::SetExplosionForce(const glm::vec3& position, float radius, float power) {
  if (auto* b = GetComponent<Rigidbody>()) b->AddExplosionForce(power, position, radius);
}
void Node::SetTorque(float x, float y, float z) {
  if (auto* b = GetComponent<Rigidbody>()) b->AddTorque(glm::vec3(x, y, z));
}
bool Node::GetGravity() {
  auto* b = GetComponent<Rigidbody>();
  return b && b->useGravity;
}
void Node::SetGravity(bool state) {
  if (auto* b = GetComponent<Rigidbody>()) b->useGravity = state;
}
bool Node::GetKinematic() {
  auto* b = GetComponent<Rigidbody>();
  return b && b->isKinematic;
}
void Node::SetKinematic(bool state) {
  if (auto* b = GetComponent<Rigidbody>()) b->isKinematic = state;
}
// Not the plain opposite of GetKinematic: without a body both return false.
bool Node::GetSimulate() {
  auto* b = GetComponent<Rigidbody>();
  return b && !b->isKinematic;
}
// Writes the same flag as SetKinematic, inverted, so whichever of the two is called last decides.
void Node::SetSimulate(bool state) {
  if (auto* b = GetComponent<Rigidbody>()) b->isKinematic = !state;
}
void Node::ResetVelocity() {
  if (auto* b = GetComponent<Rigidbody>()) {
    b->SetVelocity(glm::vec3(0.0f));
    b->SetAngularVelocity(glm::vec3(0.0f));
  }
}

// ---- renderers and sizes ------------------------------------------------------------------------------

void Node::EnableShadow() {
  if (auto* m = GetComponent<R::MeshRenderer>()) m->castShadows = true;
}
void Node::DisableShadow() {
  if (auto* m = GetComponent<R::MeshRenderer>()) m->castShadows = false;
}
// Measured along the world axes, so the result depends on how the object is placed, not on its
// mesh alone. Bounds from (-1, 0, -2) to (1, 3, 2) give (2, 3, 4); a renderer that reports no
// bounds gives zero.
glm::vec3 Node::GetSize() {
  auto* m = GetComponent<R::MeshRenderer>();
  R::Bounds bounds;
  if (!m || !m->WorldBounds(bounds)) return glm::vec3(0.0f);
  return bounds.max - bounds.min;
}
// A sprite renderer wins over a layout rectangle when the object has both; GetHeight uses the same
// order, so the two describe the same thing.
float Node::GetWidth() {
  if (auto* s = GetComponent<R::SpriteRenderer>()) return s->size().x;
  if (auto* r = Rect(*this)) return r->rect().width;
  return 0.0f;
}
float Node::GetHeight() {
  if (auto* s = GetComponent<R::SpriteRenderer>()) return s->size().y;
  if (auto* r = Rect(*this)) return r->rect().height;
  return 0.0f;
}
// A width of 2 with an x scale of 1.5 gives 3.
float Node::GetWidthScaled() { return GetWidth() * GetScaleX(); }
float Node::GetHeightScaled() { return GetHeight() * GetScaleY(); }
// Our sprite renderers take their size from the sprite and its pixels per unit; they have no
// separate drawing size, so only layout rectangles are resized.
void Node::SetSize(float width, float height) {
  // Tested first because GetWidth and GetHeight also prefer the sprite renderer: with one present,
  // even a layout rectangle is left as it is.
  if (GetComponent<R::SpriteRenderer>()) return;
  if (auto* r = Rect(*this)) {
    r->SetSizeWithCurrentAnchors(Engine::UI::RectTransform::Axis::Horizontal, width);
    r->SetSizeWithCurrentAnchors(Engine::UI::RectTransform::Axis::Vertical, height);
  }
}
// Sets both axes, writing the current height back unchanged; SetHeight does the same with the
// width.
void Node::SetWidth(float width) { SetSize(width, GetHeight()); }
void Node::SetHeight(float height) { SetSize(GetWidth(), height); }

void Node::EnableTrail(bool clear) {
  if (auto* t = GetComponent<R::TrailRenderer>()) {
    // Clearing comes before emission starts, so that the new trail is not joined to points left
    // from where the object was before. Without `clear` the old points stay.
    if (clear) t->Clear();
    t->emitting = true;
    t->SetEnabled(true);
  }
}
// Leaves the recorded points in place; ClearTrail, or EnableTrail with `clear`, drops them.
void Node::DisableTrail() {
  if (auto* t = GetComponent<R::TrailRenderer>()) {
    t->emitting = false;
    t->SetEnabled(false);
  }
}
void Node::ClearTrail() {
  if (auto* t = GetComponent<R::TrailRenderer>()) t->Clear();
}
// Switches the mesh renderer alone: sprites, images and child objects keep their state, and the
// object itself stays active.
void Node::SetVisible(bool visible) {
  if (auto* m = GetComponent<R::MeshRenderer>()) m->SetEnabled(visible);
}

}  // namespace Kestro::Entities

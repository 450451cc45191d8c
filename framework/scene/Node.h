#pragma once
// The third layer of every scene entity: its lifecycle and access to its bodies, materials,
// meshes, sprites, sizes, trails and parent.
//
// A node is asleep (deactivated, not created) or awake. Nodes placed in a scene wake themselves
// when they first start, unless their template sets `disableOnStart`; pooled nodes are put to sleep
// by their pool when it makes them and woken by it on Create. Create on an awake node and Dispose()
// on a sleeping one do nothing, so both are safe to repeat.
//
// Subclasses that bind methods to the state machines by name return their table from
// GetStateMethods(); Subscribe() and Unsubscribe() bind and unbind it on both machines.
#include <memory>
#include <string>

#include "framework/core/Fwd.h"
#include "framework/scene/Tweener.h"

namespace Kestro::Entities {

class Node : public Tweener {
  KESTRO_REFLECTED(Node)

 public:
  // ---- lifecycle ---------------------------------------------------------------------------
  void Start() override;      // Dispose(false) when disableOnStart and not created; else Create(true)
  void OnEnable() override;   // clears isPaused
  void OnDestroy() override;  // OnDispose() when awake

  void Destroy(bool action);  // Dispose(action)
  void Destroy();             // Dispose(true)
  virtual void Activate();
  virtual void Deactivate();
  // Wakes the node: activates it and, with `action`, resets its velocities and calls OnCreate.
  Node& Create(bool action);
  // Puts it to sleep: deactivates it, disposes its audio nodes, returns it to its pool and, with
  // `action`, calls OnDispose. Dispose(true) on a sleeping node does nothing.
  void Dispose(bool action);
  void Dispose();
  virtual void OnCreate() {}
  virtual void OnDispose() {}
  virtual void RemoveAudioNodes();

  // Binds / unbinds the methods named after states (GetStateMethods) on both machines.
  virtual void Subscribe();
  virtual void Unsubscribe();
  // Every Node below this one (active or not), not this one.
  void SubscribeChildren();
  void UnsubscribeChildren();
  // This class's table of state-named methods; none by default.
  virtual const StateMethodTable* GetStateMethods() const { return nullptr; }

  // Pauses its sequences and every active Node on its object and below; Resume the reverse.
  virtual void Pause();
  virtual void Resume();

  // ---- pool bookkeeping --------------------------------------------------------------------
  virtual void SetPoolIndex(int index) { poolIndex = index; }
  virtual void SetPooled(bool pooled) { isPooled = pooled; }
  virtual void SetPool(Managers::Pool* owner) {
    SetPooled(true);
    pool = owner;
  }
  virtual int GetPoolIndex() const { return poolIndex; }
  virtual Managers::Pool* GetPool() const { return pool; }
  // How many sleeping copies its pool makes at start.
  virtual int GetPoolStartElementsCount() const { return 0; }

  bool IsCreated() const { return isCreated; }
  bool IsPaused() const { return isPaused; }
  bool IsPooled() const { return isPooled; }

  // ---- camera ------------------------------------------------------------------------------
  virtual void SetField(float value);
  virtual float GetField();
  virtual void SetRenderTexture(Engine::Render::Texture* texture);

  // ---- object ----------------------------------------------------------------------------
  virtual void SetLayer(int layerIndex);
  virtual void SetLayerRecursive(int layerIndex);  // itself and every active object below
  virtual std::string GetName();
  virtual void SetName(const std::string& name);
  virtual Node* GetParent();
  // Under `parent`'s object (none: the scene root), keeping the world placement when `position`.
  virtual void SetParent(Node* parent, bool position);

  // ---- materials, meshes, sprites, textures ------------------------------------------------
  virtual void SetMaterial(const std::string& name);  // from the materials manager
  // The material of its sprite renderer, and of its image (our images take the tint only: they
  // have no material slot, so only sprite renderers change).
  virtual void SetMaterial(Engine::Render::Material* material);
  virtual void SetMesh(const std::string& name);  // mesh renderer and mesh collider
  // Nothing changes for a missing sprite or "white-square"; otherwise the sprite of its sprite
  // renderer and the override sprite of its image, a simple image then taking its native size.
  virtual void SetSprite(const std::shared_ptr<Engine::Render::Sprite>& sprite);
  virtual void SetSprite(const std::string& path);  // by name from the sprites manager
  // "_BaseMap" of its mesh renderer's and skinned mesh renderer's material.
  virtual void SetTexture(Engine::Render::Texture* texture);
  virtual void SetTexture(const std::string& path);

  // ---- 3D rigid body (our engine has no 2D bodies: the 2D forms act on the 3D body) -----------
  virtual glm::vec3 GetVelocity();
  virtual float GetVelocityX();
  virtual float GetVelocityY();
  virtual float GetVelocityZ();
  virtual void SetVelocity(const glm::vec3& velocity);
  virtual void SetVelocity(float x, float y, float z);
  virtual void SetVelocity(float x, float y);  // z 0, as a 2D velocity reads
  virtual void SetVelocityX(float value);
  virtual void SetVelocityY(float value);
  virtual void SetVelocityZ(float value);
  virtual glm::vec3 GetAngularVelocity();
  virtual float GetAngularVelocityX();
  virtual float GetAngularVelocityY();
  virtual float GetAngularVelocityZ();
  virtual void SetAngularVelocity(const glm::vec3& velocity);
  virtual void SetAngularVelocity(float velocity);  // about z, as a 2D body turns
  virtual void SetAngularVelocity(float x, float y, float z);
  virtual void SetAngularVelocity(float x, float y);
  virtual void SetAngularVelocityX(float value);
  virtual void SetAngularVelocityY(float value);
  virtual void SetAngularVelocityZ(float value);
  virtual void SetForce(float x, float y, float z);
  virtual void SetExplosionForce(const glm::vec3& position, float radius, float power);
  virtual void SetTorque(float x, float y, float z);
  virtual bool GetGravity();
  virtual void SetGravity(bool state);
  virtual bool GetKinematic();
  virtual void SetKinematic(bool state);
  virtual bool GetSimulate();  // not kinematic
  virtual void SetSimulate(bool state);
  virtual void DisableSimulations() { SetSimulate(false); }
  virtual void EnableSimulations() { SetSimulate(true); }
  virtual void ResetVelocity();

  // ---- renderers and sizes -------------------------------------------------------------------
  virtual void EnableShadow();
  virtual void DisableShadow();
  virtual glm::vec3 GetSize();  // its mesh renderer's bounds
  // Sprite renderer size, else layout rectangle size, else 0.
  virtual float GetWidth();
  virtual float GetHeight();
  virtual float GetWidthScaled();
  virtual float GetHeightScaled();
  virtual void SetSize(float width, float height);
  virtual void SetWidth(float width);
  virtual void SetHeight(float height);
  virtual void EnableTrail(bool clear);
  virtual void DisableTrail();
  virtual void ClearTrail();
  virtual void SetVisible(bool visible);

  // Set in the template: sleep instead of waking when the scene starts.
  bool disableOnStart = false;

 protected:
  Managers::Pool* pool = nullptr;
  int poolIndex = 0;
  bool isPooled = false;  // handed out by a pool once; never cleared
  bool isCreated = false;
  bool isPaused = false;
};

}  // namespace Kestro::Entities

#pragma once
// A scene node that drives the 2D skeleton animation on its object with a small vocabulary
// (start, queue, stop, pause, resume, skin, reset) and turns the runtime's named animation events
// into SkeletonEvents::SkeletonEvent.
//
// The design knows two players: one drawn in the world and one on the canvas. Our engine has only
// the canvas player (Engine::Animation::SkeletonPlayer), so the world-space player is a component
// kind that is always absent and every operation acts on the canvas player alone. The player is
// looked up on the same object when the node is created (Awake); without one, every call does
// nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/animation/Fwd.h"
#include "framework/scene/Node.h"

namespace Engine::Animation {
struct SkeletonEventData;
}  // namespace Engine::Animation

namespace Kestro::Entities {

class SkeletonNode : public Node {
  KESTRO_REFLECTED(SkeletonNode)

 public:
  using Callback = std::function<void()>;

  void Awake() override;
  void OnDestroy() override;

  // Plays `name` on track `index`, replacing what plays there. `action` becomes the completion
  // action (none clears it). Without `index`: track 0; without `loop`: once.
  void StartAnimation(int index, const std::string& name, bool loop, Callback action);
  void StartAnimation(int index, const std::string& name, bool loop);
  void StartAnimation(int index, const std::string& name);
  void StartAnimation(int index, const char* name);  // keeps (0, "Idle") unambiguous
  void StartAnimation(const std::string& name, bool loop, Callback action);
  void StartAnimation(const std::string& name, bool loop);
  void StartAnimation(const std::string& name);

  // Queues `name` on track `index` to start, with no delay, when the current entry ends.
  // `action` becomes the completion action (none clears it).
  void AddAnimation(int index, const std::string& name, bool loop, Callback action);
  void AddAnimation(int index, const std::string& name, bool loop);
  void AddAnimation(int index, const std::string& name);
  void AddAnimation(int index, const char* name);
  void AddAnimation(const std::string& name, bool loop, Callback action);
  void AddAnimation(const std::string& name, bool loop);
  void AddAnimation(const std::string& name);

  void StopAnimation(int index);  // clears one track
  void StopAnimations();          // clears every track
  void PauseAnimations();         // every current and queued entry at time scale 0
  void ResumeAnimations();        // ... and back at 1
  // Switches the skin and puts the slots back in the set-up pose.
  void SetSkin(const std::string& name);
  // Stops every track, then puts slots, bones and the whole skeleton in the set-up pose.
  void Reset();

  // The canvas player driven by this node, or null when the object has none (or it is gone).
  Engine::Animation::SkeletonPlayer* skeletonGraphic() const;
  // The world-space player: absent in our engine, always null.
  Engine::Animation::SkeletonPlayer* skeletonAnimation() const { return nullptr; }

  // The action run when an animation completes: the last one given to Start or Add.
  Callback completeAction;

 protected:
  virtual void HandleEvent(const Engine::Animation::TrackEntry& entry,
                           const Engine::Animation::SkeletonEventData& event);
  virtual void HandleComplete(const Engine::Animation::TrackEntry& entry);

 private:
  void AttachEventHandler(Engine::Animation::SkeletonPlayer& player);
  void AttachCompleteHandler(Engine::Animation::SkeletonPlayer& player);

  // Kept by id: the player may be destroyed before this node.
  std::uint64_t skeletonGraphicId_ = 0;
  // Whether the player's callbacks are ours, so they are taken back when this node goes.
  bool eventAttached_ = false;
  bool completeAttached_ = false;
};

}  // namespace Kestro::Entities

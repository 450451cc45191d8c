/*
 * Drives the SkeletonPlayer found on the same object and relays its callbacks. The overloads of
 * StartAnimation and AddAnimation all end in the four-argument form, which stores the completion
 * action, finds the player again by id and attaches handlers when needed. Named events then go out
 * through SkeletonEvents, and completions run the stored action. The handlers capture this node,
 * so OnDestroy takes them off the player again.
 */
#include "framework/services/skeleton/SkeletonNode.h"

#include <utility>

#include "engine/animation/SkeletonPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "framework/services/skeleton/SkeletonEvents.h"

namespace Kestro::Entities {

KESTRO_TYPE(SkeletonNode, "Kestro.Entities.SkeletonNode", Node)
void SkeletonNode::Reflect(Engine::TypeBuilder<SkeletonNode>&) {}

using Engine::Animation::SkeletonEventData;
using Engine::Animation::SkeletonPlayer;
using Engine::Animation::TrackEntry;

void SkeletonNode::Awake() {
  Node::Awake();
  // Without a player the id stays 0, which skeletonGraphic reads as "none".
  if (auto* player = GetComponent<SkeletonPlayer>()) skeletonGraphicId_ = player->GetInstanceId();
}

void SkeletonNode::OnDestroy() {
  // The player's callbacks point at this node; a player that outlives it must not call them.
  if (SkeletonPlayer* player = skeletonGraphic()) {
    // Only callbacks this node attached are cleared, so one set by other code on an untouched slot
    // survives.
    if (eventAttached_) player->onEvent = nullptr;
    if (completeAttached_) player->onComplete = nullptr;
  }
  eventAttached_ = completeAttached_ = false;
  Node::OnDestroy();
}

SkeletonPlayer* SkeletonNode::skeletonGraphic() const {
  if (skeletonGraphicId_ == 0) return nullptr;
  // Searched by id on each call instead of keeping a pointer, which would dangle once the player
  // is gone. The cast gives null for a component of another type.
  auto* player = dynamic_cast<SkeletonPlayer*>(world().FindComponentById(skeletonGraphicId_));
  return player && !player->IsDestroyed() ? player : nullptr;
}

// ---- start ---------------------------------------------------------------------------------

void SkeletonNode::StartAnimation(int index, const std::string& name, bool loop, Callback action) {
  // Read before the move, because a moved-from std::function is left in an unspecified state.
  const bool hasAction = static_cast<bool>(action);
  // Stored even when there is no player, so the previous action is replaced in any case.
  completeAction = std::move(action);
  SkeletonPlayer* player = skeletonGraphic();
  if (!player) return;
  player->SetAnimation(index, name, loop);
  AttachEventHandler(*player);
  // Without an action an earlier handler stays attached; it then finds completeAction empty and
  // does nothing.
  if (hasAction) AttachCompleteHandler(*player);
}
void SkeletonNode::StartAnimation(int index, const std::string& name, bool loop) {
  StartAnimation(index, name, loop, Callback());
}
void SkeletonNode::StartAnimation(int index, const std::string& name) { StartAnimation(index, name, false, Callback()); }
// For (0, "Idle") a literal converts to bool more readily than to std::string, while 0 can also
// become a null const char* and so a string. That would leave the (int, string) and (string, bool)
// forms ambiguous; this exact match settles it.
void SkeletonNode::StartAnimation(int index, const char* name) { StartAnimation(index, std::string(name), false, Callback()); }
void SkeletonNode::StartAnimation(const std::string& name, bool loop, Callback action) {
  StartAnimation(0, name, loop, std::move(action));
}
void SkeletonNode::StartAnimation(const std::string& name, bool loop) { StartAnimation(0, name, loop, Callback()); }
void SkeletonNode::StartAnimation(const std::string& name) { StartAnimation(0, name, false, Callback()); }

// ---- queue ---------------------------------------------------------------------------------

void SkeletonNode::AddAnimation(int index, const std::string& name, bool loop, Callback action) {
  const bool hasAction = static_cast<bool>(action);
  // There is one action for the whole node, not one per entry. After StartAnimation(0, "A", false,
  // f) and AddAnimation(0, "B", false, g), a completion of A already runs g. Queuing also leaves
  // the event handler as it is; only a start attaches it.
  completeAction = std::move(action);
  SkeletonPlayer* player = skeletonGraphic();
  if (!player) return;
  player->AddAnimation(index, name, loop, 0.0f);
  if (hasAction) AttachCompleteHandler(*player);
}
void SkeletonNode::AddAnimation(int index, const std::string& name, bool loop) {
  AddAnimation(index, name, loop, Callback());
}
void SkeletonNode::AddAnimation(int index, const std::string& name) { AddAnimation(index, name, false, Callback()); }
void SkeletonNode::AddAnimation(int index, const char* name) { AddAnimation(index, std::string(name), false, Callback()); }
void SkeletonNode::AddAnimation(const std::string& name, bool loop, Callback action) {
  AddAnimation(0, name, loop, std::move(action));
}
void SkeletonNode::AddAnimation(const std::string& name, bool loop) { AddAnimation(0, name, loop, Callback()); }
void SkeletonNode::AddAnimation(const std::string& name) { AddAnimation(0, name, false, Callback()); }

// ---- control -------------------------------------------------------------------------------

void SkeletonNode::StopAnimation(int index) {
  if (SkeletonPlayer* player = skeletonGraphic()) player->ClearTrack(index);
}

void SkeletonNode::StopAnimations() {
  if (SkeletonPlayer* player = skeletonGraphic()) player->ClearTracks();
}

void SkeletonNode::PauseAnimations() {
  if (SkeletonPlayer* player = skeletonGraphic())
    for (TrackEntry* entry : player->Entries()) entry->timeScale = 0.0f;
}

void SkeletonNode::ResumeAnimations() {
  // Sets the scale to 1 whatever it was before the pause, so a custom time scale on an entry is
  // lost.
  if (SkeletonPlayer* player = skeletonGraphic())
    for (TrackEntry* entry : player->Entries()) entry->timeScale = 1.0f;
}

void SkeletonNode::SetSkin(const std::string& name) {
  SkeletonPlayer* player = skeletonGraphic();
  if (!player) return;
  player->SetSkin(name);  // an unknown name keeps the skin, with a warning from the player
  player->SetSlotsToSetupPose();
}

void SkeletonNode::Reset() {
  // Tracks are cleared first, then the pose is restored. completeAction is left in place.
  StopAnimations();
  SkeletonPlayer* player = skeletonGraphic();
  if (!player) return;
  player->SetSlotsToSetupPose();
  player->SetBonesToSetupPose();
  player->SetToSetupPose();
}

// ---- handlers ------------------------------------------------------------------------------

// The player has one callback of each kind: setting it again is attaching it once, and puts it
// back if something else took it.
void SkeletonNode::AttachEventHandler(SkeletonPlayer& player) {
  // Goes through the virtual HandleEvent, so a subclass can override the reaction without
  // attaching anything itself.
  player.onEvent = [this](const TrackEntry& entry, const SkeletonEventData& event) { HandleEvent(entry, event); };
  eventAttached_ = true;
}

void SkeletonNode::AttachCompleteHandler(SkeletonPlayer& player) {
  player.onComplete = [this](const TrackEntry& entry) { HandleComplete(entry); };
  completeAttached_ = true;
}

void SkeletonNode::HandleEvent(const TrackEntry&, const SkeletonEventData& event) {
  SkeletonEvents::SkeletonEvent()(event.name);
}

// Runs for a completion on any track, since the entry is ignored.
void SkeletonNode::HandleComplete(const TrackEntry&) {
  // A copy: the action may start another animation and so replace completeAction.
  if (Callback action = completeAction) action();
}

}  // namespace Kestro::Entities

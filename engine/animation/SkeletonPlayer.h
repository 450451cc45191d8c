#pragma once
// Plays skeleton animations on the canvas. Setting the data builds the skeleton under the
// player's object: one layout rectangle per bone (nested like the bones, named after them), one
// per slot under its bone, and one per attachment under its slot (put the pictures there; only the
// slot's current attachment is active). Animations play on tracks: later tracks override earlier
// ones where they key the same bone or slot. Each track plays one entry and may queue more: a
// queued entry starts when the one before ends (for a looping entry, at the end of the loop it was
// queued in) plus its delay. Events and completions are reported through callbacks after each
// step, so handlers may start, queue or clear animations. Advances by the
// world's deltaTime in Update.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/SkeletonData.h"
#include "engine/core/Component.h"
#include "engine/ui/Fwd.h"

namespace Engine::Animation {

struct TrackEntry {
  const SkeletonAnimation* animation = nullptr;
  int trackIndex = 0;
  bool loop = false;
  float trackTime = 0.0f;  // seconds played
  float timeScale = 1.0f;
  float delay = 0.0f;      // queued entries: seconds after the previous entry's end
  float startAt = -1.0f;   // the previous entry's track time at which this one starts
  const std::string& name() const { return animation->name; }
};

class SkeletonPlayer : public Behaviour {
  KESTRO_REFLECTED(SkeletonPlayer)

 public:
  float timeScale = 1.0f;
  std::function<void(const TrackEntry&, const SkeletonEventData&)> onEvent;
  std::function<void(const TrackEntry&)> onComplete;

  void SetData(std::shared_ptr<SkeletonData> data);
  const std::shared_ptr<SkeletonData>& data() const { return data_; }

  // Null (with a warning) for an unknown animation.
  TrackEntry* SetAnimation(int track, std::string_view animation, bool loop);
  TrackEntry* AddAnimation(int track, std::string_view animation, bool loop, float delay = 0.0f);
  TrackEntry* GetCurrent(int track) const;
  std::vector<TrackEntry*> Entries() const;  // every current and queued entry
  void ClearTrack(int track);
  void ClearTracks();

  // Returns false (and keeps the skin) for an unknown name; "" selects no skin.
  bool SetSkin(std::string_view skin);
  const std::string& skin() const { return skin_; }
  void SetSlotsToSetupPose();
  void SetBonesToSetupPose();
  void SetToSetupPose();

  UI::RectTransform* Bone(std::string_view name) const;
  Object* Attachment(std::string_view slot, std::string_view attachment) const;
  // The attachment a slot shows now ("" for none).
  const std::string& CurrentAttachment(std::string_view slot) const;

  void Step(float seconds);
  void Update() override;

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::deque<std::unique_ptr<TrackEntry>> queue;
  };
  Track& TrackAt(int index);
  void ScheduleNext(Track& track);
  void Advance(TrackEntry& entry, float from, float to);
  void Apply();
  void WriteSlots();

  std::shared_ptr<SkeletonData> data_;
  std::vector<UI::RectTransform*> bones_;
  std::vector<Object*> slotObjects_;
  std::vector<std::vector<Object*>> attachments_;  // per slot, in the slot's attachment order
  std::vector<std::string> slotAttachment_;
  std::vector<Track> tracks_;
  std::string skin_;
  // Bone pose being built this step.
  struct BonePose { float x, y, rotation, scaleX, scaleY; };
  std::vector<BonePose> pose_;
  // Events and completions of the running step (entries copied: handlers may replace them).
  struct Pending {
    TrackEntry entry;
    bool isEvent;  // false: completion
    SkeletonEventData event;
  };
  std::vector<Pending> pending_;
};

}  // namespace Engine::Animation

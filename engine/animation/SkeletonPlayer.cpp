/*
 * Plays skeleton animations on a tree of UI objects built from a SkeletonData. SetData creates one
 * rect per bone, slot and attachment. SetAnimation and AddAnimation then fill numbered tracks,
 * each with a current entry and a queue. Every Update calls Step, which moves the tracks forward
 * and collects events, has Apply write the pose to the rects, and only then calls the handlers.
 * The object lists run parallel to the vectors in the data, so both must change together, through
 * SetData.
 */
#include "engine/animation/SkeletonPlayer.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Engine::Animation {

KESTRO_TYPE(SkeletonPlayer, "Engine.Animation.SkeletonPlayer", Behaviour)
void SkeletonPlayer::Reflect(TypeBuilder<SkeletonPlayer>& t) { t.field("timeScale", &SkeletonPlayer::timeScale); }

namespace {
// Lives at namespace scope so that CurrentAttachment can return a reference to it when there is no
// such slot.
const std::string noAttachment;

// The object is created with a RectTransform as its transform, which is what makes the static_cast
// below valid.
UI::RectTransform& MakeRect(World& world, const std::string& name, Transform* parent) {
  auto& o = world.CreateObject(std::make_unique<UI::RectTransform>(), name, parent);
  auto& r = static_cast<UI::RectTransform&>(o.transform());
  r.SetSizeDelta({0, 0});
  return r;
}
}  // namespace

void SkeletonPlayer::SetData(std::shared_ptr<SkeletonData> data) {
  // Destroys only bones whose parent is not itself one of bones_; the child bones, slots and
  // attachments hang below those. Bones already destroyed elsewhere are skipped.
  for (UI::RectTransform* b : bones_)
    if (b && !b->IsDestroyed() && (!b->parent() || std::find(bones_.begin(), bones_.end(), b->parent()) == bones_.end()))
      world().Destroy(b->object());
  bones_.clear();
  slotObjects_.clear();
  attachments_.clear();
  // Track entries point at animations inside the old data, so they have to go before data_ is
  // replaced and perhaps freed.
  tracks_.clear();
  data_ = std::move(data);
  // Passing null just clears the player. Other methods check data_ for this state.
  if (!data_) return;
  for (const BoneData& b : data_->bones) {
    // The parent is already in bones_ because the data keeps parents before children. Root bones
    // go directly under this object's transform.
    Transform* parent = b.parent >= 0 ? bones_[static_cast<std::size_t>(b.parent)] : &transform();
    bones_.push_back(&MakeRect(world(), b.name, parent));
  }
  for (const SlotData& s : data_->slots) {
    auto& slot = MakeRect(world(), s.name, bones_[static_cast<std::size_t>(s.bone)]);
    slotObjects_.push_back(&slot.object());
    std::vector<Object*> list;
    for (const auto& a : s.attachments) list.push_back(&MakeRect(world(), a, &slot).object());
    // attachments_[slot][i] matches name i in that slot's list; Attachment and WriteSlots depend
    // on this pairing.
    attachments_.push_back(std::move(list));
  }
  pose_.resize(data_->bones.size());
  SetToSetupPose();
}

// Creates tracks on demand: asking for track 3 on an empty player makes tracks 0 to 3, the others
// idle. A negative index is taken as 0 here, whereas GetCurrent and ClearTrack treat it as no
// track.
SkeletonPlayer::Track& SkeletonPlayer::TrackAt(int index) {
  if (index < 0) index = 0;
  if (static_cast<std::size_t>(index) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(index) + 1);
  return tracks_[static_cast<std::size_t>(index)];
}

// Replaces whatever the track plays and drops its queue. An unknown name only logs a warning and
// leaves the track as it was. The track owns the returned entry, so the pointer must not be kept
// once the entry has been replaced or cleared.
TrackEntry* SkeletonPlayer::SetAnimation(int track, std::string_view animation, bool loop) {
  const SkeletonAnimation* a = data_ ? data_->FindAnimation(animation) : nullptr;
  if (!a) {
    world().log().Warning(fmt::format("Skeleton on '{}': no animation '{}'", name(), animation));
    return nullptr;
  }
  Track& t = TrackAt(track);
  t.queue.clear();
  t.current = std::make_unique<TrackEntry>();
  *t.current = TrackEntry{a, std::max(track, 0), loop};
  // Shows the first frame of the new animation at once instead of waiting for the next Step.
  Apply();
  return t.current.get();
}

TrackEntry* SkeletonPlayer::AddAnimation(int track, std::string_view animation, bool loop, float delay) {
  Track& t = TrackAt(track);
  // With nothing to wait for, the animation starts right away.
  if (!t.current) {
    TrackEntry* e = SetAnimation(track, animation, loop);
    if (e) e->delay = delay;
    return e;
  }
  const SkeletonAnimation* a = data_ ? data_->FindAnimation(animation) : nullptr;
  if (!a) {
    world().log().Warning(fmt::format("Skeleton on '{}': no animation '{}'", name(), animation));
    return nullptr;
  }
  auto entry = std::make_unique<TrackEntry>();
  *entry = TrackEntry{a, std::max(track, 0), loop};
  entry->delay = delay;
  TrackEntry* raw = entry.get();
  t.queue.push_back(std::move(entry));
  // Has an effect only if the new entry is at the front of the queue. Those further back are
  // scheduled by Step once the entry they follow is playing.
  ScheduleNext(t);
  return raw;
}

// Works out when the front of the queue takes over, in the current entry's track time; a negative
// startAt means not yet decided. A looping entry is left at the end of its present pass: with
// duration 2 and track time 5 that is 2 * (2 + 1) = 6, and a delay of 0.5 makes it 6.5. The early
// return keeps a start already set from moving on with each new loop.
void SkeletonPlayer::ScheduleNext(Track& t) {
  if (!t.current || t.queue.empty() || t.queue.front()->startAt >= 0.0f) return;
  const TrackEntry& cur = *t.current;
  const float duration = cur.animation->duration;
  float end = duration;
  if (cur.loop && duration > 0.0f) end = duration * (std::floor(cur.trackTime / duration) + 1.0f);
  t.queue.front()->startAt = end + t.queue.front()->delay;
}

TrackEntry* SkeletonPlayer::GetCurrent(int track) const {
  return track >= 0 && static_cast<std::size_t>(track) < tracks_.size() ? tracks_[static_cast<std::size_t>(track)].current.get()
                                                                         : nullptr;
}

// Lists the current entry and then the queued ones, track by track. The pointers stay owned by the
// tracks.
std::vector<TrackEntry*> SkeletonPlayer::Entries() const {
  std::vector<TrackEntry*> out;
  for (const auto& t : tracks_) {
    if (t.current) out.push_back(t.current.get());
    for (const auto& q : t.queue) out.push_back(q.get());
  }
  return out;
}

void SkeletonPlayer::ClearTrack(int track) {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
  // Resets the track in place instead of erasing it, so the numbers of the higher tracks do not
  // shift.
  tracks_[static_cast<std::size_t>(track)] = Track{};
}

void SkeletonPlayer::ClearTracks() { tracks_.clear(); }

// An empty name selects no skin. An unknown one logs a warning and keeps the present skin.
bool SkeletonPlayer::SetSkin(std::string_view skin) {
  if (!skin.empty() && (!data_ || !data_->skins.contains(std::string(skin)))) {
    world().log().Warning(fmt::format("Skeleton on '{}': no skin '{}'", name(), skin));
    return false;
  }
  skin_ = std::string(skin);
  SetSlotsToSetupPose();
  return true;
}

void SkeletonPlayer::SetSlotsToSetupPose() {
  if (!data_) return;
  slotAttachment_.assign(data_->slots.size(), {});
  // skin_ survives SetData, so it may name a skin the new data lacks; the slots then use their
  // set-up attachments.
  const auto skin = data_->skins.find(skin_);
  for (std::size_t i = 0; i < data_->slots.size(); ++i) {
    slotAttachment_[i] = data_->slots[i].attachment;
    // An entry for the slot replaces the set-up attachment even when it is empty, so a skin can
    // also hide one. Slots the skin does not mention keep theirs.
    if (skin != data_->skins.end())
      if (auto it = skin->second.find(data_->slots[i].name); it != skin->second.end()) slotAttachment_[i] = it->second;
  }
  WriteSlots();
}

// Writes straight to the rects and not to pose_, so while a track is playing the next Apply
// overwrites it.
void SkeletonPlayer::SetBonesToSetupPose() {
  if (!data_) return;
  for (std::size_t i = 0; i < data_->bones.size(); ++i) {
    const BoneData& b = data_->bones[i];
    UI::RectTransform* r = bones_[i];
    r->SetAnchoredPosition({b.x, b.y});
    r->SetLocalEulerAngles({0, 0, b.rotation});
    r->SetLocalScale({b.scaleX, b.scaleY, 1});
  }
}

void SkeletonPlayer::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

UI::RectTransform* SkeletonPlayer::Bone(std::string_view n) const {
  const int i = data_ ? data_->FindBone(n) : -1;
  return i >= 0 ? bones_[static_cast<std::size_t>(i)] : nullptr;
}

Object* SkeletonPlayer::Attachment(std::string_view slot, std::string_view attachment) const {
  const int s = data_ ? data_->FindSlot(slot) : -1;
  if (s < 0) return nullptr;
  const auto& names = data_->slots[static_cast<std::size_t>(s)].attachments;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == attachment) return attachments_[static_cast<std::size_t>(s)][i];
  return nullptr;
}

const std::string& SkeletonPlayer::CurrentAttachment(std::string_view slot) const {
  const int s = data_ ? data_->FindSlot(slot) : -1;
  return s >= 0 && static_cast<std::size_t>(s) < slotAttachment_.size() ? slotAttachment_[static_cast<std::size_t>(s)]
                                                                         : noAttachment;
}

void SkeletonPlayer::WriteSlots() {
  for (std::size_t s = 0; s < attachments_.size(); ++s) {
    const auto& names = data_->slots[s].attachments;
    for (std::size_t a = 0; a < names.size(); ++a) {
      Object* o = attachments_[s][a];
      const bool show = names[a] == slotAttachment_[s];
      // SetActive is called only when the state differs, which avoids needless activation changes
      // on every frame.
      if (o->activeSelf() != show) o->SetActive(show);
    }
  }
}

void SkeletonPlayer::Advance(TrackEntry& entry, float from, float to) {
  const SkeletonAnimation& a = *entry.animation;
  const float d = a.duration;
  // Events in (from, to] and completions at each end crossed, in time order (loops unrolled).
  if (entry.loop && d > 0.0f) {
    // Starts with the pass that contains from and walks through whole passes up to to. With d = 1,
    // a step from 0.8 to 2.1 reports an event at 0.9, the end at 1, the event again at 1.9, and
    // the end at 2. Excluding from and including to means that a moment on the border of two steps
    // is reported once.
    for (float k = std::floor(from / d); k * d <= to; k += 1.0f) {
      for (const auto& e : a.events) {
        const float at = k * d + e.time;
        if (at > from && at <= to) pending_.push_back({entry, true, e});
      }
      const float end = (k + 1.0f) * d;
      if (end > from && end <= to) pending_.push_back({entry, false, {}});
    }
    return;
  }
  for (const auto& e : a.events)
    if (e.time > from && e.time <= to) pending_.push_back({entry, true, e});
  // Completes only on the step that crosses the end; later steps start at or beyond d and stay
  // silent. A zero-length animation, looping or not, completes on the first step that leaves 0.
  if ((from < d && to >= d) || (d <= 0.0f && from == 0.0f && to > 0.0f)) pending_.push_back({entry, false, {}});
}

void SkeletonPlayer::Step(float seconds) {
  if (!data_) return;
  for (std::size_t ti = 0; ti < tracks_.size(); ++ti) {
    // Counted afresh for each track, so one track switching entries does not shorten the step of
    // another.
    float remaining = seconds;
    // A step can end one entry and carry on into the next.
    for (int guard = 0; guard < 16; ++guard) {
      // Fetched again on every pass, since the pass before may have replaced the current entry and
      // freed the old one.
      Track& t = tracks_[ti];
      if (!t.current) break;
      TrackEntry& cur = *t.current;
      const float from = cur.trackTime;
      float to = from + remaining * cur.timeScale * timeScale;
      // An entry that has just become current may have a follower with no start time yet, so this
      // has to come before startAt is read.
      ScheduleNext(t);
      const float startAt = t.queue.empty() ? -1.0f : t.queue.front()->startAt;
      // The rate must be positive: a paused or reversed entry never hands over, and the division
      // below cannot be by zero.
      if (startAt >= 0.0f && to >= startAt && cur.timeScale * timeScale > 0.0f) {
        Advance(cur, from, startAt);
        // What is left of this step, in real seconds, goes to the next entry.
        const float used = (startAt - from) / (cur.timeScale * timeScale);
        remaining = std::max(0.0f, remaining - used);
        auto next = std::move(t.queue.front());
        t.queue.pop_front();
        t.current = std::move(next);
        // The old value was measured on the previous entry's time line and means nothing now that
        // this one is playing.
        t.current->startAt = -1.0f;
        continue;
      }
      cur.trackTime = to;
      Advance(cur, from, to);
      break;
    }
  }
  // The pose is written before any handler runs, so handlers see the skeleton as it stands at the
  // end of the step.
  Apply();
  // Report after the step: handlers may start, queue or clear animations.
  std::vector<Pending> fired;
  // Taking the list out first leaves pending_ empty, so a handler that causes new reports cannot
  // disturb this loop and nothing is delivered twice.
  fired.swap(pending_);
  for (const Pending& p : fired) {
    if (p.isEvent && onEvent) onEvent(p.entry, p.event);
    if (!p.isEvent && onComplete) onComplete(p.entry);
  }
}

void SkeletonPlayer::Apply() {
  if (!data_) return;
  // With nothing playing the pose holds (stopping is not resetting; SetToSetupPose resets).
  bool playing = false;
  for (const auto& t : tracks_) playing = playing || t.current != nullptr;
  if (!playing) return;
  // Each frame starts again from the set-up pose, so a channel that no track drives any longer
  // returns to its set-up value.
  for (std::size_t i = 0; i < data_->bones.size(); ++i) {
    const BoneData& b = data_->bones[i];
    pose_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
  }
  SetSlotsToSetupPose();
  // Tracks are laid over each other in index order. Each channel is computed from the set-up pose
  // and not from the lower track's result, so if tracks 0 and 1 both rotate a bone, track 1 wins
  // outright, while a translation only on track 0 remains.
  for (const auto& t : tracks_) {
    if (!t.current) continue;
    const TrackEntry& e = *t.current;
    const float d = e.animation->duration;
    float time = e.trackTime;
    // With duration 2 and track time 5 a looping entry samples at 1, while one that plays once
    // holds at 2.
    if (d > 0.0f) time = e.loop ? std::fmod(time, d) : std::min(time, d);
    for (const auto& [bone, tl] : e.animation->bones) {
      const BoneData& b = data_->bones[static_cast<std::size_t>(bone)];
      BonePose& p = pose_[static_cast<std::size_t>(bone)];
      if (tl.rotate) p.rotation = b.rotation + tl.rotate->Evaluate(time);
      // Testing x is enough, because the loader creates the x and y curves as a pair.
      if (tl.translateX) {
        p.x = b.x + tl.translateX->Evaluate(time);
        p.y = b.y + tl.translateY->Evaluate(time);
      }
      if (tl.scaleX) {
        p.scaleX = b.scaleX * tl.scaleX->Evaluate(time);
        p.scaleY = b.scaleY * tl.scaleY->Evaluate(time);
      }
    }
    for (const auto& [slot, keys] : e.animation->slots) {
      // Step keys: the last key at or before the time; before the first key the set-up holds.
      const AttachmentKey* shown = nullptr;
      // Runs through to the end without stopping, so the last match is the latest key, given that
      // keys are in time order.
      for (const auto& k : keys)
        if (k.time <= time) shown = &k;
      if (shown) slotAttachment_[static_cast<std::size_t>(slot)] = shown->attachment;
    }
  }
  // Written once after all tracks have been combined, so the rects never hold a half-mixed pose.
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const BonePose& p = pose_[i];
    bones_[i]->SetAnchoredPosition({p.x, p.y});
    bones_[i]->SetLocalEulerAngles({0, 0, p.rotation});
    bones_[i]->SetLocalScale({p.scaleX, p.scaleY, 1});
  }
  WriteSlots();
}

void SkeletonPlayer::Update() { Step(world().time().deltaTime); }

}  // namespace Engine::Animation

/*
 * Reads a 2D skeleton from YAML and resolves its names to indices. Bones are read first, then
 * slots, skins and animations, since each part looks up names from those before it. Bone parents,
 * slot bones and timelines end up as indices into the bones and slots vectors, so reordering those
 * vectors after loading would break the links. SkeletonPlayer relies on the checks made here: it
 * uses the indices and the key order without testing them again.
 */
#include "engine/animation/SkeletonData.h"

#include <algorithm>

#include "engine/animation/detail/YamlErrors.h"

namespace Engine::Animation {

using detail::As;
using detail::Fail;

// Returns the index or -1. FromYaml also calls it on the half-built list, where it finds just the
// bones read so far.
int SkeletonData::FindBone(std::string_view name) const {
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer refers into the animations vector and holds only while that vector is unchanged.
// SkeletonPlayer's track entries keep such pointers.
const SkeletonAnimation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

namespace {

// The fallback applies only when the key is absent; a value that is present still has to convert
// to a float.
float Optional(const std::string& source, const YAML::Node& map, const char* key, float fallback) {
  return map[key] ? As<float>(source, map[key], key) : fallback;
}

// [[t, a], [t, a]] or [[t, a, b], ...] into one or two curves.
void ReadKeys(const std::string& source, const YAML::Node& keys, std::string_view key, std::size_t width, Curve& a,
              Curve* b) {
  // The width is the number of values after the time: 1 fills a alone and b is null, 2 fills both.
  // With width 2, [1, 10, 0] adds 10 to a and 0 to b, both at time 1, so the two curves always
  // share their key times.
  if (!keys.IsSequence()) Fail(source, keys, key, "expected a list of keys");
  for (const auto& k : keys) {
    if (!k.IsSequence() || k.size() != width + 1) Fail(source, k, key, fmt::format("expected [time{}]", width == 1 ? ", value" : ", x, y"));
    const float t = As<float>(source, k[0], key);
    // Curve::Evaluate does a binary search and needs sorted keys. Equal times are let through and
    // make a jump: with [1, 0] followed by [1, 5], the value at any time after 1 starts from 5.
    if (!a.keys.empty() && t < a.keys.back().time) Fail(source, k, key, "keys out of time order");
    a.keys.push_back({t, As<float>(source, k[1], key)});
    if (b) b->keys.push_back({t, As<float>(source, k[2], key)});
  }
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::FromYaml(std::string_view text, const std::string& source) {
  return detail::Guard(source, [&] {
  const YAML::Node root = detail::Parse(text, source);
  if (!root.IsMap()) Fail(source, root, "skeleton", "expected a mapping");
  // Checked before anything is read, so a misspelt section is reported instead of being taken as
  // an absent one.
  for (const auto& kv : root) {
    const std::string k = kv.first.Scalar();
    if (k != "bones" && k != "slots" && k != "skins" && k != "animations") Fail(source, kv.first, k, "unknown key");
  }
  auto data = std::make_shared<SkeletonData>();
  for (const auto& b : root["bones"]) {
    BoneData bone;
    bone.name = As<std::string>(source, b["name"], "name");
    // Names must be unique because slots, timelines and child bones refer to a bone by name, and
    // FindBone would only ever return the first.
    if (data->FindBone(bone.name) >= 0) Fail(source, b["name"], "name", "duplicate bone " + IO::QuoteText(bone.name, 60, '\''));
    if (b["parent"]) {
      const auto parent = As<std::string>(source, b["parent"], "parent");
      // The bone itself is not in the list yet, so only earlier bones can match. This rules out
      // cycles and self-parenting, and keeps parents before children, which
      // SkeletonPlayer::SetData needs to create the objects in one pass.
      bone.parent = data->FindBone(parent);
      if (bone.parent < 0) Fail(source, b["parent"], "parent", "no earlier bone " + IO::QuoteText(parent, 60, '\''));
    }
    bone.x = Optional(source, b, "x", 0);
    bone.y = Optional(source, b, "y", 0);
    bone.rotation = Optional(source, b, "rotation", 0);
    // Scale falls back to 1 and not 0, as timelines multiply it and a 0 would collapse the bone.
    bone.scaleX = Optional(source, b, "scaleX", 1);
    bone.scaleY = Optional(source, b, "scaleY", 1);
    data->bones.push_back(bone);
  }
  // Also catches a missing bones section, which the loop above passes over without complaint.
  if (data->bones.empty()) Fail(source, root, "bones", "a skeleton needs at least one bone");
  for (const auto& s : root["slots"]) {
    SlotData slot;
    slot.name = As<std::string>(source, s["name"], "name");
    const auto bone = As<std::string>(source, s["bone"], "bone");
    slot.bone = data->FindBone(bone);
    if (slot.bone < 0) Fail(source, s["bone"], "bone", "no bone " + IO::QuoteText(bone, 60, '\''));
    if (s["attachments"])
      for (const auto& a : s["attachments"]) slot.attachments.push_back(As<std::string>(source, a, "attachments"));
    // A null attachment means that the slot starts out showing nothing.
    if (s["attachment"] && !s["attachment"].IsNull()) {
      slot.attachment = As<std::string>(source, s["attachment"], "attachment");
      // The set-up attachment is added to the list if it was not named there, so a slot can give
      // just "attachment: smile". Without this no object would be made for it, and skins or keys
      // naming it would be refused.
      if (std::find(slot.attachments.begin(), slot.attachments.end(), slot.attachment) == slot.attachments.end())
        slot.attachments.push_back(slot.attachment);
    }
    data->slots.push_back(slot);
  }
  // Skins and attachment keys may pick only what the slot lists. An empty name stands for showing
  // nothing and passes.
  auto checkAttachment = [&](int slot, const std::string& name, const YAML::Node& node, std::string_view key) {
    const auto& list = data->slots[static_cast<std::size_t>(slot)].attachments;
    if (!name.empty() && std::find(list.begin(), list.end(), name) == list.end())
      Fail(source, node, key, "slot '" + data->slots[static_cast<std::size_t>(slot)].name + "' has no attachment " + IO::QuoteText(name, 60, '\''));
  };
  if (const auto skins = root["skins"]) {
    for (const auto& skin : skins) {
      const auto skinName = skin.first.Scalar();
      // Creates the entry even when the skin lists no slots, so SkeletonPlayer::SetSkin still
      // recognises its name.
      auto& entries = data->skins[skinName];
      for (const auto& e : skin.second) {
        const int slot = data->FindSlot(e.first.Scalar());
        if (slot < 0) Fail(source, e.first, skinName, "no slot " + IO::QuoteText(e.first.Scalar()));
        const std::string attachment = e.second.IsNull() ? "" : As<std::string>(source, e.second, e.first.Scalar());
        checkAttachment(slot, attachment, e.second, e.first.Scalar());
        entries[e.first.Scalar()] = attachment;
      }
    }
  }
  if (const auto anims = root["animations"]) {
    for (const auto& a : anims) {
      SkeletonAnimation anim;
      anim.name = a.first.Scalar();
      const YAML::Node& body = a.second;
      // Collects the latest time over bone keys, attachment keys and events, to serve as the
      // duration when none is given.
      float lastKey = 0.0f;
      for (const auto& b : body["bones"]) {
        const int bone = data->FindBone(b.first.Scalar());
        if (bone < 0) Fail(source, b.first, "bones", "no bone " + IO::QuoteText(b.first.Scalar()));
        BoneTimeline tl;
        for (const auto& channel : b.second) {
          const std::string ch = channel.first.Scalar();
          // The emplace calls create the curves in place. Translate and scale always create x and
          // y together, so later code tests only the x curve to know that both exist.
          if (ch == "rotate") ReadKeys(source, channel.second, ch, 1, tl.rotate.emplace(), nullptr);
          else if (ch == "translate") ReadKeys(source, channel.second, ch, 2, tl.translateX.emplace(), &tl.translateY.emplace());
          else if (ch == "scale") ReadKeys(source, channel.second, ch, 2, tl.scaleX.emplace(), &tl.scaleY.emplace());
          else Fail(source, channel.first, ch, "unknown timeline");
        }
        // The y curves are left out because ReadKeys gives them the same key times as their x
        // curves.
        for (const auto* c : {&tl.rotate, &tl.translateX, &tl.scaleX})
          if (*c) lastKey = std::max(lastKey, (*c)->endTime());
        anim.bones[bone] = std::move(tl);
      }
      for (const auto& s : body["slots"]) {
        const int slot = data->FindSlot(s.first.Scalar());
        if (slot < 0) Fail(source, s.first, "slots", "no slot " + IO::QuoteText(s.first.Scalar()));
        auto& keys = anim.slots[slot];
        for (const auto& k : s.second) {
          if (!k.IsSequence() || k.size() != 2) Fail(source, k, s.first.Scalar(), "expected [time, attachment]");
          AttachmentKey key{As<float>(source, k[0], "time"), k[1].IsNull() ? "" : As<std::string>(source, k[1], "attachment")};
          checkAttachment(slot, key.attachment, k[1], s.first.Scalar());
          // Checked because SkeletonPlayer::Apply takes the last key that is not after the current
          // time, which is the right one only in time order.
          if (!keys.empty() && key.time < keys.back().time) Fail(source, k, s.first.Scalar(), "keys out of time order");
          lastKey = std::max(lastKey, key.time);
          keys.push_back(std::move(key));
        }
      }
      for (const auto& e : body["events"]) {
        SkeletonEventData ev;
        ev.time = As<float>(source, e["time"], "time");
        ev.name = As<std::string>(source, e["name"], "name");
        if (e["int"]) ev.intValue = As<int>(source, e["int"], "int");
        if (e["float"]) ev.floatValue = As<float>(source, e["float"], "float");
        if (e["string"]) ev.stringValue = As<std::string>(source, e["string"], "string");
        lastKey = std::max(lastKey, ev.time);
        anim.events.push_back(std::move(ev));
      }
      // Events may be listed in any order in the file. The stable sort keeps those with equal
      // times in file order, which is then the order they are reported in.
      std::stable_sort(anim.events.begin(), anim.events.end(),
                       [](const SkeletonEventData& x, const SkeletonEventData& y) { return x.time < y.time; });
      // A given duration wins even if it is shorter than the last key. Otherwise, with a last
      // rotate key at 1 and an event at 1.5, the animation lasts 1.5.
      anim.duration = body["duration"] ? As<float>(source, body["duration"], "duration") : lastKey;
      data->animations.push_back(std::move(anim));
    }
  }
  return data;
  });
}

}  // namespace Engine::Animation

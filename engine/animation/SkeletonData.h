#pragma once
// A 2D skeleton for the canvas: bones in a tree with a set-up pose, slots on bones that show one
// attachment at a time, skins that choose attachments per slot, and animations with bone
// rotation, translation and scale timelines (relative to the set-up pose: rotation and translation
// add, scale multiplies), attachment timelines and named events. Read from YAML:
//
//   bones:
//     - {name: root}
//     - {name: arm, parent: root, x: 40, y: 0, rotation: 0, scaleX: 1, scaleY: 1}
//   slots:
//     - {name: face, bone: root, attachment: smile, attachments: [smile, frown]}
//   skins:
//     angry: {face: frown}
//   animations:
//     wave:
//       duration: 1                      # optional: the last key's time
//       bones:
//         arm:
//           rotate: [[0, 0], [0.5, 45], [1, 0]]        # [time, degrees]
//           translate: [[0, 0, 0], [1, 10, 0]]         # [time, x, y]
//           scale: [[0, 1, 1], [1, 2, 2]]              # [time, x, y]
//       slots:
//         face: [[0, smile], [0.5, ~]]                  # [time, attachment or ~ for none]
//       events:
//         - {time: 0.5, name: star, int: 1, float: 0, string: ""}
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Curve.h"

namespace Engine::Animation {

struct BoneData {
  std::string name;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // set-up attachment ("" for none)
  std::vector<std::string> attachments;
};

struct SkeletonEventData {
  float time = 0.0f;
  std::string name;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

struct BoneTimeline {
  std::optional<Curve> rotate, translateX, translateY, scaleX, scaleY;
};

struct AttachmentKey {
  float time = 0.0f;
  std::string attachment;
};

struct SkeletonAnimation {
  std::string name;
  float duration = 0.0f;
  std::map<int, BoneTimeline> bones;                     // by bone index
  std::map<int, std::vector<AttachmentKey>> slots;        // by slot index, time order
  std::vector<SkeletonEventData> events;                  // time order
};

class SkeletonData {
 public:
  std::vector<BoneData> bones;  // parents before children
  std::vector<SlotData> slots;
  std::map<std::string, std::map<std::string, std::string>> skins;  // skin -> slot -> attachment
  std::vector<SkeletonAnimation> animations;

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const SkeletonAnimation* FindAnimation(std::string_view name) const;

  // Errors throw std::runtime_error with "<source>:<line>: <key>: <reason>".
  static std::shared_ptr<SkeletonData> FromYaml(std::string_view text, const std::string& source);
};

}  // namespace Engine::Animation

#pragma once
// Forward declarations of the animation module.

namespace Engine::Animation {
class AnimationClip;
class Animator;
struct AnimatorController;
class SkeletonData;
class SkeletonPlayer;
struct TrackEntry;
}  // namespace Engine::Animation

#pragma once
// Forward declarations of the tweening module.

namespace Engine::Tweening {
enum class Ease;
enum class LoopType;
enum class RotateMode;
struct TweenTarget;
class Tween;
class Tweener;
class Sequence;
class TweenHandle;
class TweenManager;
}  // namespace Engine::Tweening

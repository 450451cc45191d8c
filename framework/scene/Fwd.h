#pragma once
// Forward declarations of the scene node layers and the engine components they reach.

namespace Engine::Render {
class Camera;
class SpriteRenderer;
class MeshRenderer;
class SkinnedMeshRenderer;
class RendererBase;
class LineRenderer;
class TrailRenderer;
class ParticleSystem;
class Material;
class Mesh;
class Texture;
struct Sprite;
}  // namespace Engine::Render

namespace Engine::UI {
class Image;
class RawImage;
class Text;
class CanvasGroup;
class RectTransform;
class Canvas;
}  // namespace Engine::UI

namespace Engine::Physics {
class Rigidbody;
}  // namespace Engine::Physics

namespace Engine::Audio {
class AudioSource;
}  // namespace Engine::Audio

namespace Kestro::Managers {
class Pool;
}  // namespace Kestro::Managers

namespace Kestro::Entities {
class Base;
class Tweener;
class Node;
}  // namespace Kestro::Entities

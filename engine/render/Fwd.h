/*
 * Lets headers name the rendering types by pointer or reference without including their
 * definitions, which keeps include cycles out and rebuilds small.
 */
#pragma once
// Forward declarations of the rendering module.

namespace Engine::Render {
struct Image;
class Mesh;
class Texture;
class Material;
class MaterialPropertyBlock;
class Camera;
class Light;
class RendererBase;
class MeshRenderer;
class SkinnedMeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class TrailRenderer;
class LineRenderer;
class PostEffect;
class Renderer;
class RenderAssets;
class GpuDevice;
}  // namespace Engine::Render

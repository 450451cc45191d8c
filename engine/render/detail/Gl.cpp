/*
 * Expands the function list into one lookup per entry point and stops at the first name the loader
 * cannot resolve.
 */
#include "engine/render/detail/Gl.h"

namespace Engine::Render {

const char* Gl::Load(ProcLoader loader) {
#define KESTRO_GL_LOAD(type, name)                                   \
  name = reinterpret_cast<type>(loader("gl" #name));                 \
  if (!name) return "gl" #name;
  KESTRO_GL_FUNCTIONS(KESTRO_GL_LOAD)
#undef KESTRO_GL_LOAD
  return nullptr;
}

}  // namespace Engine::Render

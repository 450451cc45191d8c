/*
 * Turns one list of OpenGL functions into a struct of typed pointers and a loader for them. The
 * list macro is expanded twice inside BareGl, once to declare each pointer as null and once in
 * Load to fill it, so the members and the lookups cannot drift apart. BareGlReplay loads its table
 * before making any GL call and stops if Load names a missing function.
 */
#pragma once
// The OpenGL 3.3 entry points the bare replay uses, loaded straight from the context: the
// baseline must not go through any of the engine's GL code.
#include <GL/glcorearb.h>

namespace Bench {

// Each entry pairs a pointer type with the function name without its gl prefix. X(PFNGLCLEARPROC,
// Clear) becomes a member called Clear and a lookup of "glClear", so spelling and case must match
// the real function. A new GL call needs only a new entry here.
#define BENCH_GL_FUNCTIONS(X)                                                                  \
  X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable) X(PFNGLVIEWPORTPROC, Viewport)       \
  X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCLEARPROC, Clear) X(PFNGLBLENDFUNCPROC, BlendFunc) \
  X(PFNGLDEPTHMASKPROC, DepthMask) X(PFNGLDEPTHFUNCPROC, DepthFunc)                            \
  X(PFNGLFRONTFACEPROC, FrontFace) X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                    \
  X(PFNGLCOLORMASKPROC, ColorMask) X(PFNGLREADPIXELSPROC, ReadPixels)                          \
  X(PFNGLPIXELSTOREIPROC, PixelStorei) X(PFNGLDRAWBUFFERPROC, DrawBuffer)                      \
  X(PFNGLREADBUFFERPROC, ReadBuffer) X(PFNGLCREATESHADERPROC, CreateShader)                    \
  X(PFNGLSHADERSOURCEPROC, ShaderSource) X(PFNGLCOMPILESHADERPROC, CompileShader)              \
  X(PFNGLGETSHADERIVPROC, GetShaderiv) X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)          \
  X(PFNGLDELETESHADERPROC, DeleteShader) X(PFNGLCREATEPROGRAMPROC, CreateProgram)              \
  X(PFNGLATTACHSHADERPROC, AttachShader) X(PFNGLLINKPROGRAMPROC, LinkProgram)                  \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv) X(PFNGLUSEPROGRAMPROC, UseProgram)                    \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram) X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)  \
  X(PFNGLUNIFORM1IPROC, Uniform1i) X(PFNGLUNIFORM1FPROC, Uniform1f)                            \
  X(PFNGLUNIFORM3FPROC, Uniform3f) X(PFNGLUNIFORM4FVPROC, Uniform4fv)                          \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv) X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)  \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) \
  X(PFNGLGENBUFFERSPROC, GenBuffers) X(PFNGLBINDBUFFERPROC, BindBuffer)                        \
  X(PFNGLBUFFERDATAPROC, BufferData) X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                  \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) X(PFNGLDRAWELEMENTSPROC, DrawElements)  \
  X(PFNGLGENTEXTURESPROC, GenTextures) X(PFNGLBINDTEXTUREPROC, BindTexture)                    \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture) X(PFNGLTEXIMAGE2DPROC, TexImage2D)                  \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri) X(PFNGLDELETETEXTURESPROC, DeleteTextures)          \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap) X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)      \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer) X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D) \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                   \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)

// The struct holds pointers only and owns no GL object. A member may be called once Load has
// returned nullptr; until then it can still be null.
struct BareGl {
#define BENCH_GL_MEMBER(type, name) type name = nullptr;
  BENCH_GL_FUNCTIONS(BENCH_GL_MEMBER)
#undef BENCH_GL_MEMBER

  using ProcLoader = void* (*)(const char*);
  // Returns the name of the first missing entry point, or nullptr.
  const char* Load(ProcLoader loader) {
// The return sits inside the expansion, so loading stops at the first gap: earlier members are
// filled and later ones stay null. The returned name is a string literal, so the caller can keep
// it without copying.
#define BENCH_GL_LOAD(type, name)                   \
  name = reinterpret_cast<type>(loader("gl" #name)); \
  if (!name) return "gl" #name;
    BENCH_GL_FUNCTIONS(BENCH_GL_LOAD)
#undef BENCH_GL_LOAD
    return nullptr;
  }
};

}  // namespace Bench

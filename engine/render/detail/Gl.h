/*
 * Keeps the renderer's OpenGL calls in one macro list, which is expanded once into the null
 * pointer members of a struct and once into the lookups that fill them. Adding a pair to the list
 * therefore both declares and loads an entry point. Load has to succeed, with a context current,
 * before a member is called.
 */
#pragma once
// Our own OpenGL 3.3 core loader: one table of the entry points the renderer uses, filled from
// the platform's GetProcAddress. The table lives in the GPU device (no globals), and nothing
// outside engine/render includes this header.
#include <GL/glcorearb.h>

namespace Engine::Render {

// Each pair gives the pointer type and the name without its gl prefix, because the loader adds
// that prefix: X(PFNGLCLEARPROC, Clear) becomes the member Clear and the lookup "glClear". Every
// entry is mandatory, so a function that a 3.3 core context may lack would make Load fail there.
// List order decides which missing name is reported. Every line but the last needs its trailing
// backslash.
#define KESTRO_GL_FUNCTIONS(X)                                                              \
  X(PFNGLGETSTRINGPROC, GetString) X(PFNGLGETERRORPROC, GetError)                           \
  X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable) X(PFNGLVIEWPORTPROC, Viewport)    \
  X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCLEARPROC, Clear) X(PFNGLCLEARDEPTHPROC, ClearDepth) \
  X(PFNGLBLENDFUNCPROC, BlendFunc) X(PFNGLDEPTHMASKPROC, DepthMask) X(PFNGLDEPTHFUNCPROC, DepthFunc) \
  X(PFNGLCULLFACEPROC, CullFace) X(PFNGLFRONTFACEPROC, FrontFace)                           \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset) X(PFNGLCOLORMASKPROC, ColorMask)                 \
  X(PFNGLREADPIXELSPROC, ReadPixels) X(PFNGLPIXELSTOREIPROC, PixelStorei)                   \
  X(PFNGLREADBUFFERPROC, ReadBuffer) X(PFNGLDRAWBUFFERPROC, DrawBuffer)                     \
  X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLSHADERSOURCEPROC, ShaderSource)             \
  X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLGETSHADERIVPROC, GetShaderiv)             \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLDELETESHADERPROC, DeleteShader)     \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram) X(PFNGLATTACHSHADERPROC, AttachShader)           \
  X(PFNGLLINKPROGRAMPROC, LinkProgram) X(PFNGLGETPROGRAMIVPROC, GetProgramiv)               \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog) X(PFNGLUSEPROGRAMPROC, UseProgram)       \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram) X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) X(PFNGLUNIFORM1IPROC, Uniform1i)       \
  X(PFNGLUNIFORM1FPROC, Uniform1f) X(PFNGLUNIFORM2FPROC, Uniform2f) X(PFNGLUNIFORM3FPROC, Uniform3f) \
  X(PFNGLUNIFORM4FPROC, Uniform4f) X(PFNGLUNIFORM3FVPROC, Uniform3fv) X(PFNGLUNIFORM4FVPROC, Uniform4fv) \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                            \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) X(PFNGLGENBUFFERSPROC, GenBuffers)     \
  X(PFNGLBINDBUFFERPROC, BindBuffer) X(PFNGLBUFFERDATAPROC, BufferData)                     \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData) X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)         \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                              \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f) \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                            \
  X(PFNGLDRAWELEMENTSPROC, DrawElements) X(PFNGLDRAWARRAYSPROC, DrawArrays)                 \
  X(PFNGLGENTEXTURESPROC, GenTextures) X(PFNGLBINDTEXTUREPROC, BindTexture)                 \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture) X(PFNGLTEXIMAGE2DPROC, TexImage2D)               \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri) X(PFNGLDELETETEXTURESPROC, DeleteTextures)       \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers) X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer) \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                    \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)

// Entries start null. When Load fails it returns at once, so the members listed after the failing
// name are not filled and the table must not be used. The loader has to resolve the oldest
// functions, such as glClear, as well as the newer ones.
struct Gl {
#define KESTRO_GL_MEMBER(type, name) type name = nullptr;
  // A member has the same short name as in the list, so calls read gl.Clear(...) and do not clash
  // with the global gl functions.
  KESTRO_GL_FUNCTIONS(KESTRO_GL_MEMBER)
#undef KESTRO_GL_MEMBER

  using ProcLoader = void* (*)(const char*);
  // Fills every entry; returns the name of the first one missing, or nullptr when all loaded.
  const char* Load(ProcLoader loader);
};

}  // namespace Engine::Render

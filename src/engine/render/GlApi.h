// The OpenGL entry points the GL renderer uses, loaded at run time from the context (no link
// against a GL library), and shader program building. Works with GL 3.3 core and GLES 3.
#pragma once

#include <string>

#include <GL/glcorearb.h>

namespace engine {

// Holds a table of OpenGL function pointers and builds shader programs through it. One list macro
// drives both the member declarations here and the lookups in Load, so a pointer can't be declared
// without also being loaded. The order of use is fixed: Load has to return true before a pointer
// is called or a program is built, because the pointers start out null. Load also records which
// kind of context it was given, and shader compilation later picks its version header from that.
// As with all GL calls, the context must be current on the calling thread.
class Log;

// X(name, type of the pointer): one line per entry point, in the order they are loaded.
#define ENGINE_GL_FUNCTIONS(X)                                                           \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                                             \
    X(AttachShader, PFNGLATTACHSHADERPROC)                                               \
    X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)                                   \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                                                   \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                                                 \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                                         \
    X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)                                     \
    X(BufferData, PFNGLBUFFERDATAPROC)                                                   \
    X(BufferSubData, PFNGLBUFFERSUBDATAPROC)                                             \
    X(Clear, PFNGLCLEARPROC)                                                             \
    X(ClearColor, PFNGLCLEARCOLORPROC)                                                   \
    X(ClearStencil, PFNGLCLEARSTENCILPROC)                                               \
    X(ColorMask, PFNGLCOLORMASKPROC)                                                     \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                                             \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                                             \
    X(CreateShader, PFNGLCREATESHADERPROC)                                               \
    X(CullFace, PFNGLCULLFACEPROC)                                                       \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                                             \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                                             \
    X(DeleteShader, PFNGLDELETESHADERPROC)                                               \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                                           \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                                   \
    X(DepthFunc, PFNGLDEPTHFUNCPROC)                                                     \
    X(DepthMask, PFNGLDEPTHMASKPROC)                                                     \
    X(Disable, PFNGLDISABLEPROC)                                                         \
    X(DrawElements, PFNGLDRAWELEMENTSPROC)                                               \
    X(Enable, PFNGLENABLEPROC)                                                           \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)                         \
    X(FrontFace, PFNGLFRONTFACEPROC)                                                     \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                                                   \
    X(GetFramebufferAttachmentParameteriv, PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC) \
    X(GenTextures, PFNGLGENTEXTURESPROC)                                                 \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                                         \
    X(GetError, PFNGLGETERRORPROC)                                                       \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                                     \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                                               \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                                       \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                                                 \
    X(GetString, PFNGLGETSTRINGPROC)                                                     \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                                   \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                                                 \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                                                 \
    X(PolygonOffset, PFNGLPOLYGONOFFSETPROC)                                             \
    X(ReadPixels, PFNGLREADPIXELSPROC)                                                   \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                                               \
    X(StencilFunc, PFNGLSTENCILFUNCPROC)                                                 \
    X(StencilMask, PFNGLSTENCILMASKPROC)                                                 \
    X(StencilOp, PFNGLSTENCILOPPROC)                                                     \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                                                   \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                                             \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                                                     \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                                                     \
    X(Uniform2f, PFNGLUNIFORM2FPROC)                                                     \
    X(Uniform3f, PFNGLUNIFORM3FPROC)                                                     \
    X(Uniform4f, PFNGLUNIFORM4FPROC)                                                     \
    X(UniformMatrix3fv, PFNGLUNIFORMMATRIX3FVPROC)                                       \
    X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                                       \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                                                   \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                                 \
    X(Viewport, PFNGLVIEWPORTPROC)

// Members drop the gl prefix, so glClear is called as Clear through an instance. The struct has no
// destructor and keeps no list of what it builds: a program from BuildProgram belongs to the
// caller, who releases it with DeleteProgram. After a failed Load the table is only partly filled.
// On a fresh instance with no glBindBuffer, for example, ActiveTexture, AttachShader and
// BindAttribLocation are set, while BindBuffer and everything listed after it stay null.
struct GlApi {
// Turns X(Clear, PFNGLCLEARPROC) into the member PFNGLCLEARPROC Clear = nullptr. The semicolon is
// part of the macro because the list puts no separator between its entries.
#define ENGINE_GL_MEMBER(name, type) type name = nullptr;
    // To add an entry point, add one X line to the list; the member and its lookup both follow
    // from it. The name must be the GL name without its prefix, letter for letter, as Load makes
    // the lookup string from it. The type must belong to that same function: Load casts with
    // reinterpret_cast, so the compiler won't notice a mismatch. Each listed function is also
    // required, so one that either GL 3.3 core or GLES 3 lacks can make Load fail there.
    ENGINE_GL_FUNCTIONS(ENGINE_GL_MEMBER)
#undef ENGINE_GL_MEMBER

    bool gles = false;  // GLES 3 context: shaders take the ES header

    using ProcLoader = void* (*)(const char* name);
    // Fills every entry point; false (after logging the first missing one) when any is absent.
    bool Load(ProcLoader loader, bool isGles, Log& log);

    // A linked program from vertex and fragment bodies (the version header is added here), with
    // attribute locations bound in the order of `attributes`. 0 after logging the compiler's words.
    GLuint BuildProgram(const char* label, const char* vertexBody, const char* fragmentBody,
                        const char* const* attributes, int attributeCount, Log& log);

private:
    // Compiles one stage and returns a shader the caller must delete, or 0 once the error is
    // logged and the failed shader deleted. `label` serves only the log message, where a kind
    // other than GL_VERTEX_SHADER is reported as a fragment shader. The compiler's text is cut to
    // 1023 characters plus the terminator.
    GLuint _Compile(GLenum kind, const char* label, const char* body, Log& log);
};

}  // namespace engine

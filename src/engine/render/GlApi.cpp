/*
 * Fills the pointer table one entry at a time, then builds programs through it: BuildProgram
 * compiles both stages with _Compile, links them and returns 0 on failure. Load has to succeed
 * first, since the other two call through the pointers and read the flag it stores.
 */
#include "engine/render/GlApi.h"

#include "engine/core/Log.h"

namespace engine {

bool GlApi::Load(ProcLoader loader, bool isGles, Log& log) {
    gles = isGles;
#define ENGINE_GL_LOAD(name, type)                                                  \
    name = reinterpret_cast<type>(loader("gl" #name));                              \
    if (!name) {                                                                    \
        log.Error("GlRenderer : the GL context has no gl" #name "; cannot render"); \
        return false;                                                               \
    }
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    return true;
}

GLuint GlApi::_Compile(GLenum kind, const char* label, const char* body, Log& log) {
    // A #version directive has to come before the shader's other code, so this goes in as the
    // first of two strings and bodies carry no #version of their own. ES fragment shaders have no
    // default float precision, hence the extra line there.
    const char* header = gles ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
    const char* sources[] = {header, body};
    GLuint shader = CreateShader(kind);
    ShaderSource(shader, 2, sources, nullptr);
    CompileShader(shader);
    GLint ok = 0;
    GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char text[1024] = {};
    GetShaderInfoLog(shader, sizeof(text), nullptr, text);
    log.Error(std::string("GlRenderer : shader ") + label +
              (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile: " + text);
    DeleteShader(shader);
    return 0;
}

GLuint GlApi::BuildProgram(const char* label, const char* vertexBody, const char* fragmentBody,
                           const char* const* attributes, int attributeCount, Log& log) {
    GLuint vs = _Compile(GL_VERTEX_SHADER, label, vertexBody, log);
    GLuint fs = vs ? _Compile(GL_FRAGMENT_SHADER, label, fragmentBody, log) : 0;
    if (!fs) {
        if (vs) DeleteShader(vs);
        return 0;
    }
    GLuint program = CreateProgram();
    AttachShader(program, vs);
    AttachShader(program, fs);
    // Bindings take effect only at the next link, so this comes before LinkProgram.
    for (int i = 0; i < attributeCount; ++i)
        BindAttribLocation(program, static_cast<GLuint>(i), attributes[i]);
    LinkProgram(program);
    // An attached shader is only flagged here; GL frees it once the program is deleted.
    DeleteShader(vs);
    DeleteShader(fs);
    GLint ok = 0;
    GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char text[1024] = {};
    GetProgramInfoLog(program, sizeof(text), nullptr, text);
    log.Error(std::string("GlRenderer : shader ") + label + " does not link: " + text);
    DeleteProgram(program);
    return 0;
}

}  // namespace engine

/*
 * Generates both shader sources from the key, compiles them and links them into a program that the
 * caller then owns; a failure at either step frees what was made and returns 0.
 */
#include "engine/render/gl/ffp_program.h"

namespace {

// The compiled shader, or 0 with the driver's log appended to LOG.
GLuint CompileShader(const C_GL_API& gl, GLenum type, const std::string& source, std::string* log) {
    const GLuint shader = gl.CreateShader(type);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        // One byte less than the zeroed buffer, so the text stays terminated; a longer log is cut.
        gl.GetShaderInfoLog(shader, sizeof buffer - 1, nullptr, buffer);
        *log += buffer;
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint LinkFfpProgram(const C_GL_API& gl, const C_FFP_KEY& key, int paletteSize, std::string* log) {
    log->clear();
    const GLuint vs =
        CompileShader(gl, GL_VERTEX_SHADER, FfpVertexShaderSource(key, paletteSize), log);
    const GLuint fs = CompileShader(gl, GL_FRAGMENT_SHADER, FfpFragmentShaderSource(key), log);
    // Checked only after both compiled, so the log can hold the errors of both. Deleting shader 0
    // is ignored by OpenGL.
    if (vs == 0 || fs == 0) {
        gl.DeleteShader(vs);
        gl.DeleteShader(fs);
        return 0;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // The attached shaders are only marked here and go when the program is deleted.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        gl.GetProgramInfoLog(program, sizeof buffer - 1, nullptr, buffer);
        *log = buffer;
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

#pragma once
// Compiling and linking the fixed-function program of one C_FFP_KEY.

#include <string>

#include "engine/render/gl/ffp_shaders.h"
#include "engine/render/gl/gl_api.h"

// The linked program, or 0 with the driver's compile or link log in LOG. PALETTESIZE: the
// world matrices the vertex shader declares for blending.
GLuint LinkFfpProgram(const C_GL_API& gl, const C_FFP_KEY& key, int paletteSize, std::string* log);

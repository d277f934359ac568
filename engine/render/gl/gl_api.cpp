/*
 * Fills the function table by expanding the entry list into one lookup per member, stopping at the
 * first name that is not found.
 */
#include "engine/render/gl/gl_api.h"

bool C_GL_API::Load(void* (*getProc)(const char* name, void* context), void* context,
                    const char** missing) {
#define VORN_GL_LOAD(member, TYPE)                                                \
    member = reinterpret_cast<PFNGL##TYPE##PROC>(getProc("gl" #member, context)); \
    if (member == nullptr) {                                                      \
        if (missing != nullptr) {                                                 \
            *missing = "gl" #member;                                              \
        }                                                                         \
        return false;                                                             \
    }
    // Members found before a failed lookup stay set, so a false return leaves the table partly
    // filled.
    VORN_GL_FUNCTIONS(VORN_GL_LOAD)
#undef VORN_GL_LOAD
    return true;
}

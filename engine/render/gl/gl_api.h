/*
 * Holds a table of OpenGL function pointers, built from a single list so that declaration and
 * loading cannot drift apart. The list macro takes another macro and applies it to each entry: the
 * struct expands it into pointer members that start as null, and Load expands it again into
 * lookups that fill them. An entry added to the list is therefore both declared and loaded without
 * further code. Load has to succeed, with a context current, before a member is called, because
 * until then the pointers may be null.
 */
#pragma once
// The OpenGL 3.3 core entry points the back end uses, loaded once per context through the
// window's GetProcAddress. Calls read gl.Clear(...) instead of glClear(...), so nothing links
// against a particular GL library and a missing entry point is found when the device starts.

#include <GL/glcorearb.h>

// X(member, TYPE) for the entry point "gl" #member with type PFNGL##TYPE##PROC.
#define VORN_GL_FUNCTIONS(X)                              \
    X(ActiveTexture, ACTIVETEXTURE)                       \
    X(AttachShader, ATTACHSHADER)                         \
    X(BindBuffer, BINDBUFFER)                             \
    X(BindFramebuffer, BINDFRAMEBUFFER)                   \
    X(BindRenderbuffer, BINDRENDERBUFFER)                 \
    X(BindSampler, BINDSAMPLER)                           \
    X(BindTexture, BINDTEXTURE)                           \
    X(BindVertexArray, BINDVERTEXARRAY)                   \
    X(BlendEquation, BLENDEQUATION)                       \
    X(BlendFunc, BLENDFUNC)                               \
    X(BlitFramebuffer, BLITFRAMEBUFFER)                   \
    X(BufferData, BUFFERDATA)                             \
    X(BufferSubData, BUFFERSUBDATA)                       \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)     \
    X(Clear, CLEAR)                                       \
    X(ClearColor, CLEARCOLOR)                             \
    X(ClearDepth, CLEARDEPTH)                             \
    X(ClearStencil, CLEARSTENCIL)                         \
    X(ColorMask, COLORMASK)                               \
    X(CompileShader, COMPILESHADER)                       \
    X(CreateProgram, CREATEPROGRAM)                       \
    X(CreateShader, CREATESHADER)                         \
    X(CullFace, CULLFACE)                                 \
    X(DeleteBuffers, DELETEBUFFERS)                       \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)             \
    X(DeleteProgram, DELETEPROGRAM)                       \
    X(DeleteRenderbuffers, DELETERENDERBUFFERS)           \
    X(DeleteSamplers, DELETESAMPLERS)                     \
    X(DeleteShader, DELETESHADER)                         \
    X(DeleteTextures, DELETETEXTURES)                     \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS)             \
    X(DepthFunc, DEPTHFUNC)                               \
    X(DepthMask, DEPTHMASK)                               \
    X(Disable, DISABLE)                                   \
    X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY) \
    X(DrawArrays, DRAWARRAYS)                             \
    X(DrawElementsBaseVertex, DRAWELEMENTSBASEVERTEX)     \
    X(Enable, ENABLE)                                     \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)   \
    X(Finish, FINISH)                                     \
    X(Flush, FLUSH)                                       \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)   \
    X(FrontFace, FRONTFACE)                               \
    X(GenBuffers, GENBUFFERS)                             \
    X(GenFramebuffers, GENFRAMEBUFFERS)                   \
    X(GenRenderbuffers, GENRENDERBUFFERS)                 \
    X(GenSamplers, GENSAMPLERS)                           \
    X(GenTextures, GENTEXTURES)                           \
    X(GenVertexArrays, GENVERTEXARRAYS)                   \
    X(GenerateMipmap, GENERATEMIPMAP)                     \
    X(GetError, GETERROR)                                 \
    X(GetIntegerv, GETINTEGERV)                           \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)               \
    X(GetProgramiv, GETPROGRAMIV)                         \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                 \
    X(GetShaderiv, GETSHADERIV)                           \
    X(GetString, GETSTRING)                               \
    X(GetUniformLocation, GETUNIFORMLOCATION)             \
    X(LinkProgram, LINKPROGRAM)                           \
    X(PixelStorei, PIXELSTOREI)                           \
    X(PolygonMode, POLYGONMODE)                           \
    X(ReadPixels, READPIXELS)                             \
    X(RenderbufferStorage, RENDERBUFFERSTORAGE)           \
    X(SamplerParameteri, SAMPLERPARAMETERI)               \
    X(SamplerParameterf, SAMPLERPARAMETERF)               \
    X(SamplerParameterfv, SAMPLERPARAMETERFV)             \
    X(Scissor, SCISSOR)                                   \
    X(ShaderSource, SHADERSOURCE)                         \
    X(StencilFunc, STENCILFUNC)                           \
    X(StencilMask, STENCILMASK)                           \
    X(StencilOp, STENCILOP)                               \
    X(TexImage2D, TEXIMAGE2D)                             \
    X(TexParameteri, TEXPARAMETERI)                       \
    X(TexParameteriv, TEXPARAMETERIV)                     \
    X(TexSubImage2D, TEXSUBIMAGE2D)                       \
    X(Uniform1f, UNIFORM1F)                               \
    X(Uniform1fv, UNIFORM1FV)                             \
    X(Uniform1i, UNIFORM1I)                               \
    X(Uniform1iv, UNIFORM1IV)                             \
    X(Uniform2f, UNIFORM2F)                               \
    X(Uniform4fv, UNIFORM4FV)                             \
    X(Uniform4iv, UNIFORM4IV)                             \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)                 \
    X(UseProgram, USEPROGRAM)                             \
    X(VertexAttrib4f, VERTEXATTRIB4F)                     \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)           \
    X(Viewport, VIEWPORT)

// One table belongs to one device. The members are plain function pointers without wrappers, so a
// call such as gl.Clear(mask) goes straight to the driver and acts on whichever context is current
// at that moment, not on the one that was current during Load. The owner therefore makes its
// context current before using the table. Copying the struct copies the pointers only; it owns
// nothing that would have to be released, and destroying it leaves the context as it was.
struct C_GL_API {
// Builds a member and its type from the two names of an entry: X(Clear, CLEAR) becomes
// PFNGLCLEARPROC Clear = nullptr. The second name has to be the upper-case spelling used by
// glcorearb.h, otherwise the pasted type does not exist and the struct does not compile.
#define VORN_GL_DECLARE(member, TYPE) PFNGL##TYPE##PROC member = nullptr;
    // Expands to one member per list entry, in list order. The helper macro is removed right
    // afterwards, so it does not reach the files that include this header; the list macro stays
    // defined because Load needs it.
    VORN_GL_FUNCTIONS(VORN_GL_DECLARE)
#undef VORN_GL_DECLARE

    // Fills every entry through getProc(name, context). False when one is missing; *missing
    // then names it.
    bool Load(void* (*getProc)(const char* name, void* context), void* context,
              const char** missing);
};

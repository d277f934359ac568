#include "engine/render/gl/ffp_shaders.h"

namespace {

// Everything the vertex stage computes: the vertex in view space (Direct3D lights in camera
// space, with the camera looking along +z), the lit colours and each stage's coordinates.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec4 aBlendWeights;
layout(location = 5) in vec4 aBlendIndices;
layout(location = 6) in vec3 aPosition2;
layout(location = 7) in vec3 aNormal2;
layout(location = 8) in vec2 aTexCoord0;
layout(location = 9) in vec2 aTexCoord1;
layout(location = 10) in vec2 aTexCoord2;
layout(location = 11) in vec2 aTexCoord3;

uniform mat4 uWorldView;
uniform mat4 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
#if BLEND_MATRICES > 0
uniform mat4 uPalette[PALETTE_SIZE];
#endif
uniform float uTweenFactor;
uniform vec2 uViewportSize;
uniform int uNormalizeNormals;

uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialAmbient;
uniform vec4 uMaterialSpecular;
uniform vec4 uMaterialEmissive;
uniform float uMaterialPower;
// Where diffuse, ambient, specular and emissive come from: 0 material, 1 vertex diffuse,
// 2 vertex specular (already resolved against the vertex format).
uniform ivec4 uMaterialSource;
uniform vec4 uAmbient;
uniform int uLocalViewer;

uniform int uLightCount;
uniform vec4 uLightPosition[MAX_LIGHTS];   // view space, w = light type
uniform vec4 uLightDirection[MAX_LIGHTS];  // view space, normalised
uniform vec4 uLightDiffuse[MAX_LIGHTS];
uniform vec4 uLightSpecular[MAX_LIGHTS];
uniform vec4 uLightAmbient[MAX_LIGHTS];
uniform vec4 uLightAttenuation[MAX_LIGHTS];  // a0, a1, a2, range
uniform vec4 uLightSpot[MAX_LIGHTS];         // cos(theta / 2), cos(phi / 2), falloff

uniform ivec4 uTexCoordSet;
uniform ivec4 uTexCoordGen;  // 0 pass-through, 1 normal, 2 position, 3 reflection
uniform ivec4 uTexTransformCount;
uniform ivec4 uTexProjected;
uniform mat4 uTexMatrix[4];

out vec4 vDiffuse;
out vec4 vSpecular;
out vec4 vTexCoord[TEX_COORDS];

vec4 MaterialColor(int source, vec4 material) {
    if (source == 1) {
        return aDiffuse;
    }
    if (source == 2) {
        return aSpecular;
    }
    return material;
}

void main() {
    vec3 position = aPosition.xyz;
    vec3 normal = aNormal;
#if TWEEN
    position = mix(aPosition.xyz, aPosition2, uTweenFactor);
    normal = mix(aNormal, aNormal2, uTweenFactor);
#endif
    vec3 viewPosition;
    vec3 viewNormal;
#if PRETRANSFORMED
    // x, y in pixels from the top left, z in [0, 1], w = 1 / rhw.
    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
    vec2 ndc = vec2(aPosition.x / uViewportSize.x * 2.0 - 1.0,
                    1.0 - aPosition.y / uViewportSize.y * 2.0);
    gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
    viewPosition = vec3(0.0);
    viewNormal = vec3(0.0);
#else
#if BLEND_MATRICES > 0
    float weights[4];
    weights[0] = aBlendWeights.x;
    weights[1] = aBlendWeights.y;
    weights[2] = aBlendWeights.z;
    weights[3] = 0.0;
    float last = 1.0;
    for (int i = 0; i < BLEND_MATRICES - 1; ++i) {
        last -= weights[i];
    }
    weights[BLEND_MATRICES - 1] = last;
    vec3 worldPosition = vec3(0.0);
    vec3 worldNormal = vec3(0.0);
    for (int i = 0; i < BLEND_MATRICES; ++i) {
        int index = clamp(int(aBlendIndices[i] + 0.5), 0, PALETTE_SIZE - 1);
        worldPosition += weights[i] * (uPalette[index] * vec4(position, 1.0)).xyz;
        worldNormal += weights[i] * (mat3(uPalette[index]) * normal);
    }
    viewPosition = (uView * vec4(worldPosition, 1.0)).xyz;
    viewNormal = mat3(uView) * worldNormal;
#else
    viewPosition = (uWorldView * vec4(position, 1.0)).xyz;
    viewNormal = mat3(uNormalMatrix) * normal;
#endif
    if (uNormalizeNormals != 0 && dot(viewNormal, viewNormal) > 0.0) {
        viewNormal = normalize(viewNormal);
    }
    gl_Position = uProjection * vec4(viewPosition, 1.0);
    // Direct3D's depth range is [0, w]; OpenGL clips to [-w, w].
    gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;
#endif

#if LIGHTING
    vec4 matDiffuse = MaterialColor(uMaterialSource.x, uMaterialDiffuse);
    vec4 matAmbient = MaterialColor(uMaterialSource.y, uMaterialAmbient);
    vec4 matSpecular = MaterialColor(uMaterialSource.z, uMaterialSpecular);
    vec4 matEmissive = MaterialColor(uMaterialSource.w, uMaterialEmissive);
    vec3 ambient = vec3(0.0);
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        int type = int(uLightPosition[i].w + 0.5);
        vec3 toLight;
        float attenuation = 1.0;
        if (type == 3) {
            toLight = -uLightDirection[i].xyz;
        } else {
            vec3 offset = uLightPosition[i].xyz - viewPosition;
            float dist = length(offset);
            if (dist > uLightAttenuation[i].w) {
                continue;
            }
            toLight = dist > 0.0 ? offset / dist : vec3(0.0);
            float denominator = uLightAttenuation[i].x + uLightAttenuation[i].y * dist +
                                uLightAttenuation[i].z * dist * dist;
            attenuation = denominator > 0.0 ? 1.0 / denominator : 1.0;
            if (type == 2) {
                float rho = dot(uLightDirection[i].xyz, -toLight);
                float cosTheta = uLightSpot[i].x;
                float cosPhi = uLightSpot[i].y;
                if (rho <= cosPhi) {
                    attenuation = 0.0;
                } else if (rho <= cosTheta && cosTheta > cosPhi) {
                    attenuation *= pow((rho - cosPhi) / (cosTheta - cosPhi), uLightSpot[i].z);
                }
            }
        }
        ambient += attenuation * uLightAmbient[i].rgb;
        float nDotL = max(dot(viewNormal, toLight), 0.0);
        diffuse += attenuation * nDotL * uLightDiffuse[i].rgb;
#if SPECULAR
        if (nDotL > 0.0) {
            vec3 toViewer = uLocalViewer != 0 ? normalize(-viewPosition) : vec3(0.0, 0.0, -1.0);
            vec3 halfway = normalize(toViewer + toLight);
            float nDotH = max(dot(viewNormal, halfway), 0.0);
            specular += attenuation * pow(nDotH, uMaterialPower) * uLightSpecular[i].rgb;
        }
#endif
    }
    vec3 lit = matEmissive.rgb + matAmbient.rgb * (uAmbient.rgb + ambient) +
               matDiffuse.rgb * diffuse;
    vDiffuse = vec4(clamp(lit, 0.0, 1.0), clamp(matDiffuse.a, 0.0, 1.0));
    vSpecular = vec4(clamp(matSpecular.rgb * specular, 0.0, 1.0), 0.0);
#else
    vDiffuse = aDiffuse;
    vSpecular = aSpecular;
#endif

    vec2 sets[4] = vec2[4](aTexCoord0, aTexCoord1, aTexCoord2, aTexCoord3);
    for (int s = 0; s < TEX_COORDS; ++s) {
        vec4 coord;
        int gen = uTexCoordGen[s];
        if (gen == 1) {
            coord = vec4(viewNormal, 1.0);
        } else if (gen == 2) {
            coord = vec4(viewPosition, 1.0);
        } else if (gen == 3) {
            vec3 eye = dot(viewPosition, viewPosition) > 0.0 ? normalize(viewPosition) : vec3(0.0, 0.0, 1.0);
            coord = vec4(reflect(eye, viewNormal), 1.0);
        } else {
            // Two-component sets enter the texture matrix as (u, v, 1, 0): the third row
            // carries the translation, as in Direct3D.
            coord = vec4(sets[clamp(uTexCoordSet[s], 0, 3)], 1.0, 0.0);
        }
        int count = uTexTransformCount[s];
        if (count > 0) {
            coord = uTexMatrix[s] * coord;
            if (uTexProjected[s] != 0) {
                float q = coord[clamp(count - 1, 0, 3)];
                if (q != 0.0) {
                    coord.xy /= q;
                }
            }
        }
        vTexCoord[s] = coord;
    }
}
)";

constexpr const char* kFragmentHead = R"(
in vec4 vDiffuse;
in vec4 vSpecular;
in vec4 vTexCoord[TEX_COORDS];

uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
uniform ivec4 uColorOp;
uniform ivec4 uColorArg1;
uniform ivec4 uColorArg2;
uniform ivec4 uAlphaOp;
uniform ivec4 uAlphaArg1;
uniform ivec4 uAlphaArg2;
uniform ivec4 uResultTemp;
uniform vec4 uTextureFactor;
uniform int uAlphaFunc;
uniform float uAlphaRef;

out vec4 fragColor;

vec4 Argument(int arg, vec4 current, vec4 tex, vec4 temp) {
    int source = arg & 15;
    vec4 value;
    if (source == 0) {
        value = vDiffuse;
    } else if (source == 1) {
        value = current;
    } else if (source == 2) {
        value = tex;
    } else if (source == 3) {
        value = uTextureFactor;
    } else if (source == 4) {
        value = vSpecular;
    } else {
        value = temp;
    }
    if ((arg & 16) != 0) {
        value = vec4(1.0) - value;
    }
    if ((arg & 32) != 0) {
        value = vec4(value.a);
    }
    return value;
}

vec4 Combine(int op, vec4 a, vec4 b, vec4 current, vec4 tex) {
    if (op == 2) return a;
    if (op == 3) return b;
    if (op == 5) return a * b * 2.0;
    if (op == 6) return a * b * 4.0;
    if (op == 7) return a + b;
    if (op == 8) return a + b - 0.5;
    if (op == 9) return (a + b - 0.5) * 2.0;
    if (op == 10) return a - b;
    if (op == 11) return a + b - a * b;
    if (op == 12) return mix(b, a, vDiffuse.a);
    if (op == 13) return mix(b, a, tex.a);
    if (op == 14) return mix(b, a, uTextureFactor.a);
    if (op == 15) return a + b * (1.0 - tex.a);
    if (op == 16) return mix(b, a, current.a);
    if (op == 24) return vec4(clamp(4.0 * dot(a.rgb - 0.5, b.rgb - 0.5), 0.0, 1.0));
    return a * b;
}

bool AlphaPasses(float alpha) {
    float value = floor(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
    if (uAlphaFunc == 1) return false;
    if (uAlphaFunc == 2) return value < uAlphaRef;
    if (uAlphaFunc == 3) return value == uAlphaRef;
    if (uAlphaFunc == 4) return value <= uAlphaRef;
    if (uAlphaFunc == 5) return value > uAlphaRef;
    if (uAlphaFunc == 6) return value != uAlphaRef;
    if (uAlphaFunc == 7) return value >= uAlphaRef;
    return true;
}

void main() {
    vec4 current = vDiffuse;
    vec4 temp = vec4(0.0);
    vec4 tex;
    vec4 result;
)";

constexpr const char* kFragmentStage = R"(
    tex = texture(uTexture@, vTexCoord[@].xy);
    result.rgb = Combine(uColorOp[@], Argument(uColorArg1[@], current, tex, temp),
                         Argument(uColorArg2[@], current, tex, temp), current, tex).rgb;
    // An alpha operation switched off under an active colour operation passes the alpha on.
    result.a = uAlphaOp[@] == 1 ? current.a
                                : Combine(uAlphaOp[@], Argument(uAlphaArg1[@], current, tex, temp),
                                          Argument(uAlphaArg2[@], current, tex, temp), current, tex).a;
    result = clamp(result, 0.0, 1.0);
    if (uResultTemp[@] != 0) {
        temp = result;
    } else {
        current = result;
    }
)";

constexpr const char* kFragmentTail = R"(
#if SPECULAR
    current.rgb = min(current.rgb + vSpecular.rgb, vec3(1.0));
#endif
#if ALPHA_TEST
    if (!AlphaPasses(current.a)) {
        discard;
    }
#endif
    fragColor = current;
}
)";

std::string Header(const C_FFP_KEY& key) {
    std::string text = "#version 330 core\n";
    text += "#define LIGHTING " + std::to_string(key.lighting ? 1 : 0) + "\n";
    text += "#define PRETRANSFORMED " + std::to_string(key.pretransformed ? 1 : 0) + "\n";
    text += "#define TWEEN " + std::to_string(key.tween ? 1 : 0) + "\n";
    text += "#define BLEND_MATRICES " + std::to_string(key.blendMatrices) + "\n";
    text += "#define ALPHA_TEST " + std::to_string(key.alphaTest ? 1 : 0) + "\n";
    text += "#define SPECULAR " + std::to_string(key.specular ? 1 : 0) + "\n";
    text += "#define MAX_LIGHTS " + std::to_string(kFfpMaxActiveLights) + "\n";
    // Arrays of size 0 are not allowed; an unused coordinate costs nothing once linked.
    text += "#define TEX_COORDS " + std::to_string(key.stageCount > 0 ? key.stageCount : 1) + "\n";
    return text;
}

void ReplaceAll(std::string* text, char from, char to) {
    for (char& c : *text) {
        if (c == from) {
            c = to;
        }
    }
}

}  // namespace

std::string FfpVertexShaderSource(const C_FFP_KEY& key, int paletteSize) {
    std::string text = Header(key);
    text += "#define PALETTE_SIZE " + std::to_string(paletteSize > 0 ? paletteSize : 1) + "\n";
    text += kVertexBody;
    return text;
}

std::string FfpFragmentShaderSource(const C_FFP_KEY& key) {
    std::string text = Header(key);
    text += kFragmentHead;
    for (int stage = 0; stage < key.stageCount && stage < 4; ++stage) {
        // Samplers may only be indexed by constants in GLSL 3.30, so each stage is its own
        // copy of the code with @ replaced by the stage number.
        std::string code = kFragmentStage;
        ReplaceAll(&code, '@', static_cast<char>('0' + stage));
        text += code;
    }
    text += kFragmentTail;
    return text;
}

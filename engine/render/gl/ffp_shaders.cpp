/*
 * Writes GLSL 3.30 source that reproduces the Direct3D fixed-function pipeline for one key. Header
 * turns the key's switches into macros, which select branches of the fixed text blocks, while
 * lighting, texture coordinates and texture stages are generated as text and pasted between them.
 * The pieces share GLSL variable names such as viewPosition, current, tex and value, so renaming
 * one means changing both the blocks and the generators. Data that varies without changing the
 * code, such as matrices, colours and the number of lights, stays in uniforms. The hash lets
 * programs be looked up by key.
 */
#include "engine/render/gl/ffp_shaders.h"

#include <algorithm>
#include <string_view>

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

uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialAmbient;
uniform vec4 uMaterialSpecular;
uniform vec4 uMaterialEmissive;
uniform float uMaterialPower;
uniform vec4 uAmbient;
uniform float uSpecularOn;  // lit programs: 1 when the specular switch is on

uniform int uLightCount;                   // the lights listed in the arrays
uniform float uLightOn[MAX_LIGHTS];        // 1 for a light switched on, else 0
uniform vec4 uLightPosition[MAX_LIGHTS];   // view space; w: 1 point, 2 spot, 3 directional
uniform vec4 uLightDirection[MAX_LIGHTS];  // view space, normalised
uniform vec4 uLightDiffuse[MAX_LIGHTS];
uniform vec4 uLightSpecular[MAX_LIGHTS];
uniform vec4 uLightAmbient[MAX_LIGHTS];
uniform vec4 uLightAttenuation[MAX_LIGHTS];  // a0, a1, a2, range
uniform vec4 uLightSpot[MAX_LIGHTS];         // cos(theta / 2), cos(phi / 2), falloff

uniform mat4 uTexMatrix[4];

out vec4 vDiffuse;
out vec4 vSpecular;
out vec4 vTexCoord[TEX_COORDS];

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
    if (NORMALIZE_NORMALS != 0 && dot(viewNormal, viewNormal) > 0.0) {
        viewNormal = normalize(viewNormal);
    }
    gl_Position = uProjection * vec4(viewPosition, 1.0);
    // Direct3D's depth range is [0, w]; OpenGL clips to [-w, w].
    gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;
#endif

#if LIGHTING
    LIGHTING_CODE
#else
    vDiffuse = aDiffuse;
    vSpecular = aSpecular;
#endif

)";

// Opens main and declares the registers that the stage code works on. Since current starts as the
// vertex diffuse, a key without stages outputs that colour. The text leaves main open for the
// stages, and kFragmentTail closes it.
constexpr const char* kFragmentHead = R"(
in vec4 vDiffuse;
in vec4 vSpecular;
in vec4 vTexCoord[TEX_COORDS];

uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
uniform vec4 uTextureFactor;
uniform float uAlphaRef;

out vec4 fragColor;

void main() {
    vec4 current = vDiffuse;
    vec4 temp = vec4(0.0);
    vec4 tex;
    vec4 result;
)";

// Specular is added after the last stage and to the colour only, so it cannot sway the alpha test.
// The test first rounds alpha to a whole number from 0 to 255: 0.5 becomes 128. Whole numbers make
// the == and != comparisons meaningful, and uAlphaRef has to be on that same scale.
constexpr const char* kFragmentTail = R"(
#if SPECULAR
    current.rgb = min(current.rgb + vSpecular.rgb, vec3(1.0));
#endif
#if ALPHA_TEST
    float value = floor(clamp(current.a, 0.0, 1.0) * 255.0 + 0.5);
    if (!(ALPHA_PASSES)) {
        discard;
    }
#endif
    fragColor = current;
}
)";

// The value of a stage argument: its source, complemented and alpha-replicated as its
// modifier bits say.
std::string Argument(uint32_t arg) {
    static const char* const kSources[] = {"vDiffuse", "current", "tex", "uTextureFactor",
                                           "vSpecular"};
    // The low four bits pick the source, and 5 or more means temp. The complement is applied
    // before the alpha replication, so 50 (32 + 16 + 2) gives one minus the texture's alpha in all
    // four components.
    const uint32_t source = arg & 15;
    std::string value = source < 5 ? kSources[source] : "temp";
    if ((arg & 16) != 0) {
        value = "(vec4(1.0) - " + value + ")";
    }
    if ((arg & 32) != 0) {
        value = "vec4((" + value + ").a)";
    }
    return value;
}

// The Direct3D texture operation OP on A and B (an unknown operation modulates).
std::string Combine(uint32_t op, const std::string& a, const std::string& b) {
    // Operands are wrapped in parentheses because they are pasted as text and may be expressions
    // themselves. Results may leave the range 0 to 1 here; StageCode clamps them once the whole
    // operation is done.
    const std::string ab = "(" + a + ") * (" + b + ")";
    switch (op) {
        case 2:
            return a;
        case 3:
            return b;
        case 5:
            return ab + " * 2.0";
        case 6:
            return ab + " * 4.0";
        case 7:
            return "(" + a + ") + (" + b + ")";
        case 8:
            return "(" + a + ") + (" + b + ") - 0.5";
        case 9:
            return "((" + a + ") + (" + b + ") - 0.5) * 2.0";
        case 10:
            return "(" + a + ") - (" + b + ")";
        case 11:
            // A sum that cannot exceed 1 for inputs up to 1: 0.5 and 0.5 give 0.75.
            return "(" + a + ") + (" + b + ") - " + ab;
        case 12:
            // GLSL's mix takes the start value first, so B is passed before A: alpha 1 gives A
            // alone, alpha 0 gives B alone. The other blends differ only in whose alpha they use.
            return "mix(" + b + ", " + a + ", vDiffuse.a)";
        case 13:
            return "mix(" + b + ", " + a + ", tex.a)";
        case 14:
            return "mix(" + b + ", " + a + ", uTextureFactor.a)";
        case 15:
            // A is added in full and only B is scaled down, which suits a texture colour already
            // multiplied by its alpha.
            return "(" + a + ") + (" + b + ") * (1.0 - tex.a)";
        case 16:
            return "mix(" + b + ", " + a + ", current.a)";
        case 24:
            // Both colours hold vectors packed around 0.5, and the factor 4 undoes the halving of
            // each. Two inputs of (0.5, 0.5, 1.0) give 4 * 0.25 = 1, copied to all four
            // components.
            return "vec4(clamp(4.0 * dot((" + a + ").rgb - 0.5, (" + b + ").rgb - 0.5), 0.0, 1.0))";
        default:
            return ab;
    }
}

std::string CombineWord(uint32_t word) {
    // The operation takes bits 0 to 4, the first argument bits 5 to 10 and the second bits 11 to
    // 16. For example 2116 = 4 + (2 << 5) + (1 << 11) becomes "(tex) * (current)".
    return Combine(word & 0x1F, Argument((word >> 5) & 0x3F), Argument((word >> 11) & 0x3F));
}

// The alpha test's comparison of the alpha byte VALUE with the reference.
const char* AlphaComparison(uint32_t func) {
    // The returned text names the local variable value of kFragmentTail, where it is expanded as
    // ALPHA_PASSES. An unlisted function lets each fragment pass.
    switch (func) {
        case 1:
            return "false";
        case 2:
            return "value < uAlphaRef";
        case 3:
            return "value == uAlphaRef";
        case 4:
            return "value <= uAlphaRef";
        case 5:
            return "value > uAlphaRef";
        case 6:
            return "value != uAlphaRef";
        case 7:
            return "value >= uAlphaRef";
        default:
            return "true";
    }
}

// Stage S's coordinates, made as its key says.
std::string TexCoordCode(int s, const C_FFP_STAGE& stage) {
    const std::string n = std::to_string(s);
    // The braces give each stage its own scope, so coord, eye and q can be declared again for the
    // next one. The code runs at the end of the vertex main, where viewNormal and viewPosition are
    // already set.
    std::string code = "    {\n        vec4 coord;\n";
    switch (stage.texCoordGen) {
        case 1:
            code += "        coord = vec4(viewNormal, 1.0);\n";
            break;
        case 2:
            code += "        coord = vec4(viewPosition, 1.0);\n";
            break;
        case 3:
            // Normalising a zero vector is undefined in GLSL, so a vertex at the eye takes the
            // viewing direction +z. The reflected ray is in view space.
            code +=
                "        vec3 eye = dot(viewPosition, viewPosition) > 0.0 ? normalize(viewPosition)"
                " : vec3(0.0, 0.0, 1.0);\n"
                "        coord = vec4(reflect(eye, viewNormal), 1.0);\n";
            break;
        default:
            // Two-component sets enter the texture matrix as (u, v, 1, 0): the third row
            // carries the translation, as in Direct3D.
            code += "        coord = vec4(aTexCoord" + std::to_string(stage.texCoordSet & 3) +
                    ", 1.0, 0.0);\n";
            break;
    }
    // A count of 0 leaves the coordinates untransformed, and the projection is then skipped too.
    if (stage.transformCount > 0) {
        code += "        coord = uTexMatrix[" + n + "] * coord;\n";
        if (stage.projected) {
            // The divisor is the last component that the transform yields: a count of 3 divides by
            // coord[2], a count of 4 by coord[3]. The minimum keeps the index inside a vec4. A
            // zero divisor leaves the coordinates as they are.
            code += "        float q = coord[" +
                    std::to_string(std::min(stage.transformCount - 1, 3)) +
                    "];\n        if (q != 0.0) {\n            coord.xy /= q;\n        }\n";
        }
    }
    code += "        vTexCoord[" + n + "] = coord;\n    }\n";
    return code;
}

// Stage S's colour and alpha operations on its texture.
std::string StageCode(int s, const C_FFP_STAGE& stage) {
    const std::string n = std::to_string(s);
    std::string code = "    tex = texture(uTexture" + n + ", vTexCoord[" + n + "].xy);\n";
    // Colour and alpha are collected in result, not in current, because the alpha operation must
    // still read the value from before this stage.
    code += "    result.rgb = (" + CombineWord(stage.color) + ").rgb;\n";
    // An alpha operation switched off under an active colour operation passes the alpha on.
    if ((stage.alpha & 0x1F) == 1) {
        code += "    result.a = current.a;\n";
    } else {
        code += "    result.a = (" + CombineWord(stage.alpha) + ").a;\n";
    }
    // Limits each stage by itself, so an overshoot is not carried on: 0.8 * 0.5 * 4.0 = 1.6 enters
    // the next stage as 1.
    code += "    result = clamp(result, 0.0, 1.0);\n";
    // A stage that writes temp leaves current untouched, so the next stage can read both.
    code += stage.resultTemp ? "    temp = result;\n" : "    current = result;\n";
    return code;
}

// Where a material colour comes from (0 the material, 1 the vertex diffuse, 2 the vertex
// specular, resolved against the vertex format).
std::string MaterialColor(uint8_t source, const char* material) {
    return source == 1 ? "aDiffuse" : source == 2 ? "aSpecular" : material;
}

// The lit colours: the lights in the order of the light arrays, each by its kind (the w of its
// position). Their count is uniform data and the program knows only which kinds there are, so
// that one program lights a scene of any number of lights, and a level with other lights of
// the same kinds draws with the programs the last one made.
std::string LightingCode(const C_FFP_KEY& key) {
    const bool directional = key.HasLightKind(3);
    const bool point = key.HasLightKind(1);
    const bool spot = key.HasLightKind(2);
    // Where one kind alone is lit, the kind needs no test.
    const bool mixed = int(directional) + int(point) + int(spot) > 1;
    std::string code;
    // The first line has no indent because the placeholder it replaces is already indented.
    code += "vec4 matDiffuse = " + MaterialColor(key.materialSource[0], "uMaterialDiffuse") + ";\n";
    code +=
        "    vec4 matAmbient = " + MaterialColor(key.materialSource[1], "uMaterialAmbient") + ";\n";
    code += "    vec4 matSpecular = " + MaterialColor(key.materialSource[2], "uMaterialSpecular") +
            ";\n";
    code += "    vec4 matEmissive = " + MaterialColor(key.materialSource[3], "uMaterialEmissive") +
            ";\n";
    code +=
        "    vec3 ambient = vec3(0.0);\n    vec3 diffuse = vec3(0.0);\n"
        "    vec3 specular = vec3(0.0);\n"
        "    for (int i = 0; i < uLightCount; ++i) {\n"
        "        vec3 toLight = vec3(0.0);\n"
        "        float attenuation = 1.0;\n"
        "        bool reaches = true;\n"
        "        int type = int(uLightPosition[i].w + 0.5);\n";
    if (directional) {
        // A directional light has no position, so attenuation stays 1 and reaches stays true. When
        // it is the only kind, a bare block takes the place of the test.
        code += std::string(mixed ? "        if (type == 3) {\n" : "        {\n") +
                "            toLight = -uLightDirection[i].xyz;\n"
                "        }\n";
    }
    if (point || spot) {
        // Point and spot lights share the distance part. A vertex exactly at the range is still
        // lit. At the light's own position toLight is zero, which leaves only the ambient share.
        // With factors 1, 0, 0.25 and a distance of 2 the attenuation is 1 / (1 + 1) = 0.5.
        code += std::string(mixed ? "        if (type != 3) {\n" : "        {\n") +
                "            vec3 offset = uLightPosition[i].xyz - viewPosition;\n"
                "            float dist = length(offset);\n"
                "            reaches = !(dist > uLightAttenuation[i].w);\n"
                "            toLight = dist > 0.0 ? offset / dist : vec3(0.0);\n"
                "            float denominator = uLightAttenuation[i].x + uLightAttenuation[i].y * "
                "dist +\n"
                "                                uLightAttenuation[i].z * dist * dist;\n"
                "            attenuation = denominator > 0.0 ? 1.0 / denominator : 1.0;\n"
                "        }\n";
    }
    if (spot) {
        // Has to follow the block above, which supplies toLight and the attenuation scaled here.
        // rho is the cosine of the angle off the spot's axis, so larger means nearer the centre.
        // Outside the outer cone the light is cut to zero, and inside the inner cone it is
        // unchanged. With cosines 0.9 and 0.5, rho 0.7 and falloff 1 the factor is 0.2 / 0.4 =
        // 0.5.
        code += std::string(mixed ? "        if (type == 2) {\n" : "        {\n") +
                "            float rho = dot(uLightDirection[i].xyz, -toLight);\n"
                "            float cosTheta = uLightSpot[i].x;\n"
                "            float cosPhi = uLightSpot[i].y;\n"
                "            if (rho <= cosPhi) {\n"
                "                attenuation = 0.0;\n"
                "            } else if (rho <= cosTheta && cosTheta > cosPhi) {\n"
                "                attenuation *= pow((rho - cosPhi) / (cosTheta - cosPhi), "
                "uLightSpot[i].z);\n"
                "            }\n"
                "        }\n";
    }
    // A light that is switched off keeps its place in the arrays and adds nothing, so switching it
    // needs no other program. The ambient share ignores the surface's angle but not the
    // attenuation, so a spot gives none outside its cone.
    code +=
        "        if (reaches && uLightOn[i] > 0.5) {\n"
        "            ambient += attenuation * uLightAmbient[i].rgb;\n"
        "            float nDotL = max(dot(viewNormal, toLight), 0.0);\n"
        "            diffuse += attenuation * nDotL * uLightDiffuse[i].rgb;\n";
    // The highlight needs nDotL above zero, or surfaces facing away from the light would shine.
    // The eye is the origin of view space, so a local viewer lies towards -viewPosition; otherwise
    // one fixed direction, against the +z view, serves for all vertices.
    if (key.specular) {
        code += std::string("            if (nDotL > 0.0) {\n") +
                "                vec3 toViewer = " +
                (key.localViewer ? "normalize(-viewPosition)" : "vec3(0.0, 0.0, -1.0)") +
                ";\n"
                "                vec3 halfway = normalize(toViewer + toLight);\n"
                "                float nDotH = max(dot(viewNormal, halfway), 0.0);\n"
                "                specular += attenuation * pow(nDotH, uMaterialPower) * "
                "uLightSpecular[i].rgb;\n"
                "            }\n";
    }
    code += "        }\n    }\n";
    // The scene's ambient is added outside the loop, so it remains with no lights at all. Alpha
    // comes from the diffuse material alone, and lights do not change it.
    code +=
        "    vec3 lit = matEmissive.rgb + matAmbient.rgb * (uAmbient.rgb + ambient) +\n"
        "               matDiffuse.rgb * diffuse;\n"
        "    vDiffuse = vec4(clamp(lit, 0.0, 1.0), clamp(matDiffuse.a, 0.0, 1.0));\n"
        "    vSpecular = uSpecularOn > 0.5 ? vec4(clamp(matSpecular.rgb * specular, 0.0, 1.0), "
        "0.0)\n"
        "                                  : vec4(0.0);\n";
    return code;
}

std::string Header(const C_FFP_KEY& key) {
    // GLSL requires the version line ahead of the macros. Switches are written as 0 or 1 rather
    // than left undefined, because NORMALIZE_NORMALS is also read in an ordinary if.
    std::string text = "#version 330 core\n";
    text += "#define LIGHTING " + std::to_string(key.lighting ? 1 : 0) + "\n";
    text += "#define PRETRANSFORMED " + std::to_string(key.pretransformed ? 1 : 0) + "\n";
    text += "#define TWEEN " + std::to_string(key.tween ? 1 : 0) + "\n";
    text += "#define BLEND_MATRICES " + std::to_string(key.blendMatrices) + "\n";
    text += "#define ALPHA_TEST " + std::to_string(key.alphaTest ? 1 : 0) + "\n";
    text += "#define SPECULAR " + std::to_string(key.specular ? 1 : 0) + "\n";
    text += "#define MAX_LIGHTS " + std::to_string(kFfpMaxActiveLights) + "\n";
    text += "#define NORMALIZE_NORMALS " + std::to_string(key.normalizeNormals ? 1 : 0) + "\n";
    // Arrays of size 0 are not allowed; an unused coordinate costs nothing once linked.
    text += "#define TEX_COORDS " + std::to_string(key.stageCount > 0 ? key.stageCount : 1) + "\n";
    return text;
}

}  // namespace

size_t C_FFP_KEY_HASH::operator()(const C_FFP_KEY& key) const {
    size_t hash = key.Packed();
    const auto mix = [&hash](uint32_t value) { hash = (hash ^ value) * 1099511628211u; };
    // Stages beyond stageCount are left out, since they add no code to the shaders.
    for (int s = 0; s < key.stageCount && s < C_FFP_KEY::kStages; ++s) {
        const C_FFP_STAGE& stage = key.stages[s];
        mix(stage.color);
        mix(stage.alpha);
        // Packs the small fields side by side: set 1 with a transform count of 2 gives 2 + 64 =
        // 66. A value too wide for its place would only cause more collisions, not a wrong match,
        // as equal keys still hash alike.
        mix(uint32_t(stage.resultTemp) | uint32_t(stage.texCoordSet) << 1 |
            uint32_t(stage.texCoordGen) << 3 | uint32_t(stage.transformCount) << 5 |
            uint32_t(stage.projected) << 8);
    }
    return hash;
}

std::string FfpVertexShaderSource(const C_FFP_KEY& key, int paletteSize) {
    std::string text = Header(key);
    // At least 1, since the shader clamps its matrix index to PALETTE_SIZE - 1, which must not be
    // negative.
    text += "#define PALETTE_SIZE " + std::to_string(paletteSize > 0 ? paletteSize : 1) + "\n";
    std::string body = kVertexBody;
    const std::string_view placeholder = "LIGHTING_CODE";
    // The placeholder must stay in kVertexBody, as replace throws when find returns npos. An unlit
    // key puts nothing there, and the #else branch passes the vertex colours through.
    body.replace(body.find(placeholder), placeholder.size(),
                 key.lighting ? LightingCode(key) : std::string());
    text += body;
    // Added after the body because the generated coordinates read its results; the closing brace
    // of main follows them.
    for (int stage = 0; stage < key.stageCount && stage < C_FFP_KEY::kStages; ++stage) {
        text += TexCoordCode(stage, key.stages[stage]);
    }
    text += "}\n";
    return text;
}

std::string FfpFragmentShaderSource(const C_FFP_KEY& key) {
    // With the alpha test on, even a depth-only pass needs the full stages, because a discarded
    // fragment must not write depth.
    if (key.depthOnly && !key.alphaTest) {
        // Colour writes are off: only the depth of the fragment counts.
        return "#version 330 core\nvoid main() {\n}\n";
    }
    std::string text = Header(key);
    // Must be defined ahead of kFragmentTail, which uses it. It expands there, where value is in
    // scope.
    text += std::string("#define ALPHA_PASSES ") + AlphaComparison(key.alphaFunc) + "\n";
    text += kFragmentHead;
    for (int stage = 0; stage < key.stageCount && stage < C_FFP_KEY::kStages; ++stage) {
        // Samplers may only be indexed by constants in GLSL 3.30: each stage is code of its own.
        text += StageCode(stage, key.stages[stage]);
    }
    text += kFragmentTail;
    return text;
}

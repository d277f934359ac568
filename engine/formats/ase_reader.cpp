#include "engine/formats/ase_reader.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <string>

#include "engine/render/light.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/node.h"
#include "io/text_scanner.h"
#include "io/vz_codec.h"
#include "io/warnings.h"

namespace {

// The tokens of an ASE text: runs of characters between spaces, tabs and line ends, or quoted
// texts (names may hold spaces and braces). The reading ends for good at the end of the text
// and at a token of 256 characters or more, which no sound export holds. Warnings name the
// file the text was read from and the line of the current token.
class C_ASE_TOKENS {
public:
    C_ASE_TOKENS(const char* text, uint32_t length, std::string_view fileName)
        : m_scanner(text, length), m_fileName(fileName) {
        m_scanner.SetSeparators(" \t\r\n");
    }

    [[gnu::format(printf, 2, 3)]] void Warn(const char* format, ...) const {
        if (!WarningsWanted()) {
            return;
        }
        va_list arguments;
        va_start(arguments, format);
        WarnInTextV(m_fileName, m_scanner, m_scanner.Position(), format, arguments);
        va_end(arguments);
    }
    // A block of KEYWORD that did not reach its closing brace: why the reading ended in it.
    void WarnUnclosed(const char* keyword) const {
        if (m_tooLong) {
            Warn("%s: a token of 256 characters or more ends the reading", keyword);
        } else if (m_openQuote) {
            Warn("%s: a quoted text that is never closed ends the reading", keyword);
        } else if (m_ended) {
            Warn("the file ends inside %s", keyword);
        }
    }
    // The current token, for warnings.
    const char* Token() const { return m_token; }

    // Steps to the next token; false once the reading has ended.
    bool Next() {
        if (m_held) {
            m_held = false;
            return true;
        }
        if (m_ended || !m_scanner.SkipSeparators()) {
            m_ended = true;
            return false;
        }
        m_previousStart = m_tokenStart;
        m_previousEnd = m_tokenEnd;
        m_tokenStart = m_scanner.Position();
        m_quoted = *m_scanner.Cursor() == '"';
        const bool read = m_quoted ? m_scanner.ReadQuoted(m_token, sizeof m_token, true)
                                   : m_scanner.ReadWord(m_token, sizeof m_token);
        if (!read) {
            m_ended = true;
            m_openQuote = m_quoted && m_scanner.AtEnd();
            m_tooLong = !m_openQuote;
        }
        m_tokenEnd = m_scanner.Position();
        return read;
    }
    // The next Next() gives the current token again (a value that turned out to be missing
    // leaves its token to the keyword loop).
    void Hold() { m_held = true; }

    bool Is(const char* keyword) const { return !m_quoted && NamesEqual(m_token, keyword); }
    bool IsOpen() const { return Is("{"); }
    bool IsClose() const { return Is("}"); }

    // After KEYWORD, which opens a block: true when the next token is its brace (then taken);
    // any other token is held, and told with THEN, what becomes of the block.
    bool OpensBlock(const char* keyword, const char* then) {
        if (!Next()) {
            return false;
        }
        if (IsOpen()) {
            return true;
        }
        Warn("%s: '%s' where its opening brace should be; %s", keyword, m_token, then);
        Hold();
        return false;
    }
    // OpensBlock for a block that is not read without its brace.
    bool OpensBlock(const char* keyword) { return OpensBlock(keyword, "the block is not read"); }
    // Skips the rest of the block whose opening brace was the current token; false when the
    // text ends first.
    bool SkipBlock() {
        uint32_t depth = 1;
        while (Next()) {
            if (IsOpen()) {
                ++depth;
            } else if (IsClose() && --depth == 0) {
                return true;
            }
        }
        return false;
    }
    // Reads the entries of the block whose opening brace was taken, up to its closing brace:
    // nested blocks are skipped and every other token goes to ENTRY, which returns false to
    // stop. True at the closing brace; false when the text ends first or ENTRY stops.
    template <typename T_ENTRY>
    bool ReadBlock(T_ENTRY entry) {
        while (Next()) {
            if (IsClose()) {
                return true;
            }
            if (IsOpen()) {
                // The token before the brace names the block.
                Warn("unknown block %.*s skipped",
                     static_cast<int>(m_previousEnd - m_previousStart),
                     m_scanner.Start() + m_previousStart);
                if (!SkipBlock()) {
                    return false;
                }
            } else if (!entry()) {
                return false;
            }
        }
        return false;
    }

    // The next token as a finite number for KEYWORD. A token that is none is held, told, and
    // false returned.
    bool ReadNumber(float* value, const char* keyword) {
        if (!Next()) {
            return false;
        }
        if (!m_quoted) {
            char* end = nullptr;
            const float number = std::strtof(m_token, &end);
            if (end != m_token && std::isfinite(number)) {
                *value = number;
                return true;
            }
        }
        Warn("%s: '%s' is no number; the value is dropped", keyword, m_token);
        Hold();
        return false;
    }
    // Three numbers a, b, c in file order for KEYWORD; false, with none of them kept, when one
    // is missing.
    bool ReadTriple(float (&abc)[3], const char* keyword) {
        float read[3];
        for (float& number : read) {
            if (!ReadNumber(&number, keyword)) {
                return false;
            }
        }
        for (int i = 0; i < 3; ++i) {
            abc[i] = read[i];
        }
        return true;
    }

private:
    C_TEXT_SCANNER m_scanner;
    std::string_view m_fileName;
    char m_token[256] = {};
    bool m_quoted = false;
    bool m_held = false;
    bool m_ended = false;
    bool m_tooLong = false;
    bool m_openQuote = false;
    // Where the current token and the one before it begin and end.
    uint32_t m_tokenStart = 0;
    uint32_t m_tokenEnd = 0;
    uint32_t m_previousStart = 0;
    uint32_t m_previousEnd = 0;
};

// The engine point of the ASE point (a, b, c): z up becomes y up.
C_VECTOR3 EnginePoint(const float (&abc)[3]) {
    return {abc[0], abc[2], abc[1]};
}

std::unique_ptr<C_MEMORY_BLOCK> OpenText(const char* name) {
    return name ? OpenPlainOrCompressed(name) : nullptr;
}

const char* TextOf(const C_MEMORY_BLOCK& block) {
    return reinterpret_cast<const char*>(block.Data());
}

}  // namespace

// ---- camera ------------------------------------------------------------------------------------

// The reading of one camera text. Block handlers return false when the reading ends.
class C_ASE_CAMERA_READER::C_STATE {
public:
    C_STATE(const char* text, uint32_t length, std::string_view fileName)
        : m_tokens(text, length, fileName), m_fileName(fileName) {}

    std::unique_ptr<C_CAMERA> Read(E_ASE_CAMERA_KIND* kind) {
        bool object = false;
        while (m_tokens.Next()) {
            if (m_tokens.Is("*CAMERAOBJECT")) {
                object = true;
                if (!ReadCameraObject()) {
                    m_tokens.WarnUnclosed("*CAMERAOBJECT");
                } else if (m_camera && !m_viewSet) {
                    m_tokens.Warn(
                        "*CAMERAOBJECT: its *NODE_TM gives the %s camera no view; it "
                        "keeps the default one",
                        m_kind == E_ASE_CAMERA_KIND::kTarget ? "target" : "free");
                }
                break;
            }
        }
        if (!object) {
            WarnAtLine(m_fileName, 0, "no *CAMERAOBJECT: the file gives no camera");
        } else if (!m_camera && !m_badType) {
            WarnAtLine(m_fileName, 0, "a *CAMERAOBJECT without *CAMERA_TYPE gives no camera");
        }
        *kind = m_camera ? m_kind : E_ASE_CAMERA_KIND::kNone;
        if (m_camera) {
            m_camera->SetPerspective(m_fovY, kAspect, m_near < kSmallestNear ? 1.0f : m_near,
                                     m_far);
        }
        return std::move(m_camera);
    }

private:
    // A near plane closer than this is taken as 1.
    static constexpr float kSmallestNear = 0.0001f;

    // *CAMERAOBJECT { ... }. A body without its brace runs to the end of the text.
    bool ReadCameraObject() {
        m_tokens.OpensBlock("*CAMERAOBJECT", "its entries are read all the same");
        return m_tokens.ReadBlock([this] {
            if (m_tokens.Is("*CAMERA_TYPE")) {
                if (!m_tokens.Next()) {
                    return false;
                }
                if (m_tokens.Is("Target")) {
                    StartCamera(E_ASE_CAMERA_KIND::kTarget);
                } else if (m_tokens.Is("Free")) {
                    StartCamera(E_ASE_CAMERA_KIND::kFree);
                } else {
                    m_tokens.Warn("*CAMERA_TYPE: unknown type '%s' ends the reading",
                                  m_tokens.Token());
                    m_badType = true;
                    return false;
                }
            } else if (m_tokens.Is("*NODE_TM")) {
                return !m_tokens.OpensBlock("*NODE_TM") || ReadNodeTm();
            } else if (m_tokens.Is("*CAMERA_SETTINGS")) {
                return !m_tokens.OpensBlock("*CAMERA_SETTINGS") || ReadSettings();
            }
            return true;
        });
    }

    // *NODE_TM { ... }: the camera's node, and the target's for a target camera.
    bool ReadNodeTm() {
        if (m_kind == E_ASE_CAMERA_KIND::kNone) {
            m_tokens.Warn("*NODE_TM before *CAMERA_TYPE is not used");
        }
        return m_tokens.ReadBlock([this] {
            int row = -1;
            if (m_tokens.Is("*TM_ROW0")) {
                row = 0;
            } else if (m_tokens.Is("*TM_ROW1")) {
                row = 1;
            } else if (m_tokens.Is("*TM_ROW2")) {
                row = 2;
            } else if (m_tokens.Is("*TM_ROW3") || m_tokens.Is("*TM_POS")) {
                row = 3;
            } else {
                return true;
            }
            const bool position = m_tokens.Is("*TM_POS");
            float abc[3];
            if (m_tokens.ReadTriple(abc, position ? "*TM_POS" : "*TM_ROW")) {
                if (m_kind == E_ASE_CAMERA_KIND::kTarget && position) {
                    OnTargetPosition(EnginePoint(abc));
                } else if (m_kind == E_ASE_CAMERA_KIND::kFree) {
                    OnFreeRow(row, abc);
                }
            }
            return true;
        });
    }

    // *CAMERA_SETTINGS { ... }
    bool ReadSettings() {
        return m_tokens.ReadBlock([this] {
            if (m_tokens.Is("*CAMERA_NEAR")) {
                // The exporter writes 0 for a camera that clips nothing near: that is not told.
                if (m_tokens.ReadNumber(&m_near, "*CAMERA_NEAR") && m_near < kSmallestNear &&
                    m_near != 0.0f) {
                    m_tokens.Warn("*CAMERA_NEAR: %g is closer than %g; 1 is used",
                                  static_cast<double>(m_near), static_cast<double>(kSmallestNear));
                }
            } else if (m_tokens.Is("*CAMERA_FAR")) {
                m_tokens.ReadNumber(&m_far, "*CAMERA_FAR");
            } else if (m_tokens.Is("*CAMERA_FOV")) {
                float horizontal = 0.0f;
                if (m_tokens.ReadNumber(&horizontal, "*CAMERA_FOV")) {
                    m_fovY = VerticalFov(horizontal);
                }
            }
            return true;
        });
    }

    void StartCamera(E_ASE_CAMERA_KIND kind) {
        m_camera = std::make_unique<C_CAMERA>();
        m_kind = kind;
        m_targetNext = false;
        m_rowsStarted = false;
        m_viewSet = false;
        m_node = C_MATRIX::Identity();
    }

    // Positions alternate: the camera, then the target it looks at.
    void OnTargetPosition(const C_VECTOR3& point) {
        if (m_targetNext) {
            m_camera->SetView(MatrixLookAtLH(m_position, point, {0.0f, 1.0f, 0.0f}));
            m_viewSet = true;
        } else {
            m_position = point;
        }
        m_targetNext = !m_targetNext;
    }

    // The exporter's camera looks down its -z axis with y up; the engine's looks down +z, so
    // the third row turns round.
    void OnFreeRow(int row, const float (&abc)[3]) {
        if (row == 0) {
            m_node = C_MATRIX::Identity();
            m_rowsStarted = true;
        } else if (!m_rowsStarted) {
            return;
        }
        const float sign = row == 2 ? -1.0f : 1.0f;
        m_node.m[row][0] = sign * abc[0];
        m_node.m[row][1] = sign * abc[2];
        m_node.m[row][2] = sign * abc[1];
        if (row == 3) {
            C_MATRIX view = m_camera->View();
            // A singular node keeps the view it had.
            m_viewSet = MatrixInverse(m_node, &view) || m_viewSet;
            m_camera->SetView(view);
        }
    }

    C_ASE_TOKENS m_tokens;
    std::string_view m_fileName;
    bool m_badType = false;
    std::unique_ptr<C_CAMERA> m_camera;
    E_ASE_CAMERA_KIND m_kind = E_ASE_CAMERA_KIND::kNone;
    C_VECTOR3 m_position;
    bool m_targetNext = false;
    C_MATRIX m_node = C_MATRIX::Identity();
    bool m_rowsStarted = false;
    // Whether the node or the two positions set the camera's view.
    bool m_viewSet = false;
    float m_near = C_CAMERA::kDefaultNear;
    float m_far = C_CAMERA::kDefaultFar;
    float m_fovY = C_CAMERA::kDefaultFovY;
};

std::unique_ptr<C_CAMERA> C_ASE_CAMERA_READER::LoadFromMemory(const char* text, uint32_t length) {
    m_kind = E_ASE_CAMERA_KIND::kNone;
    if (!text) {
        return nullptr;
    }
    return C_STATE(text, length, m_fileName).Read(&m_kind);
}

std::unique_ptr<C_CAMERA> C_ASE_CAMERA_READER::LoadFromFile(const char* name) {
    m_kind = E_ASE_CAMERA_KIND::kNone;
    const std::unique_ptr<C_MEMORY_BLOCK> block = OpenText(name);
    if (!block) {
        return nullptr;
    }
    m_fileName = name;
    return LoadFromMemory(TextOf(*block), block->Size());
}

float C_ASE_CAMERA_READER::VerticalFov(float horizontalFov) {
    return 2.0f * std::atan(std::tan(horizontalFov / 2.0f) / kAspect);
}

// ---- lights ------------------------------------------------------------------------------------

// The reading of one lights text. Block handlers return false when the reading ends.
class C_ASE_LIGHTS_READER::C_STATE {
public:
    C_STATE(const char* text, uint32_t length, std::string_view fileName,
            std::vector<C_ASE_LIGHT>* lights)
        : m_tokens(text, length, fileName), m_lights(lights) {}

    void Read() {
        while (m_tokens.Next()) {
            if (m_tokens.Is("*LIGHTOBJECT") && !ReadLightObject()) {
                m_tokens.WarnUnclosed("*LIGHTOBJECT");
                return;
            }
        }
    }

private:
    // *LIGHTOBJECT { ... }: one light, made when the block ends (or the text does) with a type.
    bool ReadLightObject() {
        C_ASE_LIGHT light;
        bool typed = false;
        bool dropped = false;
        m_tokens.OpensBlock("*LIGHTOBJECT", "its entries are read all the same");
        const bool closed = m_tokens.ReadBlock([&] {
            if (m_tokens.Is("*LIGHT_TYPE")) {
                if (!m_tokens.Next()) {
                    return false;
                }
                if (m_tokens.Is("Omni")) {
                    light.data.type = d3d::LIGHT_POINT;
                    light.data.attenuation0 = 1.0f;
                    light.data.attenuation1 = 0.0f;
                    light.data.attenuation2 = 0.0f;
                    light.data.range = 10000.0f;
                } else if (m_tokens.Is("Directional")) {
                    light.data.type = d3d::LIGHT_DIRECTIONAL;
                } else {
                    m_tokens.Warn("*LIGHT_TYPE: type '%s' ends the reading; the light is dropped",
                                  m_tokens.Token());
                    dropped = true;  // the light being read is not complete
                    return false;
                }
                typed = true;
            } else if (m_tokens.Is("*LIGHT_SHADOWS")) {
                ReadShadows(&light);
            } else if (m_tokens.Is("*NODE_TM")) {
                return !m_tokens.OpensBlock("*NODE_TM") || ReadNodeTm(&light);
            } else if (m_tokens.Is("*LIGHT_SETTINGS")) {
                return !m_tokens.OpensBlock("*LIGHT_SETTINGS") || ReadSettings(&light);
            }
            return true;
        });
        if (typed && !dropped) {
            m_lights->push_back(light);
        } else if (!typed && closed) {
            m_tokens.Warn("a *LIGHTOBJECT without *LIGHT_TYPE is dropped");
        }
        return closed;
    }

    // A word that is a brace belongs to the blocks, not to the flag.
    void ReadShadows(C_ASE_LIGHT* light) {
        if (!m_tokens.Next()) {
            return;
        }
        if (m_tokens.Is("Mapped")) {
            light->shadows = 1;
        } else if (m_tokens.Is("Off")) {
            light->shadows = 0;
        } else if (!m_tokens.Is("Raytraced")) {
            // Ray-traced shadows, which the exporter also writes, are not drawn: not told.
            m_tokens.Warn("*LIGHT_SHADOWS: '%s' is neither Mapped nor Off; the value is dropped",
                          m_tokens.Token());
            if (m_tokens.IsOpen() || m_tokens.IsClose()) {
                m_tokens.Hold();
            }
        }
    }

    // *NODE_TM { ... }
    bool ReadNodeTm(C_ASE_LIGHT* light) {
        return m_tokens.ReadBlock([this, light] {
            float abc[3];
            if (m_tokens.Is("*TM_POS")) {
                if (m_tokens.ReadTriple(abc, "*TM_POS")) {
                    light->data.position = EnginePoint(abc);
                }
            } else if (m_tokens.Is("*TM_ROW2")) {
                if (m_tokens.ReadTriple(abc, "*TM_ROW2")) {
                    light->data.direction =
                        C_VECTOR3{} - EnginePoint(abc);  // no -0 for a zero component
                }
            }
            return true;
        });
    }

    // *LIGHT_SETTINGS { ... }
    bool ReadSettings(C_ASE_LIGHT* light) {
        return m_tokens.ReadBlock([this, light] {
            if (m_tokens.Is("*LIGHT_COLOR")) {
                float rgb[3];
                if (m_tokens.ReadTriple(rgb, "*LIGHT_COLOR")) {
                    light->data.diffuse = {rgb[0], rgb[1], rgb[2], 0.0f};
                }
            } else if (m_tokens.Is("*LIGHT_INTENS")) {
                float intensity = 0.0f;
                if (m_tokens.ReadNumber(&intensity, "*LIGHT_INTENS")) {
                    light->data.diffuse.r *= intensity;
                    light->data.diffuse.g *= intensity;
                    light->data.diffuse.b *= intensity;
                    light->intensity = intensity;
                }
            }
            return true;
        });
    }

    C_ASE_TOKENS m_tokens;
    std::vector<C_ASE_LIGHT>* m_lights;
};

void C_ASE_LIGHTS_READER::LoadFromMemory(const char* text, uint32_t length) {
    m_lights.clear();
    if (text) {
        C_STATE(text, length, m_fileName, &m_lights).Read();
    }
}

// ---- light group -------------------------------------------------------------------------------

C_LIGHT_GROUP::C_LIGHT_GROUP(C_RENDER_CONTEXT& context) : m_context(context) {}

C_LIGHT_GROUP::~C_LIGHT_GROUP() {
    Clear();
}

void C_LIGHT_GROUP::AddLights(const std::vector<C_ASE_LIGHT>& records) {
    for (const C_ASE_LIGHT& record : records) {
        // The group keeps the reference the light was made with.
        TM_REF<C_LIGHT> light = TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(m_context));
        light->SetData(record.data);
        light->SetShadows(record.shadows != 0);
        light->SetIntensity(record.intensity);
        m_lights.push_back(std::move(light));
    }
}

int32_t C_LIGHT_GROUP::LoadFromMemory(const char* text, uint32_t length,
                                      std::string_view fileName) {
    C_ASE_LIGHTS_READER reader(fileName);
    reader.LoadFromMemory(text, length);
    const int32_t before = Count();
    AddLights(reader.Lights());
    return Count() - before;
}

int32_t C_LIGHT_GROUP::LoadFromFile(const char* name) {
    const std::unique_ptr<C_MEMORY_BLOCK> block = OpenText(name);
    return block ? LoadFromMemory(TextOf(*block), block->Size(), name) : 0;
}

void C_LIGHT_GROUP::Clear() {
    m_lights.clear();  // in the order they were made
}

void C_LIGHT_GROUP::ShineOn(C_GRO3D* node) const {
    if (!node) {
        return;
    }
    for (const TM_REF<C_LIGHT>& light : m_lights) {
        node->SetLightBit(*light);
    }
}

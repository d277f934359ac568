#pragma once
// Writers of the two ASE subsets a level's camera and lights are read from (engine/ase_reader.h),
// and of their compressed ".vz" form. Everything is given in engine coordinates (y up); the
// writer turns it into the file's z-up axes. Numbers are written with a fixed precision, so the
// same scene gives the same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"

// A target camera: it stands at POSITION and looks at TARGET with y up.
struct C_ASE_CAMERA_DESC {
    std::string name = "Camera01";
    C_VECTOR3 position;
    C_VECTOR3 target;
    float horizontalFov = 0.7853982f;  // radians, across the 4:3 screen
    float nearPlane = 1.0f;
    float farPlane = 10000.0f;
};

enum class E_ASE_LIGHT_KIND : uint8_t { kOmni, kDirectional };

struct C_ASE_LIGHT_DESC {
    std::string name;
    E_ASE_LIGHT_KIND kind = E_ASE_LIGHT_KIND::kOmni;
    C_VECTOR3 position;                      // where an omni light stands
    C_VECTOR3 direction{0.0f, -1.0f, 0.0f};  // where a directional light shines (any length)
    C_VECTOR3 color{1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;  // the reader multiplies the colour by it
    bool shadows = false;
};

// The ASE text of one camera object. Names hold no quote or line break.
std::string AseCameraText(const C_ASE_CAMERA_DESC& camera);
// The ASE text of the lights, in order.
std::string AseLightsText(const std::vector<C_ASE_LIGHT_DESC>& lights);
// TEXT in the .vz form the level reads ("Cam.vz", "Lights.vz"); false when it is too large.
bool CompressAseText(const std::string& text, std::vector<uint8_t>* out);

#include "tools/demogen/ase_writer.h"

#include <cmath>
#include <cstdio>

#include "io/vz_codec.h"

namespace {

void Line(std::string* out, int depth, const char* text) {
    out->append(static_cast<size_t>(depth), '\t');
    out->append(text);
    out->push_back('\n');
}

// A number as the exporter writes it: four decimals, never "-0.0000".
std::string Number(float v) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(v));
    std::string text(buffer);
    if (text == "-0.0000") {
        text = "0.0000";
    }
    return text;
}

// An engine point or axis in the file's axes: (x, y, z) becomes (x, z, y).
std::string Triple(const C_VECTOR3& v) {
    return Number(v.x) + "\t" + Number(v.z) + "\t" + Number(v.y);
}

void Keyed(std::string* out, int depth, const char* key, const std::string& value) {
    Line(out, depth, (std::string(key) + " " + value).c_str());
}

void NodeName(std::string* out, int depth, const std::string& name) {
    Keyed(out, depth, "*NODE_NAME", "\"" + name + "\"");
}

// A node transform whose third row is AXIS (the node's z axis, in engine coordinates), the
// other two rows completing an orthonormal basis, and whose position is POSITION.
void NodeTm(std::string* out, int depth, const std::string& name, const C_VECTOR3& axis,
            const C_VECTOR3& position) {
    Line(out, depth, "*NODE_TM {");
    NodeName(out, depth + 1, name);
    C_VECTOR3 z = Vec3Normalize(axis);
    if (Vec3LengthSq(z) < 1e-12f) {
        z = {0.0f, 1.0f, 0.0f};
    }
    const C_VECTOR3 helper =
        std::fabs(z.y) < 0.9f ? C_VECTOR3{0.0f, 1.0f, 0.0f} : C_VECTOR3{1.0f, 0.0f, 0.0f};
    const C_VECTOR3 x = Vec3Normalize(Vec3Cross(helper, z));
    const C_VECTOR3 y = Vec3Cross(z, x);
    Keyed(out, depth + 1, "*TM_ROW0", Triple(x));
    Keyed(out, depth + 1, "*TM_ROW1", Triple(y));
    Keyed(out, depth + 1, "*TM_ROW2", Triple(z));
    Keyed(out, depth + 1, "*TM_ROW3", Triple(position));
    Keyed(out, depth + 1, "*TM_POS", Triple(position));
    Line(out, depth, "}");
}

void Header(std::string* out) {
    Line(out, 0, "*3DSMAX_ASCIIEXPORT\t200");
    Line(out, 0, "*COMMENT \"Vorn demo generator\"");
}

}  // namespace

std::string AseCameraText(const C_ASE_CAMERA_DESC& camera) {
    std::string out;
    Header(&out);
    Line(&out, 0, "*CAMERAOBJECT {");
    NodeName(&out, 1, camera.name);
    Line(&out, 1, "*CAMERA_TYPE Target");
    // The target camera is read from its two positions alone; the rows are what an exporter
    // writes beside them (the camera looks down its -z axis).
    NodeTm(&out, 1, camera.name, camera.position - camera.target, camera.position);
    NodeTm(&out, 1, camera.name + ".Target", {0.0f, 1.0f, 0.0f}, camera.target);
    Line(&out, 1, "*CAMERA_SETTINGS {");
    Line(&out, 2, "*TIMEVALUE 0");
    Keyed(&out, 2, "*CAMERA_NEAR", Number(camera.nearPlane));
    Keyed(&out, 2, "*CAMERA_FAR", Number(camera.farPlane));
    Keyed(&out, 2, "*CAMERA_FOV", Number(camera.horizontalFov));
    Line(&out, 1, "}");
    Line(&out, 0, "}");
    return out;
}

std::string AseLightsText(const std::vector<C_ASE_LIGHT_DESC>& lights) {
    std::string out;
    Header(&out);
    for (const C_ASE_LIGHT_DESC& light : lights) {
        Line(&out, 0, "*LIGHTOBJECT {");
        NodeName(&out, 1, light.name);
        const bool omni = light.kind == E_ASE_LIGHT_KIND::kOmni;
        Keyed(&out, 1, "*LIGHT_TYPE", omni ? "Omni" : "Directional");
        // The reader takes the light's direction as minus its z axis.
        NodeTm(&out, 1, light.name, -light.direction, light.position);
        Keyed(&out, 1, "*LIGHT_SHADOWS", light.shadows ? "Mapped" : "Off");
        Line(&out, 1, "*LIGHT_SETTINGS {");
        Line(&out, 2, "*TIMEVALUE 0");
        Keyed(&out, 2, "*LIGHT_COLOR",
              Number(light.color.x) + "\t" + Number(light.color.y) + "\t" + Number(light.color.z));
        Keyed(&out, 2, "*LIGHT_INTENS", Number(light.intensity));
        Line(&out, 1, "}");
        Line(&out, 0, "}");
    }
    return out;
}

bool CompressAseText(const std::string& text, std::vector<uint8_t>* out) {
    return Compress(reinterpret_cast<const uint8_t*>(text.data()),
                    static_cast<uint32_t>(text.size()), out);
}

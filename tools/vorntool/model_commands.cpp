// vorntool model, sample, morph and view: a model tree as the front door reads it, the pose an
// animation gives a node at a time, a morph file's targets, keys and blend at a time, and a
// picture of a model drawn headless.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/animation/animation.h"
#include "engine/animation/bone.h"
#include "engine/animation/morph.h"
#include "engine/formats/model_loader.h"
#include "engine/formats/morph_file.h"
#include "engine/pictures/png_writer.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "io/json_writer.h"
#include "platform/window.h"
#include "tools/vorntool/json_engine.h"
#include "tools/vorntool/model_commands.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

// Implements four commands that load model, animation or morph files and report what came of them.
// Three of them build their JSON in memory and print it as one line at the end, so a failed run
// leaves no partial JSON on stdout. The fourth fills a request and passes it to RenderModelView,
// which draws a frame in a hidden window and returns pixels to be written as PNG. Wherever an
// animation or morph is played, the order is attach, advance, read the result, then detach while
// the model or mesh still exists.
constexpr const char* kModelWhat = "a model the engine reads";

// Textures load only on a device: the recording one stands in as CONTEXT's view, so a texture
// file that can be read and decoded shows its resolved path.
void MakeTextureView(C_RENDER_CONTEXT& context) {
    // If no view can be created the context is left without one, and loading still goes ahead.
    if (C_VIEW* view =
            context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{})) {
        view->SetReady(true);
    }
}

// Writes one mesh as an object whose keys are the same for every mesh: a missing material or
// texture becomes null rather than a left-out key. Only texture coordinate set 0 and texture 0 are
// reported.
void WriteMesh(C_JSON_WRITER& json, const C_MESH& mesh) {
    json.BeginObject();
    json.Key("vertices");
    json.Int(static_cast<int64_t>(mesh.Positions().size()));
    json.Key("faces");
    json.Int(static_cast<int64_t>(mesh.Faces().size()));
    json.Key("normals");
    json.Int(static_cast<int64_t>(mesh.Normals().size()));
    json.Key("texcoords");
    json.Int(static_cast<int64_t>(mesh.TexCoords(0).size()));
    json.Key("skinned");
    json.Bool(mesh.HasSkin());
    // Bones a skin names: one more than the largest index it stores.
    int64_t bones = 0;
    if (mesh.HasSkin()) {
        for (const uint8_t b : mesh.BoneIndices()) {
            // The sum is done in int, so index 255 gives 256 and does not wrap to 0. Indices 0, 4
            // and 2 give 5; a mesh without a skin keeps 0.
            bones = std::max<int64_t>(bones, b + 1);
        }
    }
    json.Key("bones");
    json.Int(bones);
    json.Key("material");
    if (const C_MATERIAL* m = mesh.Material()) {
        json.BeginObject();
        json.Key("diffuse");
        WriteColor(json, m->Data().diffuse);
        json.Key("ambient");
        WriteColor(json, m->Data().ambient);
        json.Key("specular");
        WriteColor(json, m->Data().specular);
        json.Key("emissive");
        WriteColor(json, m->Data().emissive);
        json.Key("power");
        json.Float(m->Data().power);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("texture");
    if (const C_TEXTURE* t = mesh.Texture(0)) {
        json.String(t->Name());
    } else {
        json.Null();
    }
    json.EndObject();
}

// Writes the node and then calls itself for its children, so the JSON nests exactly as the tree
// does and the recursion is as deep as the tree.
void WriteNode(C_JSON_WRITER& json, C_NODE& node) {
    json.BeginObject();
    json.Key("name");
    json.String(node.Name());
    json.Key("kind");
    // The first test that succeeds decides, so an object that answers to both casts is reported as
    // gro3d.
    json.String(node.AsGRO3D() ? "gro3d" : node.AsBone() ? "bone" : "node");
    json.Key("matrix");
    WriteMatrix(json, node.LocalMatrix());
    json.Key("hidden");
    json.Bool(node.IsHidden());
    json.Key("meshes");
    json.BeginArray();
    // Other kinds of node still get the key, with an empty array. The main mesh comes before the
    // extra ones, so when there is a main mesh it is element 0.
    if (C_GRO3D* gro = node.AsGRO3D()) {
        if (gro->Mesh() != nullptr) {
            WriteMesh(json, *gro->Mesh());
        }
        if (gro->ExtraMeshes() != nullptr) {
            for (C_MESH* mesh : *gro->ExtraMeshes()) {
                WriteMesh(json, *mesh);
            }
        }
    }
    json.EndArray();
    json.Key("track");
    if (const C_ANIM_TRACK* t = node.Animation().track) {
        json.BeginObject();
        json.Key("position_keys");
        json.Int(static_cast<int64_t>(t->positionKeys.size()));
        json.Key("rotation_keys");
        json.Int(static_cast<int64_t>(t->rotationKeys.size()));
        json.Key("scale_keys");
        json.Int(static_cast<int64_t>(t->scaleKeys.size()));
        json.Key("matrix_keys");
        json.Int(static_cast<int64_t>(t->matrixKeys.size()));
        json.Key("last_key");
        json.Int(t->lastKey);
        json.Key("duration_ms");
        json.Float(t->duration);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("children");
    json.BeginArray();
    // Children that are not nodes are skipped, so the array can be shorter than the child list.
    for (C_OBJECT* child : node.Children()) {
        if (C_NODE* n = child->AsNode()) {
            WriteNode(json, *n);
        }
    }
    json.EndArray();
    json.EndObject();
}

// Anything other than --anim is taken as the file name, and a second such argument is a usage
// error.
int RunModel(int argc, char** argv) {
    bool animation = false;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--anim") == 0) {
            animation = true;
        } else if (file == nullptr) {
            file = argv[i];
        } else {
            return ToolUsage("model", "expects one file");
        }
    }
    if (file == nullptr) {
        return ToolUsage("model", "expects one file");
    }
    // Declared before the tree so that it is destroyed after it; the tree was loaded through this
    // context.
    C_RENDER_CONTEXT context;
    MakeTextureView(context);
    // What the reader skips goes to stderr through RunReportingWarnings; stdout keeps the JSON.
    const std::unique_ptr<C_GRO3D> root =
        LoadModel(context, file, {.geometry = true, .animations = animation});
    if (!root) {
        // A reader that refused the file has said why, in one line; ToolFailReading adds none.
        return ToolFailReading(file, kModelWhat);
    }
    C_JSON_WRITER json;
    WriteNode(json, *root);
    PrintLine(json.Text());
    return 0;
}

// Accepts the text only if strtod consumes all of it: "12.5" passes, while "12ms" and the empty
// string fail. Range checks are left to the callers, and *value is overwritten even on failure.
bool ParseNumber(const char* text, double* value) {
    char* end = nullptr;
    *value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// Binds the animation to the model, plays it for the given time and prints the local matrix the
// node ends up with. --once may stand anywhere among the four positional arguments.
int RunSample(int argc, char** argv) {
    bool once = false;
    const char* args[4] = {};
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--once") == 0) {
            once = true;
        } else if (count < 4) {
            args[count++] = argv[i];
        } else {
            return ToolUsage("sample", "expects MODEL ANIMFILE NODE TIME_MS");
        }
    }
    double time = 0.0;
    // The limit of 4.0e9 keeps kStart plus the time within uint32_t, whose largest value is
    // 4294967295.
    if (count != 4 || !ParseNumber(args[3], &time) || time < 0.0 || time > 4.0e9) {
        return ToolUsage("sample", "expects MODEL ANIMFILE NODE TIME_MS");
    }
    // No view: the model is read without its textures.
    C_RENDER_CONTEXT context;
    const std::unique_ptr<C_GRO3D> model(LoadModel(context, args[0], {.geometry = true}));
    if (!model) {
        return ToolFailReading(args[0], kModelWhat);
    }
    std::unique_ptr<C_GRO3D> animTree = LoadModel(context, args[1], {.animations = true});
    if (animTree == nullptr) {
        return ToolFailReading(args[1], "an animation file the engine reads");
    }
    // Looked up before any binding, so an unknown name fails early. The pointer belongs to the
    // model's tree and must not be used after model is gone.
    C_NODE* node = model->FindByName(args[2]);
    if (node == nullptr) {
        return ToolFail("%s: no node named %s", args[0], args[2]);
    }
    // The tree is handed over to the animation here, so animTree must not be used below.
    const TM_REF<C_ANIMATION> source =
        TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::FromTree(std::move(animTree)));
    const TM_REF<C_ANIMATION> bound =
        TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::Bind(model.get(), source.Get(), nullptr));
    // Has to be set before the updates, which are what play the animation.
    bound->SetRepeat(!once);
    SetAnimation(model.get(), bound.Get());
    // The first update only notes the clock; the second lets the time elapse.
    constexpr uint32_t kStart = 1;
    UpdateAnimation(model.get(), kStart);
    // The cast drops fractions: 250.9 becomes 250, so the updates run at 1 and 251 and 250 ms
    // elapse.
    UpdateAnimation(model.get(), kStart + static_cast<uint32_t>(time));
    C_JSON_WRITER json;
    json.BeginObject();
    json.Key("matrix");
    WriteMatrix(json, node->LocalMatrix());
    json.Key("finished");
    json.Bool(bound->Finished());
    json.EndObject();
    // Detaches only after the matrix and the finished flag have been written. bound is declared
    // after model and so is released first; without this call the model would reach its own
    // destruction with the animation still set.
    SetAnimation(model.get(), nullptr);
    PrintLine(json.Text());
    return 0;
}

// Prints the file's contents and, when a time is given, the state of the blend at that time. No
// model is needed, because a newly made mesh takes the place of the morphed one.
int RunMorph(int argc, char** argv) {
    const char* file = nullptr;
    // Negative means that no --time was given. The parser refuses negative input, so the two cases
    // cannot be confused.
    double time = -1.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--time") == 0 && i + 1 < argc) {
            if (!ParseNumber(argv[++i], &time) || time < 0.0) {
                return ToolUsage("morph", "--time expects seconds");
            }
        } else if (file == nullptr) {
            file = argv[i];
        } else {
            return ToolUsage("morph", "expects one file");
        }
    }
    if (file == nullptr) {
        return ToolUsage("morph", "expects one file");
    }
    // No view: the targets are read without their textures.
    C_RENDER_CONTEXT context;
    std::unique_ptr<C_MORPH> morph = ReadMorphFile(context, file);
    if (!morph) {
        return ToolFailReading(file, "a morph file the engine reads");
    }
    // A reference into morph, which the lambda below also captures; neither may be used once morph
    // has been reset.
    const std::vector<C_MESH*>& targets = morph->Targets();
    // Turns a mesh pointer into its position in the target list. With targets null, A and B, mesh
    // B gives 2 and null gives 0. A pointer that is not in the list also gives 0, the number of
    // the morphed mesh itself.
    auto targetIndex = [&targets](const C_MESH* mesh) {
        const auto it = std::find(targets.begin(), targets.end(), mesh);
        return it != targets.end() ? static_cast<int64_t>(it - targets.begin()) : int64_t{0};
    };
    C_JSON_WRITER json;
    json.BeginObject();
    json.Key("targets");
    json.BeginArray();
    for (const C_MESH* mesh : targets) {
        json.BeginObject();
        json.Key("vertices");
        if (mesh != nullptr) {
            json.Int(static_cast<int64_t>(mesh->Positions().size()));
        } else {
            json.Null();  // target 0: the morphed mesh itself
        }
        json.EndObject();
    }
    json.EndArray();
    json.Key("vertices");
    json.Int(morph->VertexCount());
    json.Key("keys");
    json.BeginArray();
    for (const C_MORPH::C_KEY& key : morph->Keys()) {
        json.BeginObject();
        json.Key("time");
        json.Float(key.time);
        json.Key("target");
        json.Int(targetIndex(key.mesh));
        json.EndObject();
    }
    json.EndArray();
    json.Key("end");
    json.Float(morph->EndTime());
    if (time >= 0.0) {
        const TM_REF<C_MESH> base = TM_REF<C_MESH>::Adopt(C_MESH::New());
        // Attaching comes before advancing, and the pair, factor and finished flag are read only
        // after both.
        morph->Attach(base.Get());
        morph->Advance(static_cast<float>(time));
        json.Key("at");
        json.BeginObject();
        json.Key("time");
        json.Float(time);
        json.Key("mesh_a");
        json.Int(targetIndex(morph->MeshA()));
        json.Key("mesh_b");
        json.Int(targetIndex(morph->MeshB()));
        json.Key("factor");
        json.Float(morph->Factor());
        json.Key("finished");
        json.Bool(morph->Finished());
        json.EndObject();
        // base is released at the end of this block while morph is declared outside it, so without
        // the reset the morph would outlive its mesh.
        morph.reset();  // before the mesh it is attached to
    }
    json.EndObject();
    PrintLine(json.Text());
    return 0;
}

// Plays ANIMATION_FILE on MODEL for TIME_MS; the animation stays attached until released.
TM_REF<C_ANIMATION> PlayOn(C_RENDER_CONTEXT& context, C_GRO3D* model,
                           const std::string& animationFile, double timeMs, std::string* error) {
    // On failure this returns an empty reference with *error set, and the model has not been
    // touched. On success the caller must call SetAnimation with nullptr before it lets the
    // reference go.
    std::unique_ptr<C_GRO3D> tree = LoadModel(context, animationFile.c_str(), {.animations = true});
    if (tree == nullptr) {
        *error = animationFile + ": cannot be read";
        return {};
    }
    // The bound animation keeps the one it was bound from.
    const TM_REF<C_ANIMATION> source =
        TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::FromTree(std::move(tree)));
    TM_REF<C_ANIMATION> bound =
        TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::Bind(model, source.Get(), nullptr));
    SetAnimation(model, bound.Get());
    UpdateAnimation(model, 1);
    // timeMs is not checked here. Callers must keep it between 0 and 4.0e9, as RunView does, so
    // that the cast and the sum fit uint32_t.
    UpdateAnimation(model, 1 + static_cast<uint32_t>(timeMs));
    return bound;
}

}  // namespace

// Draws one frame of the requested model and reads it into *rgba. When it returns false, *error
// holds the reason. Window, device and context are made anew for each call and released before it
// returns.
bool RenderModelView(const C_MODEL_VIEW& request, std::vector<uint8_t>* rgba, std::string* error) {
    // ParseSize applies the same limits, but this function can be called without it. A zero height
    // would also break the aspect ratio computed further down.
    if (request.width == 0 || request.height == 0 || request.width > 8192 ||
        request.height > 8192) {
        *error = "the picture size must be between 1 and 8192";
        return false;
    }
    platform::C_WINDOW_SETTINGS settings;
    settings.title = "vorntool view";
    settings.width = static_cast<int>(request.width);
    settings.height = static_cast<int>(request.height);
    settings.hidden = true;
    std::unique_ptr<platform::C_GL_WINDOW> window = platform::C_GL_WINDOW::Create(settings, error);
    if (!window) {
        return false;
    }
    // The device draws into the window, so the window must live longer. It does: the device moves
    // into a view of context, and context is declared after window.
    std::unique_ptr<C_GL_DEVICE> device = C_GL_DEVICE::Create(window.get(), true, error);
    if (!device) {
        return false;
    }
    // Kept because device is moved away below, and reading the pixels back needs the concrete
    // device type.
    C_GL_DEVICE* gl = device.get();
    C_VIEW_SETTINGS viewSettings;
    viewSettings.width = request.width;
    viewSettings.height = request.height;
    C_RENDER_CONTEXT context;
    C_VIEW* view = context.CreateView(std::move(device), viewSettings);
    if (!view) {
        *error = "the OpenGL device cannot be initialised";
        return false;
    }
    // Done before the model is loaded, because textures load only on a device.
    view->SetReady(true);
    view->SetClearColor(0xFF303840u);

    bool ok = false;
    {
        // The inner block makes the model, animation, morph, camera and light go away before the
        // context and its device do.
        std::unique_ptr<C_GRO3D> model(
            LoadModel(context, request.model.c_str(), {.geometry = true}));
        if (!model) {
            *error = request.model + ": cannot be read";
            return false;
        }
        TM_REF<C_ANIMATION> animation;
        if (!request.animation.empty()) {
            animation = PlayOn(context, model.get(), request.animation, request.timeMs, error);
            if (!animation) {
                return false;
            }
        }
        std::unique_ptr<C_MORPH> morph;
        if (!request.morph.empty()) {
            morph = ReadMorphFile(context, request.morph.c_str());
            C_MESH* mesh = FirstMesh(model.get());
            // A model without any mesh ends here too, with the same message, since the morph has
            // nothing to attach to.
            if (!morph || mesh == nullptr) {
                *error = request.morph + ": cannot be read";
                // Leaving early needs the same detaching as the normal end of the block: first the
                // model lets go of the animation, then the reference is dropped.
                if (animation) {
                    SetAnimation(model.get(), nullptr);
                    animation.Reset();
                }
                return false;
            }
            morph->Attach(mesh);
            // The morph counts in seconds and the request in milliseconds, so 1500 becomes 1.5.
            // The same time also drives the animation when both are given.
            morph->Advance(static_cast<float>(request.timeMs / 1000.0));
        }

        // Framed from the front (-z) a little above, from three radii away.
        model->ComputeBounds(false);
        const C_BOUNDS& b = model->Bounds();
        // A radius of zero would put the eye on the centre and make both clip distances zero, so 1
        // is used instead.
        const float r = b.radius > 0.0f ? b.radius : 1.0f;
        // With r = 2 the eye is 1.6 up and 6 back, about 6.2 from the centre. The bounding sphere
        // then spans distances of roughly 4.2 to 8.2, well within the clip range of 0.1 to 20 set
        // below. Both scale with r, so models of any size are framed alike.
        const C_VECTOR3 eye = b.centre + C_VECTOR3{0.0f, 0.8f * r, -3.0f * r};
        C_CAMERA camera;
        camera.SetView(MatrixLookAtLH(eye, b.centre, {0.0f, 1.0f, 0.0f}));
        camera.SetPerspective(
            0.7853982f, static_cast<float>(request.width) / static_cast<float>(request.height),
            0.05f * r, 10.0f * r);
        TM_REF<C_LIGHT> light = TM_REF<C_LIGHT>::Adopt(C_LIGHT::New(context));
        // This is a copy; the changes take effect only through SetData.
        C_DEVICE_LIGHT data = light->Data();
        data.type = d3d::LIGHT_DIRECTIONAL;
        data.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        data.ambient = {0.3f, 0.3f, 0.3f, 1.0f};
        // Points from the eye to the centre, so the side facing the camera is the lit one.
        data.direction = Vec3Normalize(b.centre - eye);
        light->SetData(data);
        model->SetLightBit(*light);

        view->AddPair(&camera, model.get());
        view->DrawFrame();
        // A failure here does not return at once, because the teardown below has to run in either
        // case.
        ok = gl->ReadBackBuffer(rgba);
        if (!ok) {
            *error = "the frame cannot be read back";
        }
        // The view outlives this block, while the camera and the model do not, so the pair
        // pointing to them has to go first.
        view->RemoveAllPairs();
        light.Reset();
        // Released while the model still owns the mesh the morph is attached to.
        morph.reset();
        if (animation) {
            SetAnimation(model.get(), nullptr);
            animation.Reset();
        }
    }
    return ok;
}

namespace {

// Reads "320x240" or "320X240" into two numbers. Trailing text, a missing number, zero and
// anything above 8192 are refused, and the outputs are written only on success.
bool ParseSize(const char* text, uint32_t* width, uint32_t* height) {
    char* end = nullptr;
    const unsigned long w = std::strtoul(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) {
        return false;
    }
    const char* h = end + 1;
    const unsigned long hv = std::strtoul(h, &end, 10);
    if (end == h || *end != '\0' || w == 0 || hv == 0 || w > 8192 || hv > 8192) {
        return false;
    }
    *width = static_cast<uint32_t>(w);
    *height = static_cast<uint32_t>(hv);
    return true;
}

// Fills the request from the command line, leaving the defaults of C_MODEL_VIEW for whatever is
// not given. Of the positional arguments the first is the model and the second the output file.
int RunView(int argc, char** argv) {
    C_MODEL_VIEW request;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        // An option counts only if a value follows it; as the last argument it falls through to
        // the positional cases.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--anim") == 0 && hasValue) {
            request.animation = argv[++i];
        } else if (std::strcmp(argv[i], "--morph") == 0 && hasValue) {
            request.morph = argv[++i];
        } else if (std::strcmp(argv[i], "--time") == 0 && hasValue) {
            if (!ParseNumber(argv[++i], &request.timeMs) || request.timeMs < 0.0 ||
                request.timeMs > 4.0e9) {
                return ToolUsage("view", "--time expects milliseconds");
            }
        } else if (std::strcmp(argv[i], "--size") == 0 && hasValue) {
            if (!ParseSize(argv[++i], &request.width, &request.height)) {
                return ToolUsage("view", "--size expects WIDTHxHEIGHT");
            }
        } else if (request.model.empty()) {
            request.model = argv[i];
        } else if (out == nullptr) {
            out = argv[i];
        } else {
            return ToolUsage("view", "expects MODEL OUT.png");
        }
    }
    if (request.model.empty() || out == nullptr) {
        return ToolUsage("view", "expects MODEL OUT.png");
    }
    std::vector<uint8_t> rgba;
    std::string error;
    if (!RenderModelView(request, &rgba, &error)) {
        // The message goes through "%s" because it can contain a path, whose percent signs must
        // not be read as format directives.
        return ToolFail("%s", error.c_str());
    }
    std::vector<uint8_t> png;
    // Encoding comes first, so the output file is not touched if it fails. Both failures give the
    // same message.
    if (!EncodePngRgba(request.width, request.height, rgba.data(), 0, png) ||
        !WriteOutputFile(out, {reinterpret_cast<const char*>(png.data()), png.size()})) {
        return ToolFail("%s: cannot be written", out);
    }
    return 0;
}
}  // namespace

// A const at namespace scope is local to its file by default; extern makes it visible to the
// command table in main.cpp. The run function is wrapped so that reader warnings are reported
// around RunModel.
extern const C_TOOL_COMMAND kModelCommand = {
    "model",
    "the node tree of a model file as the game loads it",
    "usage: vorntool model FILE [--anim]\n"
    "Loads FILE through the model front door (.x; geometry on, animations with --anim) and\n"
    "prints its tree as JSON: each node's name, kind (gro3d, bone, node), local matrix,\n"
    "hidden flag, meshes (main then extra: vertices, faces, normals, texcoords, skin, bones,\n"
    "material, texture path), animation track and children.\n"
    "With --strict, any warning of the readers makes the exit status 1.\n",
    [](int argc, char** argv) { return RunReportingWarnings(argc, argv, RunModel); },
};

extern const C_TOOL_COMMAND kSampleCommand = {
    "sample",
    "the pose an animation gives a node of a model at a time",
    "usage: vorntool sample MODEL ANIMFILE NODE TIME_MS [--once]\n"
    "Loads MODEL, loads ANIMFILE as an animation, binds it to MODEL by node names, plays it\n"
    "(looping unless --once) for TIME_MS milliseconds and prints\n"
    "{\"matrix\":[16 floats],\"finished\":B} for the node named NODE.\n",
    RunSample,
};

// --time is in seconds here, while the view command takes milliseconds.
extern const C_TOOL_COMMAND kMorphCommand = {
    "morph",
    "the targets and keys of a morph file, and its blend at a time",
    "usage: vorntool morph FILE.vmh [--time S]\n"
    "Reads the morph file (targets are model files beside it) and prints its targets (vertex\n"
    "counts; target 0 is the morphed mesh itself), keys (time in frames, target number) and end "
    "time; with --time, the pair\n"
    "of targets blended after S seconds of playback, the factor and the finished flag.\n",
    RunMorph,
};

// The usage shows --time twice, but there is a single value: if it is repeated the last one wins,
// and it applies to animation and morph alike.
extern const C_TOOL_COMMAND kViewCommand = {
    "view",
    "a picture of a model drawn headless",
    "usage: vorntool view MODEL OUT.png [--anim FILE --time MS] [--morph FILE.vmh --time MS]\n"
    "                     [--size WxH]\n"
    "Draws MODEL through the OpenGL back end (headless: SDL_VIDEODRIVER=offscreen) with a\n"
    "camera framing its bounds and writes OUT.png (320x240 unless --size). With --anim the\n"
    "animation FILE is bound to the model and played for MS milliseconds; with --morph the\n"
    "morph file is played on the model's first mesh for MS milliseconds.\n",
    RunView,
};

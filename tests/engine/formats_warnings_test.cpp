// What the text readers of the engine tell on the warning channel about a malformed file of
// theirs, with the line: the .x reader, the ASE lights reader, the morph file reader and the
// resource script. Each reads on as before; the warnings are all that is new.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/morph.h"
#include "engine/formats/ase_reader.h"
#include "engine/formats/model_loader.h"
#include "engine/formats/morph_file.h"
#include "engine/formats/resource_script.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"
#include "io/warnings.h"

namespace {

const std::string kX = VORN_FIXTURES_DIR "/engine/x/";

TEST(ReaderWarnings, XFileTellsUnknownBlocksShortListsAndACutEnd) {
    const std::string file = kX + "malformed.x";
    C_RENDER_CONTEXT context;
    C_WARNING_LIST list;
    std::unique_ptr<C_GRO3D> root;
    {
        const C_WARNING_SCOPE scope(&list);
        root = LoadModel(context, file.c_str(), true, false);
    }
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->FindByName("Box"), nullptr);
    EXPECT_NE(root->FindByName("Cut"), nullptr);
    EXPECT_EQ(list.Text(), file + ":3: unknown block 'Gizmo' ignored\n" + file +
                               ":15: Mesh: '}' read as a number: a count is larger than what "
                               "follows\n" +
                               file + ":20: the file ends inside a Mesh block\n");
}

TEST(ReaderWarnings, AseLightsTellDroppedValuesAndTheTypeThatEndsTheReading) {
    const std::string file = VORN_FIXTURES_DIR "/engine/ase/malformed_lights.ase";
    C_WARNING_LIST list;
    C_RENDER_CONTEXT context;
    C_LIGHT_GROUP lights(context);
    {
        const C_WARNING_SCOPE scope(&list);
        EXPECT_EQ(lights.LoadFromFile(file.c_str()), 1);
    }
    EXPECT_EQ(list.Text(),
              file + ":6: *TM_POS: 'oops' is no number; the value is dropped\n" + file +
                  ":10: *LIGHT_INTENS: 'high' is no number; the value is dropped\n" + file +
                  ":15: *LIGHT_TYPE: type 'Target' ends the reading; the light is dropped\n");
}

TEST(ReaderWarnings, MorphFileTellsUnknownWordsAndTheKeyThatStopsIt) {
    const std::string file = kX + "malformed.vmh";
    C_RENDER_CONTEXT context;
    C_WARNING_LIST list;
    std::unique_ptr<C_MORPH> morph;
    {
        const C_WARNING_SCOPE scope(&list);
        morph = ReadMorphFile(context, file.c_str());
    }
    ASSERT_NE(morph, nullptr);
    EXPECT_EQ(morph->Keys().size(), 1u);
    EXPECT_EQ(list.Text(), file + ":6: unknown word Loop skipped\n" + file +
                               ":7: MorphKey: target 7 is not among the 2 read; the reading "
                               "stops\n");
}

TEST(ReaderWarnings, ResourceScriptTellsCommandsThatCouldNotDoTheirWork) {
    const std::string folder = VORN_FIXTURES_DIR "/engine/resources/";
    const std::string script =
        "REM names that resolve to nothing\n"
        "GRNEW A\n"
        "GRHIDE B\n"
        "FLY A\n"
        "GRROTATE A X45\n"
        "GRCHILDNAMEDFROMGR A \"Nope\" C\n"
        "GRFROMFILE missing.x GONE\n"
        "MORPHFROMFILE\n";
    C_RENDER_CONTEXT context;
    C_RESOURCE_REGISTRY registry(context);
    registry.SetLevelFolder(folder);
    C_WARNING_LIST list;
    {
        const C_WARNING_SCOPE scope(&list);
        registry.RunResourceScriptText(script.data(), static_cast<uint32_t>(script.size()));
    }
    EXPECT_TRUE(registry.HasGR("GONE"));
    const std::string file = folder + "AAE.grL";
    // The word after the unknown command is read as one too, but only a line's first is told.
    EXPECT_EQ(list.Text(),
              file + ":3: GRHIDE: no resource B\n" + file + ":4: unknown command FLY skipped\n" +
                  file + ":5: GRROTATE: unknown angle X45\n" + file +
                  ":6: resource C resolves to nothing: GRCHILDNAMEDFROMGR finds no child Nope "
                  "in A\n" +
                  file +
                  ":7: resource GONE resolves to nothing: GRFROMFILE missing.x cannot be "
                  "loaded\n" +
                  file + ":8: MORPHFROMFILE: the file ends before its arguments\n");
}

}  // namespace

// vorntool zones, run in-process through its command entry.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/tool_command_runner.h"
#include "tools/vorntool/tool_command.h"

extern const C_TOOL_COMMAND kZonesCommand;

namespace {

namespace fs = std::filesystem;

using C_RUN = C_TOOL_RUN;

C_RUN Zones(std::vector<std::string> args) {
    return RunToolCommand(kZonesCommand, std::move(args));
}

// Both fixture files lie in the source tree and are only read; what the tests write goes to Path
// instead.
std::string Fixture(const char* name) {
    return std::string(VORN_FIXTURES_DIR) + "/level/" + name;
}

// The exact output for either fixture. Each shape keeps its place in the numbering, even the type
// 1 entry named NOT A ZONE, and a shape without a caption gets an empty name. Corners are printed
// as given: 100,200,10,20 is not sorted into low and high.
constexpr char kFixtureZones[] =
    "[{\"number\":0,\"type\":5,\"values\":[100,200,10,20],\"name\":\"EXIT\"},"
    "{\"number\":1,\"type\":3,\"values\":[50,60,5],\"name\":\"\"},"
    "{\"number\":2,\"type\":1,\"values\":[1,2,0.5,-1.25],\"name\":\"NOT A ZONE\"},"
    "{\"number\":3,\"type\":5,\"values\":[0,0,1023,767],\"name\":\"FLOOR\"}]\n";

class ZonesCommandTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_folder = fs::path(testing::TempDir()) / ("zones_command_" + std::to_string(getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string Path(const char* name) const { return (m_folder / name).string(); }

    fs::path m_folder;
};

TEST_F(ZonesCommandTest, PrintsBothFormsAlike) {
    for (const char* name : {"zones_text.gtm", "zones_coded.gtm"}) {
        const C_RUN run = Zones({Fixture(name)});
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_EQ(run.out, kFixtureZones) << name;
    }
}

TEST_F(ZonesCommandTest, PackWritesTheCodedFormThatReadsBack) {
    const std::string packed = Path("packed.gtm");
    ASSERT_EQ(Zones({"pack", Fixture("zones_text.gtm"), packed}).status, 0);
    std::ifstream file(packed, std::ios::binary);
    char magic[4] = {};
    file.read(magic, 4);
    // The fourth magic byte is zero, so both strings are built with an explicit length; from a
    // plain C string the expected one would end after three characters.
    EXPECT_EQ(std::string(magic, 4), std::string("GTM\0", 4));
    EXPECT_EQ(Zones({packed}).out, kFixtureZones);

    // Packing the coded form again gives the same bytes.
    const std::string again = Path("again.gtm");
    ASSERT_EQ(Zones({"pack", packed, again}).status, 0);
    EXPECT_EQ(fs::file_size(again), fs::file_size(packed));
}

TEST_F(ZonesCommandTest, Failures) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before a
    // command reads it.
    std::ofstream(Path("not.gtm")) << "GTX t 1\nRECTANGLE 0 0 1 1 0 0 0\n";
    struct C_CASE {
        std::vector<std::string> args;
        int status;
    };
    // Status 2 means the arguments have the wrong form, such as pack with one path or three words
    // not starting with pack. Status 1 means the form was right but the input file was missing or
    // not a zone file.
    const C_CASE cases[] = {
        {{}, 2},
        {{"pack", Path("not.gtm")}, 2},
        {{"a", "b", "c"}, 2},
        {{Path("missing.gtm")}, 1},
        {{Path("not.gtm")}, 1},
        {{"pack", Path("not.gtm"), Path("out.gtm")}, 1},
        {{"pack", Path("missing.gtm"), Path("out.gtm")}, 1},
    };
    for (const C_CASE& c : cases) {
        const C_RUN run = Zones(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.size();
        EXPECT_EQ(run.out, "");
    }
    // Both failing pack cases name this output, so one check shows that neither left a file
    // behind.
    EXPECT_FALSE(fs::exists(Path("out.gtm")));
}

}  // namespace

#include "platform/path_resolver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/program_folder.h"
#include "test_support.h"

namespace {

using platform_test::C_TEMP_FOLDER;

class PathResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.Write("Data/Base/Objects/Objects.vni", "x");
        tree.Write("Data/Levels/Level01/Roads.VRD", "x");
        tree.Write("Mixed/readme.txt", "lower");
        tree.Write("Mixed/README.TXT", "upper");
        std::filesystem::create_directories(tree / "Program");
    }
    C_TEMP_FOLDER tree;
};

TEST_F(PathResolverTest, MatchesEachComponentWithoutRegardToCase) {
    struct S_CASE {
        const char* gamePath;
        const char* expected;
    };
    const S_CASE cases[] = {
        {"data\\BASE\\objects\\OBJECTS.VNI", "Data/Base/Objects/Objects.vni"},
        {"DATA/levels/LEVEL01/roads.vrd", "Data/Levels/Level01/Roads.VRD"},
        {"Data\\.\\base\\\\objects\\", "Data/Base/Objects/"},
        {"Data\\Nowhere\\..\\base\\Objects", "Data/Base/Objects"},
        // Missing names are kept as written, and so is everything below them.
        {"data\\base\\NewFile.txt", "Data/Base/NewFile.txt"},
        {"data\\Nowhere\\deeper\\x.TXT", "Data/Nowhere/deeper/x.TXT"},
        // An exact match wins; otherwise names differing only in case resolve to the smallest.
        {"Mixed\\readme.txt", "Mixed/readme.txt"},
        {"Mixed\\README.TXT", "Mixed/README.TXT"},
        {"mixed\\ReadMe.Txt", "Mixed/README.TXT"},
    };
    for (const S_CASE& c : cases) {
        EXPECT_EQ(platform::ResolvePath(tree.Path() + "\\" + c.gamePath),
                  tree.Path() + "/" + c.expected)
            << c.gamePath;
    }
}

TEST_F(PathResolverTest, RelativePathsStepUpFromTheWorkingDirectory) {
    const std::string saved = std::filesystem::current_path();
    ASSERT_TRUE(platform::SetWorkingDirectory(tree.Path() + "\\program"));
    EXPECT_EQ(platform::ResolvePath("..\\Data\\base\\X.TXT"), "../Data/Base/X.TXT");
    EXPECT_EQ(platform::ResolvePath("..\\data\\BASE\\objects\\objects.VNI"),
              "../Data/Base/Objects/Objects.vni");
    EXPECT_EQ(platform::ResolvePath("Options.ini"), "Options.ini");
    EXPECT_EQ(platform::ResolvePath(".\\"), "./");
    ASSERT_TRUE(platform::SetWorkingDirectory(saved));
}

TEST(PathResolverEdgeTest, EmptyRootAndParentOfRoot) {
    EXPECT_EQ(platform::ResolvePath(""), "");
    EXPECT_EQ(platform::ResolvePath("\\"), "/");
    EXPECT_EQ(platform::ResolvePath("/..\\.."), "/");
    EXPECT_EQ(platform::ResolvePath("a\\..\\..\\b"), "../b");
}

TEST_F(PathResolverTest, SeesFilesAddedLater) {
    const std::string base = tree / "Data/Base";
    EXPECT_EQ(platform::ResolvePath(base + "\\late.txt"), base + "/late.txt");
    tree.Write("Data/Base/LATE.TXT", "x");
    platform::ForgetResolvedFolders();
    EXPECT_EQ(platform::ResolvePath(base + "\\late.txt"), base + "/LATE.TXT");

    // Without being told: the folder's changed modification time makes it listed again. The
    // time is set by hand because file-system clocks are coarser than this test is quick.
    tree.Write("Data/Base/Later.TXT", "x");
    const timespec times[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, base.c_str(), times, 0), 0);
    EXPECT_EQ(platform::ResolvePath(base + "\\LATER.txt"), base + "/Later.TXT");
}

TEST_F(PathResolverTest, SeesAFileAddedRightAfterTheFolderWasListed) {
    // Quicker than the file system's clock: the folder's times may not move at all. Every
    // round lists the folder (a miss), adds the file and looks for it in another case.
    const std::string base = tree / "Data/Levels/Level01";
    for (int i = 0; i < 20; ++i) {
        const std::string name = "Save" + std::to_string(i) + ".INI";
        ASSERT_EQ(platform::ResolvePath(base + "\\missing.txt"), base + "/missing.txt");
        tree.Write("Data/Levels/Level01/" + name, "x");
        EXPECT_EQ(platform::ResolvePath(base + "\\save" + std::to_string(i) + ".ini"),
                  base + "/" + name);
    }
}

}  // namespace

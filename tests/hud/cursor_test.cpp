// The mouse pointer's kind, place and pictures.

#include <gtest/gtest.h>

#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"
#include "hud/cursor.h"
#include "tests/hud/demo_program_folder.h"

namespace {

TEST(Cursor, KeepsItsKindAndPutsItsNodeAtThePointer) {
    C_CURSOR cursor;
    EXPECT_EQ(cursor.Kind(), C_CURSOR::kNormal);
    cursor.SetKind(C_CURSOR::kExit);
    EXPECT_EQ(cursor.Kind(), C_CURSOR::kExit);
    // Kinds run from 0 to 2, so 3 and -1 lie just outside either end. Both are ignored, and kExit
    // from the call before them stays.
    cursor.SetKind(3);
    cursor.SetKind(-1);
    EXPECT_EQ(cursor.Kind(), C_CURSOR::kExit);
    EXPECT_FALSE(cursor.HasPicture(C_CURSOR::kExit));

    cursor.SetPosition(300, 200);
    ASSERT_NE(cursor.Node(), nullptr);
    const C_VECTOR3 at = cursor.Node()->LocalMatrix().Translation();
    EXPECT_EQ(at.x, 300.0f);
    EXPECT_EQ(at.y, 200.0f);
    EXPECT_EQ(cursor.X(), 300);
    EXPECT_EQ(cursor.Y(), 200);
}

TEST(Cursor, StaysInsideItsClipRectangle) {
    struct C_CASE {
        int32_t x, y, expectedX, expectedY;
    };
    // The right and bottom edges of the starting rectangle are exclusive: x 1024 becomes 1023,
    // while y 767 is already the last row and stays.
    const C_CASE frame[] = {
        {-5, 10, 0, 10}, {1024, 767, 1023, 767}, {2000, -40, 1023, 0}, {512, 384, 512, 384}};
    C_CURSOR cursor;
    for (const C_CASE& c : frame) {
        cursor.SetPosition(c.x, c.y);
        EXPECT_EQ(cursor.X(), c.expectedX) << c.x;
        EXPECT_EQ(cursor.Y(), c.expectedY) << c.y;
        EXPECT_EQ(cursor.Node()->LocalMatrix().Translation().x, static_cast<float>(c.expectedX));
    }
    // A smaller rectangle moves the pointer in at once; an empty one changes nothing.
    cursor.SetClip(100, 100, 200, 150);
    EXPECT_EQ(cursor.X(), 199);
    EXPECT_EQ(cursor.Y(), 149);
    // Both x edges are 50, so this rectangle has no width. The earlier one stays in force, and
    // (10, 10) is moved to its corner (100, 100).
    cursor.SetClip(50, 50, 50, 60);
    cursor.SetPosition(10, 10);
    EXPECT_EQ(cursor.X(), 100);
    EXPECT_EQ(cursor.Y(), 100);
}

// Reads the demo game's cursor pictures from the run-time folder.
TEST(Cursor, ShowsThePictureOfItsKindOnly) {
    const C_DEMO_PROGRAM_FOLDER folder;
    {
        C_RENDER_CONTEXT context;
        ASSERT_NE(context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), C_VIEW_SETTINGS{}),
                  nullptr);
        C_CURSOR cursor;
        cursor.LoadPictures(context);
        for (int32_t kind = 0; kind < C_CURSOR::kKindCount; ++kind) {
            ASSERT_TRUE(cursor.HasPicture(kind)) << kind;
        }
        // The row is the kind set, the column the picture asked about. Kinds serve as indices
        // here, so their values must be 0 to 2; the visible picture lies on the diagonal.
        const bool hidden[3][3] = {{false, true, true}, {true, false, true}, {true, true, false}};
        // A new cursor starts as kNormal, so that kind comes last: each SetKind is then a real
        // change, and kNormal is tested as a return from another kind.
        for (const int32_t kind : {C_CURSOR::kHolding, C_CURSOR::kExit, C_CURSOR::kNormal}) {
            cursor.SetKind(kind);
            for (int32_t other = 0; other < C_CURSOR::kKindCount; ++other) {
                EXPECT_EQ(cursor.Picture(other)->IsHidden(), hidden[kind][other])
                    << kind << " " << other;
            }
        }
    }
}

}  // namespace

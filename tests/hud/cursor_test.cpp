// The mouse pointer's kind and place.

#include <gtest/gtest.h>

#include "engine/scene/gro3d.h"
#include "hud/cursor.h"

namespace {

TEST(Cursor, KeepsItsKindAndPutsItsNodeAtThePointer) {
    C_CURSOR cursor;
    EXPECT_EQ(cursor.Kind(), C_CURSOR::kNormal);
    cursor.SetKind(C_CURSOR::kExit);
    EXPECT_EQ(cursor.Kind(), C_CURSOR::kExit);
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

}  // namespace

/*
 * Checks the pointer arrays through their public calls: growth, removal, the built-in cursor and
 * moving. The entries are addresses of local ints whose values are never read, so each check
 * compares pointers. Contents copies an array by range-for, which lets the tests compare a whole
 * order with one expected vector.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object_array.h"

namespace {

std::vector<int*> Contents(const TM_OBJECT_ARRAY<int>& a) {
    std::vector<int*> out;
    for (int* p : a) {
        out.push_back(p);
    }
    return out;
}

TEST(SceneObjectArray, GrowsInStepsKeepingOneSlotFree) {
    int values[70];
    C_OBJECT_ARRAY a;
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(a.GrowthStep(), 32);
    struct Step {
        int appended;  // count after the append
        int capacity;
    };
    // The array grows when count + 1 reaches the capacity: the 32nd entry already needs 64.
    const Step steps[] = {{1, 32}, {31, 32}, {32, 64}, {63, 64}, {64, 96}};
    int n = 0;
    for (const Step& s : steps) {
        // n carries over between steps, so one array keeps growing: step two adds 30 entries to
        // the first.
        while (n < s.appended) {
            EXPECT_EQ(a.Append(&values[n]), n);
            ++n;
        }
        EXPECT_EQ(a.Count(), s.appended);
        EXPECT_EQ(a.Capacity(), s.capacity) << "after " << s.appended;
        EXPECT_LT(a.Count(), a.Capacity());
    }
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(a.At(i), &values[i]);  // growing kept every entry
    }
    EXPECT_EQ(a.At(-1), nullptr);
    // With n at 64 and a capacity of 96, this slot exists but is unused, so the bound is the
    // count.
    EXPECT_EQ(a.At(n), nullptr);
}

TEST(SceneObjectArray, RemovalMovesTheLastEntryIntoTheGap) {
    int v[4];
    TM_OBJECT_ARRAY<int> a;
    for (int& x : v) {
        a.Append(&x);
    }
    EXPECT_TRUE(a.Remove(&v[1]));
    // The last entry, v[3], fills index 1, so removal does not keep the order.
    EXPECT_EQ(Contents(a), (std::vector<int*>{&v[0], &v[3], &v[2]}));
    EXPECT_FALSE(a.Remove(&v[1]));
    EXPECT_TRUE(a.Remove(&v[2]));  // the last one: nothing moves
    EXPECT_EQ(Contents(a), (std::vector<int*>{&v[0], &v[3]}));
    // Two entries remain, so index 2 is one past the end.
    EXPECT_FALSE(a.RemoveAt(2));
    EXPECT_FALSE(a.RemoveAt(-1));
    EXPECT_TRUE(a.RemoveAt(0));
    EXPECT_EQ(Contents(a), (std::vector<int*>{&v[3]}));
    EXPECT_EQ(a.Find(&v[3]), 0);
    EXPECT_EQ(a.Find(&v[0]), -1);
}

TEST(SceneObjectArray, CursorWalksAndStopsAtTheEnd) {
    int v[3];
    TM_OBJECT_ARRAY<int> a;
    EXPECT_EQ(a.First(), nullptr);
    EXPECT_EQ(a.Next(), nullptr);
    for (int& x : v) {
        a.Append(&x);
    }
    std::vector<int*> seen;
    for (int* p = a.First(); p != nullptr; p = a.Next()) {
        seen.push_back(p);
    }
    EXPECT_EQ(seen, Contents(a));
    EXPECT_EQ(a.Next(), nullptr);  // stays past the end
    a.Clear();
    EXPECT_TRUE(a.Empty());
    EXPECT_EQ(a.First(), nullptr);
}

TEST(SceneObjectArray, MoveLeavesTheSourceEmpty) {
    int v = 0;
    C_OBJECT_ARRAY a(8);
    a.Append(&v);
    C_OBJECT_ARRAY b(std::move(a));
    EXPECT_EQ(b.Count(), 1);
    // The 8 comes from a's constructor argument, not from the default step of 32.
    EXPECT_EQ(b.Capacity(), 8);
    EXPECT_EQ(a.Count(), 0);  // NOLINT(bugprone-use-after-move): an empty source is promised
    EXPECT_EQ(a.Append(&v), 0);
}

}  // namespace

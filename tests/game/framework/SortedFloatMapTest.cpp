/*
 * Exercises a map with float keys that stays sorted and can be read by key, by value or by
 * position. Each test fills a fresh map and checks one aspect: insertion, exact key comparison,
 * the upper bound search, or removal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/framework/SortedFloatMap.h"

namespace {

using game::SortedFloatMap;

std::vector<float> Keys(const SortedFloatMap<std::string>& map) {
    std::vector<float> out;
    for (const auto& [key, value] : map) out.push_back(key);
    return out;
}

TEST(SortedFloatMapTest, KeepsKeysInOrderAndRefusesTakenOnes) {
    SortedFloatMap<std::string> map;
    EXPECT_TRUE(map.Add(0.5f, "b"));
    EXPECT_TRUE(map.Add(0.25f, "a"));
    EXPECT_TRUE(map.Add(0.75f, "c"));
    // Adding a taken key returns false and leaves the stored value alone, as the later Find of 0.5
    // shows.
    EXPECT_FALSE(map.Add(0.5f, "again"));
    EXPECT_EQ(Keys(map), (std::vector<float>{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(map.ValueAt(1), "b");
    EXPECT_EQ(*map.Find(0.5f), "b");
    // NaN compares false with everything, itself included, so it has no place in a sorted order
    // and is refused with an exception.
    EXPECT_THROW(map.Add(std::numeric_limits<float>::quiet_NaN(), "nan"), std::invalid_argument);
}

TEST(SortedFloatMapTest, KeysCompareExactly) {
    SortedFloatMap<std::string> map;
    const float key = 0.1f;
    // The nearest float above 0.1f; a comparison with any tolerance would treat the two as one
    // key.
    const float next = std::nextafter(key, 1.0f);
    map.Add(key, "exact");
    EXPECT_TRUE(map.Add(next, "one ulp up")) << "a key one step away is a different key";
    EXPECT_EQ(map.Find(std::nextafter(key, 0.0f)), nullptr);
    EXPECT_EQ(map.IndexOfKey(next), 1);
    // A colliding key raised by a fixed step stays distinct at this size.
    EXPECT_TRUE(map.Add(key + 0.0001f, "raised"));
    EXPECT_EQ(map.Count(), 3u);
}

TEST(SortedFloatMapTest, UpperBoundSplitsAtTheFirstGreaterKey) {
    SortedFloatMap<std::string> map;
    for (float k : {0.2f, 0.4f, 0.6f}) map.Add(k, "");
    struct Case {
        float key;
        // The expected position is the number of keys not greater than the probe. 0.2 gives 1
        // because an equal key is passed over, and 0.6 gives 3, one past the last entry.
        size_t index;
    } cases[] = {{0.1f, 0}, {0.2f, 1}, {0.3f, 1}, {0.6f, 3}, {0.9f, 3}};
    for (const Case& c : cases) EXPECT_EQ(map.UpperBoundIndex(c.key), c.index) << c.key;
}

TEST(SortedFloatMapTest, RemovesByIndexKeyAndFindsValues) {
    SortedFloatMap<std::string> map;
    // The values are the keys times ten as text: "2", "4" and "6".
    for (float k : {0.2f, 0.4f, 0.6f}) map.Add(k, std::to_string(int(k * 10)));
    EXPECT_EQ(map.IndexOfValue("4"), 1);
    EXPECT_EQ(map.IndexOfValue("9"), -1);
    map.RemoveAt(0);
    EXPECT_TRUE(map.Remove(0.6f));
    EXPECT_FALSE(map.Remove(0.6f));
    EXPECT_EQ(Keys(map), (std::vector<float>{0.4f}));
    // One entry is left at this point, so 0 is the only valid index.
    EXPECT_THROW(map.RemoveAt(5), std::out_of_range);
    map.Clear();
    EXPECT_TRUE(map.empty());
}

}  // namespace

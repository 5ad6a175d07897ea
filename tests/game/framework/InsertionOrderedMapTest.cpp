/*
 * Checks that a map enumerates its entries in the order their keys were added, also after
 * removals. Keys collects the enumerated keys so that a test can compare them with a plain vector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/InsertionOrderedMap.h"

namespace {

using game::InsertionOrderedMap;

std::vector<int> Keys(const InsertionOrderedMap<int, std::string>& map) {
    std::vector<int> out;
    for (const auto& [key, value] : map) out.push_back(key);
    return out;
}

TEST(InsertionOrderedMapTest, EnumeratesInTheOrderKeysWereAdded) {
    InsertionOrderedMap<int, std::string> map;
    for (int k : {30, 10, 20}) EXPECT_TRUE(map.Add(k, std::to_string(k)));
    // A duplicate Add returns false and leaves both the stored value "10" and the key's place
    // unchanged.
    EXPECT_FALSE(map.Add(10, "again"));
    EXPECT_EQ(Keys(map), (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(*map.Find(10), "10");
    EXPECT_EQ(map.Find(40), nullptr);
}

TEST(InsertionOrderedMapTest, RemovingKeepsTheOthersInOrderAndReAddingGoesLast) {
    InsertionOrderedMap<int, std::string> map;
    for (int k : {1, 2, 3, 4}) map.Add(k, "");
    EXPECT_TRUE(map.Remove(2));
    EXPECT_FALSE(map.Remove(2));
    EXPECT_EQ(Keys(map), (std::vector<int>{1, 3, 4}));
    // A removed key does not get its old place back: 2 now follows 4.
    map.Add(2, "");
    EXPECT_EQ(Keys(map), (std::vector<int>{1, 3, 4, 2}));
    EXPECT_TRUE(map.ContainsKey(2));
    EXPECT_EQ(map.Count(), 4u);
    map.Clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.ContainsKey(1));
}

}  // namespace

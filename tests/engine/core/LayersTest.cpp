/*
 * Checks that layer names belong to the current world, by nesting worlds and comparing what each
 * one sees. Creating a World makes it the one that the static LayerMask calls act on, and its
 * destruction hands that role back to the enclosing one. With no world at all, the built-in names
 * still resolve.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// What one world sees of the layers: a name and the layer it should be on.
struct Sight {
    const char* name;
    // Use -1 for a name that should be unknown, as NameToLayer returns that for a missing name.
    int layer;
};

void ExpectSees(const char* where, std::initializer_list<Sight> sights) {
    SCOPED_TRACE(where);
    for (const Sight& s : sights) EXPECT_EQ(LayerMask::NameToLayer(s.name), s.layer) << s.name;
}

TEST(Layers, NamesSetInOneWorldAreNeverSeenByAnother) {
    ExpectSees("no world", {{"Default", 0}, {"UI", 5}, {"Outer", -1}});
    {
        World outer;
        LayerMask::SetLayerName(20, "Outer");
        {
            World inner;
            ExpectSees("a world made inside", {{"Default", 0}, {"Water", 4}, {"Outer", -1}});
            EXPECT_EQ(LayerMask::LayerToName(20), "");
            LayerMask::SetLayerName(20, "Inner");
            LayerMask::SetLayerName(0, "Renamed");
            // Renaming replaces the name: layer 0 answers to "Renamed" and "Default" is no longer
            // found here.
            ExpectSees("the inner world after naming", {{"Inner", 20}, {"Renamed", 0}, {"Default", -1}});
        }
        ExpectSees("the outer world again", {{"Outer", 20}, {"Inner", -1}, {"Default", 0}, {"Renamed", -1}});
        // Each name sets the bit of its layer: 20 gives 1048576 and 0 gives 1, together 1048577.
        EXPECT_EQ(LayerMask::GetMask({"Outer", "Default"}), int32_t((1u << 20) | 1u));
    }
    World later;
    ExpectSees("a world made afterwards", {{"Default", 0}, {"Outer", -1}, {"Inner", -1}});
}

TEST(Layers, NamingNeedsALayerOfTheThirtyTwo) {
    World world;
    EXPECT_THROW(LayerMask::SetLayerName(32, "Over"), std::out_of_range);
    EXPECT_THROW(LayerMask::SetLayerName(-1, "Under"), std::out_of_range);
    // Reading outside the range returns an empty name, whereas writing throws.
    EXPECT_EQ(LayerMask::LayerToName(32), "");
}

}  // namespace

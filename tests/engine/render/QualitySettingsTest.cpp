/*
 * Checks that the anti-aliasing setting rounds down to 0, 2, 4 or 8 samples, so that 7 reads as 4
 * and negatives as 0, and that a new World starts at 0 whatever the outer one holds.
 */
#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class QualitySettingsTest : public testing_support::WorldTest {};

TEST_F(QualitySettingsTest, AntiAliasingRoundsDownToASampleCountAndStartsOffInEachWorld) {
    struct Case {
        int set, read;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {16, 8}, {-4, 0}};
    for (const Case& c : cases) {
        QualitySettings::set_antiAliasing(c.set);
        EXPECT_EQ(QualitySettings::antiAliasing(), c.read) << "set " << c.set;
    }
    QualitySettings::set_antiAliasing(4);
    World fresh;
    EXPECT_EQ(QualitySettings::antiAliasing(), 0);
}

}  // namespace

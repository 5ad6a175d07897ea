#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "engine/render/Shader.h"
#include "game/framework/Exceptions.h"
#include "game/framework/ShaderIds.h"

using engine::Shader;
using game::ShaderIds;

namespace {

TEST(ShaderIdsTest, EveryEntryIsItsNamesPropertyIdAndNamesAreDistinct) {
    std::set<std::string_view> names;
    for (int i = 0; i < ShaderIds::kCount; ++i) {
        EXPECT_EQ(ShaderIds::Get(i), Shader::PropertyToID(ShaderIds::Name(i))) << "entry " << i;
        names.insert(ShaderIds::Name(i));
    }
    EXPECT_EQ(names.size(), size_t{ShaderIds::kCount});
}

TEST(ShaderIdsTest, IndicesOutsideTheTableThrow) {
    EXPECT_THROW(ShaderIds::Get(-1), game::ArgumentOutOfRangeError);
    EXPECT_THROW(ShaderIds::Get(ShaderIds::kCount), game::ArgumentOutOfRangeError);
}

}  // namespace

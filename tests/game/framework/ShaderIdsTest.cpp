/*
 * Checks the table of shader property names against the engine's ids and against the shaders that
 * use them. The first two tests walk the table by index and probe just outside both ends. The last
 * one reads the property lists and program sources of two shaders and looks up each name it finds
 * in the table.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/Shader.h"
#include "game/app/screens/GridMeshRenderer.h"
#include "game/framework/Exceptions.h"
#include "game/framework/ShaderIds.h"
#include "game/splines/HillShader.h"

using engine::Shader;
using game::ShaderIds;

namespace {

TEST(ShaderIdsTest, EveryEntryIsItsNamesPropertyIdAndNamesAreDistinct) {
    std::set<std::string_view> names;
    for (int i = 0; i < ShaderIds::kCount; ++i) {
        EXPECT_EQ(ShaderIds::Get(i), Shader::PropertyToID(ShaderIds::Name(i))) << "entry " << i;
        names.insert(ShaderIds::Name(i));
    }
    // A set drops duplicates, so its size equals kCount only when no two entries share a name.
    EXPECT_EQ(names.size(), size_t{ShaderIds::kCount});
}

TEST(ShaderIdsTest, IndicesOutsideTheTableThrow) {
    EXPECT_THROW(ShaderIds::Get(-1), game::ArgumentOutOfRangeError);
    // Valid indices run from 0 to kCount - 1, so kCount is the first one past the end.
    EXPECT_THROW(ShaderIds::Get(ShaderIds::kCount), game::ArgumentOutOfRangeError);
}

// The game's shaders read their properties by the table's names only: every
// uniform their programs declare is a table entry or one the engine sets.
TEST(ShaderIdsTest, TheGamesShadersDeclareTheirPropertiesByTheTablesNames) {
    const std::set<std::string> engineSet = {"_MainTex_ST"};
    std::set<std::string> table;
    for (int i = 0; i < ShaderIds::kCount; ++i) table.emplace(ShaderIds::Name(i));
    // Captures the word after the type: "uniform vec4 _MainTex_ST" yields "_MainTex_ST".
    const std::regex uniform(R"(uniform\s+\w+\s+(\w+))");
    // The result is dropped; the call is made ahead of the loop, which looks this shader up by
    // name.
    game::GridMeshRenderer::DefaultShader();
    for (std::string_view name : {game::HillShader::kName, std::string_view(game::GridMeshRenderer::kShaderName)}) {
        SCOPED_TRACE(std::string(name));
        const Shader* shader = Shader::Find(name);
        ASSERT_NE(shader, nullptr);
        for (const engine::ShaderPropertyInfo& p : shader->source().properties)
            EXPECT_TRUE(table.count(p.name)) << p.name;
        // Counts matches over all passes of one shader. Without the check that it ends above 0, a
        // source in which the pattern matched nothing would pass unnoticed.
        int declared = 0;
        for (const engine::ShaderPass& pass : shader->source().passes)
            for (const std::string* code : {&pass.vertex, &pass.fragment})
                for (std::sregex_iterator it(code->begin(), code->end(), uniform), end; it != end; ++it, ++declared) {
                    const std::string used = (*it)[1];
                    EXPECT_TRUE(table.count(used) || engineSet.count(used)) << used;
                }
        EXPECT_GT(declared, 0);
    }
}

}  // namespace

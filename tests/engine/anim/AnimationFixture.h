// A world with a scratch folder for clip and controller files, and helpers
// that load them and put an animator on an object.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Assets.h"
#include "support/TestWorld.h"

namespace anim_testing {

class AnimationTest : public testing_support::WorldTest {
protected:
    AnimationTest() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("ridgeway-anim-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~AnimationTest() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::filesystem::path file = dir_ / name;
        std::ofstream(file) << text;
        return file;
    }

    // Loads a file written with Write; fails the test when it does not load.
    template <class T>
    T* Load(const std::string& name) {
        std::string error;
        auto* asset = static_cast<T*>(engine::Assets::Load((dir_ / name).string(), T::StaticType(), {}, error));
        EXPECT_NE(asset, nullptr) << error;
        return asset;
    }

    std::string LoadError(const std::string& name) {
        std::string error;
        engine::Object* asset = engine::Assets::Load((dir_ / name).string(), engine::Object::StaticType(), {}, error);
        EXPECT_EQ(asset, nullptr);
        return error;
    }

    // An object with an animator playing the controller file.
    engine::Animator* Animated(const std::string& controllerFile, const std::string& objectName = "Hero") {
        engine::GameObject* go = engine::GameObject::Create(objectName);
        auto* animator = go->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController = engine::Ref(Load<engine::AnimatorController>(controllerFile));
        return animator;
    }

    // A one-state controller playing the clip file.
    std::string OneState(const std::string& clipFile, const std::string& name = "one.controller.json") {
        Write(name, R"({"layers": [{"states": [{"name": "Only", "clip": "./)" + clipFile + R"("}]}]})");
        return name;
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

}  // namespace anim_testing

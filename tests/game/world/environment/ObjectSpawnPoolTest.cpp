// Scenery rows recycled as the game camera travels right: where new pieces
// go, when the row waits, the depth cycle, and the broken contracts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/camera/GameCamera.h"
#include "game/world/environment/ObjectSpawnPool.h"
#include "support/TestWorld.h"

namespace world_test {
namespace {

using namespace engine;
using game::ObjectSpawnPool;
using game::PooledObject;
using game::PooledObjectKind;

// Pieces are placed by their centre, so a piece's edges lie half its width to either side. The
// tests move the camera and run frames, then read the pool's lastPlaced and freePieces to see what
// it did.
class ObjectSpawnPoolTest : public testing_support::WorldTest {
protected:
    // An orthographic game camera at x = 0 seeing 2 units of height (about
    // 2.7 units of width on the test screen).
    ObjectSpawnPoolTest() {
        GameObject* go = GameObject::Create("Game Camera");
        go->transform()->set_position({0, 0, -10});
        camera = go->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1;
        go->AddComponent<game::GameCamera>();
    }

    ObjectSpawnPool* Pool(std::vector<game::CyclicFloatSequence> sequences = {}) {
        GameObject* go = GameObject::Create("Pool");
        // The object is inactive while the component is added, so that the pool first becomes
        // active with its depth sequences already filled in. The tests create their pieces before
        // calling this, so the pieces exist by then too.
        go->SetActive(false);
        auto* pool = go->AddComponent<ObjectSpawnPool>();
        pool->depthSequences = std::move(sequences);
        go->SetActive(true);
        return pool;
    }

    PooledObject* Piece(float x, float width, float z = 0, PooledObjectKind kind = PooledObjectKind::Ground) {
        GameObject* go = GameObject::Create("Piece");
        go->transform()->set_position({x, -0.5f, z});
        auto* piece = go->AddComponent<PooledObject>();
        piece->width = piece->visibleWidth = width;
        piece->kind = kind;
        return piece;
    }

    void CameraTo(float x) { camera->transform()->set_position({x, 0, -10}); }

    Camera* camera = nullptr;
};

TEST_F(ObjectSpawnPoolTest, APieceLeftOfTheViewIsPlacedTouchingTheRowsEndOnceTheCameraNears) {
    PooledObject* left = Piece(-20, 3, 4);
    PooledObject* end = Piece(1, 2, 7);
    Piece(-1, 2, 7);
    ObjectSpawnPool* pool = Pool();
    Frames(2);
    // Gone from the view, pooled; the row's end (right edge 2) is more than
    // 1.5 right of the camera, so nothing moves yet.
    EXPECT_FALSE(left->gameObject()->activeSelf());
    EXPECT_EQ(pool->lastPlaced[PooledObjectKind::Ground].get(), end);
    // The row's end at 2 is now less than 1 + 1.5 = 2.5, so a piece is due, and the pooled one is
    // free to fill the gap.
    CameraTo(1);
    Frames(1);
    EXPECT_TRUE(left->gameObject()->activeSelf());
    EXPECT_EQ(pool->lastPlaced[PooledObjectKind::Ground].get(), left);
    // Its left edge meets the end's right edge, at the end's height and depth.
    EXPECT_EQ(left->transform()->position(), Vector3(2 + 1.5f, -0.5f, 7));
}

TEST_F(ObjectSpawnPoolTest, TheRowWaitsWhileEveryPieceIsInView) {
    // The end is created first but lies further right, so the row's end is found by position and
    // not by creation order. Its right edge, 1, is already within 1.5 of the camera: a piece is
    // due, but none is free, and visible pieces must not be taken.
    PooledObject* end = Piece(0.5f, 1);
    Piece(-0.5f, 1);
    ObjectSpawnPool* pool = Pool();
    Frames(3);
    EXPECT_EQ(pool->lastPlaced[PooledObjectKind::Ground].get(), end);
    EXPECT_TRUE(pool->freePieces[PooledObjectKind::Ground].empty());
    EXPECT_EQ(end->transform()->position().x, 0.5f);
}

TEST_F(ObjectSpawnPoolTest, AKindWithoutPiecesHasNoRow) {
    Piece(0, 1, 0, PooledObjectKind::Trees);
    ObjectSpawnPool* pool = Pool();
    Frames(1);
    EXPECT_FALSE(pool->lastPlaced[PooledObjectKind::Clouds]);
    EXPECT_TRUE(pool->lastPlaced[PooledObjectKind::Trees]);
}

TEST_F(ObjectSpawnPoolTest, NewPiecesTakeTheirKindsDepthSequenceInTurn) {
    for (int i = 0; i < 4; ++i) Piece(-1.5f + float(i), 1);
    ObjectSpawnPool* pool = Pool({{PooledObjectKind::Ground, {10, 20, 30}, 0}});
    std::vector<float> depths;
    const PooledObject* last = nullptr;
    for (int frame = 0; frame < 40 && depths.size() < 4; ++frame) {
        // The camera moves a quarter of a piece's width each frame, so placements fall in separate
        // frames and none is missed.
        CameraTo(0.25f * float(frame));
        Frames(1);
        const PooledObject* now = pool->lastPlaced[PooledObjectKind::Ground].get();
        // Frame 0 is skipped because the row's end is then just the piece that started there, not
        // a placement. The fourth placement wraps round to depth 10.
        if (frame > 0 && now != last) depths.push_back(now->transform()->position().z);
        last = now;
    }
    EXPECT_EQ(depths, (std::vector<float>{10, 20, 30, 10}));
}

TEST_F(ObjectSpawnPoolTest, ReturningTheRowsEndIsReportedAndPooledAnyway) {
    PooledObject* end = Piece(0, 1);
    ObjectSpawnPool* pool = Pool();
    Frames(1);
    // The next piece is positioned from the row's end, so returning that piece breaks the row's
    // contract.
    pool->Return(end);
    EXPECT_EQ(CountLogs(LogType::Error, "the end of the Ground row was returned"), 1);
    EXPECT_FALSE(end->gameObject()->activeSelf());
    EXPECT_EQ(pool->freePieces[PooledObjectKind::Ground].size(), 1u);
}

TEST_F(ObjectSpawnPoolTest, AnEmptyDepthSequenceFailsAtItsKindsFirstPlacement) {
    Piece(-20, 1);
    // The right edge at 2.5 is beyond 1.5, so the first frames place nothing and the empty
    // sequence goes unnoticed. With the camera at 1.5 the limit becomes 3 and a placement is
    // tried.
    Piece(2, 1);
    Pool({{PooledObjectKind::Ground, {}, 0}});
    Frames(2);
    EXPECT_EQ(CountLogs(LogType::Exception, "has no values"), 0);
    CameraTo(1.5f);
    Frames(1);
    EXPECT_GE(CountLogs(LogType::Exception, "the depth sequence of Ground has no values"), 1);
}

TEST_F(ObjectSpawnPoolTest, CalculateFromBoundsTakesTheWidthOfEveryRendererInThePiece) {
    // The width starts at 0 and the piece has no renderer of its own, so the result can come only
    // from its children.
    PooledObject* piece = Piece(0, 0);
    Sprite* sprite = Sprite::Create(Texture2D::Create(100, 100));
    for (float x : {-1.0f, 1.0f}) {
        GameObject* part = GameObject::Create("Part");
        part->transform()->SetParent(piece->transform(), false);
        part->transform()->set_localPosition({x, 0, 0});
        part->AddComponent<SpriteRenderer>()->sprite = Ref(sprite);
    }
    piece->CalculateFromBounds();
    // Two one-unit sprites two units apart span three units.
    EXPECT_FLOAT_EQ(piece->width, 3);
    EXPECT_FLOAT_EQ(piece->visibleWidth, 3);
}

}  // namespace
}  // namespace world_test

// Instanced batches: removed instances stop drawing (handles stay honest as chunks close up), moved
// instances follow, draw calls follow what the camera sees rather than how many instances exist, and
// far chunks draw the mesh's lean stand-in in the same draw calls.
#include "RenderFixture.h"

namespace rendertest {
namespace {

class InstancingTest : public RenderTest {
protected:
    InstancedBatch& AddBatch(float chunkSize = 64) {
        GameObject& go = scene->CreateGameObject("Batch");
        return go.AddComponent<InstancedBatch>(Mesh::Cube(1),
                                               Material::Create(ShaderKind::Unlit, {1, 1, 1, 1}), chunkSize);
    }
    // Whether the picture is red where the world point (x, 0, z) lands.
    bool RedAt(const Image& image, Camera& cam, float x, float z) {
        Vector3 s = cam.WorldToScreenPoint({x, 0.5f, z});
        return Reddish(image.At(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)));
    }
};

TEST_F(InstancingTest, RemovedInstancesStopDrawingAndStaleHandlesDoNothing) {
    Camera& cam = AddCamera({0, 12, 0}, {0, 0, 0}, {0, 0, 1});
    InstancedBatch& batch = AddBatch();
    const Color red{1, 0, 0, 1};
    InstanceHandle left = batch.Add(Vector3(-2, 0, 0), math::Identity, Vector3(1), red);
    InstanceHandle centre = batch.Add(Vector3(0, 0, 0), math::Identity, Vector3(1), red);
    InstanceHandle right = batch.Add(Vector3(2, 0, 0), math::Identity, Vector3(1), red);

    Image all = Frame();
    EXPECT_TRUE(RedAt(all, cam, -2, 0) && RedAt(all, cam, 0, 0) && RedAt(all, cam, 2, 0));
    EXPECT_EQ(device().stats().instances, 3);

    // Removing the first closes the chunk up over it; the last's handle must still find it.
    EXPECT_TRUE(batch.Remove(left));
    EXPECT_TRUE(batch.Remove(right));
    Image one = Frame();
    Keep(one, "instances_after_remove");
    EXPECT_FALSE(RedAt(one, cam, -2, 0));
    EXPECT_TRUE(RedAt(one, cam, 0, 0));
    EXPECT_FALSE(RedAt(one, cam, 2, 0));
    EXPECT_EQ(device().stats().instances, 1);
    EXPECT_EQ(batch.count(), 1);

    // A new instance reuses storage; the old handles name nothing.
    InstanceHandle again = batch.Add(Vector3(2, 0, 0), math::Identity, Vector3(1), red);
    EXPECT_FALSE(batch.Contains(left));
    EXPECT_FALSE(batch.Contains(right));
    EXPECT_FALSE(batch.Remove(left));
    EXPECT_FALSE(batch.Remove(right));
    EXPECT_TRUE(batch.Contains(again) && batch.Contains(centre));
    batch.SetColor(left, {0, 1, 0, 1}); // stale: must not recolour the new instance
    EXPECT_TRUE(RedAt(Frame(), cam, 2, 0));

    batch.Clear();
    Frame();
    EXPECT_EQ(device().stats().instances, 0);
    EXPECT_EQ(device().stats().drawCalls, 0);
}

TEST_F(InstancingTest, AnInstanceMovedToAnotherChunkDrawsWhereItWent) {
    Camera& cam = AddCamera({0, 12, 0}, {0, 0, 0}, {0, 0, 1});
    InstancedBatch& batch = AddBatch(2); // chunks of 2 m: -2 and +2 are in different chunks
    InstanceHandle h = batch.Add(Vector3(-2, 0, 0), math::Identity, Vector3(1), {1, 0, 0, 1});
    batch.Add(Vector3(0, 0, 3), math::Identity, Vector3(1), {0, 0, 1, 1});
    Frame();
    batch.SetMatrix(h, glm::translate(Matrix4(1), Vector3(2, 0, 0)));
    Image image = Frame();
    EXPECT_FALSE(RedAt(image, cam, -2, 0));
    EXPECT_TRUE(RedAt(image, cam, 2, 0));
    EXPECT_EQ(device().stats().instances, 2);
}

// A pose set again as it was (a crop held bent under a harvester standing still) leaves the chunk
// as uploaded; a new one marks it for upload.
TEST_F(InstancingTest, APoseSetAgainAsItWasLeavesTheChunkAsUploaded) {
    AddCamera({0, 12, 0}, {0, 0, 0}, {0, 0, 1});
    InstancedBatch& batch = AddBatch();
    const Matrix4 bent =
        glm::translate(Matrix4(1), Vector3(1, 0, 1)) * glm::mat4_cast(math::AngleAxis(20, Vector3(1, 0, 0)));
    const InstanceHandle h = batch.Add(bent, {1, 0, 0, 1});
    Frame();
    ASSERT_FALSE(batch.chunks()[0].dirty);
    batch.SetMatrix(h, bent);
    EXPECT_FALSE(batch.chunks()[0].dirty);
    batch.SetMatrix(h, glm::translate(Matrix4(1), Vector3(1, 0, 1)));
    EXPECT_TRUE(batch.chunks()[0].dirty);
}

// A removal only marks its record: reading the chunks closes them up in order, every survivor's
// handle still naming its own record, and instances that come and go in a chunk nobody reads keep
// it small.
TEST_F(InstancingTest, RemovedRecordsCloseUpUnderTheirHandlesAndChurnStaysBounded) {
    InstancedBatch& batch = AddBatch();
    std::vector<InstanceHandle> kept;
    for (int i = 0; i < 10; ++i) {
        const InstanceHandle h = batch.Add(Vector3(static_cast<float>(i), 0, 0));
        if (i % 2)
            batch.Remove(h);
        else
            kept.push_back(h);
    }
    for (std::size_t k = 0; k < kept.size(); ++k)
        batch.SetColor(kept[k], {static_cast<float>(k) / 10, 0, 0, 1});
    ASSERT_EQ(batch.chunks()[0].data.size(), kept.size());
    // Edited after closing up: the last one moved furthest.
    batch.SetMatrix(kept.back(), glm::translate(Matrix4(1), Vector3(8, 0, 1)));
    const InstancedBatch::Chunk& chunk = batch.chunks()[0];
    for (std::size_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(chunk.data[k].color[0], std::lround(static_cast<float>(k) / 10 * 255)) << k;
    EXPECT_EQ(chunk.data.back().rows[2][3], 1.0f);

    for (int i = 0; i < 1000; ++i) batch.Remove(batch.Add(Vector3(1, 0, 1)));
    EXPECT_EQ(batch.count(), 5);
    EXPECT_LE(batch.chunks()[0].data.capacity(), 64u);
}

// Cubes 3 m apart across both signs of both axes, in 2 m chunks (regions of 8 m): every cube the
// camera sees is drawn, and the chunks and regions out of view are skipped.
TEST_F(InstancingTest, EveryInstanceInViewDrawsWhicheverChunkAndRegionItFallsIn) {
    Camera& cam = AddCamera({1, 30, 1}, {1, 0, 1}, {0, 0, 1});
    InstancedBatch& batch = AddBatch(2);
    for (int x = -30; x <= 30; x += 3)
        for (int z = -30; z <= 30; z += 3)
            batch.Add(Vector3(static_cast<float>(x), 0, static_cast<float>(z)), math::Identity, Vector3(1),
                      {1, 0, 0, 1});
    Image image = Frame();
    int shown = 0;
    for (int x = -30; x <= 30; x += 3)
        for (int z = -30; z <= 30; z += 3) {
            const Vector3 s = cam.WorldToScreenPoint({static_cast<float>(x), 0.5f, static_cast<float>(z)});
            if (s.x < 1 || s.x >= kWidth - 1 || s.y < 1 || s.y >= kHeight - 1) continue;
            ++shown;
            EXPECT_TRUE(RedAt(image, cam, static_cast<float>(x), static_cast<float>(z))) << x << ", " << z;
        }
    EXPECT_GT(shown, 20);
    EXPECT_GT(device().stats().culledChunks, 0);
    EXPECT_LT(device().stats().instances, batch.count());
}

// The same view over fields of one density and growing size, and over one chunk of growing density.
TEST_F(InstancingTest, DrawCallsDoNotGrowWithTheNumberOfInstances) {
    struct Field {
        int side;      // instances along each axis
        float spacing; // metres between them
    };
    struct Pair {
        const char* name;
        Field small, large;
    };
    const Pair pairs[] = {
        {"growing field", {60, 1.0f}, {200, 1.0f}},
        {"denser chunk", {10, 0.4f}, {70, 0.057f}},
    };
    AddCamera({0, 14, -6}, {0, 0, 3}); // sees less than the smaller field
    InstancedBatch& batch = AddBatch(16);
    batch.SetMesh(Mesh::Cube(0.3f));
    for (const Pair& p : pairs) {
        int calls[2], chunks[2];
        long drawn[2];
        const Field* fields[2] = {&p.small, &p.large};
        for (int f = 0; f < 2; ++f) {
            batch.Clear();
            const Field& field = *fields[f];
            float half = static_cast<float>(field.side - 1) * field.spacing * 0.5f;
            for (int x = 0; x < field.side; ++x)
                for (int z = 0; z < field.side; ++z)
                    batch.Add(Vector3(static_cast<float>(x) * field.spacing - half, 0,
                                      static_cast<float>(z) * field.spacing - half));
            Frame();
            calls[f] = device().stats().drawCalls;
            chunks[f] = device().stats().visibleChunks;
            drawn[f] = device().stats().instances;
        }
        EXPECT_EQ(calls[1], calls[0]) << p.name;
        EXPECT_EQ(chunks[1], chunks[0]) << p.name;
        EXPECT_GT(calls[0], 0) << p.name;
        if (p.large.spacing == p.small.spacing) {
            // Culling: most of the large field is out of view.
            EXPECT_LT(drawn[1], batch.count() / 4) << p.name;
        }
    }
}

// A red cube whose stand-in is green: each chunk shows which level it drew.
TEST_F(InstancingTest, ChunksWhollyBeyondTheLeanDistanceOrAtQualityZeroDrawTheLeanMesh) {
    struct Case {
        const char* name;
        int quality;
        bool withLean;
        bool straddler; // an instance within the distance in the far cube's chunk
        bool nearLean, farLean;
    };
    const Case cases[] = {
        {"near full, far lean", 1, true, false, false, true},
        {"a chunk partly within the distance stays full", 1, true, true, false, false},
        {"quality 0: every chunk lean", 0, true, false, true, true},
        {"no stand-in: full everywhere", 1, false, false, false, false},
    };
    int drawCalls = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<Scene>("RenderTest");
        Camera& cam = AddCamera({0, 10, -10}, {0, 0, 5});
        auto mesh = Mesh::Cube(1, {1, 0, 0, 1});
        if (c.withLean) {
            mesh->lean = Mesh::Cube(1, {0, 1, 0, 1});
            mesh->leanDistance = 22; // the near cube is 13 m away, the far one 24 m
        }
        GameObject& go = scene->CreateGameObject("Batch");
        auto& batch = go.AddComponent<InstancedBatch>(mesh, Material::Create(ShaderKind::Unlit), 8.0f);
        batch.Add(Vector3(0, 0, 0));
        batch.Add(Vector3(0, 0, 14));
        if (c.straddler) batch.Add(Vector3(0, 0, 8.2f), math::Identity, Vector3(0.1f)); // 21 m away
        Application::SetQualityLevel(c.quality);
        Image image = Frame();
        auto at = [&](float z) {
            Vector3 s = cam.WorldToScreenPoint({0, 0.5f, z});
            return image.At(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
        };
        auto green = [](std::array<std::uint8_t, 4> p) { return p[1] > 140 && p[0] < 90 && p[2] < 90; };
        EXPECT_TRUE(c.nearLean ? green(at(0)) : Reddish(at(0)));
        EXPECT_TRUE(c.farLean ? green(at(14)) : Reddish(at(14)));
        // One draw call per chunk, whichever level it draws.
        if (drawCalls < 0) drawCalls = device().stats().drawCalls;
        EXPECT_EQ(device().stats().drawCalls, drawCalls);
    }
}

} // namespace
} // namespace rendertest

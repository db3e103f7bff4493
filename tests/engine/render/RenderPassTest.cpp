#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "RenderFixture.h"

using namespace rendertest;

namespace {

// Passes outlive a failed test otherwise: the list is the module's, not the device's.
struct ScopedPass {
    int id;
    ScopedPass(int order, const char* name, RenderPass pass)
        : id(RenderDevice::RegisterPass(order, name, pass)) {}
    ~ScopedPass() { RenderDevice::UnregisterPass(id); }
};

struct Seen {
    std::string name;
    int camera;
    int drawCalls; // the frame's so far: where the device's own passes stand
    bool operator==(const Seen&) const = default;
};

} // namespace

// Registered out of order, run by order for each camera around the opaque and transparent passes,
// ties in registration order; an unregistered pass runs no more.
TEST_F(RenderTest, RegisteredPassesRunForEachCameraInOrderAroundTheDevicesOwn) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    Camera& second = AddCamera({0, 0, -5}, {0, 0, 0});
    second.clearFlags = ClearFlags::Depth;
    second.depth = 1;
    AddBox({0, 0, 0}, {1, 0, 0, 1});
    AddBox({0, 0, -2}, {0, 1, 0, 0.5f}, 0.5f, ShaderKind::UnlitTransparent);

    std::vector<Seen> seen;
    auto watch = [&seen](const char* name) {
        return [&seen, name](const RenderPassContext& c) {
            EXPECT_EQ(c.cameraCount, 2);
            seen.push_back({name, c.cameraIndex, c.stats.drawCalls});
        };
    };
    auto overlay = std::make_unique<ScopedPass>(RenderPassOrder::Overlay, "overlay", watch("overlay"));
    ScopedPass between(RenderPassOrder::Transparent - 1, "between", watch("between"));
    ScopedPass first(RenderPassOrder::Opaque - 1, "first", watch("first"));
    ScopedPass tie(RenderPassOrder::Overlay, "overlay too", watch("overlay too"));
    int fromInside = -1;
    ScopedPass registering(RenderPassOrder::Canvas, "registering", [&fromInside](const RenderPassContext&) {
        fromInside = RenderDevice::RegisterPass(0, "from inside", [](const RenderPassContext&) {});
    });
    Frame();
    EXPECT_EQ(fromInside, 0); // refused: the list is being walked
    const std::vector<Seen> expected = {
        {"first", 0, 0}, {"between", 0, 1}, {"overlay", 0, 2}, {"overlay too", 0, 2},
        {"first", 1, 2}, {"between", 1, 3}, {"overlay", 1, 4}, {"overlay too", 1, 4},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(device().stats().drawCalls, 4);

    overlay.reset();
    seen.clear();
    Frame();
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.back().name, "overlay too");
}

// A pass may leave GL state behind as it likes: the device's passes draw the same picture after it.
// What a pass draws lands in its camera's target.
TEST_F(RenderTest, APassDrawsIntoItsCamerasTargetWithoutUpsettingTheOthers) {
    AddSun();
    AddCamera({0, 3, -5}, {0, 0, 0});
    AddBox({0, 0, 0}, {1, 0, 0, 1});
    AddBox({0, 0, 2}, {0, 0, 1, 1}, 3);
    AddBox({0, 0, -1.5f}, {0, 1, 0, 0.5f}, 0.5f, ShaderKind::LitTransparent);
    const Image plain = Frame();

    ScopedPass scramble(RenderPassOrder::Opaque - 1, "scramble", [](const RenderPassContext&) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 1, 1);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glFrontFace(GL_CCW);
        glCullFace(GL_FRONT);
        glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
        glUseProgram(0);
        glBindVertexArray(0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
    });
    EXPECT_TRUE(Frame().pixels == plain.pixels);

    ScopedPass mark(RenderPassOrder::Overlay, "mark", [](const RenderPassContext& c) {
        glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
        glEnable(GL_SCISSOR_TEST);
        glScissor(c.viewportX, c.viewportY, 4, 4);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    const Image marked = Frame();
    EXPECT_EQ(marked.At(1, kHeight - 2), (std::array<std::uint8_t, 4>{0, 255, 0, 255})); // bottom left
    EXPECT_EQ(marked.At(kWidth / 2, kHeight / 2), plain.At(kWidth / 2, kHeight / 2));
}

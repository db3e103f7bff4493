/*
 * Connects a UIRouter and a CanvasRenderer to the engine's frame through two frame systems and one
 * render pass. Install and Uninstall add and remove them as the component is enabled and disabled,
 * and the stored ids double as the installed flags, with zero meaning absent.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPass.h"
#include "engine/ui/Canvas.h"

namespace engine {

UISystem::UISystem(GameObject& owner) : Component(owner), _router(owner.scene()) {
    _router.onPressClaimed = [] { Input::ClaimPointer(); };
}

UISystem::~UISystem() {
    // The callbacks capture this, so they must be gone before the members are.
    Uninstall();
}

void UISystem::OnEnable() {
    Install();
}

void UISystem::OnDisable() {
    Uninstall();
}

void UISystem::Install() {
    if (_routeSystem) return;
    _routeSystem = FrameLoop::AddSystem(
        Stage::PumpEvents,
        [this](float) {
            const bool held = Input::GetMouseButton(0);
            // A quick click on a slow frame brings its press and release in the same frame: still a tap.
            if (!held && Input::GetMouseButtonDown(0)) _router.FeedPointer(true, Input::mousePosition());
            // On the quick-click path this second call carries false, so the router gets a press
            // and then its release in one frame.
            _router.FeedPointer(held, Input::mousePosition());
        },
        Input::BeginFrameOrder + 1);
    _layoutSystem = FrameLoop::AddSystem(
        Stage::Late,
        [this](float) {
            // Headless nothing draws a canvas, and whatever reads one lays it out first.
            Canvas::UpdateCanvases(gameObject().scene(), Screen::width, Screen::height,
                                   !Application::isHeadless);
        },
        1000000);
    if (_renderer && !_pass) {
        _pass =
            RenderDevice::RegisterPass(RenderPassOrder::Canvas, "canvas", [this](const RenderPassContext& c) {
                // Once a frame, over the last camera's picture.
                if (c.cameraIndex != c.cameraCount - 1) return;
                // The far edges of the last viewport serve as the picture's size: x 400 plus width
                // 400 gives 800.
                _renderer->DrawAll(c.scene, c.viewportX + c.viewportWidth, c.viewportY + c.viewportHeight,
                                   &c.device);
                _lastStats = _renderer->stats();
                c.stats.drawCalls += _lastStats.drawCalls;
            });
    }
}

void UISystem::Uninstall() {
    if (_routeSystem) FrameLoop::RemoveSystem(_routeSystem);
    if (_layoutSystem) FrameLoop::RemoveSystem(_layoutSystem);
    if (_pass) RenderDevice::UnregisterPass(_pass);
    _routeSystem = _layoutSystem = _pass = 0;
}

bool UISystem::EnableDrawing(std::string& error) {
    if (_renderer) return true;
    _renderer = CanvasRenderer::Create(error);
    if (!_renderer) return false;
    // Install returns early while the route system exists, so the pass can only be added after an
    // Uninstall. An inactive component gets it at its next OnEnable.
    if (isActiveAndEnabled()) {
        Uninstall();
        Install();
    }
    return true;
}

} // namespace engine

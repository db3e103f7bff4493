#pragma once
// Puts a scene's canvases into the frame: the primary pointer is routed to the widgets in the pump
// stage right after the input module's BeginFrame (a press a widget takes is claimed there, before the
// game reads the pointer), the layout step runs after the late update, and, once drawing is enabled
// (a window or an offscreen capture), every canvas is drawn over the last camera's picture. A
// headless run gets the same routing and layout without a GL context.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UIRouter.h"

namespace engine {

class UISystem : public Component {
public:
    explicit UISystem(GameObject& owner);
    ~UISystem() override;

    UIRouter& router() { return _router; }
    // Creates the canvas renderer and its pass; needs the device's GL context. False with `error` set
    // when the program does not build.
    bool EnableDrawing(std::string& error);
    bool drawing() const { return _renderer != nullptr; }
    // The last drawn frame's figures (zero before drawing is enabled).
    CanvasRenderer::Stats lastStats() const { return _lastStats; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Install();
    void Uninstall();

    UIRouter _router;
    std::unique_ptr<CanvasRenderer> _renderer;
    CanvasRenderer::Stats _lastStats;
    int _routeSystem = 0, _layoutSystem = 0, _pass = 0;
};

} // namespace engine

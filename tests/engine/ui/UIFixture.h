#pragma once
// A scene with one canvas on a 540 x 960 screen, and helpers that build widgets and name screen
// points, for the UI tests. Nothing here needs a GL context.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace uitest {

using namespace engine;

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<Scene>("UI");
        root = &RectTransform::Create(*scene, "Canvas");
        canvas = &root->gameObject().AddComponent<Canvas>();
        canvas->SetScreenSize(540, 960);
        router = std::make_unique<UIRouter>(*scene);
    }
    void TearDown() override {
        router.reset();
        scene.reset();
    }

    // A centred rectangle of `size` at `position` (canvas units), under `parent` (the canvas's root).
    RectTransform& Add(const std::string& name, Vector2 size, Vector2 position = {0, 0},
                       RectTransform* parent = nullptr) {
        RectTransform& rt = RectTransform::Create(*scene, name, parent ? parent : root);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }
    UIImage& AddImage(const std::string& name, Vector2 size, Vector2 position = {0, 0},
                      RectTransform* parent = nullptr) {
        return Add(name, size, position, parent).gameObject().AddComponent<UIImage>();
    }
    template <class W>
    W& AddWidget(const std::string& name, Vector2 size, Vector2 position = {0, 0},
                 RectTransform* parent = nullptr) {
        UIImage& image = AddImage(name, size, position, parent);
        return image.gameObject().AddComponent<W>();
    }

    // The screen pixel at a canvas point.
    Vector2 Screen(Vector2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }
    // The laid-out rectangle in screen pixels (axis-aligned placements).
    static Rect ScreenRect(const RectTransform& rt) {
        Vector2 c[4];
        rt.GetScreenCorners(c);
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    std::string HitName(Vector2 screen) const {
        UIRouter::Hit hit = router->Raycast(screen);
        return hit ? hit.graphic->gameObject().name() : "";
    }

    std::unique_ptr<Scene> scene;
    RectTransform* root = nullptr;
    Canvas* canvas = nullptr;
    std::unique_ptr<UIRouter> router;
};

} // namespace uitest

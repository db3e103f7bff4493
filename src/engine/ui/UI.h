#pragma once
// The UI module: canvases of widgets laid out in reference pixels, hit testing and pointer routing,
// and one mesh and shader per canvas.
//
//   Canvas, ScaleMode        root of a widget tree; 1080 x 1920 reference; 3D models   Canvas.h
//   RectTransform, Rect      anchors, pivot, size; screen and world conversions        RectTransform.h
//   Graphic                  colour, tint, raycast target; base of UIImage and Text    Graphic.h
//   UIImage                  rectangles, rounded ones, circles, rings, sprites, fills  UIImage.h
//   Text                     SDF glyphs, outline, underlay, alignment, wrap, ellipsis  Text.h
//   CanvasGroup              alpha, interactable, blocks raycasts for a subtree        CanvasGroup.h
//   RectMask                 clips a subtree to a rectangle                            RectMask.h
//   Selectable, Button,      interactable widgets with state tints; clicks, values,    Button.h ...
//   Slider, InputField       typing
//   DragHandler,             drag begin/drag/end; the events a widget hears            DragHandler.h
//   IPointerHandler
//   ScrollRect               dragged content with inertia and elastic ends             ScrollRect.h
//   RecyclingList            a long list through a ScrollRect with a few recycled rows RecyclingList.h
//   CanvasModel              a 3D model placed like a widget, in pixels per metre      CanvasModel.h
//   UIRouter                 pointer and keyboard routing; the press claim hook        UIRouter.h
//   CanvasRenderer           GL drawing of canvases, with draw-call counts             CanvasRenderer.h
//
// A minimal HUD (no GL needed until it is drawn):
//
//   RectTransform& root = RectTransform::Create(scene, "HUD");
//   root.gameObject().AddComponent<Canvas>();
//   RectTransform& bar = RectTransform::Create(scene, "Bar", &root);
//   bar.SetAnchors({0, 1}, {1, 1});            // along the top edge
//   bar.SetPivot({0.5f, 1});
//   bar.SetSizeDelta({-40, 120});              // 20 in from each side, 120 high
//   bar.SetAnchoredPosition({0, -20});
//   UIImage& bg = bar.gameObject().AddComponent<UIImage>();
//   bg.SetShape(ImageShape::RoundedRectangle);
//   bg.SetCornerRadius(30);
//   Button& play = ...AddComponent<Button>();  play.onClick.Subscribe([](const Unit&) { ... });
//
//   UIRouter router(scene);                    // frame loop, pump stage, after Input::BeginFrame:
//   router.onPressClaimed = [] { /* Input's claim */ };
//   router.FeedPointer(Input::GetMouseButton(0), Input::mousePosition());
//   Canvas::UpdateCanvases(scene, Screen::width, Screen::height);   // late stage
//   canvasRenderer->DrawAll(scene, w, h);      // render pass after the game camera
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasMesh.h"
#include "engine/ui/CanvasModel.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRouter.h"

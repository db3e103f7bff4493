/*
 * Turns pointer positions and key events into calls on widgets. PointerDown raycasts once, picks a
 * press handler and a drag handler by climbing from the hit node, and holds both as Refs until
 * PointerUp clears them; PointerMove compares each position with the previous one and decides when
 * the press becomes a drag. FeedPointer and Tap only drive those three. The focus is separate
 * state: a press sets it, and text and keys go to that field until it changes.
 */
#include "engine/ui/UIRouter.h"

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
IPointerHandler* AsHandler(const Ref<Component>& c) {
    return dynamic_cast<IPointerHandler*>(c.Get());
}
Component* AsComponent(IPointerHandler* h) {
    return dynamic_cast<Component*>(h);
}
} // namespace

UIRouter::UIRouter(Scene& scene) : _scene(scene) {}

UIRouter::Hit UIRouter::Raycast(Vector2 screen) const {
    const std::vector<Canvas*>& canvases = Canvas::CanvasesOf(_scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        const std::vector<Canvas::Node>& nodes = canvas.nodes();
        Vector2 p = canvas.ScreenToCanvas(screen);
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
            const Canvas::Node& n = nodes[static_cast<std::size_t>(i)];
            if (!n.graphic || !n.graphic->raycastTarget || !n.blocksRaycasts) continue;
            if (n.clipped && !n.clip.Contains(p)) continue;
            Vector2 local;
            if (Canvas::CanvasToLocal(n, p, local) && n.graphic->HitTest(local, n.rect->rect()))
                return {&canvas, i, n.graphic};
        }
    }
    return {};
}

IPointerHandler* UIRouter::Handler(const Hit& hit, bool forDrag) const {
    if (!hit) return nullptr;
    const std::vector<Canvas::Node>& nodes = hit.canvas->nodes();
    // Looked up at the press, not kept: any component may start or stop handling presses.
    for (int i = hit.node; i >= 0; i = nodes[static_cast<std::size_t>(i)].parent)
        for (const auto& c : nodes[static_cast<std::size_t>(i)].transform->gameObject().components()) {
            auto* h = c->isActiveAndEnabled() ? dynamic_cast<IPointerHandler*>(c.get()) : nullptr;
            if (h && (!forDrag || h->HandlesDrag())) return h;
        }
    return nullptr;
}

PointerEventData UIRouter::Event(Vector2 screen, Vector2 delta) const {
    return {screen, _pressPosition, delta, _dragging};
}

void UIRouter::PointerDown(Vector2 screen) {
    if (_down) PointerUp(_last); // a release we never heard of
    _down = true;
    _dragging = false;
    _inside = true;
    _pressPosition = _last = screen;
    Hit hit = Raycast(screen);
    _claimed = static_cast<bool>(hit);
    if (_claimed && onPressClaimed) onPressClaimed();
    IPointerHandler* press = Handler(hit, false);
    IPointerHandler* drag = Handler(hit, true);
    // A handler that refuses the pointer leaves its slot null; the search does not go on to an
    // ancestor, so the press stays claimed but unheard.
    _press = press && press->AcceptsPointer() ? AsComponent(press) : nullptr;
    _drag = drag && drag->AcceptsPointer() ? AsComponent(drag) : nullptr;
    // A press that lands on anything but an accepting field, empty space included, passes null
    // here and ends the current edit.
    auto* field = dynamic_cast<InputField*>(AsHandler(_press));
    SetFocus(field);
    if (IPointerHandler* h = AsHandler(_press)) h->OnPointerDown(Event(screen, {0, 0}));
}

void UIRouter::PointerMove(Vector2 screen) {
    Vector2 delta = screen - _last;
    _last = screen;
    if (!_down || delta == Vector2(0)) return;
    // Distance counts from the press, not from the last step: with a threshold of 10, straight
    // steps of 3 pixels start the drag on the fourth, at 12. OnBeginDrag and the first OnDrag then
    // both carry only that step's delta.
    if (!_dragging && _drag && glm::length(screen - _pressPosition) >= dragThreshold) {
        _dragging = true;
        // A press that turns into a drag of something else is no longer a press of it.
        if (_press != _drag) {
            if (IPointerHandler* h = AsHandler(_press)) h->OnPressedInside(false);
            _inside = false;
        }
        if (IPointerHandler* d = AsHandler(_drag)) d->OnBeginDrag(Event(screen, delta));
    }
    if (_dragging) {
        if (IPointerHandler* d = AsHandler(_drag)) d->OnDrag(Event(screen, delta));
        // When one component handles both, inside tracking goes on during the drag; otherwise the
        // press has already been told it is outside.
        if (_press != _drag) return;
    }
    if (IPointerHandler* h = AsHandler(_press)) {
        // Climbing from the new hit means that a child without a handler of its own still counts
        // as inside the pressed widget.
        bool inside = Handler(Raycast(screen), false) == h;
        if (inside != _inside) {
            _inside = inside;
            h->OnPressedInside(inside);
        }
    }
}

void UIRouter::PointerUp(Vector2 screen) {
    if (!_down) return;
    // The final move runs while _down is still true, as PointerMove ignores moves otherwise; a
    // release far from the press can thus still begin a drag and so rule out a click.
    PointerMove(screen);
    _down = false;
    PointerEventData e = Event(screen, {0, 0});
    if (IPointerHandler* h = AsHandler(_press)) {
        h->OnPointerUp(e);
        // OnPointerUp may run code that changes the press, so _press is read again before h is
        // used.
        if (!_dragging && AsHandler(_press) == h && Handler(Raycast(screen), false) == h)
            h->OnPointerClick(e);
    }
    if (_dragging)
        if (IPointerHandler* d = AsHandler(_drag)) d->OnEndDrag(e);
    _dragging = false;
    _press = nullptr;
    _drag = nullptr;
}

void UIRouter::FeedPointer(bool down, Vector2 screen) {
    if (down && !_down)
        PointerDown(screen);
    else if (down)
        PointerMove(screen);
    else if (_down)
        PointerUp(screen);
    else
        _last = screen;
}

void UIRouter::Tap(Vector2 screen) {
    PointerDown(screen);
    PointerUp(screen);
}

void UIRouter::SetFocus(InputField* field) {
    InputField* old = _focus.Get();
    if (old == field) return;
    // Stored before the callbacks, so code run by Deactivate or Activate already sees the new
    // focus.
    _focus = field;
    if (old) old->Deactivate();
    if (field) field->Activate();
    // Moving from one field to another makes no call; only a change between some field and none
    // does.
    if (onTextInputWanted && (old == nullptr) != (field == nullptr)) onTextInputWanted(field != nullptr);
}

void UIRouter::FeedText(std::string_view utf8) {
    if (InputField* f = _focus.Get(); f && f->isFocused()) f->InsertText(utf8);
}

void UIRouter::FeedKey(UIKey key) {
    InputField* f = _focus.Get();
    if (!f || !f->isFocused()) return;
    if (key == UIKey::Return || key == UIKey::Escape)
        SetFocus(nullptr);
    else
        f->ProcessKey(key);
}

bool UIRouter::FeedSdlEvent(const SDL_Event& event) {
    InputField* f = _focus.Get();
    if (!f || !f->isFocused()) return false;
    if (event.type == SDL_TEXTINPUT) {
        FeedText(event.text.text);
        return true;
    }
    // Key releases stay with the input module, which tracks which keys are held.
    if (event.type != SDL_KEYDOWN) return event.type == SDL_TEXTEDITING;
    // Keys outside this table are reported as not taken, even while a field is focused; typed
    // characters arrive as SDL_TEXTINPUT instead.
    static constexpr struct {
        SDL_Keycode sdl;
        UIKey key;
    } kKeys[] = {
        {SDLK_BACKSPACE, UIKey::Backspace}, {SDLK_DELETE, UIKey::Delete},   {SDLK_LEFT, UIKey::Left},
        {SDLK_RIGHT, UIKey::Right},         {SDLK_HOME, UIKey::Home},       {SDLK_END, UIKey::End},
        {SDLK_RETURN, UIKey::Return},       {SDLK_KP_ENTER, UIKey::Return}, {SDLK_ESCAPE, UIKey::Escape}};
    for (const auto& k : kKeys)
        if (event.key.keysym.sym == k.sdl) {
            FeedKey(k.key);
            return true;
        }
    return false;
}

} // namespace engine

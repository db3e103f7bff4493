/*
 * Maps a window of items onto a ring of row views. Reload sets the count, sizes the content and
 * subscribes to the scroll rect, whose changes then call Refresh; that finds the items in view,
 * grows the ring if needed, and binds or hides views. Item k belongs to view k mod the ring's
 * size, a rule Refresh and ViewOf share. Set makeView, bindView and the content before Reload, or
 * Refresh returns without making views.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

RecyclingList::RecyclingList(GameObject& owner) : Component(owner) {
    WantUpdates(kLateUpdate);
}

RecyclingList::~RecyclingList() {
    // The subscribed callback captures this, so it must not outlive the list.
    _subscription.Dispose();
}

ScrollRect& RecyclingList::scrollRect() const {
    ScrollRect* s = GetComponent<ScrollRect>();
    assert(s && "RecyclingList:: its object needs a ScrollRect with a content: add one before the list");
    return *s;
}

bool RecyclingList::Vertical() const {
    const ScrollRect& s = scrollRect();
    return s.vertical || !s.horizontal;
}

float RecyclingList::ViewportLength() const {
    Vector2 size = scrollRect().viewport().rect().size();
    return Vertical() ? size.y : size.x;
}

void RecyclingList::SetRowSize(float size) {
    // Kept at 1 or more because Refresh divides by it.
    size = std::max(1.0f, size);
    if (size == _rowSize) return;
    _rowSize = size;
    if (scrollRect().content())
        Reload(_count, Vertical() ? scrollRect().offset().y : scrollRect().offset().x);
}

void RecyclingList::Connect() {
    if (_subscription) return;
    _subscription = scrollRect().onValueChanged.Subscribe([this](const Vector2&) { Refresh(false); });
}

void RecyclingList::Reload(int itemCount, float offset) {
    _count = std::max(0, itemCount);
    Connect();
    ScrollRect& s = scrollRect();
    RectTransform* content = s.content();
    if (!content) return;
    const float length = static_cast<float>(_count) * _rowSize;
    content->SetSizeDelta(Vertical() ? Vector2(0, length) : Vector2(length, 0));
    // Set after the content's length, since the ends that bound the offset depend on it.
    s.SetOffset(Vertical() ? Vector2(0, offset) : Vector2(offset, 0));
    Refresh(true);
}

void RecyclingList::RefreshViews() {
    Refresh(true);
}

void RecyclingList::ScrollTo(int index, float duration, float rowOffset, std::function<void()> done) {
    // Item 40 with a rowOffset of -2.5 and rows of 100 gives 3750, so the item stands 250 units in
    // from the start.
    const float at = (static_cast<float>(index) + rowOffset) * _rowSize;
    scrollRect().ScrollTo(Vertical() ? Vector2(0, at) : Vector2(at, 0), duration, std::move(done));
}

RectTransform* RecyclingList::ViewOf(int index) const {
    if (index < 0 || _slots.empty()) return nullptr;
    const Slot& slot = _slots[static_cast<std::size_t>(index) % _slots.size()];
    // The slot may hold another item with the same remainder, or none.
    return slot.index == index ? slot.view.Get() : nullptr;
}

void RecyclingList::Place(Slot& slot, int index) {
    RectTransform* view = slot.view.Get();
    slot.index = index;
    if (!view) return;
    const float at = static_cast<float>(index) * _rowSize;
    view->SetAnchoredPosition(Vertical() ? Vector2(0, -at) : Vector2(at, 0));
    if (!view->gameObject().activeSelf()) view->gameObject().SetActive(true);
    bindView(*view, index);
}

void RecyclingList::Refresh(bool rebindAll) {
    ScrollRect& s = scrollRect();
    RectTransform* content = s.content();
    if (!content || !makeView || !bindView) return;
    const bool vertical = Vertical();
    _viewportLength = ViewportLength();
    // A viewport of 950 with rows of 100 gives 10 + 2 = 12, which leaves room for rows cut off at
    // both ends; a shorter list needs only its own count.
    const int fit = static_cast<int>(std::ceil(std::max(0.0f, _viewportLength) / _rowSize)) + 2;
    const int wanted = std::min(fit, _count);
    if (wanted > static_cast<int>(_slots.size())) {
        // The ring of views changes size: every view takes its item anew.
        while (static_cast<int>(_slots.size()) < wanted) {
            RectTransform& view = makeView(*content);
            view.SetAnchors(vertical ? Vector2(0, 1) : Vector2(0, 0),
                            vertical ? Vector2(1, 1) : Vector2(0, 1));
            view.SetPivot(vertical ? Vector2(0.5f, 1) : Vector2(0, 0.5f));
            view.SetSizeDelta(vertical ? Vector2(0, _rowSize) : Vector2(_rowSize, 0));
            _slots.push_back({view, -1});
        }
        rebindAll = true;
    }
    const float offset = vertical ? s.offset().y : s.offset().x;
    // A negative offset, from a list pulled past its start, still gives item 0, and so does an
    // empty list.
    _first = std::clamp(static_cast<int>(std::floor(offset / _rowSize)), 0, std::max(0, _count - 1));
    _shown = std::clamp(_count - _first, 0, wanted);
    // Item k shows in view k mod n: a window of at most n items never puts two in one view.
    const int n = static_cast<int>(_slots.size());
    for (int j = 0; j < n; ++j) {
        Slot& slot = _slots[static_cast<std::size_t>(j)];
        // The first item at or after _first whose remainder mod n is j; n is added because % keeps
        // the sign in C++. With n 12 and _first 27, slot 3 gets 27, and slot 2 gets 27 + (-1 + 12)
        // % 12 = 38.
        const int k = _first + ((j - _first % n) % n + n) % n;
        if (k < _first + _shown) {
            if (slot.index != k || rebindAll) Place(slot, k);
        } else if (slot.index >= 0 || rebindAll) {
            // Forgetting the item makes ViewOf return nullptr for it and has the view bound afresh
            // when it is next used.
            slot.index = -1;
            if (RectTransform* view = slot.view.Get(); view && view->gameObject().activeSelf())
                view->gameObject().SetActive(false);
        }
    }
}

void RecyclingList::LateUpdate() {
    // A resized viewport may need more views.
    if (!_slots.empty() && ViewportLength() != _viewportLength) Refresh(false);
}

} // namespace engine

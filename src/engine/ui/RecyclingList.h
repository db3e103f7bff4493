#pragma once
// A long list shown through the ScrollRect on its object with only as many row views as fit the
// viewport, plus two: as the list scrolls, the views that leave one end are bound to the items that
// come in at the other. A climb through 20,000 rows keeps the same handful of views.
//
// Rows lie along the scroll rect's axis (vertical unless it scrolls only horizontally), item 0 at the
// top (or the left), each rowSize canvas units long and as wide as the viewport. makeView builds one
// view under the content (called only while the pool grows); bindView fills a view with an item,
// whenever a view starts to show another item and on Reload and RefreshViews. Views of no item are
// inactive.
//
//   RecyclingList& list = viewport.gameObject().AddComponent<RecyclingList>();
//   list.makeView = [&](RectTransform& content) -> RectTransform& { return BuildRow(content); };
//   list.bindView = [&](RectTransform& view, int index) { Row(view).SetData(rows[index]); };
//   list.SetRowSize(100);
//   list.Reload(static_cast<int>(rows.size()));
//   list.ScrollTo(player, 2.0f, -2.5f, [&] { Land(); }); // the player's row 2.5 rows below the top
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class RectTransform;
class ScrollRect;

class RecyclingList : public Component {
public:
    explicit RecyclingList(GameObject& owner);
    ~RecyclingList() override;

    std::function<RectTransform&(RectTransform& content)> makeView;
    std::function<void(RectTransform& view, int index)> bindView;

    float rowSize() const { return _rowSize; }
    void SetRowSize(float size);
    int itemCount() const { return _count; }
    // A new item count: the content's length follows, every shown view is bound again, and the list
    // stands at `offset` (canvas units from the top or left; kept within the ends).
    void Reload(int itemCount, float offset = 0);
    // Binds every shown view again (the items' data changed in place).
    void RefreshViews();

    // Scrolls so item `index` + `rowOffset` (in rows; negative: the item stands further in) is at the
    // top (or left), within the ends: at once, or over `duration` seconds at a constant speed, then
    // `done`.
    void ScrollTo(int index, float duration = 0, float rowOffset = 0, std::function<void()> done = {});
    // The view showing item `index`; nullptr when the item has no view now.
    RectTransform* ViewOf(int index) const;
    // Views made so far.
    int viewCount() const { return static_cast<int>(_slots.size()); }
    // Items with a view now: [firstShown, firstShown + shownCount).
    int firstShown() const { return _first; }
    int shownCount() const { return _shown; }

    ScrollRect& scrollRect() const;
    void LateUpdate() override;

private:
    struct Slot {
        Ref<RectTransform> view;
        int index = -1;
    };
    bool Vertical() const;
    float ViewportLength() const;
    void Place(Slot& slot, int index);
    void Refresh(bool rebindAll);
    void Connect();

    std::vector<Slot> _slots;
    Disposable _subscription;
    float _rowSize = 100;
    float _viewportLength = -1;
    int _count = 0, _first = 0, _shown = 0;
};

} // namespace engine

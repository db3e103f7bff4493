/*
 * Runs tweens from a pool of slots addressed by index and generation. Create takes a slot and
 * lists it as active, AddPart may place it under a sequence, and Update steps the active top-level
 * tweens, which step their parts in turn. Callbacks can kill, create or complete tweens in the
 * middle of a step, so the stepping code checks Alive before it goes on, and a dead slot keeps its
 * data until the sweep at the end of Update. The state is static and has no lock, so calls belong
 * on one thread.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"

namespace engine {
namespace {

struct State {
    // Slots live on the heap so a callback that grows the pool leaves the slot it runs from in place.
    std::vector<std::unique_ptr<TweenSlot>> slots;
    std::vector<std::uint32_t> free;
    std::vector<std::uint32_t> active; // top-level tweens and sequences, in creation order
    int systemId = 0;
};
State& S() {
    static State s;
    return s;
}

TweenSlot& SlotAt(std::uint32_t index) {
    return *S().slots[index];
}

bool Alive(const TweenSlot& s) {
    return s.state == TweenSlot::State::Alive;
}

bool OnTransform(TweenKind kind) {
    return kind == TweenKind::Position || kind == TweenKind::LocalPosition || kind == TweenKind::LocalScale ||
           kind == TweenKind::PunchScale;
}

// A key without an object means the owner has been destroyed; a null key means there is no owner
// to lose.
bool TargetAlive(const TweenSlot& s) {
    if (s.owner.Key() && !s.owner) return false;
    return !OnTransform(s.kind) || static_cast<bool>(s.transform);
}

// Leaves callbacks and items in place, because Finish and Kill still call them and Recycle still
// walks the parts.
void MarkDead(TweenSlot& s) {
    if (!Alive(s)) return;
    s.state = TweenSlot::State::Dead;
    // Makes old handles stale; a wrap skips 0, which marks an empty handle.
    if (++s.generation == 0) s.generation = 1;
    for (auto& item : s.items)
        if (!item.isCallback) MarkDead(SlotAt(item.part));
}

// Back to a fresh slot, keeping its generation and its items' capacity.
void Clear(TweenSlot& s) {
    const std::uint32_t generation = s.generation;
    std::vector<SequenceItem> items = std::move(s.items);
    items.clear();
    s = TweenSlot{};
    s.generation = generation;
    s.items = std::move(items);
}

// Parts go first, since Clear empties the list that names them.
void Recycle(TweenSlot& s, std::uint32_t index) {
    for (auto& item : s.items)
        if (!item.isCallback) Recycle(SlotAt(item.part), item.part);
    Clear(s);
    S().free.push_back(index);
}

Vector3 Mix(const Vector3& a, const Vector3& b, float e) {
    return a + (b - a) * e;
}

// Runs at the first step after the delay, so the start value is the one the property has then.
// `started` is set before onStart, so a step made from inside that callback does not begin again.
void Begin(TweenSlot& s) {
    s.started = true;
    Transform* t = s.transform.Get();
    if (!s.hasFrom && (t || !OnTransform(s.kind))) {
        switch (s.kind) {
        case TweenKind::Position:
            s.from = t->position();
            break;
        case TweenKind::LocalPosition:
            s.from = t->localPosition();
            break;
        case TweenKind::LocalScale:
        case TweenKind::PunchScale:
            s.from = t->localScale();
            break;
        case TweenKind::Float:
            if (s.getFloat) s.from.x = s.getFloat();
            break;
        case TweenKind::Vector2:
            if (s.getVector2) s.from = Vector3(s.getVector2(), 0);
            break;
        case TweenKind::Vector3:
            if (s.getVector3) s.from = s.getVector3();
            break;
        case TweenKind::Sequence:
            break;
        }
    }
    if (s.onStart) s.onStart();
}

// Back and elastic curves can take e outside 0 to 1, and the mix then passes the ends: from 2 to
// 6, e = 1.1 gives 6.4.
void Apply(TweenSlot& s, float p) {
    const float e = Easing::Evaluate(s.ease, p);
    Transform* t = s.transform.Get();
    if (!t && OnTransform(s.kind)) return; // destroyed at once by a callback of this step
    switch (s.kind) {
    case TweenKind::Position:
        t->SetPosition(Mix(s.from, s.to, e));
        break;
    case TweenKind::LocalPosition:
        t->SetLocalPosition(Mix(s.from, s.to, e));
        break;
    case TweenKind::LocalScale:
        t->SetLocalScale(Mix(s.from, s.to, e));
        break;
    case TweenKind::PunchScale:
        t->SetLocalScale(s.from + s.to * Easing::Punch(e, s.vibrato, s.elasticity));
        break;
    case TweenKind::Float:
        if (s.setFloat) s.setFloat(s.from.x + (s.to.x - s.from.x) * e);
        break;
    case TweenKind::Vector2:
        if (s.setVector2) s.setVector2(Vector2(Mix(s.from, s.to, e)));
        break;
    case TweenKind::Vector3:
        if (s.setVector3) s.setVector3(Mix(s.from, s.to, e));
        break;
    case TweenKind::Sequence:
        break;
    }
}

// Declared ahead because a part may itself be a sequence, which makes these functions call each
// other.
bool Step(TweenSlot& s, float local);

// Steps the started, unfinished parts among the first `count` items to `pos`; false if that killed
// the sequence.
bool AdvanceParts(TweenSlot& s, std::size_t count, float pos) {
    for (std::size_t k = 0; k < count; ++k) {
        SequenceItem& item = s.items[k];
        if (item.isCallback || item.done || pos < item.at) continue;
        TweenSlot& part = SlotAt(item.part);
        // A part that lost its target is dropped, and the rest of the sequence plays on.
        if (!Alive(part) || !TargetAlive(part)) {
            item.done = true;
            continue;
        }
        // Capped so that a long step lands on the part's end: a part at 1 with span 2 gets 1.5 at
        // pos 2.5 and 2 at pos 4.
        const float local = std::min(pos - item.at, item.span);
        Step(part, local);
        if (!Alive(s)) return false;
        if (local >= item.span) {
            item.done = true;
            // Parts do not pass through Finish, so their completion is reported here.
            if (part.onComplete) part.onComplete();
            if (!Alive(s)) return false;
        }
    }
    return true;
}

// Moves a sequence's current cycle forward to `pos`. However long the step, each callback runs once
// the parts placed before it have reached its time, so events come in timeline order.
void SequenceGoto(TweenSlot& s, float pos) {
    // With A from 0 to 1, a callback at 1 and B from 1 to 2, a step to 1.5 ends A, runs the
    // callback, then puts B at 0.5. A part that spans several callbacks is stepped before each, so
    // its onUpdate can run more than once a frame.
    std::size_t k = 0;
    for (; k < s.items.size() && s.items[k].at <= pos; ++k) {
        SequenceItem& item = s.items[k];
        if (!item.isCallback || item.done) continue;
        if (!AdvanceParts(s, k, item.at)) return;
        // Set before the call, so completing the sequence from inside the callback does not run it
        // again.
        item.done = true;
        if (item.callback) item.callback();
        if (!Alive(s)) return;
    }
    AdvanceParts(s, k, pos);
}

void ApplyCycle(TweenSlot& s, int cycle, float cycleTime) {
    if (s.kind == TweenKind::Sequence) {
        if (cycle != s.cycle) {
            SequenceGoto(s, s.duration); // the rest of the cycle that just ended
            if (!Alive(s)) return;
            // Tween parts keep `started` and `from`, so a repeat uses the same start value and
            // does not call onStart again.
            for (auto& item : s.items) item.done = false;
            s.cycle = cycle;
        }
        SequenceGoto(s, cycleTime);
        return;
    }
    s.cycle = cycle;
    // Zero length counts as complete, which avoids a division by zero.
    float p = s.duration > 0 ? cycleTime / s.duration : 1.0f;
    // Odd cycles run backward: a quarter into cycle 1, p is 0.75. Flipping before the ease makes
    // the way back retrace the way out.
    if (s.loopType == LoopType::Yoyo && cycle % 2 == 1) p = 1.0f - p;
    Apply(s, p);
}

// An endless tween of zero length gets 0 instead of infinity, so it ends on its first step.
float TotalOf(const TweenSlot& s) {
    if (s.loops < 0 && s.duration > 0) return std::numeric_limits<float>::infinity();
    return s.duration * static_cast<float>(std::max(s.loops, 1));
}

// Brings `s` to `local` seconds after its delay; true when that is its end.
bool Step(TweenSlot& s, float local) {
    if (!s.started) {
        Begin(s);
        if (!Alive(s)) return false;
    }
    const float total = TotalOf(s);
    const bool finished = local >= total;
    int cycle = 0;
    float cycleTime = 0;
    if (finished) {
        // Named directly, because dividing would give one cycle too many: 2 loops of 1 second at
        // local 2 would floor to cycle 2, but the end is cycle 1 at full length. A yoyo thus ends
        // back at its start.
        cycle = s.loops < 0 ? s.cycle : std::max(s.loops, 1) - 1;
        cycleTime = s.duration;
    } else if (s.duration > 0) {
        // With a duration of 2, local 5 is cycle 2 at 1 second.
        cycle = static_cast<int>(std::floor(local / s.duration));
        cycleTime = local - static_cast<float>(cycle) * s.duration;
    }
    ApplyCycle(s, cycle, cycleTime);
    if (Alive(s) && s.onUpdate) s.onUpdate();
    return finished;
}

// Dead before its callbacks run, so a kill from inside them does nothing.
void Finish(TweenSlot& s) {
    MarkDead(s);
    if (s.onComplete) s.onComplete();
    if (s.onKill) s.onKill();
}

// Parts are left out: a tween inside a sequence is not found by its own target, so give the
// sequence one with SetTarget.
bool Matches(const TweenSlot& s, const void* key) {
    return key && Alive(s) && s.parent < 0 && (s.key == key || s.altKey == key);
}

TweenSlot* SequenceToEdit(const TweenHandle& sequence) {
    TweenSlot* s = TweenRunner::Resolve(sequence);
    if (!s || s->kind != TweenKind::Sequence) {
        Log::Error("Sequence:: not a live sequence");
        return nullptr;
    }
    // Stepping holds references into `items`, which an insert would move.
    if (s->started) {
        Log::Error("Sequence:: a sequence cannot change once it has started");
        return nullptr;
    }
    return s;
}

void InsertSorted(TweenSlot& seq, SequenceItem item) {
    // upper_bound puts a new item after those at the same time, which keeps the order they were
    // added in.
    auto it = std::upper_bound(seq.items.begin(), seq.items.end(), item.at,
                               [](float at, const SequenceItem& i) { return at < i.at; });
    seq.items.insert(it, std::move(item));
}

} // namespace

TweenHandle TweenRunner::Create(TweenKind kind, float duration) {
    EnsureSystem();
    auto& st = S();
    std::uint32_t index;
    if (!st.free.empty()) {
        index = st.free.back();
        st.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(st.slots.size());
        st.slots.push_back(std::make_unique<TweenSlot>());
        // Any slot may hold the next sequence: room for a few parts keeps a warm pool from allocating.
        st.slots.back()->items.reserve(8);
        st.free.reserve(st.slots.capacity());
        st.active.reserve(st.slots.capacity());
    }
    TweenSlot& s = SlotAt(index);
    s.state = TweenSlot::State::Alive;
    s.kind = kind;
    s.duration = std::max(duration, 0.0f);
    // Each new tween starts at the top level; once AddPart sets its parent, the next sweep drops
    // it from this list.
    st.active.push_back(index);
    return TweenHandle(index, s.generation);
}

TweenSlot* TweenRunner::Resolve(const TweenHandle& handle) {
    auto& st = S();
    if (handle._generation == 0 || handle._index >= st.slots.size()) return nullptr;
    TweenSlot& s = SlotAt(handle._index);
    return Alive(s) && s.generation == handle._generation ? &s : nullptr;
}

void TweenRunner::AddPart(const TweenHandle& sequence, const TweenHandle& part, float at) {
    TweenSlot* seq = SequenceToEdit(sequence);
    TweenSlot* p = Resolve(part);
    if (!seq) return;
    if (!p) {
        Log::Error("Sequence:: the part is not a live tween");
        return;
    }
    if (p->parent >= 0 || p->started || p->time > 0) {
        Log::Error("Sequence:: a part must be a new tween of no other sequence");
        return;
    }
    // Meeting the part among the sequence's parents would close a ring that Recycle would follow
    // without end.
    for (std::int64_t up = static_cast<std::int64_t>(sequence._index); up >= 0;
         up = SlotAt(static_cast<std::uint32_t>(up)).parent) {
        if (static_cast<std::uint32_t>(up) == part._index) {
            Log::Error("Sequence:: a sequence cannot contain itself");
            return;
        }
    }
    // Has to come before TotalOf, which would give an infinite span.
    if (p->loops < 0) {
        Log::Warning("Sequence:: a part cannot loop forever; it plays once");
        p->loops = 1;
    }
    p->parent = sequence._index;
    SequenceItem item;
    // The delay is folded into the start: appended at 1 with delay 0.5, duration 2 and 2 loops,
    // the part starts at 1.5, spans 4 and takes the sequence to 5.5.
    item.at = std::max(at, 0.0f) + p->delay;
    item.span = TotalOf(*p);
    item.part = part._index;
    seq->lastAt = std::max(at, 0.0f);
    seq->duration = std::max(seq->duration, item.at + item.span);
    InsertSorted(*seq, std::move(item));
}

void TweenRunner::AddCallback(const TweenHandle& sequence, float at, std::function<void()> callback) {
    TweenSlot* seq = SequenceToEdit(sequence);
    if (!seq) return;
    SequenceItem item;
    item.at = std::max(at, 0.0f);
    item.isCallback = true;
    item.callback = std::move(callback);
    // A late callback lengthens the timeline so that it is reached, but Join still looks to the
    // last part.
    seq->duration = std::max(seq->duration, item.at);
    InsertSorted(*seq, std::move(item));
}

float TweenRunner::EndOf(const TweenHandle& sequence) {
    TweenSlot* s = Resolve(sequence);
    return s ? s->duration : 0.0f;
}

float TweenRunner::LastPartStartOf(const TweenHandle& sequence) {
    TweenSlot* s = Resolve(sequence);
    return s ? s->lastAt : 0.0f;
}

void TweenRunner::Extend(const TweenHandle& sequence, float seconds) {
    if (TweenSlot* s = SequenceToEdit(sequence)) s->duration += std::max(seconds, 0.0f);
}

void TweenRunner::Kill(const TweenHandle& handle, bool complete) {
    TweenSlot* s = Resolve(handle);
    if (!s) return;
    if (s->parent >= 0) {
        Log::Warning("Tween:: a sequence's part lives and dies with its sequence");
        return;
    }
    // As in Update, a dead target means no callbacks, even with `complete`.
    if (!TargetAlive(*s)) {
        MarkDead(*s);
        return;
    }
    if (complete) {
        // An endless tween has no final value, so it stops at the end of the cycle it is in.
        if (s->loops < 0) {
            if (!s->started) Begin(*s);
            if (Alive(*s)) ApplyCycle(*s, s->cycle, s->duration);
        } else {
            // Local time leaves out the delay, so a waiting tween jumps straight to its end.
            Step(*s, TotalOf(*s));
        }
        // A callback may have killed it during the jump, and then its onKill has already run.
        if (Alive(*s)) Finish(*s);
        return;
    }
    MarkDead(*s);
    if (s->onKill) s->onKill();
}

int TweenRunner::KillByKey(const void* key, bool complete) {
    auto& st = S();
    int killed = 0;
    // Fixed up front, so tweens that callbacks create during the loop are spared.
    const std::size_t n = st.active.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = st.active[i];
        TweenSlot& s = SlotAt(index);
        if (!Matches(s, key)) continue;
        Kill(TweenHandle(index, s.generation), complete);
        ++killed;
    }
    return killed;
}

int TweenRunner::KillAll(bool complete) {
    auto& st = S();
    int killed = 0;
    const std::size_t n = st.active.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = st.active[i];
        TweenSlot& s = SlotAt(index);
        if (!Alive(s) || s.parent >= 0) continue;
        Kill(TweenHandle(index, s.generation), complete);
        ++killed;
    }
    return killed;
}

bool TweenRunner::IsTweening(const void* key) {
    auto& st = S();
    for (std::uint32_t index : st.active)
        if (Matches(SlotAt(index), key)) return true;
    return false;
}

int TweenRunner::ActiveCount() {
    int count = 0;
    for (std::uint32_t index : S().active) {
        const TweenSlot& s = SlotAt(index);
        if (Alive(s) && s.parent < 0) ++count;
    }
    return count;
}

void TweenRunner::Update(float gameDelta, float realDelta) {
    auto& st = S();
    // Tweens created by callbacks during this pass wait for the next one.
    const std::size_t n = st.active.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenSlot& s = SlotAt(st.active[i]);
        if (!Alive(s) || s.parent >= 0) continue;
        if (!TargetAlive(s)) {
            MarkDead(s); // its callbacks would reach a dead object
            continue;
        }
        s.time += s.clock == TweenClock::Real ? realDelta : gameDelta;
        // Time left over from the delay carries on: with delay 0.5, reaching 0.6 starts the tween
        // at 0.1.
        if (s.time < s.delay) continue;
        if (Step(s, s.time - s.delay) && Alive(s)) Finish(s);
    }
    // Squeezes the list in place, keeping creation order. Slots are recycled only here, after the
    // stepping loop, so none is reused while a callback stored in it is running.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < st.active.size(); ++i) {
        const std::uint32_t index = st.active[i];
        TweenSlot& s = SlotAt(index);
        // Parts leave this list, but their sequence gives their slots back in Recycle.
        if (Alive(s) && s.parent < 0) {
            st.active[kept++] = index;
        } else if (s.state == TweenSlot::State::Dead && s.parent < 0) {
            Recycle(s, index);
        }
    }
    st.active.resize(kept);
}

void TweenRunner::Reset() {
    auto& st = S();
    st.active.clear();
    st.free.clear();
    // Runs downward so that slot 0 ends up at the back of the free list and is taken first.
    for (std::uint32_t i = static_cast<std::uint32_t>(st.slots.size()); i-- > 0;) {
        TweenSlot& s = SlotAt(i);
        // Dead slots had their generation moved on by MarkDead; live ones need it here to make
        // their handles stale.
        if (s.state == TweenSlot::State::Alive && ++s.generation == 0) s.generation = 1;
        Clear(s);
        st.free.push_back(i);
    }
}

void TweenRunner::Reserve(std::size_t count) {
    auto& st = S();
    st.slots.reserve(count);
    st.free.reserve(count);
    st.active.reserve(count);
    const std::size_t first = st.slots.size();
    while (st.slots.size() < count) {
        st.slots.push_back(std::make_unique<TweenSlot>());
        st.slots.back()->items.reserve(8);
    }
    // Free slots are taken from the back: the new ones after the ones already free, lowest first.
    st.free.insert(st.free.begin(), st.slots.size() - first, 0);
    // With 2 slots in use and a count of 5, the list becomes 4, 3, 2, so slot 2 is taken next.
    for (std::size_t i = first; i < st.slots.size(); ++i)
        st.free[st.slots.size() - 1 - i] = static_cast<std::uint32_t>(i);
}

void TweenRunner::EnsureSystem() {
    auto& st = S();
    // Create calls this each time; registering twice would step every tween twice a frame.
    if (st.systemId != 0) return;
    st.systemId = FrameLoop::AddSystem(
        Stage::Frame, [](float deltaTime) { TweenRunner::Update(deltaTime, Time::unscaledDeltaTime); });
}

} // namespace engine

#pragma once
// A curve of keys (time, value): linear between keys, or eased (zero slope at every key) when
// `smooth`. Outside the keys it holds the first or last value; without keys it is 0.
#include <initializer_list>
#include <vector>

namespace game {

class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
    };

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Key> keys, bool smooth = false);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return _keys; }
    bool smooth = false;

private:
    std::vector<Key> _keys; // by time
};

} // namespace game

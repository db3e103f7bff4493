/*
 * Holds a page of options in the order they were added and finds them by name with a linear
 * search. Writes pass through Coerce before they reach an option's setter, while reads return the
 * getter's value as it is.
 */
#include "engine/debugconsole/OptionsObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

std::optional<double> Option::Coerce(double v) const {
    // NaN and infinities are refused first, for every kind, so clamping and rounding see only
    // finite numbers.
    if (kind == OptionKind::Action || !std::isfinite(v)) return std::nullopt;
    if (kind == OptionKind::Bool) return v != 0 ? 1.0 : 0.0;
    if (kind == OptionKind::Enum) {
        for (const OptionEnumValue& e : enumValues)
            if (e.value == v) return v;
        return std::nullopt;
    }
    if (range) {
        v = std::clamp(v, range->min, range->max);
        if (range->step > 0) {
            // Steps count from the minimum: in 1 to 10 with step 2, 4 becomes 1 + 2 * 2 = 5.
            v = range->min + std::round((v - range->min) / range->step) * range->step;
            // Snapping can pass the end: in 0 to 10 with step 4, 10 rounds up to 12 and is cut
            // back to 10.
            v = std::min(v, range->max);
        }
    }
    // Comes after snapping, since the minimum and step may be fractional.
    if (kind == OptionKind::Int) v = std::round(v);
    return v;
}

// A duplicate is still stored, but lookups by name stop at the first. The returned reference holds
// only until the next Add, which may move the vector's elements.
Option& OptionsObject::Add(Option option) {
    if (Find(option.name))
        Log::Warningf("OptionsObject:: \"{}\" is listed twice; the console shows the first", option.name);
    _options.push_back(std::move(option));
    return _options.back();
}

std::vector<std::string> OptionsObject::Categories() const {
    std::vector<std::string> out;
    for (const Option& o : _options)
        if (std::find(out.begin(), out.end(), o.category) == out.end()) out.push_back(o.category);
    return out;
}

// The pointers lead into the option list and go stale if it grows.
std::vector<const Option*> OptionsObject::InCategory(std::string_view category) const {
    std::vector<const Option*> out;
    for (const Option& o : _options)
        if (o.category == category) out.push_back(&o);
    return out;
}

const Option* OptionsObject::Find(std::string_view name) const {
    for (const Option& o : _options)
        if (o.name == name) return &o;
    return nullptr;
}

bool OptionsObject::Set(std::string_view name, double value) {
    const Option* o = Find(name);
    if (!o || !o->set) return false;
    // Coerce gives nothing for an action, so Set refuses one even if it has a setter.
    std::optional<double> v = o->Coerce(value);
    if (!v) return false;
    o->set(*v);
    return true;
}

std::optional<double> OptionsObject::Get(std::string_view name) const {
    const Option* o = Find(name);
    if (!o || !o->get) return std::nullopt;
    return o->get();
}

bool OptionsObject::Invoke(std::string_view name) {
    const Option* o = Find(name);
    if (!o || o->kind != OptionKind::Action || !o->invoke) return false;
    o->invoke();
    return true;
}

} // namespace engine

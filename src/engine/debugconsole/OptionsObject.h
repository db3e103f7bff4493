#pragma once
// An options object as the debug console shows it: properties (float, int, enum, bool) and actions,
// each in a named category, with an optional range and step. No GL and no ImGui here, so the page a
// game describes can be checked and driven without a window.
//
// Values pass as doubles through the option's getter and setter; Set clamps to the range, snaps to
// the step counted from the range's minimum, rounds ints and bools, and refuses an enum value that
// is not listed. The console calls Set and Invoke exactly as a test would.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class OptionKind { Float, Int, Enum, Bool, Action };

struct OptionRange {
    double min = 0;
    double max = 0;
    double step = 0; // 0: any value in the range
};

struct OptionEnumValue {
    std::string name;
    int value = 0;
};

struct Option {
    std::string category;
    std::string name;
    OptionKind kind = OptionKind::Action;
    std::optional<OptionRange> range;
    std::vector<OptionEnumValue> enumValues; // Enum only, in the order shown
    std::function<double()> get;             // properties
    std::function<void(double)> set;         // properties
    std::function<void()> invoke;            // actions

    // The value `v` becomes when set: clamped, snapped and rounded as the kind asks; nullopt for an
    // enum value that is not listed or an action.
    std::optional<double> Coerce(double v) const;
};

class OptionsObject {
public:
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;
    Option& AddFloat(std::string category, std::string name, Getter get, Setter set,
                     std::optional<OptionRange> range = {}) {
        return Add({std::move(category), std::move(name), OptionKind::Float, range, {}, get, set, {}});
    }
    Option& AddInt(std::string category, std::string name, Getter get, Setter set,
                   std::optional<OptionRange> range = {}) {
        return Add({std::move(category), std::move(name), OptionKind::Int, range, {}, get, set, {}});
    }
    Option& AddEnum(std::string category, std::string name, std::vector<OptionEnumValue> values, Getter get,
                    Setter set) {
        return Add(
            {std::move(category), std::move(name), OptionKind::Enum, {}, std::move(values), get, set, {}});
    }
    Option& AddBool(std::string category, std::string name, Getter get, Setter set) {
        return Add({std::move(category), std::move(name), OptionKind::Bool, {}, {}, get, set, {}});
    }
    Option& AddAction(std::string category, std::string name, std::function<void()> invoke) {
        return Add(
            {std::move(category), std::move(name), OptionKind::Action, {}, {}, {}, {}, std::move(invoke)});
    }

    const std::vector<Option>& options() const { return _options; }
    // Category names in the order of their first option.
    std::vector<std::string> Categories() const;
    std::vector<const Option*> InCategory(std::string_view category) const;
    const Option* Find(std::string_view name) const;

    // False, changing nothing, for an unknown name, an action, or a value Coerce refuses.
    bool Set(std::string_view name, double value);
    // nullopt for an unknown name or an action.
    std::optional<double> Get(std::string_view name) const;
    // False for an unknown name or a property.
    bool Invoke(std::string_view name);

private:
    Option& Add(Option option);
    std::vector<Option> _options;
};

} // namespace engine

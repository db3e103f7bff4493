#pragma once
// Effects settings: an asset with no fields yet, published so effect code has one place to grow into.
#include <string>
#include <string_view>

namespace game {

class FXSettings {
public:
    std::string_view TypeName() const { return "FXSettings"; }
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    std::string _name;
};

} // namespace game

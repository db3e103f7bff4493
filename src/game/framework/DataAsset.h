#pragma once
// Base of authored data assets (plant kinds, skins, settings...): a named, polymorphic record, so log
// prefixes can show the concrete type and the asset's name.
#include <string>
#include <utility>

namespace game {

class DataAsset {
public:
    DataAsset() = default;
    explicit DataAsset(std::string name) : _name(std::move(name)) {}
    virtual ~DataAsset() = default;
    DataAsset(const DataAsset&) = default;
    DataAsset& operator=(const DataAsset&) = default;
    DataAsset(DataAsset&&) = default;
    DataAsset& operator=(DataAsset&&) = default;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    std::string _name;
};

} // namespace game

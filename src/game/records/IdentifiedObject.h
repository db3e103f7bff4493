#pragma once
// An authored data asset with a unique text id (skin data and skin groups derive from it).
#include <string>

#include "game/framework/DataAsset.h"

namespace game {

class IdentifiedObject : public DataAsset {
public:
    ~IdentifiedObject() override = 0;
    virtual const std::string& Id() const { return _id; }

protected:
    IdentifiedObject() = default;
    explicit IdentifiedObject(std::string id) : _id(std::move(id)) {}
    IdentifiedObject(const IdentifiedObject&) = default;
    IdentifiedObject& operator=(const IdentifiedObject&) = default;

    std::string _id;
};

} // namespace game

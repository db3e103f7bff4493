#pragma once
// Something the player unlocks by id (skin groups).
#include <string>

namespace game {

class IUnlockable {
public:
    virtual ~IUnlockable() = default;
    virtual const std::string& Id() const = 0;
    virtual bool IsUnlocked() const = 0;
};

} // namespace game

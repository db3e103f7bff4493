#pragma once
// Publishes the scene's five settings assets into Settings when it is created, before anything reads them.
#include <memory>

#include "engine/core/Component.h"
#include "game/records/Settings.h"

namespace game {

class SettingsManager : public engine::Component {
public:
    struct References {
        std::shared_ptr<game::GameSettings> GameSettings;
        std::shared_ptr<game::UISettings> UISettings;
        std::shared_ptr<game::MonetizationSettings> MonetizationSettings;
        std::shared_ptr<game::FXSettings> FXSettings;
        std::shared_ptr<game::SFXSettings> SFXSettings;
    };

    // Awake runs as soon as the component is added to an active object, so the references come
    // with the constructor; on an inactive object they may also be set before it is activated.
    explicit SettingsManager(engine::GameObject& owner, References references = {});

    void Awake() override;

    // True once a SettingsManager has published the settings.
    static bool IsReady() { return s_isReady; }
    // Empties Settings and clears IsReady (between tests).
    static void ResetForTests();

    std::shared_ptr<game::GameSettings> GameSettings;
    std::shared_ptr<game::UISettings> UISettings;
    std::shared_ptr<game::MonetizationSettings> MonetizationSettings;
    std::shared_ptr<game::FXSettings> FXSettings;
    std::shared_ptr<game::SFXSettings> SFXSettings;

private:
    static inline bool s_isReady = false;
};

} // namespace game

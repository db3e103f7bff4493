/*
 * Hands the settings assets it was constructed with to the static Settings pointers, then prepares
 * the key-value ones for lookups. Ownership is shared, so Settings keeps the assets alive after
 * this component is gone.
 */
#include "game/records/SettingsManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

SettingsManager::SettingsManager(engine::GameObject& owner, References references)
    : Component(owner), GameSettings(std::move(references.GameSettings)),
      UISettings(std::move(references.UISettings)),
      MonetizationSettings(std::move(references.MonetizationSettings)),
      FXSettings(std::move(references.FXSettings)), SFXSettings(std::move(references.SFXSettings)) {}

void SettingsManager::Awake() {
    // A null reference is published too and overwrites whatever an earlier manager had set; the
    // checks below only log it.
    Settings::GameSettings = GameSettings;
    Settings::UISettings = UISettings;
    Settings::MonetizationSettings = MonetizationSettings;
    Settings::FXSettings = FXSettings;
    Settings::SFXSettings = SFXSettings;

    const std::string prefix = "SettingsManager:: (" + gameObject().name() + ") ";
    auto missing = [&](const char* field) { engine::Log::Error(prefix + field + " is not set"); };
    // These two get no PushLocalDefaults call, only the null check.
    if (!FXSettings) missing("FXSettings");
    if (!SFXSettings) missing("SFXSettings");
    // Each adapter builds its lookup before anyone can ask it for a value.
    if (GameSettings)
        GameSettings->PushLocalDefaults();
    else
        missing("GameSettings");
    if (UISettings)
        UISettings->PushLocalDefaults();
    else
        missing("UISettings");
    if (MonetizationSettings)
        MonetizationSettings->PushLocalDefaults();
    else
        missing("MonetizationSettings");

    // Set even when a reference was missing, so readiness does not promise non-null pointers.
    s_isReady = true;
}

// Drops only the static references; a manager that still exists keeps its own.
void SettingsManager::ResetForTests() {
    Settings::GameSettings.reset();
    Settings::UISettings.reset();
    Settings::MonetizationSettings.reset();
    Settings::FXSettings.reset();
    Settings::SFXSettings.reset();
    s_isReady = false;
}

} // namespace game

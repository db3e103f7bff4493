/*
 * Keeps the localisation tests away from real widgets and shipped assets. The fakes are
 * components, so they live and die with their game objects as a bound widget would. The fixture
 * points the static resource root, loader and culture manager at a temporary directory for one
 * test and resets them on both sides of it, so no table or language carries over. A test writes
 * its files after SetUp and before the first lookup that needs them.
 */
#pragma once
// Shared by the localisation tests: a text element and a drop-down that record what they are given,
// and a resource root of hand-written locale files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/presentation/CultureManager.h"
#include "game/presentation/ILocalizedDropdown.h"
#include "game/presentation/ILocalizedText.h"
#include "game/presentation/LocalizationLoader.h"

namespace locale_test {

struct FakeText : engine::Component, game::ILocalizedText {
    using engine::Component::Component;
    std::string text;
    int writes = 0;
    void SetText(std::string_view t) override {
        text = t;
        // Counts every call, even one that sets the same text, so a test can see a double update.
        ++writes;
    }
    engine::Object& TextObject() override { return *this; }
};

struct FakeDropdown : engine::Component, game::ILocalizedDropdown {
    using engine::Component::Component;
    std::vector<std::string> options;
    int selected = 0;
    // Not owned, and null unless a test sets it; CaptionText then returns null.
    FakeText* caption = nullptr;
    int OptionCount() const override { return static_cast<int>(options.size()); }
    int SelectedIndex() const override { return selected; }
    // The index must be within 0 and OptionCount() - 1, as the vector access does not check it.
    void SetOptionText(int index, std::string_view text) override {
        options[static_cast<std::size_t>(index)] = text;
    }
    game::ILocalizedText* CaptionText() override { return caption; }
    engine::Object& DropdownObject() override { return *this; }
};

// A resource root of its own, with one locale per culture given; the shipped assets come back after.
class LocaleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleSink(false);
        // Seed and test name together keep tests apart when they run side by side. A directory
        // left by an earlier run with the same seed is removed below.
        root = std::filesystem::temp_directory_path() /
               ("cropline-locale-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        engine::Resources::SetRoot(root);
        game::LocalizationLoader::ResetForTests();
        game::CultureManager::ResetForTests();
        PreferLocales({"en-US"});
    }
    void TearDown() override {
        engine::Resources::SetRoot(CROPLINE_ASSETS_DIR);
        game::LocalizationLoader::ResetForTests();
        game::CultureManager::ResetForTests();
        game::CultureManager::SetPreferredLocalesSource(nullptr);
        std::filesystem::remove_all(root);
    }
    void WriteLocale(const std::string& culture, const std::string& text) {
        auto dir = root / "Localization" / culture;
        std::filesystem::create_directories(dir);
        // Binary mode keeps line ends exactly as given, which the carriage return tests rely on.
        // The unnamed stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(dir / "locale", std::ios::binary) << text;
    }
    static void PreferLocales(std::vector<std::string> locales) {
        // The lambda holds its own copy of the list, because the source is called after this
        // function has returned.
        game::CultureManager::SetPreferredLocalesSource([locales] { return locales; });
    }

    std::filesystem::path root;
};

} // namespace locale_test

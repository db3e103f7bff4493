/*
 * Turns fields of harvester and truck assets into engine values. Each helper reads raw text or
 * numbers through the JsonAssetReader, checks them and writes the result to the caller's variable,
 * so a default set beforehand survives an absent key. Bad values go to the reader's Fail with the
 * key's name.
 */
#include "game/content/HarvesterAssetFields.h"

#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/BoundedJson.h"
#include "engine/core/Layers.h"
#include "game/records/JsonAssetReader.h"

namespace game {
namespace {
// The order must match the enumerators of engine::Ease, because ReadEase casts the index: "InQuad"
// gives 1.
constexpr std::string_view kEaseNames[] = {
    "Linear",    "InQuad",    "OutQuad",    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",  "InOutQuint", "InSine",
    "OutSine",   "InOutSine", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",    "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce", "InOutBounce"};
} // namespace

void HarvesterAssetFields::ReadVector3(JsonAssetReader& r, std::string_view key, engine::Vector3& out) {
    std::vector<float> values;
    r.Read(key, values);
    if (values.empty()) return;
    // An empty list counts as absent, but [1, 2] fails. The indexing below relies on Fail not
    // returning.
    if (values.size() != 3) r.Fail(key, fmt::format("expected [x, y, z], got {} numbers", values.size()));
    out = {values[0], values[1], values[2]};
}

void HarvesterAssetFields::ReadMask(JsonAssetReader& r, std::string_view key, std::uint32_t& out) {
    std::string text = "\x01"; // stays when the key is absent
    r.Read(key, text);
    // An empty string differs from an absent key: it names no layers and sets the mask to 0.
    if (text == "\x01") return;
    std::uint32_t mask = 0;
    std::istringstream names(text);
    std::string name;
    while (names >> name) {
        const int layer = engine::Layers::NameToLayer(name);
        if (layer < 0) r.Fail(key, fmt::format("unknown layer \"{}\"", engine::BoundedJson::Excerpt(name)));
        // Bits are joined with OR, so a repeated name changes nothing.
        mask |= engine::Layers::Mask(layer);
    }
    out = mask;
}

void HarvesterAssetFields::ReadEase(JsonAssetReader& r, std::string_view key, engine::Ease& out) {
    std::string text;
    r.Read(key, text);
    if (text.empty()) return;
    for (std::size_t i = 0; i < std::size(kEaseNames); ++i)
        if (kEaseNames[i] == text) {
            out = static_cast<engine::Ease>(i);
            return;
        }
    r.Fail(key, fmt::format("unknown ease \"{}\"", engine::BoundedJson::Excerpt(text)));
}

void HarvesterAssetFields::ReadBox(JsonAssetReader& r, std::string_view key, engine::Vector3& center,
                                   engine::Vector3& size) {
    r.ReadObject(key, [&](JsonAssetReader& box) {
        ReadVector3(box, "Center", center);
        ReadVector3(box, "Size", size);
    });
    // Checked even when the key is absent, so the caller's default size must be positive too.
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) r.Fail(key, "every side of the box must be positive");
}

} // namespace game

#pragma once
// The game's sound effects, each a recipe of the synthesizer. A recipe is named in the sound
// events' authored data ("click", "crunch_grain:2"); the number after the colon picks a variant,
// so repeated sounds (crunches, landings) differ a little each time.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace game {

struct SynthesizedSound {
    std::vector<float> samples; // interleaved, at synth::Rate
    int channels = 1;
};

class SfxRecipes {
public:
    // Every recipe's name, for tools that render them all.
    static std::span<const std::string_view> Names();
    // The sound of `name`, variant `variant`; nothing when there is no such recipe.
    static std::optional<SynthesizedSound> Render(std::string_view name, int variant);
    // How long the recipe's sound is, without making it.
    static std::optional<float> Length(std::string_view name);
    // The engine hum's firing rate at pitch 1: a whole number of cycles fits its loop.
    static constexpr float EngineBaseHz = 36;
};

} // namespace game

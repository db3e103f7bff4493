// Rumble on SDL2 game controllers: the closest thing a desktop has to a phone's haptics.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"

namespace engine {
namespace {

// Pulse only gets controllers ready and plays nothing itself; the rumble comes from Step, which
// sends each step to every handle Pulse left open.
class ControllerRumble final : public HapticsBackend {
public:
    ~ControllerRumble() override {
        for (SDL_GameController* c : _controllers) SDL_GameControllerClose(c);
        // Balances the one successful SDL_InitSubSystem; if no pulse ever started the subsystem
        // there is nothing to quit.
        if (_initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Pulse(HapticPulse, std::span<const HapticStep>) override {
        if (!_initialised) {
            // A failed start leaves the flag false, so the next pulse tries again and logs again.
            _initialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
            if (!_initialised) Log::Warning(std::string("ControllerRumble:: ") + SDL_GetError());
        }
        if (_initialised) OpenControllers();
    }
    void Step(const HapticStep& step) override {
        // Clamping first keeps the product within Uint16: 1.0 gives 65535, and 1.5 gives the same
        // instead of overflowing.
        auto level = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
        // At least 1 ms, so a very short step does not truncate to a duration of zero: 0.0004 s
        // becomes 1 ms.
        const auto ms = static_cast<Uint32>(std::max(1.0f, step.seconds * 1000.0f));
        for (SDL_GameController* c : _controllers)
            SDL_GameControllerRumble(c, level(step.low), level(step.high), ms);
    }

private:
    // Controllers come and go; look again at every pulse.
    void OpenControllers() {
        std::erase_if(_controllers, [](SDL_GameController* c) {
            if (SDL_GameControllerGetAttached(c)) return false;
            SDL_GameControllerClose(c);
            return true;
        });
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            // `i` is a device index, which shifts as devices come and go; the instance id stays
            // with one connection, so that is what tells whether a controller is already open.
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            const bool open =
                std::any_of(_controllers.begin(), _controllers.end(), [id](SDL_GameController* c) {
                    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
                });
            if (!open)
                if (SDL_GameController* c = SDL_GameControllerOpen(i)) _controllers.push_back(c);
        }
    }
    std::vector<SDL_GameController*> _controllers;
    bool _initialised = false;
};

} // namespace

std::shared_ptr<HapticsBackend> MakeControllerRumble() {
    return std::make_shared<ControllerRumble>();
}

} // namespace engine

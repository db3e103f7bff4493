/*
 * Ties a Dear ImGui window into the game's frame through three callbacks that Create installs: a
 * window event listener, a pump-stage system and an overlay render pass. The system builds the
 * widgets and queues what they ask for, and the pass later draws the finished result. The
 * callbacks share the visible and frame-built flags through a raw pointer to the console, so the
 * destructor removes them before it shuts ImGui down.
 */
#include "engine/debugconsole/DebugConsole.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Platform.h"
#include "engine/render/GL.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPass.h"

namespace engine {

namespace {

// Set at the end of a successful Create and cleared by that console's destructor, after which
// another can be made.
DebugConsole* g_console = nullptr;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool IsToggleKey(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_BACKQUOTE);
}

// Enough decimals to show one step.
int Decimals(const Option& o) {
    // For a step of 0.05, -log10 is about 1.3, which rounds up to 2 decimals. The 1e-9 keeps
    // rounding error on a step such as 0.1 from adding a digit, and steps of 1 or more give 0.
    if (!o.range || o.range->step <= 0) return 3;
    return std::clamp(static_cast<int>(std::ceil(-std::log10(o.range->step) - 1e-9)), 0, 6);
}

// A float from 0 to 1 with step 0.05 reads "0.00 to 1.00, step 0.05". Without a range the text is
// empty and DrawOptions prints no note.
std::string Annotation(const Option& o) {
    if (!o.range) return {};
    const int d = o.kind == OptionKind::Int ? 0 : Decimals(o);
    std::string text = fmt::format("{:.{}f} to {:.{}f}", o.range->min, d, o.range->max, d);
    if (o.range->step > 0) text += fmt::format(", step {:.{}f}", o.range->step, d);
    return text;
}

} // namespace

std::unique_ptr<DebugConsole> DebugConsole::Create(Window& window, std::string& error) {
    if (g_console) {
        error = "DebugConsole:: one console at a time";
        return nullptr;
    }
    std::unique_ptr<DebugConsole> c(new DebugConsole());
    c->_window = &window;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Readable at arm's length: the font follows the window's height, in pixels.
    const float scale = static_cast<float>(window.drawableHeight()) / static_cast<float>(window.height());
    // A window 720 high gets size 15 and one 1080 high gets 23, kept between 13 and 32.
    c->_fontSize = std::clamp(std::round(static_cast<float>(window.height()) / 48.0f), 13.0f, 32.0f);
    // With an error code, a failed lookup reads as false instead of throwing, and ImGui's built-in
    // font is used.
    std::error_code ec;
    if (std::filesystem::exists(kFont, ec))
        io.Fonts->AddFontFromFileTTF(kFont, c->_fontSize * scale);
    else
        io.Fonts->AddFontDefault();
    // The font is rasterized at drawable resolution and shrunk back when laid out: at a scale of
    // 2, size 23 is baked at 46 and shown at 0.5, which keeps it sharp.
    io.FontGlobalScale = 1.0f / scale;
    ImGuiStyle& style = ImGui::GetStyle();
    // ImGui's default sizes suit its 13-pixel font, so a 26-pixel one doubles them. The roundings
    // are set afterwards and so stay at 6 and 4.
    style.ScaleAllSizes(c->_fontSize / 13.0f);
    style.WindowRounding = 6;
    style.FrameRounding = 4;
    style.Colors[ImGuiCol_WindowBg].w = 0.88f;
    if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.nativeWindow()), window.glContext())) {
        error = "DebugConsole:: ImGui's SDL backend did not start";
        ImGui::DestroyContext();
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "DebugConsole:: ImGui's OpenGL 3 backend did not start";
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return nullptr;
    }
    DebugConsole* raw = c.get();
    // The raw pointer stays good when the unique_ptr is handed to the caller, since only ownership
    // moves, not the object.
    window.eventListener = [raw](const SDL_Event& e) { return raw->OnEvent(&e); };
    c->_pumpSystem = FrameLoop::AddSystem(
        Stage::PumpEvents, [raw](float) { raw->BuildFrame(); }, Input::BeginFrameOrder + 1);
    c->_pass =
        RenderDevice::RegisterPass(RenderPassOrder::Overlay, "debug", [raw](const RenderPassContext& ctx) {
            // The pass runs per camera, but only the last one draws, so the overlay lands once and
            // on top: with three cameras, index 2. The frame-built check covers a console made
            // visible after this frame's build was skipped, when there is nothing new to draw.
            if (ctx.cameraIndex != ctx.cameraCount - 1 || !raw->_visible || !raw->_frameBuilt) return;
            ImDrawData* data = ImGui::GetDrawData();
            if (!data) return;
            glBindFramebuffer(GL_FRAMEBUFFER, ctx.framebuffer);
            ImGui_ImplOpenGL3_RenderDrawData(data);
            int calls = 0;
            // Each command in a list counts as one draw call.
            for (int i = 0; i < data->CmdListsCount; ++i) calls += data->CmdLists[i]->CmdBuffer.Size;
            raw->_lastDrawCalls = calls;
            ctx.stats.drawCalls += calls;
        });
    g_console = raw;
    return c;
}

DebugConsole::~DebugConsole() {
    if (_pumpSystem) FrameLoop::RemoveSystem(_pumpSystem);
    if (_pass) RenderDevice::UnregisterPass(_pass);
    if (_window) _window->eventListener = nullptr;
    // The backends go before the context, because they keep their state in it.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    if (g_console == this) g_console = nullptr;
}

bool DebugConsole::OnEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    // ImGui gets events even while the console is hidden, so it also sees the release of a key
    // that was down when the console closed.
    ImGui_ImplSDL2_ProcessEvent(&e);
    // The toggle keys always reach Input, which the console reads them from.
    if (!_visible || IsToggleKey(e)) return false;
    // A key-up always passes, or a key pressed before the field took the keyboard would stick.
    const bool press = e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT;
    // True keeps the event from the game. Mouse events are never held back here; BuildFrame claims
    // the pointer instead.
    return press && ImGui::GetIO().WantCaptureKeyboard;
}

void DebugConsole::BuildFrame() {
    if (Input::GetKeyDown(KeyCode::F1) || Input::GetKeyDown(KeyCode::BackQuote)) _visible = !_visible;
    // Cleared before the early return, so the pass can't draw a frame left from when the console
    // was last open.
    _frameBuilt = false;
    if (!_visible) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The engine's pointer, not SDL's mouse: a finger works, and so does a scripted press. A press and
    // release inside one frame still shows as down.
    ImGuiIO& io = ImGui::GetIO();
    const Vector2 p = Input::mousePosition();
    // Input's y grows upward and ImGui's downward: at a screen height of 720, y = 700 becomes 20.
    // -FLT_MAX is ImGui's value for no mouse. This must follow the SDL backend's NewFrame, which
    // writes the position itself.
    io.MousePos =
        interactive ? ImVec2(p.x, static_cast<float>(Screen::height) - p.y) : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = interactive && (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0));
    for (int b = 1; b < 3; ++b) io.MouseDown[b] = interactive && io.MouseDown[b];
    io.MouseWheel = interactive ? io.MouseWheel : 0;
    ImGui::NewFrame();
    // Asked after ImGui::NewFrame, which works out whether the pointer is over a window.
    if (interactive && io.WantCaptureMouse && Input::GetMouseButtonDown(0)) Input::ClaimPointer();

    const ImVec2 display = io.DisplaySize;
    const float margin = 8;
    ImGui::SetNextWindowPos(ImVec2(margin, margin), ImGuiCond_FirstUseEver);
    // The width is 30 font sizes or the display less its margins, whichever is smaller: at size 15
    // that is 450, but 384 on a display 400 wide. The first-use condition leaves later moves and
    // resizes alone.
    ImGui::SetNextWindowSize(ImVec2(std::min(display.x - 2 * margin, _fontSize * 30), display.y * 0.6f),
                             ImGuiCond_FirstUseEver);
    // No collapsing: a double tap on the title would fold it away; its key hides it.
    if (ImGui::Begin("Debug console (F1)", nullptr, ImGuiWindowFlags_NoCollapse)) {
        OptionsObject* options = source ? source() : nullptr;
        if (options)
            DrawOptions(*options);
        else
            ImGui::TextDisabled("Nothing to show here.");
    }
    // ImGui needs End after Begin even when Begin returned false.
    ImGui::End();
    ImGui::Render();
    _frameBuilt = true;
    // Run after the frame: an action may change the page that was being walked.
    for (auto& call : _pending) call();
    _pending.clear();
}

void DebugConsole::DrawOptions(OptionsObject& options) {
    for (const std::string& category : options.Categories()) {
        // Skipping a closed category comes before PushID, so the ID stack stays balanced.
        if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        ImGui::PushID(category.c_str());
        for (const Option* o : options.InCategory(category)) {
            // IDs nest by category and name, so equal labels in two categories stay separate
            // widgets.
            ImGui::PushID(o->name.c_str());
            const std::string name = o->name;
            const double value = o->get ? o->get() : 0;
            // The request keeps a copy of the name, not the Option pointer, and looks it up again
            // when it runs. The page itself is held by reference and must live until BuildFrame
            // has run the queue.
            auto set = [this, &options, name](double v) {
                _pending.push_back([&options, name, v] { options.Set(name, v); });
            };
            switch (o->kind) {
            case OptionKind::Action:
                if (ImGui::Button(name.c_str(), ImVec2(-FLT_MIN, 0)))
                    _pending.push_back([&options, name] { options.Invoke(name); });
                break;
            case OptionKind::Bool: {
                bool b = value != 0;
                if (ImGui::Checkbox(name.c_str(), &b)) set(b ? 1 : 0);
                break;
            }
            case OptionKind::Float: {
                float f = static_cast<float>(value);
                const std::string format = fmt::format("%.{}f", Decimals(*o));
                // Without a range the field drags by 0.01 per pixel, and ImGui takes equal bounds
                // of 0 as no limit.
                const bool changed =
                    o->range ? ImGui::SliderFloat(name.c_str(), &f, static_cast<float>(o->range->min),
                                                  static_cast<float>(o->range->max), format.c_str())
                             : ImGui::DragFloat(name.c_str(), &f, 0.01f, 0, 0, format.c_str());
                // A value typed into the slider can lie outside its bounds; Set clamps and snaps
                // it, so 0.43 on a 0 to 1 range with step 0.05 is stored through the setter as
                // 0.45.
                if (changed) set(f);
                break;
            }
            case OptionKind::Int: {
                int i = static_cast<int>(std::lround(value));
                const bool changed = o->range
                                         ? ImGui::SliderInt(name.c_str(), &i, static_cast<int>(o->range->min),
                                                            static_cast<int>(o->range->max))
                                         : ImGui::InputInt(name.c_str(), &i);
                if (changed) set(i);
                break;
            }
            case OptionKind::Enum: {
                const int current = static_cast<int>(std::lround(value));
                // Stays "?" when the current value matches no listed entry.
                const char* shown = "?";
                for (const OptionEnumValue& e : o->enumValues)
                    if (e.value == current) shown = e.name.c_str();
                if (ImGui::BeginCombo(name.c_str(), shown)) {
                    for (const OptionEnumValue& e : o->enumValues)
                        if (ImGui::Selectable(e.name.c_str(), e.value == current)) set(e.value);
                    ImGui::EndCombo();
                }
                break;
            }
            }
            if (std::string note = Annotation(*o); !note.empty()) ImGui::TextDisabled("  %s", note.c_str());
            ImGui::PopID();
        }
        ImGui::PopID();
    }
}

} // namespace engine

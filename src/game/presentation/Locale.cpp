/*
 * Reads the loader's table by key and strips control characters from the texts it finds, then
 * either returns the result or writes it to a bound text element. The static lookups work without
 * an instance; the component adds a map of bindings, keyed by the instance id of the text's
 * object. A bind call fills in the binding's mode and keys and then runs Localize, the same step a
 * culture change triggers later through the binding's own subscription. Dead bindings go in a
 * sweep or on their next culture change, and the subscription is disposed before the entry is
 * erased.
 */
#include "game/presentation/Locale.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/framework/SB.h"
#include "game/presentation/CultureManager.h"
#include "game/presentation/ILocalizedText.h"
#include "game/presentation/LocaleExt.h"

namespace game {
namespace {
// How many bytes at `i` go: a control character (C0, DEL, or a C1 control, which is C2 80..9F in
// UTF-8), or a C2 lead byte that starts no character. Dropping the broken lead too means removing
// a control can never join its neighbours into a new one ("\xC2\x01\x85").
std::size_t ControlLength(std::string_view s, std::size_t i) {
    // Bytes are compared as unsigned, since a plain char may be negative from 0x80 up and would
    // then pass the < 0x20 test. C2 85 gives 2, C2 A9 gives 0, and a C2 at the end of the text
    // gives 1.
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return 1;
    if (c != 0xC2) return 0;
    if (i + 1 >= s.size()) return 1;
    auto n = static_cast<unsigned char>(s[i + 1]);
    if (n >= 0x80 && n <= 0x9F) return 2;
    return n >= 0xA0 && n <= 0xBF ? 0 : 1;
}

// Copies whole runs between controls instead of single bytes. For "ab\ncd" the newline at 2 makes
// it append "ab" and set run to 3, and the last append adds "cd". The text is appended, so what
// `out` already holds stays.
void AppendStripped(std::string& out, std::string_view s) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t skip = ControlLength(s, i);
        if (skip == 0) {
            ++i;
            continue;
        }
        out.append(s, run, i - run);
        i += skip;
        run = i;
    }
    out.append(s, run, s.size() - run);
}

// Composite formatting: {0}, {1}, ... with {{ and }} for braces. An alignment or format part
// ({0,5}, {0:N}) is accepted and ignored; a placeholder that names no parameter stays as written.
void AppendFormatted(std::string& out, std::string_view format, const std::vector<std::string>& params) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and no
        // parameter is looked up. A single '}' is copied as it is.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        std::size_t close = format.find('}', i);
        std::string_view inner =
            close == std::string_view::npos ? std::string_view{} : format.substr(i + 1, close - i - 1);
        std::size_t index = 0;
        bool ok = !inner.empty();
        if (ok) {
            // The parse stops at the first non-digit, so "0,5" gives index 0 with `end` at the
            // comma, while "0x" is refused. The comparison with the end of `inner` has to come
            // before `*end` is read. A number too large for the index sets `ec` and counts as no
            // parameter.
            auto [end, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), index);
            ok = ec == std::errc{} && (end == inner.data() + inner.size() || *end == ',' || *end == ':') &&
                 index < params.size();
        }
        if (!ok) {
            engine::Log::Warningf("Locale:: Format \"{}\" has a placeholder without a parameter", format);
            // Only the brace is written and the scan goes on right behind it. With one parameter,
            // "{5}" therefore comes out unchanged, and in "{x{0}}" the inner {0} is still
            // replaced.
            out += c;
            continue;
        }
        // The parameter goes straight to the output and is not scanned again, so braces inside it
        // stay literal.
        out += params[index];
        i = close;
    }
}
} // namespace

Locale::Locale(engine::GameObject& owner) : Singleton(owner) {}

bool Locale::AppendValue(std::string& out, std::string_view key) {
    if (key.empty()) return false;
    const auto& table = LocalizationLoader::Localization();
    auto it = table.find(key);
    // A key that exists with an empty text counts as having no text here, although ContainsKey
    // returns true for it.
    if (it == table.end() || it->second.empty()) return false;
    AppendStripped(out, it->second);
    return true;
}

std::string Locale::GetValue(std::string_view key) {
    std::string text;
    AppendValue(text, key);
    return text;
}

bool Locale::ContainsKey(std::string_view key) {
    const auto& table = LocalizationLoader::Localization();
    return table.find(key) != table.end();
}

std::string Locale::StripControl(std::string_view message) {
    std::string text;
    AppendStripped(text, message);
    return text;
}

void Locale::ReloadResources() {
    LocalizationLoader::ReloadResources();
}

std::string Locale::ParsedValue(std::string_view key, char separator, const std::vector<std::string>& ignore,
                                const std::vector<std::string>& combine) {
    // A first load fires CultureChanged, whose bindings use the shared builder too: load before.
    LocalizationLoader::Localization();
    // The builder is shared, so it starts empty here and is emptied again when the result is
    // taken. Nothing called inside the loop may use it for its own text.
    SB::Clear();
    std::string piece;
    std::size_t start = 0;
    // The <= lets the last piece through when the key ends in a separator; that piece is empty and
    // gets skipped. With '|' and the default markers, "a|$: |*b|c" gives the text of a, then ": ",
    // then the text of c.
    while (start <= key.size()) {
        std::size_t end = key.find(separator, start);
        if (end == std::string_view::npos) end = key.size();
        std::string_view part = key.substr(start, end - start);
        start = end + 1;
        // The ignore list is tested before the combine list, so a piece holding markers of both
        // kinds is dropped.
        if (part.empty() || LocaleExt::HasIgnoreString(part, ignore)) continue;
        if (LocaleExt::HasIgnoreString(part, combine)) {
            piece = LocaleExt::RemoveSymbols(part, combine);
            SB::Append(std::string_view(piece));
        } else {
            piece.clear();
            AppendValue(piece, part);
            SB::Append(std::string_view(piece));
        }
    }
    return SB::ToStringClear();
}

std::string Locale::FormatValue(std::string_view key, bool localizeParams,
                                const std::vector<std::string>& params) {
    std::string format;
    if (!AppendValue(format, key)) {
        // Without its format the parameters mean nothing; show nothing rather than a half text.
        engine::Log::Warningf("Locale:: No text for format key \"{}\"", key);
        return {};
    }
    std::string text;
    if (!localizeParams) {
        AppendFormatted(text, format, params);
        return text;
    }
    std::vector<std::string> texts;
    texts.reserve(params.size());
    // A parameter key without a text becomes an empty string and keeps its position, so the later
    // indexes still match.
    for (const std::string& p : params) texts.push_back(GetValue(p));
    AppendFormatted(text, format, texts);
    return text;
}

LocaleBinding& Locale::BindingFor(ILocalizedText& text) {
    // The first bind after a change of active scene pays for the sweep. It runs before the new
    // entry is looked up, so the reference returned below can't be to an entry the sweep erases.
    if (engine::Scene::Active() != _lastActiveScene) {
        _lastActiveScene = engine::Scene::Active();
        RemoveDeadBindings();
    }
    std::uint64_t id = text.TextObject().GetInstanceID();
    auto [it, added] = _bindings.try_emplace(id);
    LocaleBinding& b = it->second;
    // Set on each bind, because the same engine object may be reached through a different
    // ILocalizedText than last time.
    b.Text = &text;
    if (added) {
        b.Id = id;
        b.TextObject = &text.TextObject();
        // Subscribed only for a new entry, so rebinding a text doesn't make it update twice per
        // culture change. The callback carries the id rather than a reference, because the entry
        // may have been erased by then.
        b.CultureSubscription = CultureManager::CultureChanged().Subscribe(
            [this, id](const std::string&) { OnCultureChanged(id); });
    }
    return b;
}

void Locale::Bind(ILocalizedText& text, std::string_view key) {
    LocaleBinding& b = BindingFor(text);
    b.Key = key;
    b.BindingMode = LocaleBinding::Mode::Single;
    b.MultiKeys.clear();
    b.LocalizeParams = false;
    Localize(b);
}

void Locale::BindFormat(ILocalizedText& text, std::string_view key, bool localizeParams,
                        std::vector<std::string> formatParams) {
    LocaleBinding& b = BindingFor(text);
    b.Key = key;
    b.BindingMode = LocaleBinding::Mode::Format;
    b.LocalizeParams = localizeParams;
    // In Format mode MultiKeys holds the format parameters; the other two modes clear it so that
    // none are left from an earlier bind.
    b.MultiKeys = std::move(formatParams);
    Localize(b);
}

void Locale::BindMultikey(ILocalizedText& text, std::string_view key, char separator, bool checkIfEmpty) {
    LocaleBinding& b = BindingFor(text);
    b.Key = key;
    b.BindingMode = LocaleBinding::Mode::MultiKey;
    b.KeySeparator = separator;
    b.CheckIfEmpty = checkIfEmpty;
    b.MultiKeys.clear();
    Localize(b);
}

void Locale::Localize(LocaleBinding& b) const {
    if (!b.IsAlive()) return;
    switch (b.BindingMode) {
    case LocaleBinding::Mode::Single:
        b.Text->SetText(GetValue(b.Key));
        break;
    case LocaleBinding::Mode::Format:
        // Without parameters the text is shown as stored: placeholders stay, and doubled braces
        // are not reduced.
        b.Text->SetText(b.MultiKeys.empty() ? GetValue(b.Key)
                                            : FormatValue(b.Key, b.LocalizeParams, b.MultiKeys));
        break;
    case LocaleBinding::Mode::MultiKey:
        b.Text->SetText(ParsedValue(b.Key, b.KeySeparator));
        break;
    }
}

void Locale::OnCultureChanged(std::uint64_t id) {
    auto it = _bindings.find(id);
    if (it == _bindings.end()) return;
    if (!it->second.IsAlive()) {
        it->second.CultureSubscription.Dispose();
        _bindings.erase(it);
        return;
    }
    Localize(it->second);
}

void Locale::RemoveDeadBindings() {
    // The ids are collected first because erasing an entry inside the range loop would invalidate
    // the iterator it stands on.
    _bindingsBuffer.clear();
    for (auto& [id, b] : _bindings)
        if (!b.IsAlive()) _bindingsBuffer.push_back(id);
    for (std::uint64_t id : _bindingsBuffer) {
        auto it = _bindings.find(id);
        it->second.CultureSubscription.Dispose();
        _bindings.erase(it);
    }
}

void Locale::OnDestroy() {
    DisposeBindings();
}

// Covers destruction without OnDestroy; after OnDestroy the map is already empty and this does
// nothing.
Locale::~Locale() {
    DisposeBindings();
}

void Locale::DisposeBindings() {
    // The subscriptions call back into this component; none may outlive it.
    for (auto& [id, b] : _bindings) b.CultureSubscription.Dispose();
    _bindings.clear();
}

} // namespace game

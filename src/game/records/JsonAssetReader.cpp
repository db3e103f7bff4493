/*
 * Reads one JSON document into the caller's fields, checking type and size on the way. ReadFile
 * loads the text and passes it to ReadText, which parses it and starts Walk on the root. Walk
 * makes a reader for one object, runs the caller's callback on it, then warns about keys the
 * callback did not ask for. ReadObject and ReadObjects call Walk again, so callbacks nest as the
 * JSON does. Readers refer to the tree and the Source held on ReadText's stack, so no reader may
 * be kept after its callback returns.
 */
#include "game/records/JsonAssetReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {
namespace {
using nlohmann::json;

// The pointer to the root is an empty string, which would leave a hole in the message.
std::string Where(const std::string& pointer) {
    return pointer.empty() ? "top level" : pointer;
}

// Messages must stay on one line: start-up prints them as they are.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

// OneLine runs on the finished message, so line breaks in the file name, the key or the problem
// are flattened alike.
[[noreturn]] void Throw(std::string_view file, const std::string& pointer, std::string_view problem) {
    throw engine::AssetError(OneLine(fmt::format("{}: {}: {}", engine::BoundedJson::Excerpt(file),
                                                 engine::BoundedJson::Excerpt(Where(pointer)), problem)));
}

// A warning per unknown key is useful; a hundred thousand of them is a hang.
constexpr int kUnknownKeysWarned = 8;

std::string Got(const json& value) {
    return fmt::format("got {}", value.type_name());
}

json Parse(std::string_view text, std::string_view file) {
    // Checked before parsing, so an oversized text costs no tree. The limit is 16 << 20, or
    // 16777216 bytes, and a text of exactly that size passes.
    if (text.size() > JsonAssetReader::MaxFileBytes)
        throw engine::AssetError(fmt::format("{}: a file of {} bytes, at most {}",
                                             engine::BoundedJson::Excerpt(file), text.size(),
                                             JsonAssetReader::MaxFileBytes));
    try {
        return engine::BoundedJson::Parse(text, JsonAssetReader::MaxDepth);
    } catch (const engine::BoundedJson::Error& e) {
        // Translated so that callers have one exception type to catch for a bad file.
        throw engine::AssetError(
            OneLine(fmt::format("{}: malformed JSON: {}", engine::BoundedJson::Excerpt(file), e.what())));
    }
}
} // namespace

std::string JsonAssetReader::ReadFile(std::string_view path, std::string_view owner, const ReadFields& read) {
    // Locating and loading are separate steps so that a missing file and an unreadable one give
    // different messages.
    auto located = engine::Resources::Locate(path);
    if (!located)
        throw engine::AssetError(
            OneLine(fmt::format("{}: file not found under {}", engine::BoundedJson::Excerpt(path),
                                engine::BoundedJson::Excerpt(engine::Resources::Root().string()))));
    std::string file = located->string();
    auto text = engine::Resources::LoadText(path);
    if (!text)
        throw engine::AssetError(
            OneLine(fmt::format("{}: cannot be read", engine::BoundedJson::Excerpt(file))));
    ReadText(*text, file, owner, read);
    return file;
}

void JsonAssetReader::ReadText(std::string_view text, std::string_view file, std::string_view owner,
                               const ReadFields& read) {
    // The tree and the source must outlive Walk, since the readers keep references to both.
    json root = Parse(text, file);
    Source source{std::string(file), std::string(owner)};
    try {
        Walk(root, source, {}, read);
    } catch (const json::exception& e) {
        // The readers check types before they convert; this is the net under a check that was missed.
        Throw(file, {}, engine::BoundedJson::Reason(e));
    }
}

JsonAssetReader::JsonAssetReader(const json& node, const Source& source, std::string pointer)
    : _node(node), _source(source), _pointer(std::move(pointer)) {}

void JsonAssetReader::Walk(const json& node, const Source& source, std::string pointer,
                           const ReadFields& read) {
    // Find and WarnUnknownKeys rely on the node being an object. A root that is an array stops
    // here with "top level: expected an object, got array".
    if (!node.is_object()) Throw(source.file, pointer, "expected an object, " + Got(node));
    JsonAssetReader reader(node, source, std::move(pointer));
    read(reader);
    // Must follow the callback, which is what fills _read; before it every key would look unknown.
    reader.WarnUnknownKeys();
}

const json* JsonAssetReader::Find(std::string_view key) {
    // Noted even when the key is absent. That is harmless, because WarnUnknownKeys goes through
    // the keys in the file and not through this list.
    _read.emplace_back(key);
    auto it = _node.find(key);
    // Null means the key is absent. A JSON null is a node like any other, so it reaches the type
    // checks and fails there.
    return it == _node.end() ? nullptr : &*it;
}

const json* JsonAssetReader::FindArray(std::string_view key, std::size_t maxEntries, std::string_view of) {
    const json* v = Find(key);
    if (!v) return nullptr;
    if (!v->is_array()) Fail(key, fmt::format("expected an array of {}, {}", of, Got(*v)));
    if (v->size() > maxEntries) Fail(key, fmt::format("{} entries, at most {}", v->size(), maxEntries));
    return v;
}

void JsonAssetReader::CheckAtMost(std::string_view key, double value, double limit,
                                  std::string_view what) const {
    // A value equal to the limit passes.
    if (value > limit) Fail(key, fmt::format("{} is {}, at most {}", what, value, limit));
}

// _pointer is already escaped text, so it is parsed before the key is appended: "/Harvest" and
// "a/b" give "/Harvest/a~1b".
std::string JsonAssetReader::PointerTo(std::string_view key) const {
    // The library escapes "~" and "/" in the key.
    return (json::json_pointer(_pointer) / std::string(key)).to_string();
}

void JsonAssetReader::Fail(std::string_view key, std::string_view problem) const {
    Throw(_source.file, PointerTo(key), problem);
}

void JsonAssetReader::Require(std::string_view key) const {
    // Looks without Find, so the key is not marked as read; the caller still has to read it or it
    // is warned about.
    if (!_node.contains(key)) Fail(key, "required, but missing");
}

void JsonAssetReader::WarnUnknownKeys() const {
    int unknown = 0;
    for (const auto& [key, value] : _node.items()) {
        if (key == "_comment" || std::find(_read.begin(), _read.end(), key) != _read.end()) continue;
        // Counting goes on past the limit for the summary below: 11 unknown keys give 8 warnings
        // and one line about 3 more. The limit applies to each object, not to the file.
        if (++unknown <= kUnknownKeysWarned)
            engine::Log::Warning(fmt::format("{}:: {}: {}: unknown key, ignored", _source.owner,
                                             engine::BoundedJson::Excerpt(_source.file),
                                             engine::BoundedJson::Excerpt(PointerTo(key))));
    }
    if (unknown > kUnknownKeysWarned)
        engine::Log::Warning(fmt::format("{}:: {}: {}: {} more unknown keys, ignored", _source.owner,
                                         engine::BoundedJson::Excerpt(_source.file), Where(_pointer),
                                         unknown - kUnknownKeysWarned));
}

void JsonAssetReader::Read(std::string_view key, float& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_number()) Fail(key, "expected a number, " + Got(*v));
    double d = v->get<double>();
    // Compared as a double, because converting a value beyond float's range is undefined. 1e39 is
    // refused here.
    if (std::fabs(d) > std::numeric_limits<float>::max()) Fail(key, "number out of range");
    out = static_cast<float>(d);
}

void JsonAssetReader::Read(std::string_view key, int& out) {
    // Seeded with the current value, so an absent key passes the range check and writes the same
    // number back.
    std::int64_t wide = out;
    Read(key, wide);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        Fail(key, "integer out of range");
    out = static_cast<int>(wide);
}

void JsonAssetReader::Read(std::string_view key, std::int64_t& out) {
    const json* v = Find(key);
    if (!v) return;
    // The library holds 3.0 as a floating-point number, so it is refused even though it is whole.
    if (!v->is_number_integer()) Fail(key, "expected an integer, " + Got(*v));
    // Non-negative integers are stored unsigned. Without this check 9223372036854775808 would turn
    // negative in the conversion.
    if (v->is_number_unsigned() &&
        v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        Fail(key, "integer out of range");
    out = v->get<std::int64_t>();
}

void JsonAssetReader::Read(std::string_view key, bool& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) Fail(key, "expected true or false, " + Got(*v));
    out = v->get<bool>();
}

void JsonAssetReader::Read(std::string_view key, std::string& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_string()) Fail(key, "expected a string, " + Got(*v));
    const auto& text = v->get_ref<const std::string&>();
    // The size counts bytes, so non-ASCII text reaches the limit with fewer characters.
    if (text.size() > MaxText) Fail(key, fmt::format("a text of {} bytes, at most {}", text.size(), MaxText));
    out = text;
}

void JsonAssetReader::Read(std::string_view key, std::vector<std::string>& out, std::size_t maxEntries) {
    const json* v = FindArray(key, maxEntries, "texts");
    if (!v) return;
    // Gathered aside so that a bad element leaves `out` as it was. A list that is present replaces
    // the default whole, and an empty one clears it.
    std::vector<std::string> values;
    values.reserve(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        // An index needs no escaping, so it is appended directly, as in "/Names/2".
        std::string at = PointerTo(key) + "/" + std::to_string(i);
        if (!e.is_string()) Throw(_source.file, at, "expected a string, " + Got(e));
        const auto& text = e.get_ref<const std::string&>();
        if (text.size() > MaxText)
            Throw(_source.file, at, fmt::format("a text of {} bytes, at most {}", text.size(), MaxText));
        values.push_back(text);
    }
    out = std::move(values);
}

void JsonAssetReader::Read(std::string_view key, std::vector<float>& out, std::size_t maxEntries) {
    const json* v = FindArray(key, maxEntries, "numbers");
    if (!v) return;
    // Follows the list of texts: `out` changes only once each element has passed the same range
    // check as a single float.
    std::vector<float> values;
    values.reserve(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        std::string at = PointerTo(key) + "/" + std::to_string(i);
        if (!e.is_number()) Throw(_source.file, at, "expected a number, " + Got(e));
        double d = e.get<double>();
        if (std::fabs(d) > std::numeric_limits<float>::max()) Throw(_source.file, at, "number out of range");
        values.push_back(static_cast<float>(d));
    }
    out = std::move(values);
}

void JsonAssetReader::ReadEnumValue(std::string_view key, int& out, EnumNames names) {
    const json* v = Find(key);
    if (!v) return;
    // Built before the type is known, because each failing branch below lists the choices.
    std::string choices;
    for (const auto& [name, value] : names) choices += (choices.empty() ? "" : ", ") + std::string(name);
    if (v->is_string()) {
        const std::string& text = v->get_ref<const std::string&>();
        for (const auto& [name, value] : names)
            if (name == text) {
                out = value;
                return;
            }
        Fail(key, fmt::format("unknown name \"{}\", expected one of {}", engine::BoundedJson::Excerpt(text),
                              choices));
    }
    if (v->is_number_integer()) {
        std::int64_t n = v->get<std::int64_t>();
        bool known =
            n == 0 || std::any_of(names.begin(), names.end(), [n](auto& e) { return e.second == n; });
        if (!known) Fail(key, fmt::format("unknown value {}, expected one of {}", n, choices));
        // The cast loses nothing: n is 0 or equals one of the int values in `names`.
        out = static_cast<int>(n);
        return;
    }
    Fail(key, fmt::format("expected one of {} (or its number), {}", choices, Got(*v)));
}

bool JsonAssetReader::ReadObject(std::string_view key, const ReadFields& read) {
    const json* v = Find(key);
    if (!v) return false;
    // The nested reader has its own list of read keys, so equal names in parent and child do not
    // hide each other's warnings.
    Walk(*v, _source, PointerTo(key), read);
    return true;
}

bool JsonAssetReader::ReadObjects(std::string_view key, std::size_t maxEntries, const ReadFields& read) {
    const json* v = FindArray(key, maxEntries, "objects");
    if (!v) return false;
    // Elements before a bad one have already gone through `read` when the throw comes, so a caller
    // that wants all or nothing must stage its results.
    for (std::size_t i = 0; i < v->size(); ++i)
        Walk((*v)[i], _source, PointerTo(key) + "/" + std::to_string(i), read);
    return true;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

void JsonAssetReader::ReadColor(std::string_view key, engine::Color& out) {
    std::string text;
    // An absent key leaves the text empty, so it takes the same way out as "".
    Read(key, text);
    if (text.empty()) return;
    if (text[0] != '#' || (text.size() != 7 && text.size() != 9))
        Fail(key, fmt::format("\"{}\" is not a colour; expected \"#RRGGBB\" or \"#RRGGBBAA\"",
                              engine::BoundedJson::Excerpt(text)));
    // Alpha starts at 1, so the six-digit form is opaque.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) Fail(key, fmt::format("\"{}\" is not a colour; expected hex digits", text));
        // i runs over 1, 3, 5 and, with alpha, 7, and i / 2 maps these to channels 0 to 3.
        // "#FF8000" gives 1, about 0.502, 0 and alpha 1.
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
}

} // namespace game

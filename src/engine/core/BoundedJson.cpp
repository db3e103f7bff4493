/*
 * Turns JSON text into a value in two passes: the first only walks the text and stops at an error
 * or at too much nesting, the second builds the value. A failure in either leaves as an Error.
 * Library messages go through Reason, which drops the tag and shortens the quoted token, then
 * through Excerpt, which limits the length and flattens line breaks.
 */
#include "engine/core/BoundedJson.h"

#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
using nlohmann::json;

// A first pass that builds nothing: it only counts the nesting and keeps the first error.
class DepthCheck : public nlohmann::json_sax<json> {
public:
    explicit DepthCheck(int maxDepth) : _maxDepth(maxDepth) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    // Returning false ends the walk. Numbers too large for a double arrive here too, not only bad
    // syntax.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        _error = BoundedJson::Reason(e);
        return false;
    }

    const std::string& ErrorText() const { return _error; }

private:
    // Arrays and objects share the count: with a limit of 2, the third bracket of [[[ makes the
    // depth 3 and ends the walk there.
    bool Enter() {
        if (++_depth <= _maxDepth) return true;
        _error = fmt::format("nested deeper than {} levels", _maxDepth);
        return false;
    }
    bool Leave() {
        --_depth;
        return true;
    }

    int _maxDepth;
    int _depth = 0;
    std::string _error;
};
} // namespace

json BoundedJson::Parse(std::string_view text, int maxDepth) {
    DepthCheck check(maxDepth);
    if (!json::sax_parse(text.begin(), text.end(), &check))
        throw Error(check.ErrorText().empty() ? std::string("not a JSON text") : check.ErrorText());
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        throw Error(Reason(e));
    }
}

std::string BoundedJson::Reason(const std::exception& e) {
    std::string_view what = e.what();
    if (what.starts_with("[json.exception."))
        if (auto tag = what.find("] "); tag != std::string_view::npos) what.remove_prefix(tag + 2);
    // "...; last read: '<token>'" quotes the file, and a token can be a whole line of it.
    constexpr std::string_view kLastRead = "; last read: '";
    auto quoted = what.find(kLastRead);
    constexpr std::size_t kReason = 400;
    if (quoted == std::string_view::npos) return Excerpt(what, kReason);
    std::string_view token = what.substr(quoted + kLastRead.size());
    // The closing quote goes so that the format below puts back exactly one, whether or not the
    // token is cut.
    if (token.ends_with('\'')) token.remove_suffix(1);
    constexpr std::size_t kToken = 40;
    std::string cut(token.substr(0, kToken));
    if (token.size() > kToken) cut += "...";
    return Excerpt(fmt::format("{}{}{}'", what.substr(0, quoted), kLastRead, cut), kReason);
}

std::string BoundedJson::Excerpt(std::string_view text, std::size_t length) {
    auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    std::string out;
    // The dots take 3 bytes, so at length 140 a text of 143 bytes stays whole: cutting it would
    // save nothing.
    if (text.size() <= length + 3) {
        out = text;
    } else {
        // Cut between characters, not inside one.
        std::size_t head = length * 2 / 7, tail = text.size() - (length - length * 2 / 7);
        while (head > 0 && continuation(text[head])) --head;
        while (tail < text.size() && continuation(text[tail])) ++tail;
        // At length 140, a text of 200 bytes keeps bytes 0 to 39 and 100 to 199. Stepping off
        // UTF-8 continuation bytes only widens the gap, so the result never exceeds length + 3.
        out = fmt::format("{}...{}", text.substr(0, head), text.substr(tail));
    }
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

} // namespace engine

#pragma once
// Damage for JSON texts, shared by the fuzzers of the save record and of the authored files: bytes
// flipped, cut, inserted and copied; values of other types, out of range or nested far beyond any
// parser's stack; keys added, dropped and swapped; lists blown up. `keys` are the names a reader
// knows, so structural damage reaches its value checks and not only its parser.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace fuzzkit {

// Sanitizer builds run several times slower: the tests feed them a share of the inputs.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// The log off while a fuzzer runs (readers warn about every damaged input), as it was afterwards.
class QuietLog {
public:
    QuietLog() : _wasOn(engine::Log::Enabled()) { engine::Log::SetEnabled(false); }
    ~QuietLog() { engine::Log::SetEnabled(_wasOn); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    bool _wasOn;
};

class Mutator {
public:
    Mutator(std::uint32_t seed, std::vector<std::string> keys) : _rng(seed), _keys(std::move(keys)) {
        _keys.push_back("other");
        for (const auto& k : _keys) _tokens.push_back("\"" + k + "\"");
    }

    std::size_t Below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(_rng);
    }
    const std::string& Pick(const std::vector<std::string>& from) { return from[Below(from.size())]; }

    // A third of the texts are damaged byte by byte, a third are well-formed JSON with damaged values,
    // and a third both. A seed that is not JSON is damaged byte by byte only.
    std::string Mutate(const std::string& seed) {
        std::size_t mode = Below(3);
        std::string text = seed;
        if (mode != 0 && nlohmann::json::accept(seed)) text = MutateStructure(seed);
        if (mode != 1)
            for (std::size_t steps = 1 + Below(3); steps > 0; --steps) MutateOnce(text);
        return text;
    }

    // One in `rarity` calls nests deeper than any stack holds; the rest stay near what a reader sees.
    std::size_t Depth(std::size_t rarity = 200) {
        if (Below(rarity) == 0) return 100000 + Below(2000000);
        return 1 + Below(Below(2) ? 64 : 5000);
    }

    nlohmann::json RandomValue(int depth) {
        using nlohmann::json;
        switch (Below(depth > 3 ? 7 : 11)) {
        case 0:
            return nullptr;
        case 1:
            return Below(2) == 1;
        case 2: {
            static const std::int64_t ints[] = {0,
                                                -1,
                                                1,
                                                2,
                                                3,
                                                100,
                                                2147483647,
                                                2147483648LL,
                                                -2147483648LL,
                                                -2147483649LL,
                                                1000000000,
                                                INT64_MIN,
                                                INT64_MAX};
            return ints[Below(std::size(ints))];
        }
        case 3:
            return std::uint64_t{18446744073709551615u};
        case 4: {
            static const double floats[] = {0.5,   -0.0,   1e300, -1e300, 3.4028235e38, 3.5e38,
                                            1e-45, 1e-320, 42.0,  99.999, 1e9,          -1e9};
            return floats[Below(std::size(floats))];
        }
        case 5: {
            std::string text;
            for (std::size_t n = Below(12); n > 0; --n) text += static_cast<char>(Below(256));
            return text; // bytes that are not UTF-8 are replaced when written
        }
        case 6:
            return Pick(_keys);
        case 7: {
            json a = json::array();
            for (std::size_t n = Below(4); n > 0; --n) a.push_back(RandomValue(depth + 1));
            return a;
        }
        case 8: {
            json o = json::object();
            for (std::size_t n = Below(4); n > 0; --n) o[Pick(_keys)] = RandomValue(depth + 1);
            return o;
        }
        case 9: // a long text
            return std::string(1 + Below(Below(2) ? 100 : 20000), static_cast<char>('a' + Below(26)));
        default: { // nested as deep as the writer can go without a deep stack
            json v = 1;
            for (std::size_t n = 1 + Below(150); n > 0; --n) v = json::array({std::move(v)});
            return v;
        }
        }
    }

    std::string MutateStructure(const std::string& seed) {
        using nlohmann::json;
        json doc = json::parse(seed);
        for (std::size_t steps = 1 + Below(4); steps > 0; --steps) {
            // Walk down to a random node.
            json* node = &doc;
            while ((node->is_object() || node->is_array()) && !node->empty() && Below(3) != 0) {
                auto it = node->begin();
                std::advance(it, static_cast<std::ptrdiff_t>(Below(node->size())));
                node = &*it;
            }
            switch (Below(5)) {
            case 0:
                *node = RandomValue(0);
                break;
            case 1: // a key, known or not, with any value
                if (node->is_object()) (*node)[Pick(_keys)] = RandomValue(1);
                break;
            case 2: // an entry dropped
                if (node->is_object() && !node->empty()) {
                    auto it = node->begin();
                    std::advance(it, static_cast<std::ptrdiff_t>(Below(node->size())));
                    node->erase(it);
                } else if (node->is_array() && !node->empty()) {
                    node->erase(Below(node->size()));
                }
                break;
            case 3: // an entry repeated
                if (node->is_array() && !node->empty()) node->push_back((*node)[Below(node->size())]);
                break;
            default: // a list blown up, now and then past any limit
                if (node->is_array() && !node->empty()) {
                    json one = (*node)[Below(node->size())];
                    std::size_t n = Below(20) == 0 ? 1000 + Below(30000) : Below(8);
                    // A few megabytes at most: the point is the count, not a slow fuzzer.
                    n = std::min(n,
                                 (std::size_t{4} << 20) /
                                     (one.dump(-1, ' ', false, json::error_handler_t::replace).size() + 1));
                    for (; n > 0; --n) node->push_back(one);
                }
                break;
            }
        }
        return doc.dump(-1, ' ', false, json::error_handler_t::replace);
    }

    void MutateOnce(std::string& t) {
        static const std::vector<std::string> tokens = {"{",
                                                        "}",
                                                        "[",
                                                        "]",
                                                        "\"",
                                                        ",",
                                                        ":",
                                                        "null",
                                                        "true",
                                                        "false",
                                                        "-",
                                                        "0",
                                                        "1e999",
                                                        "-1e999",
                                                        "1e400",
                                                        "-1e400",
                                                        "1e-400",
                                                        "18446744073709551616",
                                                        "-9223372036854775809",
                                                        "2147483648",
                                                        "-2147483649",
                                                        "3.5",
                                                        "-0",
                                                        "99999999999999999999999999999999999999",
                                                        "\"\\ud800\"",
                                                        "\"\\u0000\"",
                                                        "\"\\uDFFF\\uD800\"",
                                                        "\xC3",
                                                        "\xFF",
                                                        "\xC0\xAF",
                                                        "\xED\xA0\x80",
                                                        "\xF4\x90\x80\x80",
                                                        "\xE2\x82",
                                                        std::string(1, '\0')};
        static const std::vector<std::string> values = {"\"text\"",
                                                        "123",
                                                        "[]",
                                                        "{}",
                                                        "null",
                                                        "false",
                                                        "-7",
                                                        "[1,2]",
                                                        "{\"a\":1}",
                                                        "1e308",
                                                        "-1e308",
                                                        "1e400",
                                                        "[null,true,{}]",
                                                        "[3.4e38,-3.5e38,1e-45]",
                                                        "2147483647",
                                                        "-2147483648",
                                                        "1000000000",
                                                        "[1000000000,1000000000]"};
        switch (Below(10)) {
        case 0: // bit flip
            if (!t.empty()) t[Below(t.size())] ^= static_cast<char>(1u << Below(8));
            break;
        case 1: // truncation
            t.resize(Below(t.size() + 1));
            break;
        case 2: { // deletion of a span
            std::size_t at = Below(t.size() + 1);
            t.erase(at, 1 + Below(16));
            break;
        }
        case 3: { // random bytes
            std::string bytes;
            for (std::size_t n = 1 + Below(8); n > 0; --n) bytes += static_cast<char>(Below(256));
            t.insert(Below(t.size() + 1), bytes);
            break;
        }
        case 4: // a token that means something to a JSON reader, or a known key
            t.insert(Below(t.size() + 1), Below(2) ? Pick(tokens) : Pick(_tokens));
            break;
        case 5: { // a value of another type
            std::size_t colon = FindFrom(t, ':', Below(t.size() + 1));
            if (colon == std::string::npos) break;
            std::size_t end = t.find_first_of(",}", colon + 1);
            if (end == std::string::npos) end = t.size();
            t.replace(colon + 1, end - colon - 1, Pick(values));
            break;
        }
        case 6: { // deep nesting, balanced or not
            std::size_t colon = FindFrom(t, ':', Below(t.size() + 1));
            std::size_t at = colon == std::string::npos ? Below(t.size() + 1) : colon + 1;
            std::size_t depth = Depth();
            bool arrays = Below(2) == 0;
            std::string nest(depth, arrays ? '[' : '{');
            if (!arrays) {
                // {"k":{"k":... so that objects nest as deep as arrays do.
                nest.clear();
                for (std::size_t i = 0; i < depth; ++i) nest += "{\"k\":";
            }
            nest += '1';
            if (Below(2)) nest.append(depth, arrays ? ']' : '}');
            t.insert(at, nest);
            break;
        }
        case 7: { // a span copied elsewhere
            if (t.empty()) break;
            std::size_t from = Below(t.size());
            std::string span = t.substr(from, 1 + Below(40));
            t.insert(Below(t.size() + 1), span);
            break;
        }
        case 8: { // a number made huge, negative or fractional
            std::size_t at = t.find_first_of("0123456789", Below(t.size() + 1));
            if (at == std::string::npos) break;
            static const char* const numbers[] = {"4294967296",  "-1",        "1.5",  "1e40",
                                                  "-2147483649", "0.0000001", "1e400"};
            t.replace(at, 1, numbers[Below(std::size(numbers))]);
            break;
        }
        default: { // a key swapped for another
            std::size_t quote = FindFrom(t, '"', Below(t.size() + 1));
            if (quote == std::string::npos) break;
            std::size_t end = t.find('"', quote + 1);
            if (end == std::string::npos) break;
            t.replace(quote, end - quote + 1, Below(2) ? Pick(tokens) : Pick(_tokens));
            break;
        }
        }
    }

    // Every key of a document, once each: what its reader knows.
    static void CollectKeys(const nlohmann::json& doc, std::vector<std::string>& keys) {
        std::vector<const nlohmann::json*> todo{&doc};
        while (!todo.empty()) {
            const nlohmann::json* node = todo.back();
            todo.pop_back();
            if (node->is_object())
                for (const auto& [key, value] : node->items()) {
                    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
                    todo.push_back(&value);
                }
            else if (node->is_array())
                for (const auto& value : *node) todo.push_back(&value);
        }
    }

private:
    static std::size_t FindFrom(const std::string& t, char c, std::size_t from) {
        auto it = std::find(t.begin() + static_cast<std::ptrdiff_t>(std::min(from, t.size())), t.end(), c);
        return it == t.end() ? std::string::npos : static_cast<std::size_t>(it - t.begin());
    }

    std::mt19937 _rng;
    std::vector<std::string> _keys;
    std::vector<std::string> _tokens;
};

} // namespace fuzzkit

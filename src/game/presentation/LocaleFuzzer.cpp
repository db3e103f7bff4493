/*
 * Tests the locale parser by building damaged texts and comparing its table with one made by a
 * simpler second implementation. Run gathers the seed texts once, then mutates and checks one
 * input at a time, counting failures and keeping the first description. Check compares the two
 * tables first, then tests rules that must hold whatever the model says, including that stripping
 * leaves no control character. The random choices all come from one generator built from the
 * caller's seed, so their order is part of what makes a run repeatable.
 */
#include "game/presentation/LocaleFuzzer.h"

#include <algorithm>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Resources.h"
#include "game/framework/CRandom.h"
#include "game/presentation/Locale.h"
#include "game/presentation/LocalizationLoader.h"
#include "game/presentation/SupportedCultures.h"

namespace game {
namespace {
// The format written the slow, obvious way, to compare the parser against.
std::vector<std::string> Split(const std::string& s, char sep) {
    // Starts with one empty piece so that back() is valid from the first character. "a::b" gives
    // "a", "" and "b", and an empty string gives one empty piece.
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Must stay independent of LocalizationLoader's code: sharing a helper with the parser would hide
// the same mistake on both sides.
std::map<std::string, std::string> Model(std::string_view text) {
    std::string all(text);
    if (all.rfind("\xEF\xBB\xBF", 0) == 0) all.erase(0, 3);
    std::map<std::string, std::string> table;
    for (const std::string& line : Split(all, '\n')) {
        std::vector<std::string> pieces;
        for (std::string& p : Split(line, ':'))
            if (!p.empty()) pieces.push_back(std::move(p));
        // The comment test looks at the first non-empty piece, so "://a:b" is a comment too, while
        // "  // a:b" is a key that starts with spaces.
        if (pieces.empty() || pieces[0].rfind("//", 0) == 0) continue;
        std::string value;
        // The colon goes before each value piece but the first: "a:b:c::d:" gives key a with the
        // value "b:c:d".
        for (std::size_t i = 1; i < pieces.size(); ++i) value += (i > 1 ? ":" : "") + pieces[i];
        // Assignment lets the last of several equal keys win, as the parser does.
        table[pieces[0]] = value;
    }
    return table;
}

std::string Printable(std::string_view s) {
    std::string out;
    // Reports stay on one short line: at most 60 bytes are shown, and a byte outside printable
    // ASCII becomes an escape, so a newline appears as \x0A.
    for (char c : s.substr(0, 60)) {
        auto u = static_cast<unsigned char>(c);
        out += u >= 0x20 && u < 0x7F ? std::string(1, c) : fmt::format("\\x{:02X}", u);
    }
    return out;
}

// Written apart from the stripping code it judges. A C2 byte counts only together with a following
// 80..9F byte; alone it is not reported.
bool HasControl(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(s[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

const std::vector<std::string>& Tokens() {
    // Fragments that matter to the line rules or to the lookups, which random bytes would seldom
    // form. The zero byte needs the count constructor, because a "\0" literal would convert to an
    // empty string.
    static const std::vector<std::string> tokens{":",
                                                 "::",
                                                 "\n",
                                                 "\r\n",
                                                 "\r",
                                                 "//",
                                                 std::string(1, '\0'),
                                                 "\t",
                                                 "\xC2\x85",
                                                 "\xC2\x9F",
                                                 "\xEF\xBB\xBF",
                                                 "\xFF",
                                                 "\xD0",
                                                 "\xD0\x9F",
                                                 "{0}",
                                                 "{",
                                                 "}",
                                                 "$",
                                                 "*",
                                                 "|",
                                                 " ",
                                                 "// x:y\n",
                                                 ":\n",
                                                 "\n\n"};
    return tokens;
}

std::vector<std::string> Seeds() {
    // The hand-made texts keep the list non-empty even when no culture file loads, which Mutate
    // relies on when it picks a seed. The byte-order mark is a literal of its own because the 'f'
    // of "first" would otherwise be read as part of the hex escape.
    std::vector<std::string> seeds{
        "title:Harvest: now\ntitle2::x\nempty:\n:x\n// note:text\n:::\ncr:value\r\n",
        "\xEF\xBB\xBF"
        "first:one\nfirst:two\nsingle\n  // spaced:kept\n",
        "a:b:c::d:\n\n\nk:\t tab \x7F\xC2\x80\n",
    };
    for (std::string_view culture : SupportedCultures::Cultures) {
        std::string path = LocalizationLoader::ConstructCulturePath(culture);
        if (auto text = engine::Resources::LoadText(path)) seeds.push_back(std::move(*text));
    }
    return seeds;
}

std::string Mutate(const std::vector<std::string>& seeds, CRandom& rnd) {
    const std::string& seed = seeds[static_cast<std::size_t>(rnd.Next(static_cast<int>(seeds.size())))];
    // A window keeps inputs short, so each one stresses the line rules rather than the allocator.
    std::size_t window = static_cast<std::size_t>(rnd.Range(0, 2048));
    // A seed longer than the window is cut at a random offset: with 5000 bytes and a window of
    // 1000 the offset is drawn from Next(4000), so a full window remains. A cut may fall inside a
    // line or a UTF-8 character, which gives the parser broken input as well.
    std::size_t from =
        seed.size() > window ? static_cast<std::size_t>(rnd.Next(static_cast<int>(seed.size() - window))) : 0;
    std::string s = seed.substr(from, window);
    int mutations = rnd.Range(1, 9);
    for (int m = 0; m < mutations; ++m) {
        // The + 1 lets the position be the end of the text, where inserting and erasing are still
        // valid.
        std::size_t at = s.empty() ? 0 : static_cast<std::size_t>(rnd.Next(static_cast<int>(s.size()) + 1));
        std::size_t span = static_cast<std::size_t>(rnd.Range(1, 32));
        switch (rnd.Next(7)) {
        case 0:
            // Overwriting needs an existing byte, so the end position is pulled back to the last
            // one and an empty text is left alone.
            if (!s.empty()) s[std::min(at, s.size() - 1)] = static_cast<char>(rnd.Next(256));
            break;
        // Two of the seven cases insert a token, which makes this the likeliest mutation.
        case 1:
        case 2: {
            const auto& tokens = Tokens();
            s.insert(at, tokens[static_cast<std::size_t>(rnd.Next(static_cast<int>(tokens.size())))]);
            break;
        }
        case 3:
            s.erase(at, span);
            break;
        case 4:
            // substr makes a copy first, so the text isn't read while it is being changed.
            // Repeating a stretch can produce duplicate keys and doubled separators.
            s.insert(at, s.substr(at, span));
            break;
        case 5:
            for (std::size_t i = 0; i < span; ++i)
                s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(rnd.Next(256)));
            break;
        default: {
            const std::string& other =
                seeds[static_cast<std::size_t>(rnd.Next(static_cast<int>(seeds.size())))];
            std::size_t o =
                other.empty() ? 0 : static_cast<std::size_t>(rnd.Next(static_cast<int>(other.size())));
            // Splices in up to four times `span` bytes from a seed, which may be the same one;
            // substr shortens the piece at the seed's end.
            s.insert(at, other.substr(o, span * 4));
            break;
        }
        }
    }
    return s;
}
} // namespace

std::string LocaleFuzzer::Check(std::string_view text) {
    LocalizationLoader::Table table;
    LocalizationLoader::Parse(text, table);
    auto model = Model(text);
    // With equal sizes, finding each model key in the table below also proves that the table has
    // no extra keys.
    if (table.size() != model.size())
        return fmt::format("{} keys, the format gives {}", table.size(), model.size());
    for (const auto& [key, value] : model) {
        auto it = table.find(key);
        if (it == table.end()) return fmt::format("key \"{}\" missing", Printable(key));
        if (it->second != value)
            return fmt::format("key \"{}\": \"{}\", the format gives \"{}\"", Printable(key),
                               Printable(it->second), Printable(value));
    }
    // These rules don't depend on the model, so they also catch a mistake that it shares with the
    // parser.
    for (const auto& [key, value] : table) {
        if (key.empty() || key.starts_with("//") || key.find_first_of(":\n") != std::string::npos)
            return fmt::format("unusable key \"{}\"", Printable(key));
        if (value.find('\n') != std::string::npos || value.starts_with(':') || value.ends_with(':') ||
            value.find("::") != std::string::npos)
            return fmt::format("key \"{}\": malformed value \"{}\"", Printable(key), Printable(value));
        if (HasControl(Locale::StripControl(value)))
            return fmt::format("key \"{}\": control characters survive stripping", Printable(key));
    }
    return {};
}

LocaleFuzzer::Report LocaleFuzzer::Run(int inputs, int seed) {
    Report report;
    const std::vector<std::string> seeds = Seeds();
    CRandom rnd(seed);
    for (int i = 0; i < inputs; ++i) {
        std::string text = Mutate(seeds, rnd);
        std::string problem = Check(text);
        ++report.inputs;
        if (problem.empty()) continue;
        // The counter is compared before it is raised, so only the first failure is described,
        // with its index in the run.
        if (report.failures++ == 0) report.firstFailure = fmt::format("input {}: {}", i, problem);
    }
    return report;
}

} // namespace game

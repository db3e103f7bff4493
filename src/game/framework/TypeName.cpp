/*
 * Turns a compiler type name into a short readable one in two steps, demangling and then stripping
 * qualifiers, and caches the result per type.
 */
#include "game/framework/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace game {
namespace {

// The demangler allocates its result with malloc, hence the std::free deleter. On failure the
// mangled name is used.
std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

// Drops every "qualifier::" so nested template arguments read bare too.
std::string StripNamespaces(std::string_view full) {
    constexpr std::string_view kAnonymous = "(anonymous namespace)::";
    std::string out;
    out.reserve(full.size());
    // Where the current identifier starts in `out`; a "::" cuts back to it. In
    // "game::Singleton<game::GameManager>" the first cut is to 0, '<' moves the mark to 10, and
    // the second cut leaves "Singleton<".
    std::size_t wordStart = 0;
    for (std::size_t i = 0; i < full.size();) {
        // Tested before "::", because the ')' would move the mark and keep this qualifier in the
        // output.
        if (full.substr(i).starts_with(kAnonymous)) {
            i += kAnonymous.size();
            continue;
        }
        if (full.substr(i).starts_with("::")) {
            out.resize(wordStart);
            i += 2;
            continue;
        }
        char c = full[i];
        out += c;
        bool identifier =
            c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!identifier) wordStart = out.size();
        ++i;
    }
    return out;
}

} // namespace

const std::string& TypeName(const std::type_info& type) {
    // Map nodes stay put on a rehash, so returned references remain valid as names are added.
    static std::unordered_map<std::type_index, std::string> names;
    auto it = names.find(type);
    if (it == names.end()) it = names.emplace(type, StripNamespaces(Demangle(type.name()))).first;
    return it->second;
}

} // namespace game

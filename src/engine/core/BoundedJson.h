#pragma once
// JSON from files we did not write. nlohmann's parser is iterative, but copying, dumping and comparing
// a value recurse over its depth, so a text nested deeper than its reader expects is refused before
// any value is built. Every problem (malformed text, a number beyond a double, the depth) comes back
// as one Error whose text says what and where, without the library's "[json.exception...]" tag.
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct BoundedJson {
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // maxDepth counts nested arrays and objects: {"a": [1]} is 2 deep.
    static nlohmann::json Parse(std::string_view text, int maxDepth);
    // The library's message without its tag, on one line and with the text it last read cut short;
    // for exceptions thrown by readers of a parsed value too.
    static std::string Reason(const std::exception& e);
    // A name or value from a file as a one-line message can carry it: line breaks become spaces and
    // the middle of a long text is left out (the end of a path, its file name, says the most).
    static std::string Excerpt(std::string_view text, std::size_t length = 140);
};

} // namespace engine

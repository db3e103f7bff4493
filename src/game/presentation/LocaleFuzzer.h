#pragma once
// Randomised mutation of locale texts against the parser: every mutated text must give the same
// table as a plain split-and-join model of the format, and a table every lookup can use.
#include <string>
#include <string_view>

namespace game {

class LocaleFuzzer {
public:
    struct Report {
        int inputs = 0;
        int failures = 0;
        std::string firstFailure;
    };

    // `inputs` mutations of the shipped locale texts and a few hand-made lines, from `seed`.
    static Report Run(int inputs, int seed);
    // What is wrong with the table parsed from `text`; empty when it is sound.
    static std::string Check(std::string_view text);
};

} // namespace game

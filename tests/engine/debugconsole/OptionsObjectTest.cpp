/*
 * Checks a registry of named options that a console can list by category, read, write and invoke.
 * Each option reaches its value through a getter and setter, so the tests write through the
 * registry and read back what landed in the page. Values travel as doubles whatever the kind, and
 * each kind decides how an incoming number is adjusted or refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/debugconsole/OptionsObject.h"

using namespace engine;

namespace {

// The callbacks capture this, so a Page must stay where it was built; a copy's options would still
// write to the first one.
struct Page {
    double scale = 1;
    double count = 0;
    double kind = 1;
    double flag = 0;
    int resets = 0;
    OptionsObject options;

    Page() {
        options.AddFloat(
            "Time", "Scale", [this] { return scale; }, [this](double v) { scale = v; },
            OptionRange{0, 3, 0.1});
        options.AddInt(
            "Spawn", "Count", [this] { return count; }, [this](double v) { count = v; });
        options.AddEnum(
            "Time", "Kind", {{"None", -1}, {"Light", 1}, {"Heavy", 7}}, [this] { return kind; },
            [this](double v) { kind = v; });
        options.AddBool(
            "Spawn", "Flag", [this] { return flag; }, [this](double v) { flag = v; });
        options.AddAction("Time", "Reset", [this] { ++resets; });
    }
};

} // namespace

TEST(OptionsObjectTest, CategoriesKeepTheOrderOfTheirFirstOptionAndHoldTheirOwn) {
    Page page;
    EXPECT_EQ(page.options.Categories(), (std::vector<std::string>{"Time", "Spawn"}));
    std::vector<std::string> time;
    for (const Option* o : page.options.InCategory("Time")) time.push_back(o->name);
    EXPECT_EQ(time, (std::vector<std::string>{"Scale", "Kind", "Reset"}));
    const Option* scale = page.options.Find("Scale");
    ASSERT_NE(scale, nullptr);
    ASSERT_TRUE(scale->range.has_value());
    EXPECT_EQ(scale->range->max, 3);
    EXPECT_EQ(scale->range->step, 0.1);
    EXPECT_FALSE(page.options.Find("Count")->range.has_value());
}

// Scale clamps to 0..3 and snaps to steps of 0.1, so 1.26 gives 1.3 and 9 gives 3. Count has no
// range, so -40 passes and 2.6 only rounds. Kind takes listed values alone: 2 is refused and the
// old 1 stays.
TEST(OptionsObjectTest, SetClampsSnapsAndRoundsAsTheKindAsks) {
    struct Case {
        const char* name;
        double in;
        bool accepted;
        double out;
    } cases[] = {
        {"Scale", 1.23, true, 1.2}, {"Scale", 1.26, true, 1.3}, {"Scale", 9, true, 3}, {"Scale", -1, true, 0},
        {"Count", 2.6, true, 3},    {"Count", -40, true, -40},  {"Kind", 7, true, 7},  {"Kind", 2, false, 1},
        {"Flag", 0.5, true, 1},     {"Scale", NAN, false, 1},   {"Nope", 1, false, 0},
    };
    for (const Case& c : cases) {
        // A fresh page per case lets a refused write show the starting value.
        Page page;
        EXPECT_EQ(page.options.Set(c.name, c.in), c.accepted) << c.name << " " << c.in;
        if (page.options.Find(c.name)) {
            EXPECT_NEAR(*page.options.Get(c.name), c.out, 1e-9) << c.name << " " << c.in;
        }
    }
}

TEST(OptionsObjectTest, ActionsAreInvokedByNameAndPropertiesAreNot) {
    Page page;
    EXPECT_TRUE(page.options.Invoke("Reset"));
    EXPECT_FALSE(page.options.Invoke("Scale"));
    EXPECT_FALSE(page.options.Set("Reset", 1));
    EXPECT_FALSE(page.options.Get("Reset").has_value());
    EXPECT_EQ(page.resets, 1);
}

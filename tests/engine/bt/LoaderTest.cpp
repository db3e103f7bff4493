// Tree files: everything a file can say, and the loud failures of a bad one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <glm/vec3.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/bt/BehaviourTree.h"

namespace {

using namespace engine::bt;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A type of the game's own; the fixture registers it with a reader, so a file can write it as
// text.
enum class Mode { Calm, Busy };

// Registered without a reader, so a file can declare a variable of this type but cannot write a
// literal for it.
struct ScanData {
    int hits = 0;
};

// Has one parameter for each kind of value a file can set. A Shared field holds either a literal
// of its own or a link to a blackboard variable; a plain member such as mask takes literals only.
class Move : public Action {
public:
    void BindParams(Params& params) override {
        params.Bind("on", on);
        params.Bind("count", count);
        params.Bind("radius", radius);
        params.Bind("offset", offset);
        params.Bind("label", label);
        params.Bind("mode", mode);
        params.Bind("scan", scan);
        params.Bind("mask", mask);
    }
    // Lets a test look at the task that Instantiate created inside the tree. The pointer is good
    // only while that tree lives, and the next Move to be set up replaces it.
    void Setup(const TaskContext&) override { last = this; }
    Status Update() override { return Status::Success; }

    Shared<bool> on = false;
    Shared<int> count = 0;
    Shared<float> radius = 45.0f;
    Shared<glm::vec3> offset;
    Shared<std::string> label;
    Shared<Mode> mode = Mode::Calm;
    Shared<ScanData> scan;
    int mask = 0; // literal only
    static inline Move* last = nullptr;
};

class See : public Condition {
public:
    bool Check() override { return true; }
};

class Loading : public ::testing::Test {
protected:
    Loading() {
        registry.RegisterType<ScanData>("ScanData");
        // The reader reports a bad value by throwing. The loader turns that into a LoadError that
        // names the entry and keeps this text, so "Sleepy" ends up as "expects Mode: not a mode".
        registry.RegisterType<Mode>("Mode", [](const nlohmann::json& j) {
            if (j == "Calm") return Mode::Calm;
            if (j == "Busy") return Mode::Busy;
            throw std::invalid_argument("not a mode: " + j.dump());
        });
        registry.Register<Move>("Move");
        registry.Register<See>("See");
    }
    TaskRegistry registry;
};

TEST_F(Loading, AFileSetsLiteralsAndVariablesOfEveryType) {
    const auto path = std::filesystem::temp_directory_path() / "bt_loader_happy.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the same path.
    std::ofstream(path) << R"({
        "comment": "every kind of value",
        "variables": {
            "Flag": {"type": "bool", "value": true},
            "Reach": {"type": "float", "value": 12},
            "Where": {"type": "vec3", "value": [1, 2, 3]},
            "Name": {"type": "string", "value": "north"},
            "Mood": {"type": "Mode", "value": "Busy"},
            "Scan": "ScanData",
            "Thing": "any",
            "Raw": "pointer"
        },
        "root": {"type": "PrioritySelector", "order": "authored", "comment": "top", "children": [
            {"task": "See", "invert": true},
            {"type": "Inverter", "child": {"task": "Move", "params": {
                "on": "$Flag", "count": -3, "radius": "$Reach", "offset": [0.5, 0, -1],
                "label": "$$literal", "mode": "$Mood", "scan": "$Scan", "mask": 6}}}
        ]}
    })";
    const TreeAsset asset = TreeAsset::Load(path.string(), registry);
    // Removed before Instantiate, which shows that the asset needs nothing more from the disk once
    // it is loaded.
    std::filesystem::remove(path);
    EXPECT_EQ(asset.Source(), path.string());

    Tree tree = asset.Instantiate();
    // Set by Setup while the tree was being instantiated; no tick is needed before the parameters
    // can be read.
    const Move& move = *Move::last;
    Blackboard& board = tree.GetBlackboard();
    // All eight declarations count, including Scan, Thing and Raw, which use the short form with a
    // type and no starting value.
    EXPECT_EQ(board.Size(), 8u);
    EXPECT_TRUE(move.on.Get());
    EXPECT_EQ(move.count.Get(), -3);
    // The file writes 12 without a fraction: a whole number is accepted for a float, while the
    // bad-file cases show that 1.5 is refused for an int.
    EXPECT_FLOAT_EQ(move.radius.Get(), 12.0f);
    EXPECT_EQ(move.offset.Get(), glm::vec3(0.5f, 0.0f, -1.0f));
    // A single leading dollar names a variable; a doubled one stands for a real dollar, so
    // "$$literal" is read as the text "$literal".
    EXPECT_EQ(move.label.Get(), "$literal");
    EXPECT_EQ(move.mode.Get(), Mode::Busy);
    EXPECT_EQ(move.mask, 6);
    EXPECT_EQ(*board.Find<glm::vec3>("Where"), glm::vec3(1, 2, 3));
    EXPECT_EQ(*board.Find<std::string>("Name"), "north");
    // The type names "any" and "pointer" are stored as std::any and void*, and Find has to be
    // asked for exactly these types.
    EXPECT_NE(board.Find<std::any>("Thing"), nullptr);
    EXPECT_NE(board.Find<void*>("Raw"), nullptr);

    EXPECT_TRUE(move.radius.IsBound());
    EXPECT_EQ(move.radius.VariableName(), "Reach");
    EXPECT_FALSE(move.count.IsBound());
    *board.Find<float>("Reach") = 3.0f;
    // A bound parameter reads the board each time and keeps no copy, so writing 3 there replaces
    // the 12 that Get returned above.
    EXPECT_FLOAT_EQ(move.radius.Get(), 3.0f);

    EXPECT_EQ(tree.Tick(), Status::Failure); // inverted See fails, inverted Move fails
}

// One broken document and what its message must hold. The pointer is a JSON Pointer to the faulty
// entry, in which a slash inside a key is written ~1, so "a/b" shows up as a~1b; "(document)" is
// used when no single entry is to blame.
struct BadFile {
    const char* what;
    const char* text;
    const char* pointer;
    const char* problem;
};

// To cover a new check in the loader, add a row here. The rows differ in one mistake only, so that
// the expected entry cannot be reported for some other reason.
TEST_F(Loading, ABadFileNamesTheFileTheEntryAndTheProblem) {
    const BadFile cases[] = {
        {"unknown task", R"({"root": {"type": "Sequence", "children": [{"task": "See"}, {"task": "Nope"}]}})",
         "/root/children/1", R"(unknown task "Nope")"},
        {"unknown node type", R"({"root": {"type": "Parallel", "children": [{"task": "See"}]}})", "/root",
         R"(unknown node type "Parallel")"},
        {"text for a float", R"({"root": {"task": "Move", "params": {"radius": "far"}}})",
         "/root/params/radius", R"(parameter "radius" expects float: got string "far")"},
        {"fraction for an int", R"({"root": {"task": "Move", "params": {"count": 1.5}}})",
         "/root/params/count", "expects int"},
        {"short vector", R"({"root": {"task": "Move", "params": {"offset": [1, 2]}}})", "/root/params/offset",
         "expects vec3"},
        {"bad game value", R"({"root": {"task": "Move", "params": {"mode": "Sleepy"}}})", "/root/params/mode",
         "expects Mode: not a mode"},
        {"variable of another type",
         R"({"variables": {"Flag": "bool"}, "root": {"task": "Move", "params": {"radius": "$Flag"}}})",
         "/root/params/radius", R"(parameter "radius" is float but variable "$Flag" is bool)"},
        {"undeclared variable", R"({"root": {"task": "Move", "params": {"radius": "$Reach"}}})",
         "/root/params/radius", R"(unknown variable "$Reach")"},
        {"misspelt parameter", R"({"root": {"task": "Move", "params": {"radus": 3}}})", "/root/params/radus",
         R"(task "Move" has no parameter "radus")"},
        {"literal for a variable-only type", R"({"root": {"task": "Move", "params": {"scan": 3}}})",
         "/root/params/scan", "no literal form"},
        {"variable for a literal-only field",
         R"({"variables": {"M": "int"}, "root": {"task": "Move", "params": {"mask": "$M"}}})",
         "/root/params/mask", "takes a literal value, not a variable"},
        {"inverted action", R"({"root": {"task": "Move", "invert": true}})", "/root/invert",
         "applies to conditions only"},
        {"empty composite", R"({"root": {"type": "Selector", "children": []}})", "/root",
         "non-empty \"children\""},
        {"bad order", R"({"root": {"type": "Selector", "order": "random", "children": [{"task": "See"}]}})",
         "/root/order", "\"authored\" or \"priority\""},
        {"decorator without child", R"({"root": {"type": "Inverter"}})", "/root", "needs a \"child\""},
        {"type and task", R"({"root": {"type": "Sequence", "task": "See"}})", "/root", "not both"},
        {"misspelt key", R"({"root": {"type": "Sequence", "chidren": []}})", "/root/chidren",
         R"(unknown key "chidren")"},
        {"no root", R"({"variables": {}})", "(document)", "needs a \"root\""},
        {"unknown variable type", R"({"variables": {"a/b": "vec4"}, "root": {"task": "See"}})",
         "/variables/a~1b", R"(unknown type "vec4")"},
        {"bad starting value",
         R"({"variables": {"S": {"type": "float", "value": []}}, "root": {"task": "See"}})",
         "/variables/S/value", "the value expects float"},
        {"deep entry",
         R"({"root": {"type": "Inverter", "child": {"type": "Selector", "children": [
             {"task": "See"}, {"task": "Move", "params": {"on": 1}}]}}})",
         "/root/child/children/1/params/on", "expects bool"},
    };
    for (const BadFile& c : cases) {
        try {
            // Nothing is opened under this name; Parse only puts it in front of its messages.
            TreeAsset::Parse(c.text, "ai/bad.json", registry);
            // Reached only when the bad text was accepted. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const LoadError& e) {
            // The colon after the pointer makes the match exact: "/root: " is not satisfied by a
            // message about "/root/order".
            EXPECT_THAT(e.what(), StartsWith(std::string("ai/bad.json: ") + c.pointer + ": ")) << c.what;
            EXPECT_THAT(e.what(), HasSubstr(c.problem)) << c.what;
        }
    }
}

// What a damaged or hostile file can ask for is bounded; each is refused with the entry and the limit,
// never by running out of stack or memory.
TEST_F(Loading, HostileSizesAreRefusedWithTheLimit) {
    // Repeats open and close around one leaf: nest("[", "1", "]", 3) gives [[[1]]]. Depth is a
    // plain count, so the text can be far deeper than any real file.
    auto nest = [](const std::string& open, const std::string& leaf, const std::string& close, int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += leaf;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // Gives n copies of the same condition with commas between them and none in front of the
    // first, ready to be placed inside a children array.
    auto tasks = [](std::size_t n) {
        std::string list;
        for (std::size_t i = 0; i < n; ++i) list += std::string(i ? "," : "") + R"({"task": "See"})";
        return list;
    };
    // Each of these sequences is 18 nodes, itself and 17 tasks. The 64 copies below make 1152
    // nodes, past the limit of 1024, while no single list has more than the 64 children allowed,
    // so only the node limit can refuse the file.
    std::string wide = R"({"type": "Sequence", "children": [)" + tasks(17) + "]}";
    std::string many;
    for (int i = 0; i < 64; ++i) many += (i ? "," : "") + wide;
    std::string variables;
    // The <= is deliberate: it declares one variable more than MaxVariables allows, which gives
    // the 257 against 256 in the expected message.
    for (std::size_t i = 0; i <= TreeAsset::MaxVariables; ++i)
        variables += (i ? ",\"v" : "\"v") + std::to_string(i) + "\": \"int\"";
    struct Case {
        const char* what;
        std::string text;
        const char* pointer;
        const char* problem;
    };
    // The million arrays and the number overflow have to be refused while the text is still being
    // parsed, so they are reported as invalid JSON and not by entry. The other rows are
    // well-formed JSON that breaks a limit of the tree itself.
    const Case cases[] = {
        {"a million nested arrays", "{\"root\": " + nest("[", "1", "]", 1000000) + "}", "invalid JSON",
         "nested deeper than"},
        {"a number beyond a double", R"({"root": {"task": "Move", "params": {"radius": 1e400}}})",
         "invalid JSON", "number overflow"},
        {"decorators too deep",
         "{\"root\": " + nest(R"({"type": "Inverter", "child": )", R"({"task": "See"})", "}", 40) + "}",
         "/root/child", "nested deeper than 32 levels"},
        {"composites too deep",
         "{\"root\": " + nest(R"({"type": "Sequence", "children": [)", R"({"task": "See"})", "]}", 33) + "}",
         "/root/children/0", "nested deeper than 32 levels"},
        {"too many children", R"({"root": {"type": "Sequence", "children": [)" + tasks(65) + "]}}",
         "/root/children", "65 children, at most 64"},
        {"too many nodes", R"({"root": {"type": "Sequence", "children": [)" + many + "]}}", "/root/children/",
         "more than 1024 nodes"},
        {"too many variables", "{\"variables\": {" + variables + R"(}, "root": {"task": "See"}})",
         "/variables", "257 variables, at most 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            TreeAsset::Parse(c.text, "ai/bad.json", registry);
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            // No colon after the pointer here, unlike the test above: the depth and node limits
            // strike somewhere further down, so the rows give only the beginning of the path.
            EXPECT_THAT(e.what(), StartsWith(std::string("ai/bad.json: ") + c.pointer));
            EXPECT_THAT(e.what(), HasSubstr(c.problem));
            // Some of these inputs are megabytes long or dozens of levels deep; the message must
            // not quote them or their whole path.
            EXPECT_LT(std::string(e.what()).size(), 400u) << "a message for one line";
        }
    }
}

// Covers text that breaks off in the middle and a path that cannot be opened. ThrowsMessage also
// fails if nothing is thrown or if the exception is not a LoadError.
TEST_F(Loading, UnreadableFilesFailWithTheirName) {
    EXPECT_THAT([&] { TreeAsset::Parse("{\"root\": ", "ai/cut.json", registry); },
                ::testing::ThrowsMessage<LoadError>(StartsWith("ai/cut.json: invalid JSON")));
    EXPECT_THAT([&] { TreeAsset::Load("/nonexistent/ai/tree.json", registry); },
                ::testing::ThrowsMessage<LoadError>(HasSubstr("/nonexistent/ai/tree.json: cannot open")));
}

} // namespace

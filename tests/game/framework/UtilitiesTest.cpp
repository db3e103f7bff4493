/*
 * Covers the small helpers of the framework: cached number texts, the shared string builder, type
 * and object names, active checks, the scene singleton, two kinds of scene component, ranged rolls
 * and the seeded generator. Several of them keep static state, so the order of calls matters: the
 * string cache is purged before each test, the builder is cleared after use, and the singleton's
 * objects are destroyed before their test ends. Where reuse is the point, the tests compare
 * addresses or entry counts, not only text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/framework/CRandom.h"
#include "game/framework/DataAsset.h"
#include "game/framework/DebugDisabled.h"
#include "game/framework/DebugEnabled.h"
#include "game/framework/DisableOnAwake.h"
#include "game/framework/RangedFloat.h"
#include "game/framework/SB.h"
#include "game/framework/SceneExt.h"
#include "game/framework/Singleton.h"
#include "game/framework/StringCache.h"
#include "game/framework/TypeName.h"

using namespace engine;
using namespace game;

namespace {
struct Probe : Component {
    using Component::Component;
};
struct PlantKind : DataAsset {
    using DataAsset::DataAsset;
};
struct Registry : Singleton<Registry> {
    using Singleton::Singleton;
};
// Wraps another type, so that a qualifier inside template arguments is tested too.
template <class T> struct Holder {};

class UtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleSink(false);
        // The cache is static, so entries from an earlier test would otherwise upset the counts
        // and the first lookups.
        StringCache::PurgeCache();
    }
    Scene scene;
};
} // namespace

namespace game {
// Sits directly in the game namespace, while the types above are in the unnamed one, so both kinds
// of qualifier have to be stripped from the names.
struct VisibilitySystem {};
} // namespace game

// StringCache and SB.

TEST_F(UtilitiesTest, CachedTextsAreServedFromTheCache) {
    const std::string& first = StringCache::CachedString(42);
    EXPECT_EQ(first, "42");
    // Comparing addresses proves that the second call returns the stored text, not an equal new
    // one; the 64-bit 42 shares that entry.
    EXPECT_EQ(&StringCache::CachedString(42), &first);
    EXPECT_EQ(&StringCache::CachedString(std::int64_t{42}), &first);
    // This value does not fit in 32 bits, so it would come out wrong if the 64-bit overload
    // narrowed it.
    EXPECT_EQ(StringCache::CachedString(std::int64_t{-9000000000}), "-9000000000");
    EXPECT_EQ(StringCache::CachedString(true), "true");
    EXPECT_EQ(StringCache::CachedString(false), "false");
    EXPECT_EQ(&StringCache::GetPercentageString(12.5f), &StringCache::GetPercentageString(12.5));

    EXPECT_GT(StringCache::CachedCount(), 0u);
    StringCache::PurgeCache();
    EXPECT_EQ(StringCache::CachedCount(), 0u);
    // After the purge the text is built afresh. The earlier reference is not used again, since its
    // entry is gone.
    EXPECT_EQ(StringCache::CachedString(42), "42");
}

// Warmed before play, what a match shows is already there: a value shown for the first time adds
// nothing (and so allocates nothing in the middle of play).
TEST_F(UtilitiesTest, APrewarmedCacheHoldsTheClockCountsAndEveryPercentage) {
    StringCache::Prewarm();
    // Taken before the lookups, because a miss would add an entry and raise the count compared at
    // the end.
    const std::size_t warmed = StringCache::CachedCount();
    EXPECT_EQ(StringCache::CachedDoubleString(7), "07");
    EXPECT_EQ(StringCache::CachedString(256), "256");
    for (double p : {0.0, 0.1, 12.3, 57.8, 99.9, 100.0}) StringCache::GetPercentageString(p);
    EXPECT_EQ(StringCache::GetPercentageString(12.3f), "12.3%");
    EXPECT_EQ(StringCache::CachedCount(), warmed);
}

TEST_F(UtilitiesTest, DoubleDigitAndPercentageTexts) {
    // The zero is put in front of the whole text, sign included, so -3 reads 0-3, while -10
    // already has two digits and gets none.
    const std::pair<int, const char*> doubles[] = {{7, "07"},  {0, "00"},   {9, "09"},
                                                   {12, "12"}, {-3, "0-3"}, {-10, "-10"}};
    for (auto [value, text] : doubles) EXPECT_EQ(StringCache::CachedDoubleString(value), text) << value;
    // A two-digit value is the plain text, whichever of the two asked first.
    EXPECT_EQ(&StringCache::CachedDoubleString(12), &StringCache::CachedString(12));

    const std::pair<double, const char*> percentages[] = {{12.5, "12.5%"}, {3, "3.0%"},   {100, "100.0%"},
                                                          {0, "0.0%"},     {0.1, "0.1%"}, {-2.5, "-2.5%"}};
    for (auto [value, text] : percentages) EXPECT_EQ(StringCache::GetPercentageString(value), text) << value;
    // Float values that are not exact in binary still read with their one decimal.
    EXPECT_EQ(StringCache::GetPercentageString(12.3f), "12.3%");
    // As a float, 0.7 is slightly below 0.7, so cutting off after one decimal would give 0.6; the
    // text has to be rounded.
    EXPECT_EQ(StringCache::GetPercentageString(0.7f), "0.7%");
}

TEST_F(UtilitiesTest, SharedBuilderAppendsTextsCharactersAndNumbers) {
    SB::AppendNew("Level ", 3, '/', std::int64_t{10});
    SB::Append(std::string(" x"), 1.5f, ' ', -2.25);
    EXPECT_EQ(SB::GetString(), "Level 3/10 x1.5 -2.25");
    // The text is returned first and the builder emptied afterwards, as the next line confirms.
    EXPECT_EQ(SB::ToStringClear(), "Level 3/10 x1.5 -2.25");
    EXPECT_EQ(SB::GetString(), "");
    SB::Append("a");
    // AppendNew drops what the builder held, so the "a" is gone; a plain Append would have given
    // "ab".
    SB::AppendNew("b");
    EXPECT_EQ(SB::GetString(), "b");
    // The builder is shared, so nothing is left in it for the next user.
    SB::Clear();
}

// Names and scene helpers.

TEST_F(UtilitiesTest, TypeNamesAreBareAndPrefixesNameTheObject) {
    EXPECT_EQ(TypeName<VisibilitySystem>(), "VisibilitySystem");
    EXPECT_EQ(TypeName<Holder<game::VisibilitySystem>>(), "Holder<VisibilitySystem>");
    EXPECT_EQ(TypeName<Singleton<Registry>>(), "Singleton<Registry>");

    auto& go = scene.CreateGameObject("Harvester");
    // Held as a Component reference on purpose: the name must come from the object's real type,
    // Probe, not from the type of the reference. The DataAsset below does the same.
    Component& probe = go.AddComponent<Probe>();
    EXPECT_EQ(SceneExt::ComponentName(probe), "Probe:: (Harvester) ");
    PlantKind wheat("Wheat");
    const DataAsset& asset = wheat;
    EXPECT_EQ(SceneExt::DataAssetName(asset), "PlantKind:: (Wheat) ");
}

TEST_F(UtilitiesTest, IsActiveNeedsAnExistingActiveEnabledThing) {
    auto& parent = scene.CreateGameObject("parent");
    auto& child = scene.CreateGameObject("child", &parent.transform());
    auto& probe = child.AddComponent<Probe>();
    Ref<Probe> ref(probe);
    EXPECT_TRUE(SceneExt::IsActive(&probe));
    EXPECT_TRUE(SceneExt::IsActive(&child));
    EXPECT_TRUE(SceneExt::IsActive(ref));

    probe.SetEnabled(false);
    EXPECT_FALSE(SceneExt::IsActive(&probe));
    probe.SetEnabled(true);
    parent.SetActive(false);
    // The probe and its object are still switched on themselves; the inactive parent alone makes
    // both checks false.
    EXPECT_FALSE(SceneExt::IsActive(&probe));
    EXPECT_FALSE(SceneExt::IsActive(&child));
    EXPECT_TRUE(child.activeSelf());

    // Destroying the parent takes the child and its probe along. Only the Ref may be asked from
    // here on, as the raw addresses no longer point to live objects.
    scene.DestroyImmediate(parent);
    EXPECT_FALSE(SceneExt::IsActive(ref));
    // The casts choose the overload, as a bare nullptr would not say which one is meant.
    EXPECT_FALSE(SceneExt::IsActive(static_cast<const Component*>(nullptr)));
    EXPECT_FALSE(SceneExt::IsActive(static_cast<const GameObject*>(nullptr)));
}

TEST_F(UtilitiesTest, SingletonIsFoundByASceneSearchAndForgottenWhenDestroyed) {
    LogCapture log;
    // Both lookups return null when the scene has no instance, but only Instance logs an error, so
    // the silent one is checked first, against an empty log.
    EXPECT_EQ(Registry::InstanceNoVerbose(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(Registry::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("Registry:: "));
    EXPECT_FALSE(Registry::ObjectExists());

    auto& first = scene.CreateGameObject("first").AddComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), &first);
    EXPECT_TRUE(Registry::ObjectExists());
    // The stored one wins while it lives.
    auto& second = scene.CreateGameObject("second").AddComponent<Registry>();
    // With the first object inactive, a new search could well prefer the second; getting the first
    // back shows that the stored pointer is used.
    first.gameObject().SetActive(false);
    EXPECT_EQ(Registry::Instance(), &first);

    scene.DestroyImmediate(first.gameObject());
    // False although the second registry is alive: ObjectExists looks only at the stored instance,
    // and it takes the Instance call below to search the scene again.
    EXPECT_FALSE(Registry::ObjectExists());
    EXPECT_EQ(Registry::Instance(), &second);
    // Leaves no stored instance behind for code that runs after this test.
    scene.DestroyImmediate(second.gameObject());
}

// Scene components.

TEST_F(UtilitiesTest, DisableOnAwakeHidesItsObjectWhenItWakes) {
    auto& shown = scene.CreateGameObject("shown");
    shown.AddComponent<DisableOnAwake>();
    // The object is active, so the component wakes inside AddComponent and the object is already
    // hidden when that call returns.
    EXPECT_FALSE(shown.activeSelf());

    auto& parent = scene.CreateGameObject("parent");
    parent.SetActive(false);
    auto& later = scene.CreateGameObject("later", &parent.transform());
    later.AddComponent<DisableOnAwake>();
    EXPECT_TRUE(later.activeSelf()); // not awake yet
    // Activating the parent wakes the child's component for the first time, which then switches
    // its own object off.
    parent.SetActive(true);
    EXPECT_FALSE(later.activeSelf());
}

TEST_F(UtilitiesTest, DebugComponentsLogEachEnableAndDisable) {
    LogCapture log;
    auto& go = scene.CreateGameObject("Truck");
    // Added to an active object, this logs "enabled" at once, while adding DebugDisabled logs
    // nothing. The three switches that follow supply the other lines, four in all.
    go.AddComponent<DebugEnabled>();
    go.AddComponent<DebugDisabled>();
    go.SetActive(false);
    go.SetActive(true);
    go.SetActive(false);
    std::vector<std::string> lines;
    for (auto& l : log.Lines()) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Object Truck enabled", "Disabled object Truck",
                                               "Object Truck enabled", "Disabled object Truck"}));
}

// Ranges and CRandom.

TEST_F(UtilitiesTest, RangedFloatRollsWithinItsRangeFromTheSharedSource) {
    RangedFloat volume{0.95f, 1.0f, 0.0f, 1.0f};
    // Seeding makes the 200 rolls repeatable. Seeding again with 5 further down must give the
    // first roll back exactly, which shows that Roll draws from Random.
    Random::InitState(5);
    std::vector<float> rolls;
    for (int i = 0; i < 200; ++i) {
        rolls.push_back(volume.Roll());
        EXPECT_GE(rolls.back(), 0.95f);
        EXPECT_LE(rolls.back(), 1.0f);
    }
    Random::InitState(5);
    EXPECT_EQ(volume.Roll(), rolls.front());
    // With both ends equal, the roll can only be that value.
    EXPECT_FLOAT_EQ((RangedFloat{2.0f, 2.0f}).Roll(), 2.0f);
}

// Expected values come from a separate implementation of the generator, written from the algorithm
// alone; the seed-0 sequence also matches the published values of the classic generator.
TEST_F(UtilitiesTest, CRandomMatchesTheReferenceSequences) {
    struct Case {
        int seed;
        int first[5];
        int afterWrap[3]; // steps 56..58: both indices have wrapped
    };
    const Case cases[] = {
        {0,
         {1559595546, 1755192844, 1649316166, 1198642031, 442452829},
         {1885901857, 1772582790, 1579254086}},
        {INT_MIN,
         {1559595546, 1755192844, 1649316172, 1198642031, 442452829},
         {1885901857, 1772582790, 1579254100}},
        {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}, {333461483, 2039758977, 182621155}},
        {42, {1434747710, 302596119, 269548474, 1122627734, 361709742}, {1107915559, 109080762, 902729453}},
        // The seed that zeroes the first entry.
        {161803398,
         {1639093931, 386245568, 1693263304, 12808401, 104424774},
         {1282783151, 501168601, 866667600}},
    };
    for (const Case& c : cases) {
        CRandom r(c.seed);
        for (int v : c.first) EXPECT_EQ(r.Next(), v) << c.seed;
        // Five values are read above and 50 skipped here, so the next three are steps 56 to 58.
        for (int i = 0; i < 50; ++i) r.Next();
        for (int v : c.afterWrap) EXPECT_EQ(r.Next(), v) << c.seed;
    }
    // The first value for seed 0 divided by INT_MAX: 1559595546 / 2147483647 is about 0.72624.
    EXPECT_DOUBLE_EQ(CRandom(0).NextDouble(), 0.7262432699679598);
}

TEST_F(UtilitiesTest, CRandomDrawsAndSeedEquivalences) {
    // One generator per kind of draw, all from the same seed, so that no draw shifts another's
    // sequence.
    CRandom next(7), small(7), large(7), floats(7);
    // The first sample for seed 7 is about 0.383. Times 10 it is cut to 3; times the span of 7 it
    // is cut to 2, and adding -3 gives -1, the first entry of the next table. The upper bound is
    // excluded, so Range(-3, 4) reaches 3 at most.
    const int nextMax[] = {3, 8, 6, 0, 3, 6, 0, 9};
    const int smallRange[] = {-1, 3, 1, -3, -1, 1, -3, 3};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(next.Next(10), nextMax[i]) << i;
        EXPECT_EQ(small.Range(-3, 4), smallRange[i]) << i;
    }
    // A span wider than int takes two steps per draw.
    for (int v : {822959690, -1419354886, -786909591, -91104739}) EXPECT_EQ(large.Range(INT_MIN, INT_MAX), v);
    // The same samples stretched over a span of 3.5: 0.383 * 3.5 - 1 is about 0.341.
    for (float v : {0.34127163887023926f, 2.0493948459625244f, 1.313285231590271f})
        EXPECT_EQ(floats.Range(-1.0f, 2.5f), v);

    // |INT_MIN| is taken as INT_MAX, and a seed's sign does not matter.
    CRandom minSeed(INT_MIN), maxSeed(INT_MAX), minus(-5), plus(5);
    // Assertions end the test at the first difference, since after that the remaining draws would
    // most likely differ as well.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(minSeed.Next(), maxSeed.Next());
        ASSERT_EQ(minus.Next(), plus.Next());
    }
    // The state is plain data: a copy carries on the same sequence.
    CRandom copy = plus;
    // The copy is taken 100 draws into the sequence. If the two shared their state, each call
    // would move the other on and the values would not match.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(copy.Next(), plus.Next());
}

/*
 * Reads sound events and makes their clips by synthesis, sharing each clip between the events that
 * name it. Load or Parse reads the JSON; a clip already made is attached at once, and otherwise a
 * job is queued and the event added to its waiting list. Pump works the queue in order within a
 * time budget, and delivering a clip fills the waiting events, so a returned event may still lack
 * clips. Events, clips, jobs and the time spent share one static store, which Clear replaces.
 */
#include "game/presentation/audio/AudioLibrary.h"

#include <charconv>
#include <chrono>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/audio/Audio.h"
#include "game/presentation/audio/MusicScore.h"
#include "game/presentation/audio/MusicSynth.h"
#include "game/presentation/audio/ReadBounded.h"
#include "game/presentation/audio/SfxRecipes.h"
#include "game/presentation/audio/SimpleAudioEvent.h"
#include "game/presentation/audio/Synth.h"

namespace game {
namespace {
constexpr std::string_view kOwner = "AudioLibrary";

// A clip still to be made, and the events waiting for it.
struct Job {
    // The text as written in the event, which is also the key in `clips`, so "name" and "name:0"
    // are separate entries.
    std::string reference;
    std::vector<std::shared_ptr<SimpleAudioEvent>> waiting;
    // Set for music alone; a null score tells Work that the job is a recipe.
    std::unique_ptr<MusicScore> score;
    std::unique_ptr<MusicSynth> music;
};

struct Store {
    // Keyed by the path from PathOf, while `clips` is keyed by clip reference.
    std::unordered_map<std::string, std::shared_ptr<SimpleAudioEvent>> events;
    std::unordered_map<std::string, std::shared_ptr<const engine::AudioClip>> clips;
    std::deque<Job> jobs;
    double synthMs = 0;
};
Store& S() {
    static Store s;
    return s;
}

// The slash alone tells a music score from a recipe name.
bool IsScore(std::string_view reference) {
    return reference.find('/') != std::string_view::npos;
}

// "name" or "name:variant"; false when the variant is not a number.
bool SplitRecipe(std::string_view reference, std::string_view& name, int& variant) {
    name = reference;
    variant = 0;
    const auto colon = reference.find(':');
    if (colon == std::string_view::npos) return true;
    name = reference.substr(0, colon);
    const std::string_view number = reference.substr(colon + 1);
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), variant);
    // The whole rest must be a number: "hit:3" gives variant 3, while "hit:3x" and "hit:" fail.
    return ec == std::errc() && end == number.data() + number.size();
}

// Nothing is heard on the null device (or before any device): clips there are silent stand-ins
// of the right length, made without synthesis.
bool Audible() {
    const auto output = engine::AudioDevice::Current();
    return output == engine::AudioOutput::Default || output == engine::AudioOutput::Loopback;
}

std::shared_ptr<const engine::AudioClip> MakeClip(std::string_view reference, const SynthesizedSound& sound) {
    return engine::AudioClip::FromFloat(std::string(reference), sound.samples, sound.channels, synth::Rate);
}

// The clip of a recipe now; null when there is no such recipe.
std::shared_ptr<const engine::AudioClip> RenderRecipe(std::string_view reference) {
    std::string_view name;
    int variant = 0;
    if (!SplitRecipe(reference, name, variant)) return nullptr;
    auto sound = SfxRecipes::Render(name, variant);
    return sound ? MakeClip(reference, *sound) : nullptr;
}

void Deliver(Job& job, std::shared_ptr<const engine::AudioClip> clip) {
    // Stored first, so later events find the clip without a job. Clips join an event as they
    // become ready, which need not be the order in its file.
    S().clips[job.reference] = clip;
    for (auto& event : job.waiting) event->Clips.push_back(clip);
}

// One step of the oldest job, or all of it; true when it is finished.
bool Work(Job& job, double budgetMs) {
    const auto start = std::chrono::steady_clock::now();
    bool done = true;
    if (!job.score) {
        // A recipe is made in one go whatever the budget; music alone is split into steps.
        Deliver(job, RenderRecipe(job.reference));
    } else {
        // The score's content moves into the synth, but the `score` pointer stays set, so later
        // steps still take this branch.
        if (!job.music) job.music = std::make_unique<MusicSynth>(std::move(*job.score));
        done = job.music->Run(budgetMs);
        if (done) Deliver(job, MakeClip(job.reference, job.music->Take()));
    }
    S().synthMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return done;
}

// The clip for an event being read: made or stood in at once, or queued to be made.
void AddClip(JsonAssetReader& r, std::string_view reference, const std::shared_ptr<SimpleAudioEvent>& event) {
    const std::string key(reference);
    Store& s = S();
    if (auto it = s.clips.find(key); it != s.clips.end()) {
        event->Clips.push_back(it->second);
        return;
    }
    // One job per reference, however many events want it. An event naming the same clip twice
    // waits twice and gets it twice.
    for (Job& job : s.jobs)
        if (job.reference == key) {
            job.waiting.push_back(event);
            return;
        }
    Job job;
    job.reference = key;
    float seconds = 0;
    int channels = 1;
    if (IsScore(reference)) {
        job.score = std::make_unique<MusicScore>(MusicScore::Load(reference));
        seconds = job.score->LengthSeconds();
        channels = 2;
    } else {
        std::string_view name;
        int variant = 0;
        std::optional<float> length;
        if (SplitRecipe(reference, name, variant)) length = SfxRecipes::Length(name);
        // Fail must not return here, as the next line reads `length`.
        if (!length) r.Fail("Clips", fmt::format("no sound named \"{}\"", reference));
        seconds = *length;
    }
    if (!Audible()) {
        auto clip = engine::AudioClip::Silent(key, synth::Frames(seconds), channels, synth::Rate);
        // The silent clip is cached like a real one, so it stays under this reference until Clear.
        // The job built above is dropped.
        s.clips[key] = clip;
        event->Clips.push_back(std::move(clip));
        return;
    }
    job.waiting.push_back(event);
    s.jobs.push_back(std::move(job));
}

void ReadRange(JsonAssetReader& r, std::string_view key, RangedFloat& range) {
    std::vector<float> values;
    r.Read(key, values);
    // A missing or empty range keeps the event's default.
    if (values.empty()) return;
    if (values.size() != 2) r.Fail(key, "expected [min, max]");
    // The limits come from the range itself. With limits 0 and 2, [0.5, 1.5] passes, while [1.5,
    // 0.5] and [0.5, 3] fail.
    if (values[0] > values[1] || values[0] < range.rangeMin || values[1] > range.rangeMax)
        r.Fail(key, fmt::format("expected {} <= min <= max <= {}", range.rangeMin, range.rangeMax));
    range.MinValue = values[0];
    range.MaxValue = values[1];
}

void Read(JsonAssetReader& r, const std::shared_ptr<SimpleAudioEvent>& event) {
    SimpleAudioEvent& e = *event;
    std::string clips;
    r.Require("Clips");
    r.Read("Clips", clips);
    std::size_t at = 0, count = 0;
    while (at < clips.size()) {
        std::size_t end = clips.find(' ', at);
        if (end == std::string::npos) end = clips.size();
        // Skips the empty pieces between repeated spaces: "a  b:2" gives "a" and "b:2".
        if (end > at) {
            const std::string_view reference(clips.data() + at, end - at);
            // Counted before AddClip, so a reference over the limit starts no work.
            if (++count > AudioLibrary::MaxClips)
                r.Fail("Clips", fmt::format("more than {} clips", AudioLibrary::MaxClips));
            AddClip(r, reference, event);
        }
        at = end + 1;
    }
    ReadRange(r, "Volume", e.Volume);
    ReadRange(r, "Pitch", e.Pitch);
    r.Read("DelayBeforePlaying", e._delayBeforePlaying);
    if (e._delayBeforePlaying < 0 || e._delayBeforePlaying > 10)
        r.Fail("DelayBeforePlaying", "must be 0 to 10 s");
    r.Read("FadeOutDuration", e._fadeOutDuration);
    if (e._fadeOutDuration < 0 || e._fadeOutDuration > 10) r.Fail("FadeOutDuration", "must be 0 to 10 s");
    r.Read("RandomSampleTime", e._randomSampleTime);
    r.Read("IsLooping", e._isLooping);
    r.Read("Priority", e._priority);
    if (e._priority < 0 || e._priority > 256) r.Fail("Priority", "must be 0 to 256");
    r.Read("SpatialBlend", e._spatialBlend);
    if (e._spatialBlend < 0 || e._spatialBlend > 1) r.Fail("SpatialBlend", "must be 0 to 1");
    std::string group;
    r.Read("AudioMixerGroup", group);
    if (group.size() > 32) r.Fail("AudioMixerGroup", "longer than 32 characters");
    // Without a group name the event keeps its null group.
    if (!group.empty()) e._audioMixerGroup = engine::AudioMixerGroup::Get(group);
}

} // namespace

std::string AudioLibrary::PathOf(std::string_view eventName) {
    // "click" becomes "audio/click"; a name with a slash is taken as a full path.
    if (eventName.find('/') != std::string_view::npos) return std::string(eventName);
    return "audio/" + std::string(eventName);
}

AudioEventRef AudioLibrary::Load(std::string_view eventName) {
    const std::string path = PathOf(eventName);
    // Later calls share the same event object, so a change to it is seen by all its holders.
    if (auto it = S().events.find(path); it != S().events.end()) return it->second;
    auto event = std::make_shared<SimpleAudioEvent>();
    JsonAssetReader::ReadFile(path, kOwner, [&event](JsonAssetReader& r) { Read(r, event); });
    event->SetName(std::string(eventName));
    // Stored after reading, so the cache does not hold a half-read event.
    S().events[path] = event;
    return event;
}

AudioEventRef AudioLibrary::Parse(std::string_view text, std::string_view file) {
    // The event itself is not cached, but its clips use the same cache and queue as loaded ones.
    auto event = std::make_shared<SimpleAudioEvent>();
    JsonAssetReader::ReadText(text, file, kOwner, [&event](JsonAssetReader& r) { Read(r, event); });
    event->SetName(std::string(file));
    return event;
}

std::shared_ptr<const engine::AudioClip> AudioLibrary::Clip(std::string_view reference) {
    const std::string key(reference);
    if (auto it = S().clips.find(key); it != S().clips.end()) return it->second;
    for (Job& job : S().jobs)
        if (job.reference == key) {
            // Finishes the whole queue, since jobs run in order. This removes jobs from the
            // container being looped over, so the return must follow directly.
            FinishPending();
            return S().clips[key];
        }
    const auto start = std::chrono::steady_clock::now();
    // Made on the spot, outside the queue and whether or not the device is audible.
    auto clip = IsScore(reference) ? MakeClip(reference, MusicSynth::Render(MusicScore::Load(reference)))
                                   : RenderRecipe(reference);
    S().synthMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // An unknown recipe gives null, which is not cached.
    if (clip) S().clips[key] = clip;
    return clip;
}

bool AudioLibrary::Pump(double budgetMs) {
    const auto start = std::chrono::steady_clock::now();
    auto& jobs = S().jobs;
    while (!jobs.empty()) {
        // Each job gets what the earlier ones left: of 4 ms, a first job taking 1.5 ms leaves 2.5
        // ms. A recipe can overrun this, as it is not split.
        const double left =
            budgetMs -
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (left <= 0) break;
        // An unfinished job stays at the front and goes on at the next call.
        if (!Work(jobs.front(), left)) break;
        jobs.pop_front();
    }
    return jobs.empty();
}

void AudioLibrary::FinishPending() {
    // Infinity minus the elapsed time is still infinity, so the budget test does not end the loop.
    Pump(std::numeric_limits<double>::infinity());
}

bool AudioLibrary::IsPending(const AudioEvent& event) {
    // Compares addresses, so the event must be the very object that was loaded, not a copy.
    for (const Job& job : S().jobs)
        for (const auto& waiting : job.waiting)
            if (waiting.get() == &event) return true;
    return false;
}

void AudioLibrary::Clear() {
    // Events still held elsewhere live on, but clips they were waiting for will not arrive, as the
    // jobs are gone.
    S() = Store{};
}

double AudioLibrary::SynthMilliseconds() {
    // Sums the time spent in queued work and in direct Clip calls since the last Clear.
    return S().synthMs;
}

} // namespace game

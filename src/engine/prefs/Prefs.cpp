// [SECTION] Encoding
// [SECTION] Loading
// [SECTION] Values
// [SECTION] Saving
#include "engine/prefs/Prefs.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsRecord.h"

namespace engine {
namespace {
// The new record already sits under the first name while RefreshBackup uses the second, so the two
// must differ. Both live beside their targets, which keeps the final renames within one directory.
constexpr const char* TempName = "prefs.json.tmp";
constexpr const char* BackupTempName = "prefs.json.bak.tmp";
// The store holds flat values; a later version may nest a little, never this deep.
constexpr int kMaxDepth = 16;
// A record is a few kilobytes; a file this large is not one of ours.
constexpr std::size_t kMaxFileBytes = 64 << 20;

// Expects errno values, which is what the generic category describes: ENOENT becomes "No such file
// or directory".
std::string ErrorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Sortable and unique enough for a file that breaks once in a long while; MoveAside adds a
// counter if two land in the same millisecond.
std::string UtcStamp() {
    // One clock reading supplies both parts, so the milliseconds belong to the same second as the
    // text. Zero padding keeps names in time order: 7 ms past the second ends in ".007Z".
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return fmt::format("{}.{:03}Z", text, millis);
}

// [SECTION] Encoding

template <class Values> std::string Encode(const Values& values) {
    // Starts as an explicit object because a default json value is null: an empty store must
    // encode as {} or Decode would refuse it.
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, value] : values)
        std::visit([&, &key = key](const auto& v) { data[key] = v; }, value);
    // Invalid UTF-8 in a string would make dump throw; storing U+FFFD beats losing the save.
    return PrefsRecord::Wrap(data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// JSON integers arrive as 64-bit values, so Decode checks them against these before narrowing:
// 2147483647 loads as an int, 2147483648 is skipped with a warning.
constexpr std::int64_t IntMin = std::numeric_limits<int>::min();
constexpr std::int64_t IntMax = std::numeric_limits<int>::max();

// Returns false with the reason in `why` when the record as a whole is unusable, and leaves
// `values` untouched in that case. A single entry of an unsupported type or range costs just that
// entry.
template <class Values> bool Decode(std::string_view file, Values& values, std::string& why) {
    std::string_view text;
    if (!PrefsRecord::Unwrap(file, text, why)) return false;
    nlohmann::json data;
    try {
        data = BoundedJson::Parse(text, kMaxDepth);
    } catch (const BoundedJson::Error& e) {
        why = fmt::format("the data is not JSON we can read: {}", e.what());
        return false;
    }
    if (!data.is_object()) {
        why = "the data is not an object";
        return false;
    }
    values.clear();
    for (auto& [key, value] : data.items()) {
        // The parser keeps non-negative integers as unsigned and negative ones as signed, hence
        // two integer branches. A float keeps its type across a save because 3.0 is dumped with
        // its decimal point and comes back as a float, not an int.
        if (value.is_number_unsigned() &&
            value.template get<std::uint64_t>() <= static_cast<std::uint64_t>(IntMax)) {
            values.emplace(key, value.template get<int>());
        } else if (value.is_number_integer() && !value.is_number_unsigned() &&
                   value.template get<std::int64_t>() >= IntMin &&
                   value.template get<std::int64_t>() <= IntMax) {
            values.emplace(key, value.template get<int>());
        } else if (value.is_number_float() &&
                   std::abs(value.template get<double>()) <= std::numeric_limits<float>::max()) {
            values.emplace(key, static_cast<float>(value.template get<double>()));
        } else if (value.is_string()) {
            values.emplace(key, value.template get<std::string>());
        } else {
            // The checksum passed, so this was written on purpose (a later version?): keep the rest.
            Log::Warningf("Prefs:: skipping \"{}\": {} is not an int, float or string", key,
                          value.type_name());
        }
    }
    return true;
}
} // namespace

// [SECTION] Loading

Prefs Prefs::Open(std::filesystem::path dir, std::shared_ptr<PrefsFileSystem> fs) {
    // The directory and file system must be set before Load, which uses both. A null `fs` selects
    // the real one.
    Prefs prefs;
    prefs._dir = std::move(dir);
    prefs._fs = fs ? std::move(fs) : std::make_shared<PrefsFileSystem>();
    prefs.Load();
    return prefs;
}

// Tries the primary, then the backup, then settles for an empty store. A directory that cannot be
// created is only logged, and loading goes on.
void Prefs::Load() {
    if (int error = _fs->CreateDirectories(_dir))
        Log::Errorf("Prefs:: cannot create {}: {}", _dir.string(), ErrorText(error));
    // A save that was cut short leaves its temporary file; it never holds the only copy of a record.
    for (const char* name : {TempName, BackupTempName}) _fs->Remove(_dir / name);
    std::string text;
    // Only a primary that loaded fills _primaryText. After a fallback it stays empty, which makes
    // the next Save write even without changes and skip RefreshBackup, so the good backup is not
    // replaced.
    if (LoadFile(_dir / FileName, text)) {
        _loadedFrom = PrefsSource::Primary;
        _primaryText = std::move(text);
    } else if (LoadFile(_dir / BackupName, text)) {
        _loadedFrom = PrefsSource::Backup;
        Log::Warningf("Prefs:: loaded the backup {}", (_dir / BackupName).string());
    } else {
        _loadedFrom = PrefsSource::Defaults;
    }
}

// True means _values holds the file's record. A missing file returns false quietly; an unreadable,
// oversized or undecodable one is also moved aside, so that a later save cannot destroy it.
bool Prefs::LoadFile(const std::filesystem::path& path, std::string& text) {
    std::string why;
    if (int error = _fs->ReadFile(path, text)) {
        if (error == ENOENT) return false;
        why = ErrorText(error);
    } else if (text.size() > kMaxFileBytes) {
        why = fmt::format("the file is {} bytes, at most {}", text.size(), kMaxFileBytes);
    } else if (Decode(text, _values, why)) {
        return true;
    }
    _values.clear();
    // The file is still under its own name, so Save must try again to move it before renaming
    // anything onto that name.
    if (MoveAside(path, why) != 0) _stuck.push_back(path);
    return false;
}

// Returns 0 or the errno of the rename. The new name is built from the file's own, so a broken
// backup becomes prefs.json.bak.broken-<stamp>.
int Prefs::MoveAside(const std::filesystem::path& path, std::string_view why) {
    std::string name = path.filename().string() + ".broken-" + UtcStamp();
    std::filesystem::path aside = path.parent_path() / name;
    std::error_code ignored;
    // Rename would silently replace an earlier broken file, so a free name is sought first: the
    // plain stamp, then "-2", "-3" and so on. If the check itself fails, exists returns false and
    // the loop ends.
    for (int n = 2; std::filesystem::exists(aside, ignored); ++n)
        aside = path.parent_path() / fmt::format("{}-{}", name, n);
    if (int error = _fs->Rename(path, aside)) {
        Log::Errorf("Prefs:: {} cannot be loaded ({}) nor moved aside ({}); it will not be saved over",
                    path.string(), why, ErrorText(error));
        return error;
    }
    _fs->SyncDirectory(_dir);
    Log::Warningf("Prefs:: {} cannot be loaded ({}); kept as {}", path.string(), why,
                  aside.filename().string());
    return 0;
}

// [SECTION] Values

const Prefs::Value* Prefs::Find(std::string_view key) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    // The pointer returned is valid until that entry is erased.
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    auto* v = Find(key);
    auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

// get_if matches the stored type exactly and nothing is converted: after SetFloat("x", 3.0f),
// GetInt("x", 7) returns 7.
int Prefs::GetInt(std::string_view key, int fallback) const {
    auto* v = Find(key);
    auto* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : fallback;
}

float Prefs::GetFloat(std::string_view key, float fallback) const {
    auto* v = Find(key);
    auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

// Marks the store dirty only on a real change, so that setting the same value again costs no disk
// write. Variants of different types compare unequal, so int 1 over float 1.0 counts as a change.
void Prefs::Set(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    _dirty = true;
}

void Prefs::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}
void Prefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    // The JSON library would dump such a value as null, which Decode skips, so the key would
    // vanish on the next load. Refusing it here keeps the earlier value.
    if (!std::isfinite(value)) {
        Log::Warningf("Prefs:: \"{}\" not set: {} cannot be stored", key, value);
        return;
    }
    Set(key, value);
}

bool Prefs::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

// Touches memory only. The next Save writes an empty object, while the record before it becomes
// the backup.
void Prefs::DeleteAll() {
    if (_values.empty()) return;
    _values.clear();
    _dirty = true;
}

// [SECTION] Saving

PrefsResult Prefs::Fail(std::string_view step, const std::filesystem::path& path, int error) {
    // `error` must not be 0, since a result with 0 reads as success.
    PrefsResult result{error, fmt::format("cannot {} {}: {}", step, path.string(), ErrorText(error))};
    Log::Error("Prefs:: " + result.message);
    return result;
}

// Returns success only once the bytes are synced and the file is closed. On failure a partial file
// may remain, which the callers remove.
PrefsResult Prefs::WriteFile(const std::filesystem::path& path, std::string_view text) {
    int fd = -1;
    if (int error = _fs->OpenForWrite(path, fd)) return Fail("create", path, error);
    // Continues after short writes: if 4096 of 10000 bytes go out, the next call offers the
    // remaining 5904.
    for (std::size_t done = 0; done < text.size();) {
        std::size_t written = 0;
        int error = _fs->Write(fd, text.data() + done, text.size() - done, written);
        // No progress and no error would loop for ever, so it is treated as an I/O error.
        if (!error && written == 0) error = EIO;
        if (error) {
            _fs->Close(fd);
            return Fail("write", path, error);
        }
        done += written;
    }
    // Must come before the caller's rename; otherwise a power cut could leave the final name
    // pointing at data that never reached the disk.
    if (int error = _fs->Sync(fd)) {
        _fs->Close(fd);
        return Fail("sync", path, error);
    }
    // NFS and some FUSE systems report a failed write only here.
    if (int error = _fs->Close(fd)) return Fail("close", path, error);
    return {};
}

// Points prefs.json.bak at the current prefs.json before the new one replaces it. A hard link costs
// no copy and never leaves the directory without a whole primary.
PrefsResult Prefs::RefreshBackup() {
    const auto primary = _dir / FileName;
    const auto temp = _dir / BackupTempName;
    // Link refuses an existing name, so leftovers go first. One can remain even after a successful
    // rename, which does nothing when both names already are the same file, as when the last save
    // failed after refreshing the backup. Removal also keeps the copy below from truncating a file
    // that is linked to the primary.
    if (int error = _fs->Remove(temp); error && error != ENOENT) return Fail("remove", temp, error);
    int error = _fs->Link(primary, temp);
    if (error == EPERM || error == EXDEV || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK ||
        error == ENOSYS) {
        // No hard links on this file system: copy the record we know is on disk.
        if (auto result = WriteFile(temp, _primaryText); !result) {
            _fs->Remove(temp);
            return result;
        }
    } else if (error) {
        return Fail("link", primary, error);
    }
    // Replaces the old backup in one step, so there is no moment without one.
    if (int renameError = _fs->Rename(temp, _dir / BackupName)) {
        _fs->Remove(temp);
        return Fail("rename", temp, renameError);
    }
    return {};
}

PrefsResult Prefs::Save() {
    // With no known good primary the save goes ahead even if nothing changed. A clean store has at
    // most a directory sync left to retry.
    if (!_dirty && !_primaryText.empty()) {
        if (!_directoryUnsynced) return {};
        if (int error = _fs->SyncDirectory(_dir))
            return Fail("sync the directory entry of", _dir / FileName, error);
        _directoryUnsynced = false;
        return {};
    }
    // The rename below would replace a broken file still under its old name. Entries are dropped
    // one by one as they move, so a retry resumes with those left.
    while (!_stuck.empty()) {
        if (int error = MoveAside(_stuck.back(), "see the earlier error"))
            return Fail("move aside", _stuck.back(), error);
        _stuck.pop_back();
    }

    std::string text = Encode(_values);
    const auto temp = _dir / TempName;
    if (auto result = WriteFile(temp, text); !result) {
        _fs->Remove(temp);
        return result;
    }
    if (!_primaryText.empty()) {
        if (auto result = RefreshBackup(); !result) {
            _fs->Remove(temp);
            return result;
        }
    }
    if (int error = _fs->Rename(temp, _dir / FileName)) {
        _fs->Remove(temp);
        return Fail("rename", temp, error);
    }
    // From here prefs.json is the new record, so a failed directory sync must not cause a rewrite.
    // _primaryText has to match the disk because RefreshBackup may copy it.
    _primaryText = std::move(text);
    _dirty = false;
    // Until the directory is synced the rename may not survive a power cut.
    _directoryUnsynced = true;
    if (int error = _fs->SyncDirectory(_dir))
        return Fail("sync the directory entry of", _dir / FileName, error);
    _directoryUnsynced = false;
    return {};
}

} // namespace engine

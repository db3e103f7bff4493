#pragma once
// The preferences store: string keys to ints, floats and strings, kept in one JSON file.
//
// On disk, <dir>/prefs.json holds {"crc32":"<8 lowercase hex>","data":{...}} and a newline; the
// checksum covers the exact bytes of the data object, so a flipped bit that still parses is caught.
// Save() writes a temporary file, syncs it, keeps the current file as prefs.json.bak, renames the
// new file over prefs.json and syncs the directory: a kill at any instant leaves the old or the new
// record whole. A file that fails to load is moved aside as prefs.json.broken-<UTC time>, never
// overwritten, and loading falls back to the backup, then to an empty store. Whatever a file holds
// (nesting beyond any stack, numbers beyond a double, a huge size), it loads or is set aside.
// Temporary files left by a save that was cut short are removed when the store opens.
//
// [SECTION] Result of a save
// [SECTION] File-system seam
// [SECTION] Prefs
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// [SECTION] Result of a save

struct PrefsResult {
    int error = 0;       // errno of the step that failed, 0 on success
    std::string message; // names the step and the file; empty on success

    bool Ok() const { return error == 0; }
    explicit operator bool() const { return Ok(); }
};

// [SECTION] File-system seam

// Every file-system call the store makes goes through here, so tests can fail any one of them
// (tests run as root, where a read-only directory cannot be made with chmod). The base class is the
// real POSIX file system. Each call returns 0 or an errno value.
class PrefsFileSystem {
public:
    virtual ~PrefsFileSystem() = default;

    // Creates or truncates a file for writing.
    virtual int OpenForWrite(const std::filesystem::path& path, int& fd);
    // May write less than asked, as write(2) does.
    virtual int Write(int fd, const char* data, std::size_t size, std::size_t& written);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual int Link(const std::filesystem::path& from, const std::filesystem::path& to);
    // ENOENT when there was nothing to remove.
    virtual int Remove(const std::filesystem::path& path);
    virtual int SyncDirectory(const std::filesystem::path& dir);
    // ENOENT when the file does not exist.
    virtual int ReadFile(const std::filesystem::path& path, std::string& contents);
    virtual int CreateDirectories(const std::filesystem::path& dir);
};

// [SECTION] Prefs

enum class PrefsSource { Defaults, Primary, Backup };

class Prefs {
public:
    static constexpr const char* FileName = "prefs.json";
    static constexpr const char* BackupName = "prefs.json.bak";
    static constexpr const char* BrokenPrefix = "prefs.json.broken-";

    // Creates dir if missing and loads the store from it. Never fails: whatever cannot be loaded
    // is logged and the store starts from the backup or empty. Pass a file system to inject faults.
    static Prefs Open(std::filesystem::path dir, std::shared_ptr<PrefsFileSystem> fs = nullptr);

    // Two stores on one file would overwrite each other's saves.
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    Prefs(Prefs&&) = default;
    Prefs& operator=(Prefs&&) = default;

    // A value stored under another type reads as the fallback.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    void SetString(std::string_view key, std::string value);
    void SetInt(std::string_view key, int value);
    // JSON has no NaN or infinity: such a value is refused with a warning.
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store to disk if it changed since the last successful save. A failure leaves the
    // previous file intact, is logged as an error and returned; the store keeps its values, so a
    // later Save() can retry.
    PrefsResult Save();

    PrefsSource LoadedFrom() const { return _loadedFrom; }
    const std::filesystem::path& Directory() const { return _dir; }

private:
    using Value = std::variant<int, float, std::string>;

    Prefs() = default;
    void Load();
    bool LoadFile(const std::filesystem::path& path, std::string& text);
    int MoveAside(const std::filesystem::path& path, std::string_view why);
    PrefsResult WriteFile(const std::filesystem::path& path, std::string_view text);
    PrefsResult RefreshBackup();
    PrefsResult Fail(std::string_view step, const std::filesystem::path& path, int error);
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;

    std::filesystem::path _dir;
    std::shared_ptr<PrefsFileSystem> _fs;
    std::map<std::string, Value, std::less<>> _values;
    PrefsSource _loadedFrom = PrefsSource::Defaults;
    // The bytes of prefs.json when it is known to hold a good record; empty otherwise.
    std::string _primaryText;
    // Files that failed to load and could not be moved aside yet: saving must not replace them.
    std::vector<std::filesystem::path> _stuck;
    bool _dirty = false;
    // The last rename reached the directory but its sync failed; the next Save retries the sync.
    bool _directoryUnsynced = false;
};

} // namespace engine

#pragma once
// A fresh directory under the system's temporary one, removed with the object.
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace testkit {

class TempDir {
public:
    // `prefix` names the directory (a random suffix follows); path() is empty if it could not be made.
    explicit TempDir(const std::string& prefix = "cropline-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace testkit

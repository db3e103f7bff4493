#pragma once
// Runs the real binary the way a person or a script would, and reads what it prints. Shared by the
// integration tests that look at the program from outside.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace cropline_process {

namespace fs = std::filesystem;

struct ProcessResult {
    int status = -1; // as pclose gives it
    std::string out;
    std::string err;
};

// `prefix` goes in front of the binary (environment settings, a wrapper such as timeout).
inline ProcessResult Cropline(const std::string& args, const std::string& prefix = "") {
    static int runs = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("cropline-run-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string errFile = (dir / "stderr.txt").string();
    // Each run keeps its save record in its own directory unless the test names one.
    std::string data =
        args.find("--data-dir") == std::string::npos ? " --data-dir " + (dir / "data").string() : "";
    std::string cmd = prefix + std::string(CROPLINE_BINARY) + " " + args + data + " 2>" + errFile;
    ProcessResult r;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
        r.status = pclose(p);
    }
    std::ifstream e(errFile);
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    fs::remove_all(dir);
    return r;
}

// The exit code of a process that exited, -1 otherwise (killed by a signal).
inline int ExitCode(const ProcessResult& r) {
    return WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1;
}

inline std::string LastLine(const std::string& text) {
    auto end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    auto start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

inline std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

inline std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A copy of the shipped assets to damage.
inline void CopyAssets(const fs::path& to) {
    fs::remove_all(to);
    fs::copy(CROPLINE_ASSETS_DIR, to, fs::copy_options::recursive);
}

} // namespace cropline_process

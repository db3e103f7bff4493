#pragma once
// A disk that is full for every file the save store writes: hand it to GameData::OpenStore to see
// what a failed save does.
#include <cerrno>
#include <cstddef>

#include "engine/prefs/Prefs.h"

namespace testkit {

class FullDisk : public engine::PrefsFileSystem {
public:
    int Write(int, const char*, std::size_t, std::size_t& written) override {
        written = 0;
        return ENOSPC;
    }
};

} // namespace testkit

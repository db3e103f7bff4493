// A save that fails or is killed leaves a whole record behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <map>

#include "PrefsDirFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsKillTrials.h"

namespace fs = std::filesystem;
using engine::Prefs;
using engine::PrefsSource;
using prefstest::ReadBytes;
using ::testing::HasSubstr;

namespace {

// The real file system, except that fault() may fail any call with an errno. Writes can be cut
// into short pieces, as a nearly full disk does.
class FaultyFileSystem : public engine::PrefsFileSystem {
public:
    // Gets the call's name and its zero-based place in calls, and returns the errno to report or 0
    // to let the call through. Left empty, it fails nothing. Clearing calls starts the index again
    // from 0.
    std::function<int(const std::string& call, std::size_t index)> fault;
    // Holds failed calls too, since Check records a call before asking fault about it.
    std::vector<std::string> calls;
    // The largest piece a single Write accepts; the default leaves writes uncut.
    std::size_t maxWrite = SIZE_MAX;

    // The fault is asked first, so a failed open creates no file and leaves fd as it was. The
    // other overrides follow the same pattern, except Close.
    int OpenForWrite(const fs::path& path, int& fd) override {
        if (int error = Check("open")) return error;
        return PrefsFileSystem::OpenForWrite(path, fd);
    }
    int Write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        if (int error = Check("write")) return error;
        // A cut write still succeeds and reports the smaller count through written, so the caller
        // has to loop until all the data is out.
        return PrefsFileSystem::Write(fd, data, std::min(size, maxWrite), written);
    }
    int Sync(int fd) override {
        if (int error = Check("sync")) return error;
        return PrefsFileSystem::Sync(fd);
    }
    int Close(int fd) override {
        // The descriptor must go even when the close is reported as failed.
        int error = Check("close");
        int closed = PrefsFileSystem::Close(fd);
        // An injected error takes precedence over the result of the real close.
        return error ? error : closed;
    }
    int Rename(const fs::path& from, const fs::path& to) override {
        if (int error = Check("rename")) return error;
        return PrefsFileSystem::Rename(from, to);
    }
    int Link(const fs::path& from, const fs::path& to) override {
        if (int error = Check("link")) return error;
        return PrefsFileSystem::Link(from, to);
    }
    int Remove(const fs::path& path) override {
        if (int error = Check("remove")) return error;
        return PrefsFileSystem::Remove(path);
    }
    int SyncDirectory(const fs::path& dir) override {
        if (int error = Check("syncdir")) return error;
        return PrefsFileSystem::SyncDirectory(dir);
    }

private:
    // Recording comes first, so the index handed to fault is that of the current call: with two
    // calls already listed, the third gets index 2.
    int Check(const char* call) {
        calls.push_back(call);
        return fault ? fault(calls.back(), calls.size() - 1) : 0;
    }
};

class PrefsSaveTest : public prefstest::PrefsDirTest {
protected:
    // prefs.json holds "second" and prefs.json.bak "first"; each long enough to need several writes.
    void SaveTwoRecords() {
        // Starts from an empty directory, because tests call this again in each round of a loop.
        // It uses the real file system, so no fault or call count is touched.
        fs::remove_all(dir);
        auto prefs = Prefs::Open(dir);
        prefs.SetString("gamedata", Record("first"));
        ASSERT_TRUE(prefs.Save());
        prefs.SetString("gamedata", Record("second"));
        ASSERT_TRUE(prefs.Save());
    }
    // The name stands at both ends, so a record cut short or mixed with another one does not
    // compare equal. "first" gives 5 + 10000 + 5 = 10010 characters.
    static std::string Record(const std::string& name) { return name + std::string(10000, '.') + name; }

    // Opens a new store, so the answer comes from the disk and not from the values held by the
    // store under test.
    std::string Loaded() { return Prefs::Open(dir).GetString("gamedata"); }
    // Deletes prefs.json so that the new store has to fall back to the backup. This destroys the
    // main record, so call it after Loaded.
    std::string LoadedBackup() {
        fs::remove(dir / "prefs.json");
        return Prefs::Open(dir).GetString("gamedata");
    }
};

// Works in two passes. A save without faults lists the file system calls it makes; then one round
// per listed call repeats the same save with just that call failing. New steps added to Save are
// therefore covered without changing the test.
TEST_F(PrefsSaveTest, EachFailingStepLeavesTheOldRecordAndIsReported) {
    auto traced = std::make_shared<FaultyFileSystem>();
    traced->maxWrite = 4096;
    SaveTwoRecords();
    {
        auto prefs = Prefs::Open(dir, traced);
        // Drops the calls made by Open, so index 0 is the first call of Save. The second pass
        // clears at the same point and uses the same maxWrite, or its indexes would not match the
        // traced ones.
        traced->calls.clear();
        prefs.SetString("gamedata", Record("third"));
        ASSERT_TRUE(prefs.Save());
    }
    const std::vector<std::string> steps = traced->calls;
    for (const char* kind : {"open", "write", "sync", "close", "link", "rename", "syncdir"})
        ASSERT_THAT(steps, ::testing::Contains(kind));
    // A record of over 10000 characters cut at 4096 needs at least three pieces, so failures in
    // the middle of a file are tried as well.
    ASSERT_GE(std::count(steps.begin(), steps.end(), "write"), 3);
    // The published case below takes the last index to be the directory sync, so that is settled
    // here.
    ASSERT_EQ(steps.back(), "syncdir");

    for (std::size_t failing = 0; failing < steps.size(); ++failing) {
        SCOPED_TRACE("step " + std::to_string(failing) + ": " + steps[failing]);
        SaveTwoRecords();
        auto faulty = std::make_shared<FaultyFileSystem>();
        faulty->maxWrite = 4096;
        auto prefs = Prefs::Open(dir, faulty);
        faulty->calls.clear();
        // Fails exactly one call. Whatever Save does afterwards to clean up has a higher index and
        // goes through.
        faulty->fault = [&](const std::string&, std::size_t index) { return index == failing ? EIO : 0; };
        prefs.SetString("gamedata", Record("third"));

        engine::LogCapture log;
        auto result = prefs.Save();
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, EIO);
        EXPECT_THAT(result.message, HasSubstr("prefs.json"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("Prefs:: "));

        // Only the directory sync comes after the new file is in place; it cannot be taken back.
        const bool published = failing == steps.size() - 1;
        // Until the rename has happened a reader must still see "second". When only the final
        // directory sync fails, "third" is already under the real name, although Save reports
        // failure.
        EXPECT_EQ(Loaded(), Record(published ? "third" : "second"));
        EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
        EXPECT_FALSE(fs::exists(dir / "prefs.json.bak.tmp"));

        // The store kept its values: the next save goes through and the backup is the old record.
        faulty->fault = nullptr;
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Loaded(), Record("third"));
        // This holds for the last step too: prefs.json already contains "third" when the retry
        // starts, yet the backup must be "second" and not another copy of "third".
        EXPECT_EQ(LoadedBackup(), Record("second"));
    }
}

TEST_F(PrefsSaveTest, DiskFullAndReadOnlyDirectoryLeaveTheOldRecord) {
    struct Case {
        const char* name;
        int error;
        std::function<int(const std::string&, std::size_t)> fault;
    };
    // Shared with the first case's fault by reference and set back to 0 for each case. Only write
    // calls advance it, so the third write fails and later ones pass.
    int writes = 0;
    const Case cases[] = {
        {"disk full after a few short writes", ENOSPC,
         [&](const std::string& call, std::size_t) { return call == "write" && ++writes == 3 ? ENOSPC : 0; }},
        {"disk full at create", ENOSPC,
         [](const std::string& call, std::size_t) { return call == "open" ? ENOSPC : 0; }},
        {"read-only directory", EROFS,
         [](const std::string& call, std::size_t) {
             // These are the calls that change directory entries. Remove fails as well, so Save
             // cannot tidy up either, and it must still log just one error.
             return call == "open" || call == "rename" || call == "link" || call == "remove" ? EROFS : 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveTwoRecords();
        writes = 0;
        auto faulty = std::make_shared<FaultyFileSystem>();
        faulty->maxWrite = 4096;
        auto prefs = Prefs::Open(dir, faulty);
        // Set after Open, so only the save meets the fault.
        faulty->fault = c.fault;
        prefs.SetString("gamedata", Record("third"));
        engine::LogCapture log;
        auto result = prefs.Save();
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(Loaded(), Record("second"));
        // A failed save must not move the backup forward: it stays at "first" while prefs.json
        // stays at "second".
        EXPECT_EQ(LoadedBackup(), Record("first"));
    }
}

TEST_F(PrefsSaveTest, FileThatCannotBeMovedAsideIsNeverSavedOver) {
    SaveTwoRecords();
    // Damages the main file in place, leaving the backup as the only readable record.
    std::ofstream(dir / "prefs.json", std::ios::trunc) << "garbage";
    auto faulty = std::make_shared<FaultyFileSystem>();
    bool readOnly = true;
    // Set before Open, unlike in the other tests, because moving the damaged file aside is part of
    // opening. Capturing readOnly by reference lets the test lift the fault later without
    // replacing the function.
    faulty->fault = [&](const std::string& call, std::size_t) {
        return readOnly && call == "rename" ? EROFS : 0;
    };

    engine::LogCapture log;
    auto prefs = Prefs::Open(dir, faulty);
    EXPECT_EQ(prefs.LoadedFrom(), PrefsSource::Backup);
    EXPECT_EQ(prefs.GetString("gamedata"), Record("first"));
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);

    prefs.SetString("gamedata", Record("third"));
    // Opening and writing files still work here; only renames fail. Save must report that error
    // and leave the damaged bytes where they are, since they have not been kept anywhere else.
    EXPECT_EQ(prefs.Save().error, EROFS);
    EXPECT_EQ(ReadBytes(dir / "prefs.json"), "garbage");

    // With renames working again, the same store can set the damaged file aside and then save the
    // value it held all along.
    readOnly = false;
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Loaded(), Record("third"));
    // The name of the set-aside file has a varying ending, so the directory is searched by prefix
    // and the contents are compared.
    bool kept = false;
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.json.broken-"))
            kept = ReadBytes(entry.path()) == "garbage";
    EXPECT_TRUE(kept);
}

// Every call with what it acts on, so the order of the durable write can be checked.
class RecordingFileSystem : public engine::PrefsFileSystem {
public:
    // One line per recorded call, such as "write prefs.json.tmp" or "syncdir". Closes, links and
    // removals are not overridden, so they do not appear.
    std::vector<std::string> log;

    int OpenForWrite(const fs::path& path, int& fd) override {
        int error = PrefsFileSystem::OpenForWrite(path, fd);
        // Write and Sync are given only a descriptor, so its file name is noted here. The system
        // reuses descriptor numbers after a close; the next open then overwrites the entry.
        if (!error) _names[fd] = path.filename().string();
        return error;
    }
    int Write(int fd, const char* data, std::size_t size, std::size_t& written) override {
        log.push_back("write " + _names[fd]);
        return PrefsFileSystem::Write(fd, data, size, written);
    }
    int Sync(int fd) override {
        log.push_back("sync " + _names[fd]);
        return PrefsFileSystem::Sync(fd);
    }
    int Rename(const fs::path& from, const fs::path& to) override {
        log.push_back("rename " + from.filename().string() + " " + to.filename().string());
        return PrefsFileSystem::Rename(from, to);
    }
    int SyncDirectory(const fs::path& dir) override {
        log.push_back("syncdir");
        return PrefsFileSystem::SyncDirectory(dir);
    }

private:
    std::map<int, std::string> _names;
};

// The new record is on the disk before its name replaces the old one, and the new name is on the
// disk before Save reports success: write, sync the file, rename, sync the directory.
TEST_F(PrefsSaveTest, TheNewRecordIsSyncedBeforeItsRenameAndTheDirectoryAfter) {
    SaveTwoRecords();
    auto recording = std::make_shared<RecordingFileSystem>();
    auto prefs = Prefs::Open(dir, recording);
    recording->log.clear();
    prefs.SetString("gamedata", Record("third"));
    ASSERT_TRUE(prefs.Save());
    const auto& log = recording->log;
    // Gives the index of the last matching entry, or -1 if there is none. With 4 entries and the
    // match at index 2, rend() - it is 3, and taking 1 away gives 2.
    auto last = [&](const std::string& entry) {
        auto it = std::find(log.rbegin(), log.rend(), entry);
        return it == log.rend() ? -1 : static_cast<long>(log.rend() - it) - 1;
    };
    // The last occurrence counts, because a record may be written in several pieces and all of
    // them must come before the sync.
    const long write = last("write prefs.json.tmp"), sync = last("sync prefs.json.tmp"),
               rename = last("rename prefs.json.tmp prefs.json"), syncdir = last("syncdir");
    // Only write needs a test for being present. Each later step must have a greater index than
    // the one before, which a missing step's -1 cannot satisfy.
    ASSERT_GE(write, 0) << ::testing::PrintToString(log);
    EXPECT_GT(sync, write) << ::testing::PrintToString(log);
    EXPECT_GT(rename, sync) << ::testing::PrintToString(log);
    EXPECT_GT(syncdir, rename) << ::testing::PrintToString(log);
    EXPECT_EQ(Loaded(), Record("third"));
}

// A save cut short by a kill leaves its temporary files; the next start clears them away.
TEST_F(PrefsSaveTest, LeftoverTemporaryFilesAreRemovedAtStart) {
    SaveTwoRecords();
    // Both leftovers are cut off partway, so neither could pass for a record. The real prefs.json
    // is intact and must be the one loaded.
    std::ofstream(dir / "prefs.json.tmp") << "{\"crc32\":\"00";
    std::ofstream(dir / "prefs.json.bak.tmp") << "half";
    auto prefs = Prefs::Open(dir);
    EXPECT_EQ(prefs.GetString("gamedata"), Record("second"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.bak.tmp"));
}

TEST_F(PrefsSaveTest, UnchangedStoreIsNotWrittenAgain) {
    SaveTwoRecords();
    auto faulty = std::make_shared<FaultyFileSystem>();
    auto prefs = Prefs::Open(dir, faulty);
    faulty->calls.clear();
    // Sets the value the store already loaded. That must not count as a change, so Save succeeds
    // without a single file system call.
    prefs.SetString("gamedata", Record("second"));
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(faulty->calls.empty());
    // Rewriting the same record would have pushed "first" out of the backup.
    EXPECT_EQ(LoadedBackup(), Record("first"));
}

TEST_F(PrefsSaveTest, KilledWriterLeavesTheOldOrTheNewRecordWhole) {
    // The directory starts empty and is used for all the trials, so most of them can find a record
    // from an earlier one.
    auto report = engine::RunKillTrials(dir, 1000, 20240601u);
    EXPECT_EQ(report.trials, 1000);
    EXPECT_EQ(report.lost, 0) << report.firstLoss;
    EXPECT_EQ(report.setAside, 0);
    EXPECT_GE(report.trialsAfterASave, 1);
}

// Kills during the very first save of a directory, before any backup exists.
TEST_F(PrefsSaveTest, KilledFirstSaveLeavesNothingOrTheRecord) {
    int lost = 0;
    std::string firstLoss;
    for (int i = 0; i < 100; ++i) {
        // Each trial gets its own directory, named 0 to 99, so none can find a record or backup
        // left by another. The loop index is also passed as the third argument, so the trials
        // differ but repeat from run to run.
        auto report = engine::RunKillTrials(dir / std::to_string(i), 1, static_cast<std::uint32_t>(i), 1500);
        lost += report.lost + report.setAside;
        // Keeps the first description that is not empty, so the single check after the loop can
        // show what went wrong.
        if (firstLoss.empty()) firstLoss = report.firstLoss;
    }
    EXPECT_EQ(lost, 0) << firstLoss;
}

} // namespace

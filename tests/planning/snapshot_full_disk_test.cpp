// A snapshot taken on a disk that fills up, at every fill level from no room at all to
// room for the whole copy: it fails with the number of a full disk and leaves the data
// set, the old slot and the directory as they were, or it succeeds whole. The simulation
// tells the failure with that number. The data directory lies on a small tmpfs in a mount
// namespace of a child of its own, where the system allows it.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>

#include "engine/status.h"
#include "planning/simulation.h"
#include "planning/snapshot_errors.h"
#include "planning_fixture.h"
#include "recording_view.h"
#include "support/scripted_responder.h"

namespace planningtest {
namespace {

using SnapshotFullDiskTest = PlanningTest;

// The boxes the child shows, kept for its report.
class KeepingResponder : public platform::Responder {
public:
  int ShowMessageBox(const platform::MessageBoxRequest& request) override {
    texts.push_back(request.caption + "|" + request.text);
    return platform::IDOK;
  }
  int RunDialog(platform::DialogRequest&) override { return -1; }
  std::vector<std::string> texts;
};

TEST_F(SnapshotFullDiskTest, AFullDiskLeavesEverythingAsBeforeAndIsToldWithItsNumber) {
  set.reset();
  const std::filesystem::path aside = dir.Path().string() + "-start";
  std::filesystem::create_directory(aside);
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    std::filesystem::copy_file(entry.path(), aside / entry.path().filename());
  }
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(report[0]);
    const auto answer = [&](const std::string& text, int code) {
      if (write(report[1], text.data(), text.size()) < 0) _exit(30);
      _exit(code);
    };
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=4m") != 0) {
      answer("no tmpfs", 77);
    }
    const auto reset = [&] {
      for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        std::filesystem::remove(entry.path());
      }
      for (const auto& entry : std::filesystem::directory_iterator(aside)) {
        std::filesystem::copy_file(entry.path(), dir.Path() / entry.path().filename());
      }
    };
    // An old slot 1 of another state, which a failed take must leave whole.
    reset();
    {
      DataSet old(dir.Path());
      old.Book(0, Day(2, 1, 2027), 1.0);
      planning::TSnapshots snapshots = old.Snapshots();
      if (!snapshots.TakeSnapshot(1)) answer("no old slot", 1);
    }
    const Files oldSlot = ReadMembers(dir.Path(), "1");
    for (const char* name : {"BUCH.DB", "KONTO.DAT", "TRANS.DAT"}) {
      std::filesystem::remove(aside / name);
      std::filesystem::copy_file(dir.Path() / name, aside / name);
    }
    for (const auto& [name, bytes] : oldSlot) {
      std::ofstream(aside / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    std::uintmax_t slotBytes = 0;
    for (const auto& [name, bytes] : oldSlot) slotBytes += bytes.size();

    int failed = 0;
    int taken = 0;
    int wrong = 0;
    std::string errors;  // the numbers seen, each once, in the order of the fill levels
    std::string told;
    for (std::uintmax_t room = 0; room <= slotBytes + 64 * 1024; room += 4096) {
      reset();
      const Files before = ReadMembers(dir.Path(), "data");
      struct statvfs fs {};
      statvfs(dir.Path().c_str(), &fs);
      const std::uintmax_t freeBytes = std::uintmax_t{fs.f_bavail} * fs.f_frsize;
      {
        std::ofstream filler(dir.Path() / "FILLER", std::ios::binary);
        const std::string block(4096, 'f');
        for (std::uintmax_t n = 0; n + room + 4096 <= freeBytes; n += 4096) filler << block;
      }
      bool ok = false;
      int error = 0;
      {
        DataSet data(dir.Path());
        KeepingResponder responder;
        platform::ScopedResponder scoped(&responder);
        RecordingView view;
        planning::TSimulation simulation(*data.db, data.accounts, data.agenda, view);
        ok = simulation.StartSimulation() == 1;
        error = simulation.Snapshots().LastError();
        if (!ok && told.empty() && !responder.texts.empty()) told = responder.texts.front();
      }
      // The user makes room and starts the program again.
      std::filesystem::remove(dir.Path() / "FILLER");
      DataSet started(dir.Path());
      const Files after = ReadMembers(dir.Path(), "data");
      const Files slot = ReadMembers(dir.Path(), "1");
      if (ok) {
        ++taken;
        if (after != before || AsData(slot, 1) != before) ++wrong;
      } else {
        ++failed;
        const std::string number = " " + std::to_string(error) + " ";
        if (errors.find(number) == std::string::npos) errors += number;
        if (error != engine::kDiskFull && error != planning::kErrorShortWrite &&
            error != planning::kErrorSaveTrans && error != planning::kErrorSaveKonto) {
          ++wrong;
        }
        if (after != before || slot != oldSlot || AnyStagedFile(dir.Path())) ++wrong;
      }
    }
    answer("failed " + std::to_string(failed) + ", taken " + std::to_string(taken) + ", wrong " +
               std::to_string(wrong) + ", errors" + errors + "\n" + told,
           wrong == 0 && failed > 0 && taken > 0 ? 0 : 1);
  }
  close(report[1]);
  std::string text(1024, '\0');
  const ssize_t n = read(report[0], text.data(), text.size());
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::error_code ec;
  std::filesystem::remove_all(aside, ec);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  // With no room at all the save of TRANS.DAT before the copies fails (4001); with room
  // for it the copy of BUCH finds the disk full (9), and so on.
  EXPECT_NE(text.find("errors 4001 "), std::string::npos) << text;
  EXPECT_NE(text.find(" 9 "), std::string::npos) << text;
  EXPECT_NE(text.find("RALO - Kassiopa|Planspiel kann nicht gestartet werden!\r\nAktuelle Daten "
                      "lassen sich nicht kopieren (Fehler 4001)\r\n"),
            std::string::npos)
      << text;
  std::cout << "full disk: " << text.substr(0, text.find('\n')) << "\n";
}

}  // namespace
}  // namespace planningtest

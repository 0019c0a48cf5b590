// A snapshot taken on a disk that fills up, at every fill level from no room at all to
// room for the whole copy: it fails with the number of a full disk and leaves the data
// set, the old slot and the directory as they were, or it succeeds whole. The simulation
// tells the failure with that number. The data directory lies on a small tmpfs in a mount
// namespace of a child of its own, where the system allows it.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

#include "engine/status.h"
#include "planning/simulation.h"
#include "planning/snapshot_errors.h"
#include "planning_fixture.h"
#include "recording_view.h"
#include "support/scripted_responder.h"
#include "support/small_tmpfs.h"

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
  const testsupport::SmallTmpfsResult run =
      testsupport::RunOnSmallTmpfs(dir.Path(), "4m", [&]() -> std::pair<bool, std::string> {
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
          if (!snapshots.TakeSnapshot(1)) return {false, "no old slot"};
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
          testsupport::FillLeaving(dir.Path() / "FILLER", room);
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
        return {wrong == 0 && failed > 0 && taken > 0,
                "failed " + std::to_string(failed) + ", taken " + std::to_string(taken) +
                    ", wrong " + std::to_string(wrong) + ", errors" + errors + "\n" + told};
      });
  std::error_code ec;
  std::filesystem::remove_all(aside, ec);
  if (!run.mounted) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_TRUE(run.passed) << run.report;
  const std::string& text = run.report;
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

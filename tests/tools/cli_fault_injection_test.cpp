// Every writing command of kassiopa-cli under a failing disk and a power cut: the n-th
// fsync/fdatasync, the n-th write and the n-th rename fail, for every n the command
// makes, and the process is killed at the n-th call to the disk. After each, a reader
// (balances) starts on the data set. The data set must then be exactly as before the
// command or exactly as after it (never between, never twice), the reader must show that
// same state, and the command's exit code and German message must say truly which.
//
// The faults come from an LD_PRELOAD library of the build (fault_shim/): unlike a
// SQLite VFS it sees the program's own writes too (the "~new" files, their renames, the
// directory syncs, KASSIOPA.LCK), and unlike strace it costs no ptrace stop per call,
// so every n of every command fits in well under a minute.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli_data_set_fixture.h"
#include "support/temp_data_dir.h"
#include "tools/run_program.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kShim = KASSIOPA_FAULT_SHIM_PATH;

struct CliRun {
  int exitCode = -1;  // -1: killed by a signal
  bool killed = false;
  std::string out;
  std::string err;
};

// kassiopa-cli on `dir` with `fault` ("sync:3", "" for none) through the shim.
CliRun RunCli(const fs::path& dir, const fs::path& scratch, const std::string& today,
              const std::vector<std::string>& command, const std::string& fault,
              const fs::path& counts = {}, const fs::path& input = "/dev/null") {
  std::vector<std::string> args = {clitest::kCli.string(), "--today", today, "-C", dir.string()};
  args.insert(args.end(), command.begin(), command.end());
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry = *e;
    if (!entry.starts_with("LD_PRELOAD=") && !entry.starts_with("KASSIOPA_FAULT")) {
      env.emplace_back(entry);
    }
  }
  if (!fault.empty() || !counts.empty()) {
    env.push_back("LD_PRELOAD=" + kShim.string());
    // Under AddressSanitizer the shim stands before its runtime, which is harmless here.
    bool asan = false;
    for (std::string& entry : env) {
      if (entry.starts_with("ASAN_OPTIONS=")) {
        entry += ":verify_asan_link_order=0";
        asan = true;
      }
    }
    if (!asan) env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
  }
  if (!fault.empty()) env.push_back("KASSIOPA_FAULT=" + fault);
  if (!counts.empty()) env.push_back("KASSIOPA_FAULT_COUNTS=" + counts.string());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const fs::path outPath = scratch / "out";
  const fs::path errPath = scratch / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  CliRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid) {
      if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
      run.killed = WIFSIGNALED(status);
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = testsupport::ReadWhole(outPath);
  run.err = testsupport::ReadWhole(errPath);
  return run;
}

// Every row of a table file, in row order, as text.
std::string Rows(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string text;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    std::vector<std::string> tables;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                           "'sqlite_%' ORDER BY name",
                           -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
      }
    }
    sqlite3_finalize(stmt);
    for (const std::string& table : tables) {
      // The maintained indexes a walk adds on its way are no data of the set.
      if (table == "_px_indexes") continue;
      text += "[" + table + "]\n";
      const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        text += "(unlesbar)\n";
        continue;
      }
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
          const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
          text += v != nullptr ? v : "~";
          text += '|';
        }
        text += '\n';
      }
      sqlite3_finalize(stmt);
    }
  } else {
    text = "(nicht zu öffnen)";
  }
  sqlite3_close(db);
  return text;
}

// What the data set holds: the rows of each table and the bytes of every other data
// file. Working files (journals, "~new", the lock's holder, the log, the data set's own
// file with its note) are not data.
using State = std::map<std::string, std::string>;

State Fingerprint(const fs::path& dir) {
  State state;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("~new") || name.ends_with("-journal") ||
        name.find("-mj") != std::string::npos || name == "KASSIOPA.LCK" || name == "KASSIOPA.LOG" ||
        name == "KASSIOPA.SET" || !entry.is_regular_file()) {
      continue;
    }
    state[name] = name.ends_with(".DB") ? Rows(entry.path()) : testsupport::ReadWhole(entry.path());
  }
  return state;
}

// The files whose content is neither the one before nor the one after.
std::string Differences(const State& state, const State& before, const State& after) {
  std::string names;
  std::map<std::string, int> all;
  for (const State* s : {&state, &before, &after}) {
    for (const auto& [name, content] : *s) ++all[name];
  }
  for (const auto& [name, seen] : all) {
    const auto in = [&](const State& s) {
      const auto it = s.find(name);
      return it == s.end() ? std::string("(fehlt)") : it->second;
    };
    if (in(state) != in(before) || in(state) != in(after)) {
      names += name +
               (in(state) == in(before)  ? " wie vorher"
                : in(state) == in(after) ? " wie nachher"
                                         : " weder noch") +
               ", ";
    }
  }
  return names;
}

struct Scenario {
  std::string name;
  std::string today;
  std::vector<std::string> command;
  fs::path before;  // the data set before the command (kept untouched)
  State beforeState;
  State afterState;
  std::string beforeBalances;
  std::string afterBalances;
  std::map<std::string, long> counts;  // calls of each kind in a run without faults
  fs::path input = "/dev/null";        // the command's standard input
  // `write` answers 3 for any file it could not write (nothing changed then), the
  // data-set commands 2; 3 is theirs for "stored, but ...".
  bool fileTool = false;
};

constexpr const char* kAccounts =
    R"([{"Kind": 2, "Name": "Girokonto", "BankName": "Sparkasse", "AccountNo": 12345,
        "BankCode": 37050198, "OpeningBalance": 1000},
       {"Kind": 4, "Name": "Sparbuch", "BankName": "Volksbank", "AccountNo": 777,
        "BankCode": 10090000, "OpeningBalance": 500}])";

constexpr const char* kBookings =
    "KONTO;DATUM;ART;BETRAG;KATEGORIE;EMPFAENGER;BUCHTEXT;PERIODE\n"
    "0;05.01.1996;Ausgabe;45,90;A1;Supermarkt;Wocheneinkauf;\n"
    "0;10.01.1996;Ausgabe;120,00;A1=80,00|A6=40,00;;Einkauf und Kino;\n"
    "0;12.01.1996;Umbuchung;200,00;;Konto 2;Sparen;\n"
    "0;01.02.1996;Ausgabe;800,00;A2;Vermieter;Miete;1\n";

class CliFaultInjectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    const fs::path base = m_root.Path() / "base";
    fs::create_directories(base);
    const testsupport::ProgramResult made = testsupport::RunProgram(
        clitest::kMakeDataSet,
        {base.string(), "--accounts", "2", "--bookings", "12", "--years", "1", "--seed", "7"},
        m_root.Path());
    ASSERT_EQ(made.exitCode, 0) << made.err;
    m_root.WriteFile("konten.json", std::string(kAccounts));
    m_root.WriteFile("buchungen.csv", std::string(kBookings));
    // The run and the planning find an imported standing order to work on.
    const fs::path imported = m_root.Path() / "imported";
    fs::copy(base, imported, fs::copy_options::recursive);
    const CliRun import = RunCli(imported, m_root.Path(), "15.01.1996",
                                 {"import-bookings", m_root.File("buchungen.csv").string()}, "");
    ASSERT_EQ(import.exitCode, 0) << import.err;

    AddScenario("add-account", base, "15.01.1996",
                {"add-account", m_root.File("konten.json").string()});
    AddScenario("import-bookings", base, "15.01.1996",
                {"import-bookings", m_root.File("buchungen.csv").string()});
    AddScenario("run-pending", imported, "05.03.1996", {"run-pending"});
    AddScenario("plan", imported, "05.03.1996", {"plan"});
    // write: the agenda of the data set with the standing order into the one without.
    const CliRun dumped = RunCli(imported, m_root.Path(), "15.01.1996", {"dump", "TRANS.DAT"}, "");
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    m_root.WriteFile("trans.json", dumped.out);
    AddScenario("write", base, "15.01.1996", {"write", "TRANS.DAT"}, m_root.File("trans.json"),
                true);
  }

  void AddScenario(const std::string& name, const fs::path& before, const std::string& today,
                   std::vector<std::string> command, const fs::path& input = "/dev/null",
                   bool fileTool = false) {
    Scenario s{name, today, std::move(command), before, {}, {}, {}, {}, {}, input, fileTool};
    s.beforeState = Fingerprint(before);
    const fs::path scratch = m_root.Path() / ("scratch-" + name);
    fs::create_directories(scratch);
    s.beforeBalances = RunCli(before, scratch, today, {"balances"}, "").out;
    const fs::path after = m_root.Path() / ("after-" + name);
    fs::copy(before, after, fs::copy_options::recursive);
    const CliRun clean = RunCli(after, scratch, today, s.command, "", scratch / "counts", s.input);
    ASSERT_EQ(clean.exitCode, 0) << name << ": " << clean.err;
    std::ifstream counts(scratch / "counts");
    std::string kind;
    long n = 0;
    while (counts >> kind >> n) s.counts[kind] = n;
    ASSERT_GT(s.counts["calls"], 0) << name << ": the shim counted nothing";
    s.afterState = Fingerprint(after);
    s.afterBalances = RunCli(after, scratch, today, {"balances"}, "").out;
    ASSERT_NE(s.beforeState, s.afterState) << name << " changed nothing";
    m_scenarios.push_back(std::move(s));
  }

  testsupport::TempDataDir m_root;
  std::vector<Scenario> m_scenarios;
};

struct Injection {
  const Scenario* scenario;
  std::string fault;  // "sync:3"
};

TEST_F(CliFaultInjectionTest, EveryFailureAndKillLeavesBeforeOrAfterAndTheMessageTellsWhich) {
  std::vector<Injection> injections;
  for (const Scenario& s : m_scenarios) {
    for (const char* kind : {"sync", "write", "rename"}) {
      // One past the last: the command runs through without a fault.
      for (long n = 1; n <= s.counts.at(kind) + 1; ++n) {
        injections.push_back({&s, std::string(kind) + ":" + std::to_string(n)});
      }
    }
    for (long n = 1; n <= s.counts.at("calls"); ++n) {
      injections.push_back({&s, "kill:" + std::to_string(n)});
    }
  }

  std::atomic<std::size_t> next{0};
  std::mutex tally;
  std::map<std::string, std::map<std::string, int>> outcomes;  // scenario -> outcome -> count
  const auto work = [&](int worker) {
    const fs::path dir = m_root.Path() / ("work-" + std::to_string(worker));
    const fs::path scratch = m_root.Path() / ("run-" + std::to_string(worker));
    fs::create_directories(scratch);
    for (std::size_t i = next++; i < injections.size(); i = next++) {
      const Injection& injection = injections[i];
      const Scenario& s = *injection.scenario;
      SCOPED_TRACE(s.name + " with " + injection.fault);
      fs::remove_all(dir);
      fs::copy(s.before, dir, fs::copy_options::recursive);
      const CliRun run = RunCli(dir, scratch, s.today, s.command, injection.fault, {}, s.input);
      // A start of the data set as a reader settles what the command left.
      const CliRun reader = RunCli(dir, scratch, s.today, {"balances"}, "");
      const State state = Fingerprint(dir);
      const bool before = state == s.beforeState;
      const bool after = state == s.afterState;
      EXPECT_TRUE(before || after)
          << "between (" << Differences(state, s.beforeState, s.afterState) << "): " << run.err;
      EXPECT_EQ(reader.exitCode, 0) << reader.err;
      if (before || after) {
        EXPECT_EQ(reader.out, before ? s.beforeBalances : s.afterBalances)
            << "the reader shows another state than the disk holds";
      }
      std::string outcome = before ? "vorher" : after ? "nachher" : "dazwischen";
      if (injection.fault.starts_with("kill")) {
        outcome += run.killed ? " (getötet)" : " (durchgelaufen)";
        if (!run.killed) {
          EXPECT_TRUE(after) << run.err;
        }
      } else {
        EXPECT_FALSE(run.killed);
        EXPECT_GE(run.exitCode, 0);
        EXPECT_LE(run.exitCode, 3) << run.err;
        EXPECT_FALSE(fs::exists(dir / "KASSIOPA.LCK")) << "a stale lock file after " << run.err;
        if (run.exitCode == 0) {
          EXPECT_TRUE(after) << "success reported, the data set is as before";
        } else if (s.fileTool && run.exitCode == 3) {
          EXPECT_TRUE(before || run.err.find("sind gespeichert") != std::string::npos)
              << "a failure said, the file changed: " << run.err;
        } else if (run.exitCode == 2) {
          EXPECT_TRUE(before) << "\"nothing changed\" said, the data set changed: " << run.err;
          EXPECT_NE(run.err.find("nicht"), std::string::npos) << run.err;
        } else if (run.exitCode == 3) {
          EXPECT_NE(run.err.find("gespeichert"), std::string::npos) << run.err;
        }
        outcome += " (Rückgabewert " + std::to_string(run.exitCode) + ")";
      }
      const std::lock_guard<std::mutex> lock(tally);
      ++outcomes[s.name][outcome];
    }
  };
  std::thread second(work, 1);
  work(0);
  second.join();

  std::cout << injections.size() << " Fehler eingespielt\n";
  for (const Scenario& s : m_scenarios) {
    std::cout << s.name << ": " << s.counts.at("sync") << " syncs, " << s.counts.at("write")
              << " writes, " << s.counts.at("rename") << " renames, " << s.counts.at("calls")
              << " calls\n";
    for (const auto& [outcome, count] : outcomes[s.name]) {
      std::cout << "  " << outcome << ": " << count << '\n';
    }
  }
}

}  // namespace

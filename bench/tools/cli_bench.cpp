// kassiopa-cli as a script runs it, the whole process measured (start, reading the data
// set, the work, the output to /dev/null), on data sets of the data generator: 10
// accounts, bookings spread over 20 years, 10 % split bookings, 5 % transfers.
//
//   import-bookings of 10,000, 100,000 and 1,000,000 lines into a data set without
//   bookings, in four orders: date order, newest first, shuffled, and the program's own
//   export of a generated data set of that size read back (ordered by account, with its
//   transfers and split bookings)
//   --help (the start of the process alone) and balances on 10,000, 100,000 and
//   1,000,000 bookings
//   check on 10,000 and 1,000,000 bookings, export-bookings on 1,000,000
//   import-bookings refusing a quote left open in line 2 of 20,000 and 40,000 lines
//   import-bookings of 10,000, 30,000 and 100,000 lines all dated after today: each stays
//   pending, so each store plans (and first removes) its booking's agenda events
//
// The data sets are made once under $TMPDIR/kassiopa-bench-cli-<size> and kept; the
// import gets a fresh copy of the empty one for every run. "peak_MB" is the largest
// resident size of the child processes.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tools/data_set_generator.h"

extern char** environ;

namespace {

const std::filesystem::path kCli = KASSIOPA_CLI_PATH;

std::filesystem::path Cached(std::int64_t bookings) {
  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path(ec) / ("kassiopa-bench-cli-" + std::to_string(bookings));
  if (std::filesystem::exists(folder / "TRANS.DAT")) return folder;
  std::filesystem::remove_all(folder, ec);
  tools::DataSetShape shape;
  shape.bookings = bookings;
  std::string error;
  if (!tools::GenerateDataSet(folder, shape, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  return folder;
}

// Runs kassiopa-cli in `folder` with its output to /dev/null (standard output to `out`
// when given); answers the exit code.
int RunCli(const std::filesystem::path& folder, std::vector<std::string> args,
           const char* out = "/dev/null") {
  args.insert(args.begin(), {kCli.string(), "--today", "31.12.2026", "-C", folder.string()});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double PeakChildMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Finish(benchmark::State& state, std::int64_t items) {
  state.counters["peak_MB"] = PeakChildMegabytes();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * items);
}

void RunCommand(benchmark::State& state, const std::vector<std::string>& args, int expected) {
  const std::int64_t bookings = state.range(0);
  const std::filesystem::path folder = Cached(bookings);
  for (auto _ : state) {
    if (RunCli(folder, args) != expected) state.SkipWithError("kassiopa-cli failed");
  }
  Finish(state, bookings);
}

// The process start-up that every command pays: the program and its shared libraries
// mapped, the overview written.
void BM_Help(benchmark::State& state) {
  RunCommand(state, {"--help"}, 0);
}
BENCHMARK(BM_Help)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Balances(benchmark::State& state) {
  RunCommand(state, {"balances"}, 0);
}
BENCHMARK(BM_Balances)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Check(benchmark::State& state) {
  RunCommand(state, {"check"}, 0);
}
BENCHMARK(BM_Check)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_ExportBookings(benchmark::State& state) {
  RunCommand(state, {"export-bookings"}, 0);
}
BENCHMARK(BM_ExportBookings)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

enum ImportOrder { kDateOrder, kNewestFirst, kShuffled, kOwnExport };
constexpr const char* kOrderNames[] = {"date", "newest", "shuffled", "export"};

// The lines of a text file without their header line.
std::vector<std::string> BodyLines(const std::filesystem::path& file, std::string& header) {
  std::vector<std::string> lines;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return lines;
  std::string line;
  for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
    line.push_back(static_cast<char>(c));
    if (c != '\n') continue;
    if (header.empty()) {
      header = std::move(line);
    } else {
      lines.push_back(std::move(line));
    }
    line.clear();
  }
  std::fclose(in);
  return lines;
}

bool WriteLines(const std::filesystem::path& file, const std::string& header,
                const std::vector<std::string>& lines) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  std::fwrite(header.data(), 1, header.size(), out);
  for (const std::string& line : lines) std::fwrite(line.data(), 1, line.size(), out);
  return std::fclose(out) == 0;
}

// The import file of `lines` lines in `order`, made once beside the data sets. The
// generator writes date order; newest first and shuffled are that file's lines turned
// round and shuffled (a fixed seed); the own export is export-bookings of the
// generated data set of that many bookings.
std::filesystem::path ImportFile(std::int64_t lines, ImportOrder order, std::string& error) {
  const std::filesystem::path folder = Cached(0).parent_path();
  const auto name = [&](ImportOrder o) {
    return folder /
           ("kassiopa-bench-cli-import-" + std::to_string(lines) + "-" + kOrderNames[o] + ".csv");
  };
  const std::filesystem::path file = name(order);
  if (std::filesystem::exists(file)) return file;
  if (order == kOwnExport) {
    if (RunCli(Cached(lines), {"export-bookings"}, file.c_str()) != 0) {
      error = "export-bookings failed";
      std::filesystem::remove(file);
    }
    return file;
  }
  const std::filesystem::path dated = name(kDateOrder);
  tools::DataSetShape shape;
  if (!std::filesystem::exists(dated) && !tools::WriteImportFile(dated, shape, lines, &error)) {
    return file;
  }
  if (order == kDateOrder) return file;
  std::string header;
  std::vector<std::string> body = BodyLines(dated, header);
  if (order == kNewestFirst) {
    std::reverse(body.begin(), body.end());
  } else {
    std::shuffle(body.begin(), body.end(), std::mt19937(1995));
  }
  if (!WriteLines(file, header, body)) error = file.string() + " cannot be written";
  return file;
}

// import-bookings into a fresh copy of the data set without bookings; range(0) lines,
// range(1) the order.
void BM_ImportBookings(benchmark::State& state) {
  const std::int64_t lines = state.range(0);
  const auto order = static_cast<ImportOrder>(state.range(1));
  state.SetLabel(kOrderNames[order]);
  std::string error;
  const std::filesystem::path file = ImportFile(lines, order, error);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::filesystem::path empty = Cached(0);
  const std::filesystem::path work =
      empty.parent_path() / ("kassiopa-bench-cli-import-" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    std::filesystem::copy(empty, work, std::filesystem::copy_options::recursive);
    state.ResumeTiming();
    if (RunCli(work, {"import-bookings", file.string()}) != 0) {
      state.SkipWithError("import-bookings failed");
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  Finish(state, lines);
}
BENCHMARK(BM_ImportBookings)
    ->ArgsProduct({{10000, 100000}, {kDateOrder, kNewestFirst, kShuffled, kOwnExport}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_ImportBookings)
    ->ArgsProduct({{1000000}, {kDateOrder, kNewestFirst, kShuffled, kOwnExport}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// A quote opened in line 2 and never closed: the import reads the whole file once and
// refuses it at its end (exit 2), naming line 2. Twice the lines take twice the time.
void BM_ImportUnclosedQuote(benchmark::State& state) {
  const std::int64_t lines = state.range(0);
  const std::filesystem::path empty = Cached(0);
  const std::filesystem::path file =
      empty.parent_path() / ("kassiopa-bench-cli-unclosed-" + std::to_string(lines) + ".csv");
  if (!std::filesystem::exists(file)) {
    std::string text = "KONTO;DATUM;BETRAG;KATEGORIE;BUCHTEXT\n0;02.01.1996;1,00;A1;\"offen\n";
    for (std::int64_t i = 2; i < lines; ++i) text += "0;02.01.1996;1,00;A1;Einkauf\n";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
      state.SkipWithError("the input file cannot be written");
      return;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  for (auto _ : state) {
    if (RunCli(empty, {"import-bookings", file.string()}) != 2) {
      state.SkipWithError("import-bookings did not refuse the file");
    }
  }
  Finish(state, lines);
}
BENCHMARK(BM_ImportUnclosedQuote)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// `lines` bookings of account 0, every one dated after the run's today (31.12.2026), on the
// 1st to 28th of the months of 2027 to 2046.
void BM_ImportFutureDated(benchmark::State& state) {
  const std::int64_t lines = state.range(0);
  const std::filesystem::path empty = Cached(0);
  const std::filesystem::path file =
      empty.parent_path() / ("kassiopa-bench-cli-future-" + std::to_string(lines) + ".csv");
  if (!std::filesystem::exists(file)) {
    std::string text = "KONTO;DATUM;BETRAG;KATEGORIE;BUCHTEXT\n";
    char date[16];
    for (std::int64_t i = 0; i < lines; ++i) {
      std::snprintf(date, sizeof date, "%02d.%02d.%04d", static_cast<int>(1 + i % 28),
                    static_cast<int>(1 + (i / 28) % 12), static_cast<int>(2027 + (i / 336) % 20));
      text += std::string("0;") + date + ";1,00;A1;Vorgemerkt\n";
    }
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
      state.SkipWithError("the input file cannot be written");
      return;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  const std::filesystem::path work =
      empty.parent_path() / ("kassiopa-bench-cli-future-" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    std::filesystem::copy(empty, work, std::filesystem::copy_options::recursive);
    state.ResumeTiming();
    if (RunCli(work, {"import-bookings", file.string()}) != 0) {
      state.SkipWithError("import-bookings failed");
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  Finish(state, lines);
}
BENCHMARK(BM_ImportFutureDated)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

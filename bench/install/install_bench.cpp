// What an installation costs: the whole install from the build's media (three disks,
// SZDD) into an empty folder, the same over an installation whose data are kept, and
// the expanding copy alone on a large SZDD file, in bytes a second (aim: disk speed;
// the copy writes each file beside its name, syncs it and renames it). The menu, the
// font and win.ini go to a temporary home.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "install/setup/expand_copy.h"
#include "install/setup/installer.h"
#include "install/setup/media_builder.h"
#include "platform/profile.h"
#include "platform/responder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kMedia = fs::path(KASSIOPA_BINARY_DIR) / "install-media";

// Answers every box with its first button (Ja), without printing.
class Silent : public platform::Responder {
public:
  int ShowMessageBox(const platform::MessageBoxRequest& request) override {
    switch (request.buttons) {
      case platform::BoxButtons::YesNo:
      case platform::BoxButtons::YesNoCancel:
        return platform::IDYES;
      default:
        return platform::IDOK;
    }
  }
  int RunDialog(platform::DialogRequest&) override { return -1; }
};

class Home {
public:
  Home()
      : m_root(fs::temp_directory_path() /
               ("kassiopa-install-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(m_root);
    fs::create_directories(m_root);
    setenv("HOME", (m_root / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
    platform::SetProfilePath(m_root / "config" / "kassiopa" / "win.ini");
  }
  ~Home() {
    platform::SetProfilePath({});
    fs::remove_all(m_root);
  }
  const fs::path& Root() const { return m_root; }

private:
  fs::path m_root;
};

std::uintmax_t TreeSize(const fs::path& root) {
  std::uintmax_t size = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) size += entry.file_size();
  }
  return size;
}

void Install(benchmark::State& state, bool over) {
  if (!fs::exists(kMedia / "disk1" / "DAT.LST")) {
    state.SkipWithError("no installation media built");
    return;
  }
  Home home;
  Silent silent;
  platform::ScopedResponder responder(&silent);
  setup::Installer installer;
  installer.Start(kMedia / "disk1");
  setup::InstallRequest request;
  request.source = kMedia / "disk1";
  request.target = home.Root() / "kassiopa";
  request.ownerName = "Erika Mustermann";
  request.ownerAddress = "Heidestraße 17, 51147 Köln";
  if (over && installer.Install(request) != setup::InstallResult::kInstalled) {
    state.SkipWithError("first install failed");
    return;
  }
  for (auto _ : state) {
    if (!over) {
      state.PauseTiming();
      fs::remove_all(request.target);
      state.ResumeTiming();
    }
    if (installer.Install(request) != setup::InstallResult::kInstalled) {
      state.SkipWithError("install failed");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TreeSize(request.target)));
}

void BM_InstallIntoEmptyFolder(benchmark::State& state) {
  Install(state, false);
}
BENCHMARK(BM_InstallIntoEmptyFolder)->Unit(benchmark::kMillisecond);

void BM_InstallOverKeptData(benchmark::State& state) {
  Install(state, true);
}
BENCHMARK(BM_InstallOverKeptData)->Unit(benchmark::kMillisecond);

// Expanding one SZDD file of state.range(0) MiB of text-like bytes.
void BM_ExpandSzdd(benchmark::State& state) {
  Home home;
  const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
  std::mt19937 random(7);
  const char* words[] = {"Miete ", "Gehalt ", "Zinsen ", "1.234,56 ", "Girokonto ", "\n"};
  std::string text;
  while (text.size() < size) text += words[random() % 6];
  {
    std::ofstream out(home.Root() / "plain", std::ios::binary);
    out << text;
  }
  if (!setup::CompressSzdd(home.Root() / "plain", home.Root() / "packed")) {
    state.SkipWithError("mscompress failed");
    return;
  }
  for (auto _ : state) {
    const setup::CopyResult result =
        setup::ExpandCopy(home.Root() / "packed", home.Root() / "out", "BUCH.DB");
    if (result.outcome != setup::CopyOutcome::kCopied) {
      state.SkipWithError("expansion failed");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ExpandSzdd)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

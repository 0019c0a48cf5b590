#include "install/setup/media_builder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "install/setup/expand_copy.h"
#include "install/setup/run_tool.h"

namespace setup {
namespace fs = std::filesystem;
namespace {

// Room kept on the first disk for DAT.LST.
constexpr std::uint64_t kScriptReserve = 16384;

}  // namespace

bool CompressSzdd(const fs::path& source, const fs::path& target) {
  // mscompress writes "<file>_" beside its input, so it works on a copy in the target's
  // folder; it is given a short relative name, as it cuts long paths.
  std::error_code ec;
  const fs::path work = target.parent_path() / (target.filename().string() + ".in");
  fs::copy_file(source, work, fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  const bool ran =
      RunTool({"mscompress", work.filename().string()}, true, work.parent_path().string()) == 0;
  fs::remove(work, ec);
  const fs::path packed = work.string() + "_";
  if (!ran || !fs::is_regular_file(packed, ec)) {
    fs::remove(packed, ec);
    return false;
  }
  fs::rename(packed, target, ec);
  return !ec;
}

bool ExpandsTo(const fs::path& packed, const fs::path& source) {
  const fs::path check = packed.parent_path() / "check";
  const CopyResult expanded = ExpandCopy(packed, check, "expanded");
  std::error_code ec;
  bool same = expanded.outcome == CopyOutcome::kCopied;
  if (same) {
    std::ifstream a(expanded.written, std::ios::binary);
    std::ifstream b(source, std::ios::binary);
    same = std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
  }
  fs::remove_all(check, ec);
  return same;
}

std::string ScriptText(const MediaLayout& layout, const std::vector<MediaFile>& files,
                       const std::vector<int>& disks, int diskCount) {
  std::string text = "[Target]\ndrive=" + layout.target +
                     "\n\n[MainProg]\nFile=" + layout.mainProgram +
                     "\n\n[Title]\nWinTitle=" + layout.title +
                     "\n\n[Disks]\nndisk=" + std::to_string(diskCount) + "\n";
  for (int disk = 1; disk <= diskCount; ++disk) {
    std::string names = "\n[Disk " + std::to_string(disk) + "]\n";
    std::string paths = "\n[Path " + std::to_string(disk) + "]\n";
    int m = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (disks[i] != disk) continue;
      ++m;
      names +=
          "file " + std::to_string(m) + "=" + files[i].name + (files[i].dataFile ? "%" : "") + "\n";
      paths += "PathName " + std::to_string(m) + "=" +
               (files[i].subFolder.empty() ? std::string(".\\") : files[i].subFolder) + "\n";
    }
    text += names + paths;
  }
  return text;
}

MediaResult BuildMedia(const MediaLayout& layout, const std::vector<MediaFile>& files,
                       const fs::path& output) {
  MediaResult result;
  std::error_code ec;
  fs::remove_all(output, ec);
  const fs::path staging = output / "packed";
  fs::create_directories(staging, ec);
  if (ec) {
    result.error = output.string() + ": " + ec.message();
    return result;
  }

  // Pack (or take) every file first: its size on the media decides its disk.
  std::vector<fs::path> packed;
  std::vector<std::uint64_t> sizes;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const fs::path to = staging / (std::to_string(i) + "-" + files[i].name);
    bool plain = !files[i].compress;
    if (files[i].compress) {
      if (!CompressSzdd(files[i].source, to)) {
        result.error = "mscompress failed on " + files[i].source.string();
        return result;
      }
      // mscompress garbles files of a few bytes; whatever libmspack does not expand
      // back to the very bytes, or what does not get smaller, goes on the disk as it
      // is, which the installer copies unchanged.
      if (!ExpandsTo(to, files[i].source) ||
          fs::file_size(to, ec) >= fs::file_size(files[i].source, ec)) {
        plain = true;
        result.plain.push_back(files[i].name);
      }
    }
    if (plain) {
      fs::copy_file(files[i].source, to, fs::copy_options::overwrite_existing, ec);
      if (ec) {
        result.error = files[i].source.string() + ": " + ec.message();
        return result;
      }
    }
    packed.push_back(to);
    sizes.push_back(fs::file_size(to, ec));
  }

  std::uint64_t firstUsed = kScriptReserve;
  for (const fs::path& extra : layout.firstDiskExtras) firstUsed += fs::file_size(extra, ec);

  std::vector<int> disks(files.size(), 0);
  int disk = 1;
  std::uint64_t used = firstUsed;
  bool diskEmpty = true;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (used + sizes[i] > layout.capacity && !diskEmpty) {
      ++disk;
      used = 0;
      diskEmpty = true;
    }
    if (sizes[i] > layout.capacity) result.oversize.push_back(files[i].name);
    disks[i] = disk;
    used += sizes[i];
    diskEmpty = false;
  }
  const int diskCount = disk;

  for (int n = 1; n <= diskCount; ++n)
    fs::create_directories(output / ("disk" + std::to_string(n)), ec);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const fs::path to = output / ("disk" + std::to_string(disks[i])) / files[i].name;
    if (fs::exists(to, ec)) {
      result.error = "two files named " + files[i].name + " on disk " + std::to_string(disks[i]);
      return result;
    }
    fs::rename(packed[i], to, ec);
    if (ec) {
      result.error = to.string() + ": " + ec.message();
      return result;
    }
  }
  for (const fs::path& extra : layout.firstDiskExtras) {
    fs::copy_file(extra, output / "disk1" / extra.filename(), fs::copy_options::overwrite_existing,
                  ec);
    if (ec) {
      result.error = extra.string() + ": " + ec.message();
      return result;
    }
  }
  fs::remove_all(staging, ec);

  std::ofstream script(output / "disk1" / "DAT.LST", std::ios::binary | std::ios::trunc);
  script << ScriptText(layout, files, disks, diskCount);
  script.flush();
  if (!script) {
    result.error = "DAT.LST cannot be written";
    return result;
  }
  result.ok = true;
  result.disks = diskCount;
  return result;
}

}  // namespace setup

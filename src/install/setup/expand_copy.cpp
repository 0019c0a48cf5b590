#include "install/setup/expand_copy.h"

#include <fcntl.h>
#include <mspack.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "base/data_dir.h"

namespace setup {
namespace fs = std::filesystem;
namespace {

constexpr std::array<unsigned char, 8> kSzddSignature = {0x53, 0x5A, 0x44, 0x44,
                                                         0x88, 0xF0, 0x27, 0x33};

std::string MspackErrorText(int error) {
  switch (error) {
    case MSPACK_ERR_OPEN:
      return "open failed";
    case MSPACK_ERR_READ:
      return "read failed";
    case MSPACK_ERR_WRITE:
      return "write failed";
    case MSPACK_ERR_SEEK:
      return "seek failed";
    case MSPACK_ERR_NOMEMORY:
      return "out of memory";
    case MSPACK_ERR_SIGNATURE:
      return "bad signature";
    case MSPACK_ERR_DATAFORMAT:
      return "bad data format";
    case MSPACK_ERR_DECRUNCH:
      return "damaged compressed data";
    default:
      return "libmspack error " + std::to_string(error);
  }
}

// Plain copy of a file that is not compressed; false with `detail` on failure.
bool CopyPlain(const fs::path& source, const fs::path& target, std::string& detail,
               bool& sourceFailed) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    sourceFailed = true;
    detail = std::strerror(errno);
    return false;
  }
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    detail = std::strerror(errno);
    ::close(in);
    return false;
  }
  std::array<char, 65536> buffer{};
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      sourceFailed = true;
      detail = std::strerror(errno);
      ok = false;
      break;
    }
    if (got == 0) break;
    ssize_t done = 0;
    while (done < got) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        detail = std::strerror(errno);
        ok = false;
        break;
      }
      done += put;
    }
    if (!ok) break;
  }
  ::close(in);
  if (::close(out) != 0 && ok) {
    detail = std::strerror(errno);
    ok = false;
  }
  return ok;
}

bool SyncFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool IsSzddFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 8> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  return in.gcount() == static_cast<std::streamsize>(head.size()) && head == kSzddSignature;
}

fs::path FindIgnoringCase(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(folder / name, ec))) return folder / name;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (base::SameNameIgnoringCase(entry, name)) return it->path();
  }
  return folder / name;
}

CopyResult ExpandCopy(const fs::path& source, const fs::path& targetFolder,
                      const std::string& name) {
  CopyResult result;
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) {
    result.outcome = CopyOutcome::kSourceUnreadable;
    result.detail = source.string() + ": not found";
    return result;
  }
  if (!fs::is_directory(targetFolder, ec)) {
    fs::create_directories(targetFolder, ec);
    if (ec) {
      result.outcome = CopyOutcome::kTargetUnwritable;
      result.detail = targetFolder.string() + ": " + ec.message();
      return result;
    }
  }
  const fs::path target = FindIgnoringCase(targetFolder, name);
  const fs::path temporary = targetFolder / ("." + name + ".setup~");
  fs::remove(temporary, ec);

  bool ok = false;
  bool sourceFailed = false;
  if (IsSzddFile(source)) {
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(nullptr);
    if (szdd == nullptr) {
      result.outcome = CopyOutcome::kSourceUnreadable;
      result.detail = "libmspack: no SZDD decompressor";
      return result;
    }
    msszddd_header* header = szdd->open(szdd, const_cast<char*>(source.c_str()));
    if (header == nullptr) {
      sourceFailed = true;
      result.detail = "libmspack: " + MspackErrorText(szdd->last_error(szdd));
    } else {
      const int error = szdd->extract(szdd, header, const_cast<char*>(temporary.c_str()));
      if (error == MSPACK_ERR_OK) {
        // The header names the expanded length; a shorter result means the compressed
        // data ended early.
        const auto size = fs::file_size(temporary, ec);
        if (!ec && static_cast<std::uintmax_t>(header->length) == size) {
          ok = true;
        } else {
          sourceFailed = true;
          result.detail = "libmspack: expanded length differs from the header's";
        }
      } else {
        sourceFailed = error != MSPACK_ERR_OPEN && error != MSPACK_ERR_WRITE;
        result.detail = "libmspack: " + MspackErrorText(error);
      }
      szdd->close(szdd, header);
    }
    mspack_destroy_szdd_decompressor(szdd);
  } else {
    ok = CopyPlain(source, temporary, result.detail, sourceFailed);
  }

  if (ok && !SyncFile(temporary)) {
    ok = false;
    result.detail = temporary.string() + ": not written to disk";
  }
  if (ok) {
    fs::rename(temporary, target, ec);
    if (ec) {
      ok = false;
      result.detail = target.string() + ": " + ec.message();
    }
  }
  if (!ok) {
    fs::remove(temporary, ec);
    result.outcome = sourceFailed ? CopyOutcome::kSourceUnreadable : CopyOutcome::kTargetUnwritable;
    return result;
  }
  SyncFolder(targetFolder);
  result.written = target;
  return result;
}

}  // namespace setup

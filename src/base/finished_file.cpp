#include "base/finished_file.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include "base/no_follow_file.h"

namespace base {
namespace {

bool SyncPath(const std::filesystem::path& path, int flags) {
  const int fd = OpenNoFollow(path, flags);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

}  // namespace

std::filesystem::path PartFileOf(const std::filesystem::path& file) {
  std::filesystem::path part = file;
  part += ".part";
  return part;
}

bool FinishPartFile(const std::filesystem::path& part, const std::filesystem::path& file,
                    const std::function<bool(const std::filesystem::path&)>& complete) {
  std::error_code error;
  if (!SyncPath(part, O_RDONLY) || !complete(part)) {
    std::filesystem::remove(part, error);
    return false;
  }
  std::filesystem::rename(part, file, error);
  if (error) {
    std::filesystem::remove(part, error);
    return false;
  }
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  // The file is complete under its name; a folder that cannot be synced still holds it.
  SyncPath(folder, O_RDONLY | O_DIRECTORY);
  return true;
}

bool WriteWholeFile(const std::filesystem::path& file, const void* data, std::size_t size) {
  const int fd = OpenNoFollow(file, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t written = ::write(fd, bytes + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  return ::close(fd) == 0 && done == size;
}

bool IsCompletePdf(const std::filesystem::path& file) {
  constexpr std::streamoff kTail = 1024;
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 16) return false;
  const std::streamoff from = size > kTail ? size - kTail : 0;
  in.seekg(from);
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return false;
  const std::size_t eof = tail.rfind("%%EOF");
  if (eof == std::string::npos) return false;
  const std::size_t startxref = tail.rfind("startxref", eof);
  if (startxref == std::string::npos) return false;
  // Only line ends may follow the marker.
  return tail.find_first_not_of("\r\n", eof + 5) == std::string::npos;
}

}  // namespace base

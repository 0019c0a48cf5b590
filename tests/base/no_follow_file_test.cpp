// Opening files for writing without following a link in their place, and copying onto
// one: the file the link points to is never written.

#include "base/no_follow_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_data_dir.h"

namespace base {
namespace {

namespace fs = std::filesystem;

class NoFollowFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_outside.WriteFile("fremd.txt", "fremd");
    fs::create_symlink(m_outside.File("fremd.txt"), m_dir.File("LINK"));
  }
  std::string Foreign() const {
    const std::vector<std::uint8_t> bytes = m_outside.ReadFile("fremd.txt");
    return std::string(bytes.begin(), bytes.end());
  }
  testsupport::TempDataDir m_outside;
  testsupport::TempDataDir m_dir;
};

TEST_F(NoFollowFileTest, NoModeWritesThroughALink) {
  for (const char* mode : {"wb", "ab", "r+b", "wxb"}) {
    SCOPED_TRACE(mode);
    errno = 0;
    std::FILE* file = FopenNoFollow(m_dir.File("LINK"), mode);
    EXPECT_EQ(file, nullptr);
    if (file != nullptr) std::fclose(file);
    EXPECT_EQ(errno, std::string(mode) == "wxb" ? EEXIST : ELOOP);
  }
  EXPECT_EQ(Foreign(), "fremd");
  EXPECT_EQ(FopenNoFollow(m_dir.File("X"), "w"), nullptr) << "only the listed modes";
  EXPECT_EQ(errno, EINVAL);
}

TEST_F(NoFollowFileTest, PlainFilesAreMadeTruncatedAppendedAndKeptExclusive) {
  const auto write = [&](const char* mode, const std::string& text) {
    std::FILE* file = FopenNoFollow(m_dir.File("LOG"), mode);
    if (file == nullptr) return false;
    std::fwrite(text.data(), 1, text.size(), file);
    return std::fclose(file) == 0;
  };
  EXPECT_TRUE(write("wxb", "eins"));
  EXPECT_FALSE(write("wxb", "zwei"));
  EXPECT_TRUE(write("ab", "+zwei"));
  const std::vector<std::uint8_t> appended = m_dir.ReadFile("LOG");
  EXPECT_EQ(std::string(appended.begin(), appended.end()), "eins+zwei");
  EXPECT_TRUE(write("wb", "drei"));
  const std::vector<std::uint8_t> truncated = m_dir.ReadFile("LOG");
  EXPECT_EQ(std::string(truncated.begin(), truncated.end()), "drei");
}

TEST_F(NoFollowFileTest, ACopyOntoALinkFailsAndACopyFromALinkReads) {
  m_dir.WriteFile("KONTO.DAT", "konten");
  EXPECT_FALSE(CopyFileNoFollow(m_dir.File("KONTO.DAT"), m_dir.File("LINK")));
  EXPECT_EQ(Foreign(), "fremd");
  EXPECT_TRUE(fs::is_symlink(m_dir.File("LINK")));
  EXPECT_TRUE(CopyFileNoFollow(m_dir.File("LINK"), m_dir.File("KOPIE")));
  const std::vector<std::uint8_t> copy = m_dir.ReadFile("KOPIE");
  EXPECT_EQ(std::string(copy.begin(), copy.end()), "fremd");
  EXPECT_FALSE(CopyFileNoFollow(m_dir.File("FEHLT"), m_dir.File("KOPIE2")));
  EXPECT_FALSE(m_dir.Exists("KOPIE2"));
}

}  // namespace
}  // namespace base

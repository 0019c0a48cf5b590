#include "install/setup/expand_copy.h"

#include <gtest/gtest.h>

#include "install/setup/media_builder.h"
#include "setup_fixture.h"

namespace {

namespace fs = std::filesystem;

using setuptest::ReadBytes;
using setuptest::Tree;
using setuptest::WriteBytes;

// Text that compresses well, with every byte value once so nothing is lost in the
// expansion.
std::string Sample() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  for (int i = 0; i < 3000; ++i) bytes += "Buchung " + std::to_string(i % 97) + ";";
  return bytes;
}

class ExpandCopyTest : public ::testing::Test {
protected:
  fs::path Root() const { return m_dir.Path(); }
  fs::path Packed(const std::string& bytes) {
    WriteBytes(Root() / "plain.bin", bytes);
    const fs::path packed = Root() / "packed.bin";
    if (!setup::CompressSzdd(Root() / "plain.bin", packed)) ADD_FAILURE() << "mscompress failed";
    return packed;
  }

  testsupport::TempDataDir m_dir;
};

TEST_F(ExpandCopyTest, ExpandsWhatMscompressPackedAndCopiesOtherFilesAsTheyAre) {
  const std::string bytes = Sample();
  const fs::path packed = Packed(bytes);
  ASSERT_TRUE(setup::IsSzddFile(packed));
  EXPECT_LT(fs::file_size(packed), bytes.size());

  const setup::CopyResult expanded = setup::ExpandCopy(packed, Root() / "out" / "sub", "A.DAT");
  ASSERT_EQ(expanded.outcome, setup::CopyOutcome::kCopied) << expanded.detail;
  EXPECT_EQ(ReadBytes(Root() / "out" / "sub" / "A.DAT"), bytes);

  const setup::CopyResult plain = setup::ExpandCopy(Root() / "plain.bin", Root() / "out", "B.DAT");
  ASSERT_EQ(plain.outcome, setup::CopyOutcome::kCopied) << plain.detail;
  EXPECT_EQ(ReadBytes(Root() / "out" / "B.DAT"), bytes);

  // An empty file is copied, too.
  WriteBytes(Root() / "empty", "");
  EXPECT_EQ(setup::ExpandCopy(Root() / "empty", Root() / "out", "C.DAT").outcome,
            setup::CopyOutcome::kCopied);
  EXPECT_EQ(ReadBytes(Root() / "out" / "C.DAT"), "");
}

TEST_F(ExpandCopyTest, AnExistingTargetIsFoundWhateverItsCaseAndReplaced) {
  WriteBytes(Root() / "out" / "konto.dat", "alt");
  WriteBytes(Root() / "new", "neu");
  const setup::CopyResult copied = setup::ExpandCopy(Root() / "new", Root() / "out", "KONTO.DAT");
  ASSERT_EQ(copied.outcome, setup::CopyOutcome::kCopied);
  EXPECT_EQ(copied.written, Root() / "out" / "konto.dat");
  EXPECT_EQ(Tree(Root() / "out"), (std::map<std::string, std::string>{{"konto.dat", "neu"}}));
}

TEST_F(ExpandCopyTest, ADamagedOrMissingSourceLeavesTheOldTargetWholeAndNoHalfFile) {
  const std::string bytes = Sample();
  const std::string packed = ReadBytes(Packed(bytes));
  struct Case {
    const char* what;
    std::string source;  // empty: no source file
  };
  std::string badLength = packed;
  badLength[12] = static_cast<char>(0x7F);  // the header claims far more than the data hold
  const Case cases[] = {
      {"missing", ""},
      {"cut in the data", packed.substr(0, packed.size() / 2)},
      {"cut in the header", packed.substr(0, 12)},
      {"wrong expanded length", badLength},
  };
  for (const Case& c : cases) {
    const fs::path target = Root() / "target";
    fs::remove_all(target);
    WriteBytes(target / "BUCH.DB", "die alten Buchungen");
    const fs::path source = Root() / "damaged";
    fs::remove(source);
    if (!c.source.empty()) WriteBytes(source, c.source);
    const setup::CopyResult result = setup::ExpandCopy(source, target, "BUCH.DB");
    EXPECT_EQ(result.outcome, setup::CopyOutcome::kSourceUnreadable) << c.what;
    EXPECT_EQ(Tree(target),
              (std::map<std::string, std::string>{{"BUCH.DB", "die alten Buchungen"}}))
        << c.what;
  }
}

TEST_F(ExpandCopyTest, AnUnwritableTargetFolderIsTold) {
  WriteBytes(Root() / "source", "x");
  WriteBytes(Root() / "blocker", "a file where the folder should be");
  const setup::CopyResult result =
      setup::ExpandCopy(Root() / "source", Root() / "blocker" / "sub", "A.DAT");
  EXPECT_EQ(result.outcome, setup::CopyOutcome::kTargetUnwritable);
  EXPECT_EQ(ReadBytes(Root() / "blocker"), "a file where the folder should be");
}

}  // namespace

/*
 * Tests TObjFile, which saves one streamed object as a file in the data directory and loads it
 * back. A test sets an object, calls Save or Update, and compares the bytes on disk; for the other
 * direction it calls Load and then takes the loaded object over. The fixture supplies the
 * temporary directory, a registry of test types and a beeper that counts, since a failed operation
 * is expected to beep once, answer false and leave its reason in Status. The final test replaces
 * the read and write steps with a layout of its own.
 */
#include "base/obj_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/beep.h"
#include "base/stream_registry.h"
#include "stream_test_types.h"
#include "support/temp_data_dir.h"

namespace base {
namespace {

using streamtest::Bytes;
using streamtest::TAgenda;
using streamtest::TItem;
using streamtest::TNamed;
using streamtest::TNamedList;

// Stands in for the real beeper so that a test can count the signals instead of hearing them.
class CountingBeeper : public Beeper {
public:
  void Beep() override { ++count; }
  int count = 0;
};

// Writes some bytes and then fails, as a record with an impossible field would.
struct TFailingObject : TStreamable {
  std::uint16_t TypeNumber() const override { return 3089; }
  void Read(TObjectReader&) override {}
  void Write(TObjectWriter& out) const override {
    // The error comes after 2002 bytes of fields, so the save breaks off in the middle of a record
    // and not before the first byte.
    out.WriteI16(1);
    out.WriteZeros(2000);
    out.SetError(StreamStatus::kBadData);
  }
};

class ObjFileTest : public ::testing::Test {
protected:
  // SetBeeper hands back the beeper that was active before. It is kept and put back in the
  // destructor, because the active one is a member of this fixture and would otherwise be used
  // after its end.
  ObjFileTest() : m_previousBeeper(SetBeeper(&m_beeper)) {}
  ~ObjFileTest() override { SetBeeper(m_previousBeeper); }

  // Two named items in a fixed order; the size and item checks below rely on both.
  static std::unique_ptr<TNamedList> Accounts() {
    auto list = std::make_unique<TNamedList>();
    list->Insert(std::make_unique<TNamed>(0, "Bargeld"));
    list->Insert(std::make_unique<TNamed>(1, "Sparbuch"));
    return list;
  }

  // A TObjFile on the test registry.
  std::unique_ptr<TObjFile> File(const std::string& name) {
    auto file = std::make_unique<TObjFile>(name);
    // The registry is passed by address, so a file made here should not be used longer than the
    // fixture lives.
    file->SetRegistry(&m_registry);
    return file;
  }

  testsupport::TempDataDir m_dir;
  // Has to be declared before m_previousBeeper: members are initialised in this order, and the
  // initialiser of the next one already passes this object to SetBeeper.
  CountingBeeper m_beeper;
  Beeper* m_previousBeeper;
  TStreamRegistry m_registry = streamtest::MakeRegistry();
};

TEST_F(ObjFileTest, SaveWritesTheObjectAsTheWholeFileAndLoadReadsItBack) {
  const auto accounts = Accounts();
  auto out = File("KONTO.DAT");
  // The file gets a plain pointer; the list stays owned by the test and must live until Save is
  // done.
  out->SetObject(accounts.get());
  ASSERT_TRUE(out->Save());
  const ByteBuffer bytes = m_dir.ReadFile("KONTO.DAT");
  EXPECT_EQ(bytes, streamtest::Serialize(accounts.get()));
  // Eight bytes for the head of the list and 23 for each of the two items make 54.
  EXPECT_EQ(bytes.size(), 8u + 2 * (2 + 4 + 17));

  auto in = File("KONTO.DAT");
  in->SetExpectedType(TNamedList::kTypeNumber);
  ASSERT_TRUE(in->Load());
  // Ownership moves from the file to the caller here.
  std::unique_ptr<TNamedList> loaded = in->TakeLoadedAs<TNamedList>();
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->Count(), 2);
  EXPECT_EQ(loaded->ItemAt(1)->Name(), "Sparbuch");
  EXPECT_EQ(m_beeper.count, 0);
  EXPECT_EQ(in->Status(), StreamStatus::kOk);

  // An empty collection saves to its 8 bytes.
  const TNamedList empty;
  out->SetObject(&empty);
  ASSERT_TRUE(out->Save());
  // The first two bytes are the type number 3089, 0x0C11, with the low byte first.
  EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), Bytes({0x11, 0x0C, 0, 0, 10, 0, 5, 0}));
}

TEST_F(ObjFileTest, EveryFailureBeepsOnceAndAnswersFalse) {
  const ByteBuffer good = streamtest::Serialize(Accounts().get());
  struct Case {
    const char* name;
    const char* fileName;
    ByteBuffer content;  // written to KONTO.DAT when not empty
    std::uint16_t expectedType;
    StreamStatus status;
  };
  // An expected type of 0 leaves the type open. The two zero bytes of the missing object are
  // therefore an error just because a list is expected; without that they load as nothing, as the
  // next test shows. The bytes 0xA6, 0x1B are the number 7078, a known type but not the list.
  const Case cases[] = {
      {"missing file", "KONTO.DAT", {}, 0, StreamStatus::kOpenError},
      {"cut off", "KONTO.DAT", ByteBuffer(good.begin(), good.end() - 1), 0,
       StreamStatus::kEndOfData},
      {"empty file", "KONTO.DAT", Bytes({}), 0, StreamStatus::kEndOfData},
      {"unknown type number", "KONTO.DAT", Bytes({0x39, 0x30, 0, 0}), 0,
       StreamStatus::kUnknownType},
      {"another type than expected", "KONTO.DAT", Bytes({0xA6, 0x1B, 0, 0, 20, 0, 5, 0, 0}),
       TNamedList::kTypeNumber, StreamStatus::kBadData},
      {"missing object where one is expected", "KONTO.DAT", Bytes({0, 0}), TNamedList::kTypeNumber,
       StreamStatus::kBadData},
      {"name leaving the data directory", "../KONTO.DAT", {}, 0, StreamStatus::kOpenError},
      {"absolute name", "/etc/passwd", {}, 0, StreamStatus::kOpenError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of the previous case must go, or a case without content would find it and load it.
    std::filesystem::remove(m_dir.File("KONTO.DAT"));
    // Empty content normally means that no file is written. The case of a file with no bytes has
    // to be told apart by its name.
    if (c.content.size() > 0 || std::string(c.name) == "empty file") {
      m_dir.WriteFile("KONTO.DAT", c.content);
    }
    // One beeper serves all rows, so its count starts again for each.
    m_beeper.count = 0;
    auto file = File(c.fileName);
    file->SetExpectedType(c.expectedType);
    EXPECT_FALSE(file->Load());
    EXPECT_EQ(m_beeper.count, 1);
    EXPECT_EQ(file->Status(), c.status) << StreamStatusName(file->Status());
    // Even when part of the data could be read, no half-filled object may be handed out.
    EXPECT_EQ(file->TakeLoaded(), nullptr);
  }
}

TEST_F(ObjFileTest, AMissingObjectLoadsAsNothing) {
  m_dir.WriteFile("HELPLIST.DAT", Bytes({0, 0}));
  auto file = File("HelpList.DAT");
  EXPECT_TRUE(file->Load());
  EXPECT_EQ(file->TakeLoaded(), nullptr);
  EXPECT_EQ(m_beeper.count, 0);
}

TEST_F(ObjFileTest, NamesAreFoundWhateverTheirCaseAndCreatedInUpperCase) {
  // The file on disk has a lower-case name, and it must be found under three spellings.
  m_dir.WriteFile("trans.dat", Bytes({0xA6, 0x1B, 0, 0, 20, 0, 5, 0, 0}));
  for (const char* name : {"Trans.Dat", "TRANS.DAT", "trans.dat"}) {
    SCOPED_TRACE(name);
    auto file = File(name);
    EXPECT_TRUE(file->Load());
    EXPECT_NE(file->TakeLoadedAs<TAgenda>(), nullptr);
  }
  const TAgenda agenda;
  auto out = File("Tree.Dat");
  out->SetObject(&agenda);
  ASSERT_TRUE(out->Save());
  // This second spelling must hit the TREE.DAT made above. A second entry in the listing would
  // mean that one file had been split in two.
  auto again = File("TREE.dat");
  again->SetObject(&agenda);
  ASSERT_TRUE(again->Save());
  EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"TREE.DAT", "trans.dat"}));
}

TEST_F(ObjFileTest, AFailedSaveLeavesTheOldFileAsItWas) {
  const ByteBuffer old = streamtest::Serialize(Accounts().get());
  m_dir.WriteFile("KONTO.DAT", old);
  const TFailingObject failing;
  auto file = File("KONTO.DAT");
  file->SetObject(&failing);
  EXPECT_FALSE(file->Save());
  EXPECT_EQ(m_beeper.count, 1);
  EXPECT_EQ(file->Status(), StreamStatus::kBadData);
  EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), old);
  // The listing also shows that no temporary file stays behind after the failure.
  EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"KONTO.DAT"});
}

TEST_F(ObjFileTest, SaveIntoAMissingFolderFails) {
  const TAgenda agenda;
  auto file = File("KTO_TAN/TAN.DAT");
  file->SetObject(&agenda);
  EXPECT_FALSE(file->Save());
  EXPECT_EQ(file->Status(), StreamStatus::kOpenError);
  EXPECT_EQ(m_beeper.count, 1);

  std::filesystem::create_directory(m_dir.File("import.$$$"));
  auto staged = File("IMPORT.$$$\\Kassiopa.grp");
  staged->SetObject(&agenda);
  EXPECT_TRUE(staged->Save());
  // The existing folder keeps its lower-case name, while the new file in it is created in upper
  // case.
  EXPECT_TRUE(m_dir.Exists("import.$$$/KASSIOPA.GRP"));
}

TEST_F(ObjFileTest, UpdateWritesFromTheStartWithoutTruncating) {
  // Eleven bytes, three more than an empty list needs. Update must replace the first eight and
  // keep the three 0xEE at the end.
  m_dir.WriteFile("SACH.DAT", Bytes({0x11, 0x0C, 9, 9, 9, 9, 9, 9, 0xEE, 0xEE, 0xEE}));
  const TNamedList empty;
  auto file = File("sach.dat");
  file->SetObject(&empty);
  ASSERT_TRUE(file->Update());
  EXPECT_EQ(m_dir.ReadFile("SACH.DAT"), Bytes({0x11, 0x0C, 0, 0, 10, 0, 5, 0, 0xEE, 0xEE, 0xEE}));
  // The bytes behind the object do not disturb a Load.
  auto in = File("SACH.DAT");
  EXPECT_TRUE(in->Load());

  // Update needs a file that is already there. Save would create one, Update reports an open error
  // and creates nothing.
  auto missing = File("FSA.DAT");
  missing->SetObject(&empty);
  EXPECT_FALSE(missing->Update());
  EXPECT_EQ(missing->Status(), StreamStatus::kOpenError);
  EXPECT_EQ(m_beeper.count, 1);
  EXPECT_FALSE(m_dir.Exists("FSA.DAT"));
}

// A file with a layout of its own, as the user file has: the type number and fields
// are written by the steps themselves.
class TSettingsFile : public TObjFile {
public:
  TSettingsFile() : TObjFile("Kassiopa.grp") {}
  std::string owner;
  std::int32_t leadDays = 0;

protected:
  // Reads the fields in the order in which WriteStep writes them. They go into local variables
  // first and reach the members after the check of Ok, so a damaged file leaves the object as it
  // was. After a wrong type number the reads may simply go on, because a reader with an error
  // answers zeros and empty texts.
  void ReadStep(TObjectReader& in) override {
    if (in.ReadU16() != 1000) in.SetError(StreamStatus::kUnknownType);
    std::string readOwner = in.ReadText(255);
    const std::int32_t readLeadDays = in.ReadI32();
    if (!in.Ok()) return;
    owner = readOwner;
    leadDays = readLeadDays;
  }
  // The layout has a fixed size: 2 bytes for the number, 256 for the text with its length byte,
  // and 4 for the days, 262 together.
  void WriteStep(TObjectWriter& out) override {
    out.WriteU16(1000);
    out.WriteText(owner, 255);
    out.WriteI32(leadDays);
  }
};

TEST_F(ObjFileTest, DerivedFilesBringTheirOwnSteps) {
  // No test registry is set here, since these steps read and write plain fields and never create
  // an object by its number.
  TSettingsFile out;
  out.owner = "Jürgen Mustermann";
  out.leadDays = 5;
  ASSERT_TRUE(out.Save());
  const ByteBuffer bytes = m_dir.ReadFile("KASSIOPA.GRP");
  ASSERT_EQ(bytes.size(), 2u + 256 + 4);
  // The length byte follows the two bytes of the type number. It counts characters in the code
  // page, 17 here, although the UTF-8 text takes 18 bytes.
  EXPECT_EQ(bytes[2], 17);
  EXPECT_EQ(bytes[4], 0xFC);  // ü in code page 1252

  TSettingsFile in;
  ASSERT_TRUE(in.Load());
  EXPECT_EQ(in.owner, "Jürgen Mustermann");
  EXPECT_EQ(in.leadDays, 5);

  // A cut at 100 bytes falls inside the text field, which would end at byte 258. The owner must
  // then stay empty, not half read.
  m_dir.WriteFile("KASSIOPA.GRP", ByteBuffer(bytes.begin(), bytes.begin() + 100));
  TSettingsFile damaged;
  EXPECT_FALSE(damaged.Load());
  EXPECT_EQ(damaged.owner, "");
  EXPECT_EQ(m_beeper.count, 1);
}

}  // namespace
}  // namespace base

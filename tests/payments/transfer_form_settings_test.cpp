#include "payments/transfer_form_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "payments/real48.h"
#include "payments/transfer_form_dialog.h"
#include "platform/window_messages.h"
#include "support/map_fields.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace payments {
namespace {

std::string Hex(std::span<const std::uint8_t> bytes) {
  std::string out;
  char cell[4];
  for (const std::uint8_t b : bytes) {
    std::snprintf(cell, sizeof cell, out.empty() ? "%02X" : " %02X", b);
    out += cell;
  }
  return out;
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Real48Test, EncodesTheFileFormatsValuesAndReadsThemBack) {
  struct Case {
    double value;
    const char* bytes;
  };
  const Case cases[] = {
      {64.0, "87 00 00 00 00 00"},  {14.0, "84 00 00 00 00 60"},  {1.0, "81 00 00 00 00 00"},
      {0.0, "00 00 00 00 00 00"},   {6.0, "83 00 00 00 00 40"},   {124.0, "87 00 00 00 00 78"},
      {-58.0, "86 00 00 00 00 E8"}, {120.1, "87 33 33 33 33 70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::optional<Real48> bytes = ToReal48(c.value);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(Hex(*bytes), c.bytes);
    EXPECT_NEAR(FromReal48(*bytes), c.value, 1e-9);
  }
  EXPECT_FALSE(ToReal48(1e300).has_value());
  // The exponent byte alone decides zero: EmptyReal-like patterns with byte 0 == 0 read 0.
  const Real48 zeroExponent{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(FromReal48(zeroExponent), 0.0);
}

TEST(TransferFormSettingsTest, TheFileHoldsSevenPositionsAndTheKindOfPaper) {
  TransferFormSettings settings;
  const auto bytes = EncodeTransferFormSettings(settings);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(Hex(*bytes),
            "87 00 00 00 00 00 84 00 00 00 00 60 87 33 33 33 33 70 83 00 00 00 00 40 "
            "87 00 00 00 00 78 87 00 00 00 00 00 84 00 00 00 00 60 00 00 00 00 00 00");
  settings.Endless = true;
  const auto continuous = *EncodeTransferFormSettings(settings);
  EXPECT_EQ(Hex(std::span(continuous).subspan(42)), "81 00 00 00 00 00");

  // Any kind of paper but 0 reads as continuous forms; the positions come back as stored.
  std::array<std::uint8_t, 48> read = *bytes;
  read[42] = 0x84;  // 14.0
  const std::optional<TransferFormSettings> decoded = DecodeTransferFormSettings(read);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_TRUE(decoded->Endless);
  EXPECT_EQ(decoded->SheetX, 64.0);
  EXPECT_NEAR(decoded->SheetY2, 120.1, 1e-9);
  EXPECT_FALSE(DecodeTransferFormSettings(std::span(read).first(47)).has_value());
}

class TransferFormFileTest : public ::testing::Test {
protected:
  ~TransferFormFileTest() override {
    CurrentTransferFormSettings() = TransferFormSettings();
    TransferFormSettingsDamaged() = false;
  }
  std::filesystem::path File() const { return dir.File("UEB_KONF.DAT"); }

  testsupport::TempDataDir dir;
  testsupport::ScriptedResponder responder;
};

TEST_F(TransferFormFileTest, WithoutAFileTheDefaultsHoldAndAreWrittenAtOnce) {
  const TransferFormSettingsLoad load = LoadTransferFormSettings();
  EXPECT_EQ(load.state, SettingsFileState::kCreated);
  EXPECT_EQ(load.settings, TransferFormSettings());
  EXPECT_EQ(load.settings.SheetY2, 120.1);
  EXPECT_EQ(load.settings.StripX, 6.0);
  EXPECT_EQ(load.settings.StripY, 124.0);
  EXPECT_FALSE(load.settings.Endless);
  EXPECT_EQ(FileBytes(File()).size(), 48u);
  EXPECT_FALSE(std::filesystem::exists(dir.File("UEB_KONF.DAT~new")));
  // An existing file is found whatever the case of its name, and read as stored.
  TransferFormSettings mine;
  mine.SheetX = 70.0;
  mine.Endless = true;
  ASSERT_TRUE(SaveTransferFormSettings(mine));
  const TransferFormSettingsLoad again = LoadTransferFormSettings();
  EXPECT_EQ(again.state, SettingsFileState::kRead);
  EXPECT_EQ(again.settings.SheetX, 70.0);
  EXPECT_TRUE(again.settings.Endless);
}

TEST_F(TransferFormFileTest, ADamagedFileGivesTheDefaultsAndIsReplacedOnlyWithTheUsersOk) {
  const std::vector<std::uint8_t> damaged = {0x87, 0x00, 0x00, 0x00, 0x00};
  {
    std::ofstream out(dir.File("ueb_konf.dat"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(damaged.data()), std::ssize(damaged));
  }
  EXPECT_EQ(LoadProgramTransferFormSettings(), SettingsFileState::kDamaged);
  EXPECT_EQ(CurrentTransferFormSettings(), TransferFormSettings());
  EXPECT_EQ(FileBytes(dir.File("ueb_konf.dat")), damaged);

  TransferFormSettings entered;
  entered.SheetX = 70.0;
  entered.Derive();
  responder.ExpectBox(kDamagedSettingsCaption, kDamagedSettingsText, platform::IDNO);
  AcceptTransferFormSettings(entered, platform::kNoWindow);
  EXPECT_EQ(CurrentTransferFormSettings().SheetX, 70.0);  // for the running program
  EXPECT_EQ(FileBytes(dir.File("ueb_konf.dat")), damaged);

  responder.ExpectBox(kDamagedSettingsCaption, kDamagedSettingsText, platform::IDYES);
  AcceptTransferFormSettings(entered, platform::kNoWindow);
  EXPECT_EQ(FileBytes(dir.File("ueb_konf.dat")).size(), 48u);
  EXPECT_FALSE(TransferFormSettingsDamaged());
  // Once replaced, OK writes without asking.
  AcceptTransferFormSettings(TransferFormSettings(), platform::kNoWindow);
  const TransferFormSettingsLoad load = LoadTransferFormSettings();
  EXPECT_EQ(load.state, SettingsFileState::kRead);
  EXPECT_EQ(load.settings.SheetX, 64.0);
  EXPECT_NEAR(load.settings.SheetY2, 120.1, 1e-9);  // 39 bits of fraction
}

TEST_F(TransferFormFileTest, TheDialogDerivesTheLowerFormAndStripAndFillsEmptyFields) {
  testsupport::MapFields fields;
  ShowTransferFormSettings(fields, TransferFormSettings());
  EXPECT_EQ(fields.FieldText(kIdSheetX), "64,0");
  EXPECT_EQ(fields.FieldText(kIdSheetY), "14,0");

  fields.SetFieldText(kIdSheetX, "70");
  fields.SetFieldText(kIdSheetY, "10");
  fields.SetFieldText(kIdEndlessX, "");
  fields.SetFieldText(kIdEndlessY, "");
  TransferFormSettings settings;
  ASSERT_TRUE(ReadTransferFormSettings(fields, false, settings));
  EXPECT_EQ(settings.StripX, 12.0);
  EXPECT_EQ(settings.StripY, 120.0);
  EXPECT_NEAR(settings.SheetY2, 116.1, 1e-9);
  EXPECT_EQ(settings.EndlessX, 64.0);
  EXPECT_EQ(settings.EndlessY, 14.0);
  EXPECT_FALSE(settings.Endless);
  ASSERT_TRUE(ReadTransferFormSettings(fields, true, settings));
  EXPECT_TRUE(settings.Endless);

  // Two decimals are refused with the reader's message; the settings stay.
  fields.SetFieldText(kIdSheetY, "10,25");
  responder.Answer(platform::IDOK);
  TransferFormSettings before = settings;
  EXPECT_FALSE(ReadTransferFormSettings(fields, false, settings));
  EXPECT_EQ(settings, before);
  EXPECT_EQ(fields.focused, kIdSheetY);
}

}  // namespace
}  // namespace payments

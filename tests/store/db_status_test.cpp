/*
 * Checks that DbErrorText and the engine's ErrorText give the same text for a code: 132, 134 and
 * 135 have their own sentences, while the other codes tried print as DB-Error with the number
 * right-aligned in three columns, so 7 follows three blanks.
 */
#include "store/db_status.h"

#include <gtest/gtest.h>

#include "store/px_engine.h"
#include "support/temp_data_dir.h"

namespace {

TEST(DbErrorTextTest, NamesThreeCodesAndNumbersTheRest) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {7, "DB-Error   7"},
      {0, "DB-Error   0"},
      {89, "DB-Error  89"},
      {410, "DB-Error 410"},
      {132, "Exceeds limits specified in WIN.INI"},
      {134, "Can't share Paradox net file -- is SHARE.EXE loaded?"},
      {135, "Can't run Engine in Windows real mode"},
  };
  testsupport::TempDataDir dir;
  store::TPxEngine engine(dir.Path(), store::TEngineConfig{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(store::DbErrorText(c.code), c.text);
    EXPECT_EQ(engine.ErrorText(c.code), c.text);
  }
}

}  // namespace

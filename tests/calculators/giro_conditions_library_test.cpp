/*
 * Checks the loader of the giro conditions library with small libraries built for the test. The
 * fixture copies one of them into the temporary data directory under the expected name, or leaves
 * it out, and Run then reports what became of the command. For the nested call, a hook inside the
 * running library calls Run again on the same object.
 */
#include "calculators/giro_conditions_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace calculators {
namespace {

class GiroConditionsLibraryTest : public ::testing::Test {
protected:
  void Install(const char* built) {
    std::filesystem::copy_file(built, m_dir.Path() / kGiroLibraryFileName);
  }

  testsupport::TempDataDir m_dir;
  testsupport::ScriptedResponder m_responder;
};

TEST_F(GiroConditionsLibraryTest, MissingLibraryIsTold) {
  TGiroConditionsLibrary library;
  m_responder.ExpectBox(kGiroMissingCaption, kGiroMissingText);
  EXPECT_EQ(library.Run(), TGiroConditionsLibrary::Outcome::kMissing);
  EXPECT_FALSE(library.Loaded());
  EXPECT_EQ(m_responder.Last().icon, platform::BoxIcon::Exclamation);
}

TEST_F(GiroConditionsLibraryTest, LibraryWithoutSecondEntryIsTold) {
  Install(KASSIOPA_GIRO_TEST_INCOMPLETE);
  TGiroConditionsLibrary library;
  m_responder.ExpectBox("RALO - Kassiopa", kGiroBrokenText);
  EXPECT_EQ(library.Run(), TGiroConditionsLibrary::Outcome::kIncomplete);
  // A failed start must not leave the object busy, or a later command would be taken for a nested
  // one.
  EXPECT_FALSE(library.Busy());
}

TEST_F(GiroConditionsLibraryTest, CommandAgainWhileShowingBringsTheDisplayToTheFront) {
  Install(KASSIOPA_GIRO_TEST_LIBRARY);
  TGiroConditionsLibrary library;
  // The same file opened by the test reaches the same loaded library and its counters.
  void* probe = nullptr;
  // Static because the hook is a plain function pointer: its lambda cannot capture, but it can
  // reach static variables.
  static TGiroConditionsLibrary* running = nullptr;
  running = &library;
  static TGiroConditionsLibrary::Outcome inner = TGiroConditionsLibrary::Outcome::kMissing;
  ASSERT_EQ(library.Run(), TGiroConditionsLibrary::Outcome::kShown);
  // RTLD_NOLOAD gives a handle only to a library already loaded, so the first Run has to come
  // before this line.
  probe = ::dlopen((m_dir.Path() / kGiroLibraryFileName).c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(probe, nullptr);
  using SetHook = void (*)(void (*)());
  using Count = int (*)();
  auto setHook = reinterpret_cast<SetHook>(::dlsym(probe, "giro_test_set_hook"));
  auto shown = reinterpret_cast<Count>(::dlsym(probe, "giro_test_shown"));
  auto front = reinterpret_cast<Count>(::dlsym(probe, "giro_test_front"));
  ASSERT_TRUE(setHook && shown && front);
  EXPECT_EQ(shown(), 1);

  // Runs while entry 1 is still active. The inner call has to go to entry 2, so shown rises from 1
  // to 2, not to 3, and front becomes 1.
  setHook([] { inner = running->Run(); });
  EXPECT_EQ(library.Run(), TGiroConditionsLibrary::Outcome::kShown);
  EXPECT_EQ(inner, TGiroConditionsLibrary::Outcome::kBroughtToFront);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(front(), 1);
  EXPECT_FALSE(library.Busy());
  setHook(nullptr);
  ::dlclose(probe);
  // Comes after the probe's handle is closed, so the test holds no reference of its own when the
  // loader lets go.
  library.Free();
  EXPECT_FALSE(library.Loaded());
}

}  // namespace
}  // namespace calculators

// Deleting a category with its branch: the questions, what moves to the father, the
// father's NUMSONS, the refusals, and a cancel, a failure and a kill in the middle, each
// leaving BUCH, KAT and KONTO.DAT all before or all after.

#include "categories/category_deletion.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "categories/category_edit.h"
#include "manager_fixture.h"
#include "platform/message_boxes.h"
#include "store/data_set_transaction.h"
#include "support/scripted_responder.h"

namespace categoriestest {
namespace {

using categories::CategoryDeletionOptions;
using categories::CategoryDeletionReport;
using categories::DeleteCategory;
using categories::kCategoryDeleted;
using categories::kCategoryNotDeleted;

const std::string kTitle(platform::kProgramTitle);

// Kategorien > Haushalt > { Auto > {Benzin, Reifen}, Bank > Gebühren }, bookings in the
// branch of Auto (one a split part of another) and outside it, the account's fee
// category in the branch.
class DeletionTest : public ManagerTest {
protected:
  void SetUp() override {
    Add(0, "A", "Kategorien", 1);
    Add(1, "AA", "Haushalt", 2);
    Add(2, "AAA", "Auto", 2);
    Add(3, "AAAA", "Benzin");
    Add(3, "AAAB", "Reifen");
    Add(2, "AAB", "Bank", 1);
    Add(6, "AABA", "Gebühren");
    main = Book(4, "AAAA", "Benzin", -80.0);
    part = Book(5, "AAAB", "Reifen", -20.0, main);
    plain = Book(3, "AAA", "Auto", -5.0);
    outside = Book(7, "AABA", "Gebühren", -3.0);
    father = Book(2, "AA", "Haushalt", -1.0);
    AccountWithFee(5, "AAAB");
  }

  int Delete(std::int32_t index, CategoryDeletionOptions options = {},
             CategoryDeletionReport* report = nullptr) {
    return DeleteCategory({Kat(), Buch(), accounts}, index, options, report);
  }

  void ExpectUnchanged() {
    EXPECT_EQ(Booking(main).KATEGORIE, "AAAA");
    EXPECT_EQ(Booking(part).KATRECID, 5);
    EXPECT_EQ(Booking(plain).KATNAME, "Auto");
    for (std::int32_t i = 1; i <= 7; ++i) EXPECT_TRUE(Category(i)) << i;
    EXPECT_EQ(Category(2)->NUMSONS, 2);
    store::AccountCollection stored;
    ASSERT_TRUE(stored.LoadAccounts());
    EXPECT_EQ(stored.At(0)->FeeCode, "AAAB");
    EXPECT_EQ(accounts.At(0)->FeeCat, 5);
    ExpectNoCopies();
  }

  void ExpectNoCopies() {
    EXPECT_FALSE(dir.Exists("BUCH~.DB"));
    EXPECT_FALSE(dir.Exists("KAT~.DB"));
  }

  std::int32_t main = 0, part = 0, plain = 0, outside = 0, father = 0;
};

TEST_F(DeletionTest, MovesBookingsPartsAndAccountCategoriesToTheFather) {
  testsupport::ScriptedResponder responder;
  responder.ExpectBox(kTitle, "Kategorie 'Auto' wird samt Unterkategorien gelöscht.");
  responder.ExpectDialog("KATMSG", platform::IDOK);
  CategoryDeletionReport report;
  ASSERT_EQ(Delete(3, {}, &report), kCategoryDeleted) << report.error;
  EXPECT_EQ(responder.Shown()[0].icon, platform::BoxIcon::Stop);
  EXPECT_EQ(responder.Shown()[1].caption, kTitle);
  EXPECT_EQ(responder.Shown()[1].text,
            "Kategorie 'Auto' oder eine ihrer Unterkategorien wird in Buchungssätzen und "
            "Kontobeschreibungen benutzt. Überall dort wird statt dessen die Oberkategorie "
            "'Haushalt' eingetragen.");
  EXPECT_EQ(report.bookingsMoved, 3);
  EXPECT_EQ(report.conditionsMoved, 1);
  EXPECT_EQ(report.categoriesDeleted, 3);

  for (const std::int32_t key : {main, part, plain, father}) {
    const store::TBuchRecord b = Booking(key);
    EXPECT_EQ(b.KATEGORIE, "AA") << key;
    EXPECT_EQ(b.KATRECID, 2) << key;
    EXPECT_EQ(b.KATNAME, "Haushalt") << key;
  }
  EXPECT_EQ(Booking(part).FATHERINDEX, main);
  EXPECT_EQ(Booking(outside).KATEGORIE, "AABA");
  for (const std::int32_t gone : {3, 4, 5}) EXPECT_FALSE(Category(gone)) << gone;
  // Auto was not Haushalt's last son: Bank keeps the letter B, NUMSONS stays.
  EXPECT_EQ(Category(2)->NUMSONS, 2);
  store::AccountCollection stored;
  ASSERT_TRUE(stored.LoadAccounts());
  EXPECT_EQ(stored.At(0)->FeeCat, 2);
  EXPECT_EQ(stored.At(0)->FeeCode, "AA");
  EXPECT_EQ(stored.At(0)->CreditInterestCode, "AAEC");  // outside the branch
  ExpectNoCopies();
}

TEST_F(DeletionTest, AnUnusedCategoryIsOnlyConfirmed) {
  testsupport::ScriptedResponder responder;
  const std::int32_t spare = Add(1, "AB", "Reserve");
  responder.ExpectBox(kTitle, "Kategorie 'Reserve' wird gelöscht.");
  Book(1, "A", "Kategorien", -1.0);  // the father's bookings are not the branch's
  ASSERT_EQ(Delete(spare), kCategoryDeleted);
  EXPECT_FALSE(Category(spare));
  EXPECT_EQ(Category(1)->NUMSONS, 1);  // the last son: back to the letter of Haushalt
}

TEST_F(DeletionTest, CancelLeavesEverythingAsItWas) {
  for (const bool atUsage : {false, true}) {
    SCOPED_TRACE(atUsage ? "KATMSG" : "confirmation");
    testsupport::ScriptedResponder responder;
    if (atUsage) {
      responder.ExpectBox(kTitle, "Kategorie 'Auto' wird samt Unterkategorien gelöscht.");
      responder.ExpectDialog("KATMSG", platform::IDCANCEL);
    } else {
      responder.ExpectBox(kTitle, "Kategorie 'Auto' wird samt Unterkategorien gelöscht.",
                          platform::IDCANCEL);
    }
    CategoryDeletionReport report;
    EXPECT_EQ(Delete(3, {}, &report), kCategoryNotDeleted);
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.error, "");
    ExpectUnchanged();
  }
}

TEST_F(DeletionTest, AFailedSaveOfKontoDatLeavesTheTablesAndTheAccountsAsBefore) {
  // A directory where the step writes KONTO.DAT's new content: the save fails.
  std::filesystem::create_directories(dir.File("KONTO.DAT~new") / "blocked");
  CategoryDeletionOptions quiet;
  quiet.ask = false;
  CategoryDeletionReport report;
  EXPECT_EQ(Delete(3, quiet, &report), kCategoryNotDeleted);
  EXPECT_NE(report.error.find("KONTO.DAT"), std::string::npos) << report.error;
  std::filesystem::remove_all(dir.File("KONTO.DAT~new"));
  ExpectUnchanged();
}

TEST_F(DeletionTest, TheRootProtectedCategoriesAndDamagedTreesAreRefusedUnasked) {
  Add(2, "AAC", "Ohne Vater");  // 8, its father changed to a missing one below
  Add(9, "AAD", "Schleife A");  // 9 and 10 name each other as father
  Add(9, "AADA", "Schleife B");
  Kat().Acquire();
  store::TKatRecord r;
  ASSERT_TRUE(Kat().ReadByKey(8, r));
  r.FATHERINDEX = 99;
  ASSERT_TRUE(Kat().Update(r));
  ASSERT_TRUE(Kat().ReadByKey(9, r));
  r.FATHERINDEX = 10;
  ASSERT_TRUE(Kat().Update(r));
  Kat().Release();

  struct Case {
    std::int32_t index;
    std::string error;
  } cases[] = {
      {1, categories::kRootUnchangeableText},
      {2,
       "Die Kategorie 'Haushalt' wird vom Programm selbst gebraucht (als Vorgabe für neue "
       "Konten) und kann nicht gelöscht werden."},
      {8,
       "Der Kategorienbaum in KAT ist beschädigt: die Oberkategorie 99 der Kategorie 'Ohne "
       "Vater' fehlt. Es wurde nichts geändert."},
      {10,
       "Der Kategorienbaum in KAT ist beschädigt: die Kategorie 'Schleife B' ist über ihre "
       "Unterkategorien ihre eigene Oberkategorie. Es wurde nichts geändert."},
  };
  testsupport::ScriptedResponder responder;  // nothing may be asked
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    CategoryDeletionReport report;
    EXPECT_EQ(Delete(c.index, {}, &report), kCategoryNotDeleted);
    EXPECT_EQ(report.error, c.error);
  }
  ExpectUnchanged();
}

TEST(UsageTextTest, NamesBranchAndUsersAsTheBoxSaysThem) {
  struct Case {
    bool sons, bookings, accounts;
    const char* text;
  } cases[] = {
      {false, true, true,
       "Kategorie 'Auto' wird in Buchungssätzen und Kontobeschreibungen benutzt. Überall dort "
       "wird statt dessen die Oberkategorie 'Haushalt' eingetragen."},
      {true, true, false,
       "Kategorie 'Auto' oder eine ihrer Unterkategorien wird in Buchungssätzen benutzt. "
       "Überall dort wird statt dessen die Oberkategorie 'Haushalt' eingetragen."},
      {true, false, true,
       "Kategorie 'Auto' oder eine ihrer Unterkategorien wird in Kontobeschreibungen benutzt. "
       "Überall dort wird statt dessen die Oberkategorie 'Haushalt' eingetragen."},
      {false, false, true,
       "Kategorie 'Auto' wird in Kontobeschreibungen benutzt. Überall dort wird statt dessen "
       "die Oberkategorie 'Haushalt' eingetragen."},
      {true, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(categories::UsageText("Auto", c.sons, "Haushalt", c.bookings, c.accounts), c.text);
  }
}

// Fathers whose sons carry the letters B to D (NUMSONS 4), and one with an only son.
class NumSonsTest : public ManagerTest {};

TEST_F(NumSonsTest, FollowsTheLastLetterStillInUse) {
  Add(0, "A", "Kategorien", 3);
  for (const char* f : {"AA", "AB"}) {
    const std::int32_t father = Add(1, f, f, 4);
    for (const char letter : {'B', 'C', 'D'}) Add(father, f + std::string(1, letter), "S");
  }
  const std::int32_t lonely = Add(1, "AC", "Z", 1);
  Add(lonely, "ACA", "S");
  struct Case {
    std::int32_t deleted, father;
    int sons;
    const char* nextCode;
  } cases[] = {
      {5, 2, 3, "AAD"},    // the last son: its letter is given again
      {8, 6, 4, "ABE"},    // a middle son: its letter is not
      {11, 10, 0, "ACA"},  // an only son
  };
  CategoryDeletionOptions quiet;
  quiet.ask = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    CategoryDeletionReport report;
    ASSERT_EQ(DeleteCategory({Kat(), Buch(), accounts}, c.deleted, quiet, &report),
              kCategoryDeleted)
        << report.error;
    EXPECT_EQ(Category(c.father)->NUMSONS, c.sons);
    store::TKatRecord son;
    std::string error;
    ASSERT_TRUE(categories::PrepareNewCategory(Kat(), c.father, son, error)) << error;
    EXPECT_EQ(son.ALPHAINDEX, c.nextCode);
  }
}

// Kills in the middle of the step: before its commit the data set is as before, after it
// (the renames not done) the next start finishes it.
const char* g_killAt = nullptr;

void KillAt(const char* phase) {
  if (g_killAt != nullptr && std::string(phase) == g_killAt) ::_exit(9);
}

TEST_F(DeletionTest, AKillBeforeTheCommitLeavesBeforeAndAfterItLeavesAfter) {
  for (const char* phase : {"staged", "committed"}) {
    SCOPED_TRACE(phase);
    Open();
    accounts.FreeAll();
    ASSERT_TRUE(accounts.LoadAccounts());
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
      g_killAt = phase;
      store::TDataSetTransaction::SetPhaseHook(&KillAt);
      CategoryDeletionOptions quiet;
      quiet.ask = false;
      Delete(3, quiet);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9);
    Open();
    accounts.FreeAll();
    ASSERT_TRUE(accounts.LoadAccounts());
    if (std::string(phase) == "staged") {
      EXPECT_EQ(Booking(main).KATEGORIE, "AAAA");
      EXPECT_TRUE(Category(3));
      EXPECT_EQ(accounts.At(0)->FeeCode, "AAAB");
    } else {
      EXPECT_EQ(Booking(main).KATEGORIE, "AA");
      EXPECT_EQ(Booking(part).KATEGORIE, "AA");
      EXPECT_FALSE(Category(3));
      EXPECT_FALSE(Category(5));
      EXPECT_EQ(accounts.At(0)->FeeCode, "AA");
    }
  }
}

}  // namespace
}  // namespace categoriestest

// The manager's buttons on its lines: a new son with its code and inherited fields, the
// limits of the code space, a change re-reading the father, a deletion's lines, and
// Tree.Dat written in the change's step while the setting is on.

#include "categories/category_manager.h"

#include <string>

#include "categories/category_codes.h"
#include "categories/tree_file.h"
#include "manager_fixture.h"
#include "support/scripted_responder.h"

namespace categoriestest {
namespace {

using categories::CategoryProperties;
using categories::TCategoryManager;

categories::CategoryEditor Named(std::string name) {
  return [name](store::TKatRecord& r) {
    r.NAME = name;
    return true;
  };
}

class CategoryManagerTest : public ManagerTest {
protected:
  void SetUp() override {
    Add(0, "A", "Kategorien", 2);
    Add(1, "AA", "Haushalt", 1, 1);
    Add(2, "AAA", "Auto");
    Add(1, "AB", "Firma", 0, 0);  // a business category
    Kat().Acquire();
    store::TKatRecord firma;
    ASSERT_TRUE(Kat().ReadByKey(4, firma));
    firma.STEUERSATZ = 15.0;
    firma.STEUERRELEVANT = 1;
    ASSERT_TRUE(Kat().Update(firma));
    Kat().Release();
  }

  std::unique_ptr<TCategoryManager> Manager() {
    return std::make_unique<TCategoryManager>(
        categories::CategoryManagerSources{&Kat(), &Buch(), &accounts});
  }
};

TEST_F(CategoryManagerTest, ANewSonTakesTheNextLetterAndItsFathersFields) {
  auto manager = Manager();
  // The new list shows the root expanded: Firma, Haushalt in name order.
  const int firma = manager->LineOf(4);
  ASSERT_EQ(firma, 1);
  const categories::CategoryStepResult made = manager->NewCategory(firma, Named("  Reisen "));
  ASSERT_TRUE(made.stored) << made.error;
  EXPECT_EQ(made.code, "ABA");
  const std::optional<store::TKatRecord> son = Category(made.index);
  ASSERT_TRUE(son);
  EXPECT_EQ(son->NAME, "Reisen");
  EXPECT_EQ(son->FATHERINDEX, 4);
  EXPECT_EQ(son->PRIVAT, 0);
  EXPECT_EQ(son->STEUERRELEVANT, 1);
  EXPECT_EQ(son->STEUERSATZ, 15.0);
  EXPECT_TRUE(base::IsEmpty(son->BUDGET));
  EXPECT_EQ(son->ZAHLUNGSEITRA, 0.0);
  EXPECT_EQ(Category(4)->NUMSONS, 1);
  // The father's line was re-read and closed again, and stays selected.
  const categories::CategoryNode& line = manager->Nodes().At(firma);
  EXPECT_FALSE(line.Expanded);
  EXPECT_EQ(line.Sons, 1);
  EXPECT_EQ(manager->Nodes().Selected(), firma);
  EXPECT_EQ(manager->NewCategory(firma, Named("Messe")).code, "ABB");
}

TEST_F(CategoryManagerTest, RefusesWhatCannotBeStoredAndStoresNothing) {
  auto manager = Manager();
  const int haushalt = manager->LineOf(2);
  struct Case {
    std::string name;
    const char* error;
  } cases[] = {
      {"   ", "Der Name der Kategorie fehlt."},
      {std::string(65, 'x'), "Der Name der Kategorie darf höchstens 64 Zeichen lang sein."},
      {"Zeile\nzwei",
       "Der Name der Kategorie darf keine Steuerzeichen (Zeilenwechsel, Tabulator) enthalten."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const categories::CategoryStepResult r = manager->NewCategory(haushalt, Named(c.name));
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(r.error, c.error);
  }
  // 64 characters are a name; umlauts count as one each.
  EXPECT_TRUE(manager->NewCategory(haushalt, Named(std::string(62, 'x') + "äß")).stored);
  EXPECT_EQ(Category(2)->NUMSONS, 2);
}

TEST_F(CategoryManagerTest, AFullCodeSpaceIsToldBeforeTheDialog) {
  const std::int32_t full = Add(1, "AC", "Voll", 26);
  std::string deep = "AD";
  std::int32_t father = Add(1, deep, "Tief");
  while (deep.size() < categories::kMaxCodeLength) {
    deep += 'A';
    father = Add(father, deep, "Tief " + std::to_string(deep.size()), 0);
  }
  bool asked = false;
  const categories::CategoryEditor never = [&asked](store::TKatRecord&) {
    asked = true;
    return true;
  };
  store::TKatRecord son;
  std::string error;
  EXPECT_FALSE(categories::PrepareNewCategory(Kat(), full, son, error));
  EXPECT_EQ(error,
            "Unter der Kategorie 'Voll' kann keine Unterkategorie mehr angelegt werden: die "
            "Kennbuchstaben A bis Z der Unterkategorien sind vergeben.");
  auto manager = Manager();
  const categories::CategoryStepResult r = manager->NewCategory(manager->LineOf(full), never);
  EXPECT_FALSE(r.stored);
  EXPECT_EQ(r.error, error);
  EXPECT_FALSE(asked);
  EXPECT_EQ(categories::AddCategory(Kat(), father, {"Noch tiefer"}).error,
            "Unter der Kategorie 'Tief 16' kann keine Unterkategorie angelegt werden: "
            "Kategorien sind höchstens 16 Ebenen tief.");
}

TEST_F(CategoryManagerTest, ANumSonsBelowALetterInUseIsDamageNotASecondCode) {
  Kat().Acquire();
  store::TKatRecord haushalt;
  ASSERT_TRUE(Kat().ReadByKey(2, haushalt));
  haushalt.NUMSONS = 0;  // but AAA is there
  ASSERT_TRUE(Kat().Update(haushalt));
  Kat().Release();
  const categories::CategoryStepResult r = categories::AddCategory(Kat(), 2, {"Neu"});
  EXPECT_FALSE(r.stored);
  EXPECT_EQ(r.error,
            "Der Kategorienbaum in KAT ist beschädigt: das Kürzel AAA der nächsten "
            "Unterkategorie von 'Haushalt' trägt schon die Kategorie 'Auto' (NUMSONS 0 ist zu "
            "klein). Es wurde nichts geändert.");
}

TEST_F(CategoryManagerTest, AChangeRereadsTheBrothersInNameOrderAndSelectsTheChangedLine) {
  auto manager = Manager();
  ASSERT_EQ(manager->LineOf(4), 1);  // Firma before Haushalt
  const categories::CategoryStepResult r = manager->ChangeCategory(1, Named("Zoo"));
  ASSERT_TRUE(r.stored) << r.error;
  EXPECT_EQ(Category(4)->NAME, "Zoo");
  EXPECT_EQ(manager->Nodes().At(1).Name, "Haushalt");
  EXPECT_EQ(manager->Nodes().Selected(), manager->LineOf(4));
  // The root is never changed, a son of a son never changes between private and business.
  EXPECT_FALSE(manager->ChangeCategory(0, Named("Wurzel")).stored);
  CategoryProperties business = categories::PropertiesOf(*Category(3));
  business.privat = 0;
  EXPECT_FALSE(categories::ChangeCategory(Kat(), 3, business).stored);
  EXPECT_EQ(Category(3)->PRIVAT, 1);
}

TEST_F(CategoryManagerTest, TheDialogsNumberChecksHoldForEveryCaller) {
  struct Case {
    double tax;
    std::uint8_t budgetKind;
    double budget;
    const char* error;
  } cases[] = {
      {101.0, 0, base::EmptyDouble, categories::kPercentText},
      {7.0, 2, -5.0, categories::kNegativeText},
      {base::EmptyDouble, 2, 0.0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    CategoryProperties p{"Auto", 1, 0, c.budgetKind, c.tax, c.budget};
    EXPECT_EQ(categories::PropertiesFault(p), c.error);
  }
}

TEST_F(CategoryManagerTest, NewAndDeleteWriteTreeDatOnlyWhileTheSettingIsOn) {
  auto manager = Manager();
  ASSERT_TRUE(manager->NewCategory(manager->LineOf(2), Named("Garten")).stored);
  EXPECT_FALSE(dir.Exists("TREE.DAT") || dir.Exists("Tree.Dat"));

  safety::CurrentUserRecord().KeepCategoryTree = true;
  const int haushalt = manager->LineOf(2);
  manager->Nodes().Toggle(haushalt, manager->Source());  // Auto and Garten shown
  const int auto_ = manager->LineOf(3);
  ASSERT_GT(auto_, haushalt);
  categories::CategoryDeletionOptions quiet;
  quiet.ask = false;
  ASSERT_EQ(manager->DeleteCategory(auto_, quiet), categories::kCategoryDeleted);
  EXPECT_EQ(manager->LineOf(3), -1);
  EXPECT_EQ(manager->Nodes().Selected(), haushalt);
  // The file holds the lines after the deletion: Auto is gone from them.
  categories::TreeLoad how;
  auto reloaded = categories::LoadCategoryTree(manager->Source(), &how);
  EXPECT_EQ(how, categories::TreeLoad::kLoaded);
  for (int i = 0; i < reloaded->Count(); ++i) EXPECT_NE(reloaded->At(i).Index, 3);
  EXPECT_EQ(reloaded->Selected(), haushalt);
}

}  // namespace
}  // namespace categoriestest

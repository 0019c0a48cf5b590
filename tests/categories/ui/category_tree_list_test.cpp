/*
 * Drives the tree's list widget with simulated mouse and paint events on real Qt windows. The list
 * is filled from KAT through the table provider that the fixture installs. A drag ends in a posted
 * message to the list's parent, so the tests must deliver posted messages before they look at the
 * result. The second half checks that the horizontal scroll range follows the drawn width of the
 * lines.
 */
#include "categories/ui/category_tree_list.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <vector>

#include "categories/kat_fixture.h"
#include "qtplatform/window_base.h"

namespace categoriestest {
namespace {

using categories::CategoryChoice;

// A program window that records the messages it gets.
class Window : public QWidget, public qtplatform::TWindowBase {
public:
  Window() : TWindowBase(this) {}
  // For a chosen category wParam carries the window under the mouse and lParam points at the
  // choice. The choice is copied, so the test can read it after the message is done.
  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override {
    if (message == platform::WM_CATEGORYCHOSEN) {
      targets.push_back(static_cast<platform::WindowHandle>(wParam));
      chosen.push_back(*reinterpret_cast<const CategoryChoice*>(lParam));
      return 1;
    }
    return TWindowBase::HandleMessage(message, wParam, lParam);
  }
  std::vector<platform::WindowHandle> targets;
  std::vector<CategoryChoice> chosen;
};

class TreeListTest : public KatTest {
protected:
  TreeListTest() {
    previousKat = categories::SetKatTableProvider([this] { return &database->Kat(); });
  }
  // Runs before the base class destroys the database, so the provider never outlives the table it
  // returns.
  ~TreeListTest() override { categories::SetKatTableProvider(std::move(previousKat)); }
  void SetUp() override {
    KatTest::SetUp();
    Add(0, "A", "Kategorien", 2);
    Add(1, "AA", "Auto");
    Add(1, "AB", "Bank");
  }
  categories::KatTableProvider previousKat;
};

TEST_F(TreeListTest, ALineDraggedOntoAnotherWindowReachesTheListsParentWithThatWindow) {
  Window parent;
  parent.setGeometry(0, 0, 200, 200);
  auto* list = new QListWidget(&parent);
  list->setGeometry(0, 0, 200, 200);
  Window target;
  // Placed clear of the parent, which ends at x = 200, so a point belongs to one window only.
  target.setGeometry(400, 0, 200, 200);
  CategoryChoice buffer;
  categories::ui::TCategoryTreeList tree(list, &buffer, true);
  tree.Refill(0);
  parent.show();
  target.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));

  const QPoint start = list->visualItemRect(list->item(2)).center();
  QWidget* viewport = list->viewport();
  // Released over the list itself: the drag only ends.
  QTest::mousePress(viewport, Qt::LeftButton, {}, start);
  QTest::mouseMove(viewport, start + QPoint(0, 30));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, 30));
  platform::DeliverPostedMessages();
  EXPECT_TRUE(parent.chosen.empty());

  // Released over the other window after more than 10 pixels.
  const QPoint over = viewport->mapFromGlobal(target.mapToGlobal(QPoint(50, 50)));
  QTest::mousePress(viewport, Qt::LeftButton, {}, start);
  QTest::mouseMove(viewport, start + QPoint(11, 0));
  QTest::mouseMove(viewport, over);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, over);
  QCoreApplication::processEvents();
  platform::DeliverPostedMessages();
  ASSERT_EQ(parent.chosen.size(), 1u);
  EXPECT_EQ(parent.targets[0], target.Handle());
  EXPECT_EQ(parent.chosen[0].Name, "Bank");
  EXPECT_EQ(parent.chosen[0].Index, 3);
  // The target is only named in the message; it gets none itself.
  EXPECT_TRUE(target.chosen.empty());
}

// The names are drawn in their own font whatever the list's is: a list with a much smaller
// font of its own must still scroll far enough to show a long name whole.
TEST_F(TreeListTest, TheListScrollsSidewaysToTheEndOfItsWidestLine) {
  Add(1, "AC", "Versicherungen für Haus, Hof und Fahrzeuge der ganzen Familie");
  QWidget parent;
  parent.setGeometry(0, 0, 150, 200);
  auto* list = new QListWidget(&parent);
  list->setGeometry(0, 0, 150, 200);
  QFont tiny = list->font();
  tiny.setPixelSize(3);
  list->setFont(tiny);
  CategoryChoice buffer;
  categories::ui::TCategoryTreeList tree(list, &buffer, false);
  tree.Refill(0);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  // Paints the lines and handles pending events before the extent and the scroll bar are read.
  list->viewport()->repaint();
  QCoreApplication::processEvents();

  // Without this the next check would prove nothing: for a line that fits, the difference is zero
  // or less. With an extent of 400 and a viewport of 150 the maximum must be at least 250.
  EXPECT_GT(tree.Extent(), list->viewport()->width());
  EXPECT_GE(list->horizontalScrollBar()->maximum(), tree.Extent() - list->viewport()->width());
}

}  // namespace
}  // namespace categoriestest

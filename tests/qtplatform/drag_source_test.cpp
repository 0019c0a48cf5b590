/*
 * Simulates dragging an item from one window to another with hand-made mouse events. A press on an
 * item starts tracking and changes the cursor, a far enough move makes the drag real, and the
 * release posts the item to the window under the mouse. The fixture puts source and target side by
 * side, so a point beyond the source's edge can land on the target. Because the message is posted,
 * the target sees it only once the event loop runs.
 */
#include "qtplatform/drag_source.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include "event_loop_helper.h"
#include "qtplatform/qt_platform.h"
#include "qtplatform/window_base.h"

namespace {

class DropTarget : public QWidget, public qtplatform::TWindowBase {
public:
  // The widget passes itself as the window to attach to, so messages for its handle reach
  // HandleMessage below.
  DropTarget() : TWindowBase(this) {}
  std::vector<platform::LParam> chosen;
  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override {
    if (message == platform::WM_CATEGORYCHOSEN) chosen.push_back(lParam);
    return TWindowBase::HandleMessage(message, wParam, lParam);
  }
};

void SendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
  const QPoint global = widget->mapToGlobal(local);
  // Qt reports no causing button for a move; the buttons still held go in the separate argument.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

class DragSourceTest : public ::testing::Test {
protected:
  DragSourceTest() {
    m_source.setGeometry(0, 0, 200, 200);
    m_target.setGeometry(400, 0, 200, 200);
    m_source.show();
    m_target.show();
  }

  // Members are built in this order and destroyed in reverse: the platform exists before any
  // window, and the drag source goes before the widget it points to.
  qtplatform::QtPlatform m_platform;
  QWidget m_source;
  DropTarget m_target;
  // Items only in the upper half of the source.
  qtplatform::DragSource m_drag{&m_source, [](QPoint at) -> std::optional<platform::LParam> {
                                  if (at.y() < 100) return 0xCA7;
                                  return std::nullopt;
                                }};
};

TEST_F(DragSourceTest, ARealDragPostsTheItemToTheWindowUnderTheMouse) {
  SendMouse(&m_source, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
  EXPECT_TRUE(m_drag.Tracker().Active());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  // Coordinates are relative to the source, which sits at x = 0, so x = 450 lies inside the target
  // spanning 400 to 599.
  SendMouse(&m_source, QEvent::MouseMove, {450, 50}, Qt::LeftButton);
  EXPECT_TRUE(m_drag.Tracker().Real());
  SendMouse(&m_source, QEvent::MouseButtonRelease, {450, 50}, Qt::NoButton);
  EXPECT_FALSE(m_drag.Tracker().Active());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_TRUE(qttest::ProcessEventsUntil([&] { return !m_target.chosen.empty(); }));
  EXPECT_EQ(m_target.chosen, (std::vector<platform::LParam>{0xCA7}));
}

TEST_F(DragSourceTest, ASmallMoveOrAPressBesideTheItemsIsNoDrag) {
  SendMouse(&m_source, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
  // A shift of 8 pixels right and 9 up is still too small to count as a drag.
  SendMouse(&m_source, QEvent::MouseMove, {58, 41}, Qt::LeftButton);
  SendMouse(&m_source, QEvent::MouseButtonRelease, {58, 41}, Qt::NoButton);
  // At y = 150 the lookup answers nullopt, so tracking does not begin, and the release over the
  // target has nothing to deliver.
  SendMouse(&m_source, QEvent::MouseButtonPress, {50, 150}, Qt::LeftButton);
  EXPECT_FALSE(m_drag.Tracker().Active());
  SendMouse(&m_source, QEvent::MouseButtonRelease, {450, 50}, Qt::NoButton);
  // Gives a wrongly posted message the chance to arrive before its absence is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(platform::PostedMessageCount(), 0u);
  EXPECT_TRUE(m_target.chosen.empty());
}

}  // namespace

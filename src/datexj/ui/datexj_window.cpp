#include "datexj/ui/datexj_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "base/beep.h"
#include "datexj/datexj_libraries.h"
#include "platform/help_context.h"
#include "platform/responder.h"
#include "platform/window_messages.h"

namespace datexjui {
namespace {

constexpr platform::TimerId kTimerTerminal = 1;
constexpr std::uint32_t kWmChar = 0x0102;
constexpr std::uint32_t kWmKeyDown = 0x0100;
constexpr std::uint32_t kWmMouseMove = 0x0200;
constexpr std::uint32_t kWmLButtonDown = 0x0201;

TDatexJWindow* g_window = nullptr;
bool g_connectionOpen = false;

datexj::OrdinalLibrary& Library() {
  return datexj::TerminalLibrary();
}

template <class F>
F Entry(int ordinal) {
  return Library().As<F>(ordinal);
}

std::intptr_t Point(int x, int y) {
  return static_cast<std::intptr_t>((x & 0xFFFF) | ((y & 0xFFFF) << 16));
}

std::string FromField(const std::uint8_t* buffer) {
  return std::string(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
}

}  // namespace

TDatexJWindow::TDatexJWindow(QWidget* parent, const datexj::DatexJParams& params)
    : QWidget(parent, Qt::Window), TWindowBase(this), m_params(params) {
  setWindowTitle(QString::fromUtf8(kDatexJTitle));
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  const QRect client = parent != nullptr ? parent->rect() : QRect(0, 0, 1024, 768);
  m_maxWidth = std::max(kDatexJMinWidth, client.width() - 5);
  m_maxHeight = std::max(kDatexJMinHeight, client.height() - 15);
  setMinimumSize(kDatexJMinWidth, kDatexJMinHeight);
  setMaximumSize(m_maxWidth, m_maxHeight);
  setGeometry(0, 0, kDatexJMinWidth, kDatexJMinHeight);

  if (!Library().Bind()) {
    base::Beep();
    platform::ShowMessageBox(datexj::TerminalLoadFailureText(Library().LoadResult()),
                             datexj::kLibraryCaption, platform::BoxIcon::Exclamation);
    g_connectionOpen = false;
    return;
  }
  g_connectionOpen = true;
  m_block = datexj::ToBlock(m_params);
  Entry<void (*)(void*, const std::uint8_t*)>(1)(parent, m_block.data());
  // The line of the chosen interface, from the profile.
  const std::string line = datexj::LineForComPort(m_params.ComPort);
  Entry<void (*)(const char*)>(22)(line.c_str());

  g_window = this;
  m_host = {this, &TDatexJWindow::HostSend, &TDatexJWindow::HostInvalidate};
  Entry<void (*)(KassiopaTerminalHost*)>(4)(&m_host);
  m_keypad = new TDatexJKeypad(parent, Handle());
  m_keypad->show();
  SetTimer(kTimerTerminal, std::chrono::milliseconds(500));
  // The line's notification: what arrived goes to the page without waiting for the
  // 500 ms timer.
  auto* lineTimer = new QTimer(this);
  connect(lineTimer, &QTimer::timeout, this, [this] {
    if (!m_closing) Message(7, datexj::kWmTerminalRead, 0, 0);
  });
  lineTimer->start(50);
  m_valid = true;
}

TDatexJWindow::~TDatexJWindow() {
  if (g_window == this) g_window = nullptr;
}

void TDatexJWindow::HostSend(void* context, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) {
  auto* window = static_cast<TDatexJWindow*>(context);
  window->HandleMessage(message, wParam, lParam);
}

void TDatexJWindow::HostInvalidate(void* context) {
  static_cast<TDatexJWindow*>(context)->update();
}

void TDatexJWindow::AnnounceDone() {
  m_done = true;
  // The end of a phase goes to every top-level window of the program.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    const platform::WindowHandle handle = qtplatform::TWindowBase::HandleOf(top);
    if (handle != platform::kNoWindow && handle != Handle()) {
      platform::SendMessage(handle, datexj::kWmPhaseDone, 0, 0);
    }
  }
}

platform::LResult TDatexJWindow::HandleMessage(platform::MessageId message, platform::WParam wParam,
                                               platform::LParam lParam) {
  switch (message) {
    case platform::WM_TIMER:
      if (wParam == kTimerTerminal && Library().Bound()) {
        KillTimer(kTimerTerminal);
        Entry<void (*)()>(26)();
        if (!m_closing) SetTimer(kTimerTerminal, std::chrono::milliseconds(500));
      }
      return 0;
    case platform::WM_STATUSTEXT: {
      const std::string text = std::string(kStatusPrefix) + " " +
                               (lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
      const platform::WindowHandle parent = platform::FrameWindow();
      if (parent != platform::kNoWindow) {
        platform::SendMessage(parent, platform::WM_STATUSTEXT, 0,
                              reinterpret_cast<platform::LParam>(text.c_str()));
      }
      return 0;
    }
    case datexj::kWmPhaseDone:
      AnnounceDone();
      return 0;
    case datexj::kWmTerminalRead:
      Message(9, static_cast<std::uint32_t>(message), wParam, lParam);
      return 0;
    case datexj::kWmKeypad:
      Keypad(static_cast<int>(wParam));
      return 0;
    default:
      return TWindowBase::HandleMessage(message, wParam, lParam);
  }
}

void TDatexJWindow::Message(int ordinal, std::uint32_t message, std::uintptr_t wParam,
                            std::intptr_t lParam) {
  if (!Library().Bound()) return;
  KassiopaTerminalMessage m{this, message, wParam, lParam, 0};
  Entry<void (*)(KassiopaTerminalMessage*)>(ordinal)(&m);
}

void TDatexJWindow::Keypad(int number) {
  setFocus();
  switch (number) {
    case 10:
      SendKeys("\x13");
      break;
    case 11:
      SendKeys("0");
      break;
    case 12:
      SendKeys("\r");
      break;
    case 13:
      SendKeys("19");
      break;
    case 14:
      SendKeys("\x1A");
      break;
    case 15:
      if (Library().Bound()) Entry<void (*)()>(17)();
      break;
    case 16:
      Post(platform::WM_CLOSE);
      break;
    default:
      if (number >= 1 && number <= 9) SendKeys(std::string(1, static_cast<char>('0' + number)));
      break;
  }
}

void TDatexJWindow::SendKeys(const std::string& bytes) {
  if (!Library().Bound() || bytes.empty()) return;
  std::array<std::uint8_t, datexj::kTextBufferSize> field{};
  const std::size_t n = std::min<std::size_t>(bytes.size(), 255);
  field[0] = static_cast<std::uint8_t>(n);
  std::copy_n(bytes.begin(), n, field.begin() + 1);
  Entry<void (*)(const std::uint8_t*)>(13)(field.data());
}

std::string TDatexJWindow::ReadRow(int row, int firstColumn, int count) {
  if (!Library().Bound()) return {};
  std::uint8_t buffer[datexj::kTextBufferSize] = {};
  Entry<void (*)(std::uint8_t*, int, int, int)>(20)(buffer, firstColumn, row, count);
  return FromField(buffer);
}

std::string TDatexJWindow::ReadRowForPrint(int row, int firstColumn, int count, char nonAscii,
                                           char graphics) {
  if (!Library().Bound()) return {};
  std::uint8_t buffer[datexj::kTextBufferSize] = {};
  Entry<void (*)(std::uint8_t*, int, int, int, int, int)>(21)(buffer, firstColumn, row, count,
                                                              nonAscii, graphics);
  return FromField(buffer);
}

void TDatexJWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (!Library().Bound()) return;
  const int area[4] = {0, 0, width(), height()};
  Entry<void (*)(void*, const int*)>(2)(&painter, area);
}

void TDatexJWindow::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (!text.isEmpty() && text.at(0).unicode() >= 0x20) {
    const QByteArray bytes = text.toLatin1();
    for (const char c : bytes) Message(5, kWmChar, static_cast<unsigned char>(c), 0);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Message(5, kWmChar, '\r', 0);
    return;
  }
  if (event->key() == Qt::Key_Backspace) {
    Message(6, kWmKeyDown, 0x08, 0);
    return;
  }
  QWidget::keyPressEvent(event);
}

void TDatexJWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  Message(8, kWmMouseMove, 0, Point(p.x(), p.y()));
}

void TDatexJWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Library().Bound()) return;
  const QPoint p = event->position().toPoint();
  KassiopaTerminalMessage m{this, kWmLButtonDown, 0, Point(p.x(), p.y()), 0};
  Entry<void (*)(KassiopaTerminalMessage*, int)>(11)(&m, 0);
}

void TDatexJWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Library().Bound()) return;
  const QPoint p = event->position().toPoint();
  KassiopaTerminalMessage m{this, kWmLButtonDown + 1, 0, Point(p.x(), p.y()), 0};
  Entry<void (*)(KassiopaTerminalMessage*, int)>(11)(&m, 1);
}

void TDatexJWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!Library().Bound() || m_resizing) return;
  int w = width(), h = height();
  Entry<void (*)(int*, int*)>(18)(&w, &h);
  w = std::clamp(w, kDatexJMinWidth, m_maxWidth);
  h = std::clamp(h, kDatexJMinHeight, m_maxHeight);
  if (w != width() || h != height()) {
    m_resizing = true;
    resize(w, h);
    m_resizing = false;
  }
}

void TDatexJWindow::closeEvent(QCloseEvent* event) {
  if (m_closing) {
    event->accept();
    return;
  }
  m_closing = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  AnnounceDone();
  KillTimer(kTimerTerminal);
  setEnabled(false);
  if (Library().Bound()) Entry<void (*)()>(3)();
  g_connectionOpen = false;
  if (m_keypad) {
    // The keypad's own child window (in the client area) goes with it.
    QWidget* pad = m_keypad->parentWidget();
    if (qobject_cast<QMdiSubWindow*>(pad) != nullptr) {
      pad->close();
    } else {
      m_keypad->close();
    }
  }
  if (g_window == this) g_window = nullptr;
  const platform::WindowHandle frame = platform::FrameWindow();
  if (frame != platform::kNoWindow) platform::SendMessage(frame, platform::WM_DATEXJCLOSED);
  QApplication::restoreOverrideCursor();
  event->accept();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    QTimer::singleShot(0, sub, &QWidget::close);
  }
}

TDatexJKeypad::TDatexJKeypad(QWidget* parent, platform::WindowHandle connection)
    : QWidget(parent, Qt::Tool), m_connection(connection) {
  setWindowTitle(QStringLiteral("Datex-J"));
  setGeometry(kDatexJMinWidth, 0, 90, 172);
  setAttribute(Qt::WA_DeleteOnClose);
  static const char* const kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
  const auto add = [this](int id, const char* label, int x, int y, int w, int h) {
    auto* button = new QPushButton(QString::fromUtf8(label), this);
    button->setObjectName(QStringLiteral("id%1").arg(id));
    button->setGeometry(x, y, w, h);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, id] {
      platform::PostMessage(m_connection, datexj::kWmKeypad,
                            static_cast<platform::WParam>(id - 100));
    });
  };
  for (int i = 0; i < 12; ++i) add(101 + i, kDigits[i], 4 + 28 * (i % 3), 4 + 24 * (i / 3), 24, 20);
  add(113, "19", 4, 100, 38, 20);
  add(114, "DCT", 46, 100, 38, 20);
  add(115, "Dial", 4, 124, 38, 21);
  add(116, "Hangup", 46, 124, 38, 21);
}

void TDatexJKeypad::mousePressEvent(QMouseEvent* event) {
  // A click beside the buttons gives the focus back to the connection window.
  if (QWidget* window = qtplatform::TWindowBase::WidgetOf(m_connection)) window->setFocus();
  QWidget::mousePressEvent(event);
}

TDatexJWindow* OpenConnectionWindow() {
  return g_window;
}

bool DatexJConnectionOpen() {
  return g_connectionOpen;
}

TDatexJWindow* OpenDatexJWindow(QWidget* parent, const datexj::DatexJParams& params) {
  auto* window = new TDatexJWindow(parent, params);
  if (!window->IsValid()) {
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    delete window;
    return nullptr;
  }
  // In the frame's client area both are child windows: the terminal at (0, 0), the
  // keypad beside it; caption, system menu, sizing border and minimise box.
  if (auto* area = qobject_cast<QMdiArea*>(parent)) {
    const Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinimizeButtonHint;
    QMdiSubWindow* sub = area->addSubWindow(window, flags);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->move(0, 0);
    sub->adjustSize();
    if (TDatexJKeypad* keypad = window->Keypad()) {
      QMdiSubWindow* pad = area->addSubWindow(keypad, flags & ~Qt::WindowMinimizeButtonHint);
      pad->setAttribute(Qt::WA_DeleteOnClose);
      pad->setGeometry(sub->geometry().right() + 1, 0, 90, 172);
      pad->show();
    }
  }
  return window;
}

void WaitForDatexJ(TDatexJWindow* window) {
  QPointer<TDatexJWindow> guard(window);
  while (guard && !guard->Done()) {
    // Waits for the next event (the 500 ms timer brings one at the latest), waking at
    // least every 100 ms to look at Done again.
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    platform::DeliverPostedMessages();
  }
  if (guard) guard->ClearDone();
}

void SendDatexJKeys(const std::string& text) {
  if (g_window != nullptr) g_window->SendKeys(text);
}

std::string ReadDatexJRow(int row, int firstColumn, int count) {
  return g_window != nullptr ? g_window->ReadRow(row, firstColumn, count) : std::string();
}

std::string ReadDatexJRowForPrint(int row, int firstColumn, int count, char nonAscii,
                                  char graphics) {
  return g_window != nullptr
             ? g_window->ReadRowForPrint(row, firstColumn, count, nonAscii, graphics)
             : std::string();
}

void CloseDatexJWindow() {
  if (g_window != nullptr) g_window->Post(platform::WM_CLOSE);
}

}  // namespace datexjui

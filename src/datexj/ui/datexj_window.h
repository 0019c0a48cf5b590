#pragma once

// DatexJWindow: the connection window. It hosts the terminal library: every paint,
// key, mouse event, resize and the 500 ms timer go to the library's entries
// (datexj/terminal/terminal_abi.h); the library's status texts go on to the frame's
// status field 3 as "RALO - Btx" + text, its end-of-phase message sets Done. Beside it
// the keypad "Datex-J" with 16 buttons. One window at a time.
//
// The operations of the other Datex-J parts (short-dial list, transfers, page printing)
// are the free functions below.

#include <QPointer>
#include <QWidget>

#include <array>
#include <string>

#include "datexj/datexj_params.h"
#include "datexj/terminal/terminal_abi.h"
#include "qtplatform/window_base.h"

namespace datexjui {

inline constexpr int kDatexJMinWidth = 498;
inline constexpr int kDatexJMinHeight = 277;
inline constexpr const char* kDatexJTitle = "RALO - BTX Banking";
inline constexpr const char* kStatusPrefix = "RALO - Btx";

class TDatexJKeypad;

class TDatexJWindow : public QWidget, public qtplatform::TWindowBase {
  Q_OBJECT

public:
  TDatexJWindow(QWidget* parent, const datexj::DatexJParams& params);
  ~TDatexJWindow() override;

  // Binding and the first entry went through (else the window must not be shown).
  bool IsValid() const { return m_valid; }
  bool Done() const { return m_done; }
  void ClearDone() { m_done = false; }
  int MaxWidth() const { return m_maxWidth; }
  int MaxHeight() const { return m_maxHeight; }

  void SendKeys(const std::string& bytes);
  std::string ReadRow(int row, int firstColumn, int count);
  std::string ReadRowForPrint(int row, int firstColumn, int count, char nonAscii, char graphics);
  TDatexJKeypad* Keypad() const { return m_keypad; }

  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  static void HostSend(void* context, std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam);
  static void HostInvalidate(void* context);
  void Keypad(int number);
  void Message(int ordinal, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  void AnnounceDone();

  datexj::DatexJParams m_params;
  datexj::DatexJBlock m_block{};
  KassiopaTerminalHost m_host{};
  bool m_valid = false;
  bool m_done = false;
  bool m_closing = false;
  bool m_resizing = false;
  int m_maxWidth = 0;
  int m_maxHeight = 0;
  QPointer<TDatexJKeypad> m_keypad;
};

// The keypad: buttons 101-116 post WM_USER+116 with the button number minus 100 to the
// connection window.
class TDatexJKeypad : public QWidget {
  Q_OBJECT

public:
  TDatexJKeypad(QWidget* parent, platform::WindowHandle connection);

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  platform::WindowHandle m_connection;
};

// The open connection window, nullptr when none is open.
TDatexJWindow* OpenConnectionWindow();
bool DatexJConnectionOpen();

// OpenDatexJWindow: the window for `params`, nullptr after a binding failure (its
// message was shown). The caller shows it.
TDatexJWindow* OpenDatexJWindow(QWidget* parent, const datexj::DatexJParams& params);
// Processes messages until the window's Done is set, then clears it.
void WaitForDatexJ(TDatexJWindow* window);
void SendDatexJKeys(const std::string& text);
std::string ReadDatexJRow(int row, int firstColumn, int count);
std::string ReadDatexJRowForPrint(int row, int firstColumn, int count, char nonAscii,
                                  char graphics);
// Sends the open window a close request.
void CloseDatexJWindow();

}  // namespace datexjui

#pragma once

#include <QWidget>

#include <map>
#include <string>

class QTextBrowser;

namespace shell {

// The help pages: German HTML pages compiled into the program (resources/help), opened
// at a context number. resources/help/contexts.tsv maps every context (menu command ids,
// toolbar button numbers 1 ... 10, dialog contexts) to its page; a context without a
// page opens the index page.
class THelpWindow : public QWidget {
  Q_OBJECT

public:
  static constexpr int kIndexContext = 903;

  explicit THelpWindow(QWidget* parent = nullptr);

  // Shows the page of `context` and brings the window to the front.
  void ShowContext(int context);
  // The page (with #anchor) a context opens.
  static std::string PageOf(int context);
  // The page now shown, e.g. "qrc:/help/index.html".
  std::string CurrentPage() const;
  QTextBrowser* Browser() const { return m_browser; }

private:
  QTextBrowser* m_browser;
};

// The context -> page table from contexts.tsv.
const std::map<int, std::string>& HelpContextPages();

}  // namespace shell

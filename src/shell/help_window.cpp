#include "shell/help_window.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <charconv>

namespace shell {
namespace {

constexpr const char* kContextsFile = ":/help/contexts.tsv";
constexpr const char* kIndexPage = "index.html";

std::map<int, std::string> LoadContextPages() {
  std::map<int, std::string> pages;
  QFile file(QString::fromLatin1(kContextsFile));
  if (!file.open(QIODevice::ReadOnly)) return pages;
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (QByteArray line : lines) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const qsizetype tab = line.indexOf('\t');
    if (tab <= 0) continue;
    int context = 0;
    const auto [end, ec] = std::from_chars(line.constData(), line.constData() + tab, context);
    if (ec != std::errc() || end != line.constData() + tab) continue;
    pages[context] = line.mid(tab + 1).trimmed().toStdString();
  }
  return pages;
}

}  // namespace

const std::map<int, std::string>& HelpContextPages() {
  static const std::map<int, std::string> pages = LoadContextPages();
  return pages;
}

std::string THelpWindow::PageOf(int context) {
  const auto& pages = HelpContextPages();
  const auto found = pages.find(context);
  return found != pages.end() ? found->second : std::string(kIndexPage);
}

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("helpWindow"));
  setWindowTitle(QStringLiteral("Hilfe - RALO - Kassiopa"));
  resize(640, 520);
  m_browser = new QTextBrowser(this);
  m_browser->setOpenLinks(true);
  m_browser->setSearchPaths({QStringLiteral(":/help")});
  auto* index = new QPushButton(QStringLiteral("&Inhalt"), this);
  auto* back = new QPushButton(QStringLiteral("&Zurück"), this);
  auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
  connect(index, &QPushButton::clicked, this, [this] { ShowContext(kIndexContext); });
  connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(index);
  buttons->addWidget(back);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(m_browser);
}

void THelpWindow::ShowContext(int context) {
  m_browser->setSource(
      QUrl(QStringLiteral("qrc:/help/") + QString::fromStdString(PageOf(context))));
  // F1 inside a modal dialog: a plain window would be blocked by that dialog (no
  // scrolling, no link, no closing) until the dialog ends. The help then comes up modal
  // over the dialog, which is usable again once the help is closed. Opened without a
  // modal dialog, the help stays an ordinary window beside the program.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != this) {
    const Qt::WindowModality wanted = modal != nullptr ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != wanted) {
      hide();  // the modality takes effect when the window is shown again
      setWindowModality(wanted);
    }
  }
  show();
  raise();
  activateWindow();
}

std::string THelpWindow::CurrentPage() const {
  return m_browser->source().toString().toStdString();
}

}  // namespace shell

#include "datexj/ui/page_print_commands.h"

#include <QFileDialog>
#include <QWidget>
#include <filesystem>
#include <optional>

#include "base/data_dir.h"
#include "datexj/configuration_rules.h"
#include "datexj/printing/page_printing.h"
#include "datexj/ui/datexj_window.h"
#include "payments/printer_context.h"
#include "platform/help_context.h"
#include "qtplatform/window_base.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"

namespace datexjui {
namespace {

QWidget* FrameWidget() {
  return qtplatform::TWindowBase::WidgetOf(platform::FrameWindow());
}

std::vector<std::string> PageRows() {
  const datexj::DxJPrintSetup& setup = datexj::CurrentPrintSetup();
  return datexj::PageRowsForPrint([&setup](int row) {
    return ReadDatexJRowForPrint(row, 1, datexj::kPageColumns, setup.NonAscii, setup.Graphics);
  });
}

}  // namespace

void InstallPagePrintCommands() {
  shell::RegisterCommand(shell::kCmdPrintPageText, [] {
    if (!DatexJConnectionOpen()) return 0;
    datexj::PrintPageAsText(payments::Printer(), platform::FrameWindow(), PageRows());
    return 0;
  });
  shell::RegisterCommand(shell::kCmdPrintPageFile, [] {
    if (!DatexJConnectionOpen()) return 0;
    const std::filesystem::path pages = base::DataDirectory() / "Seiten";
    std::error_code ec;
    std::filesystem::create_directories(pages, ec);  // an existing folder is no error
    auto choose = [&pages]() -> std::optional<std::filesystem::path> {
      const QString file = QFileDialog::getSaveFileName(
          FrameWidget(), QString::fromUtf8(datexj::kPageFileCaption),
          QString::fromStdString(pages.string()), QStringLiteral("*.txt"), nullptr,
          QFileDialog::DontConfirmOverwrite);
      if (file.isEmpty()) return std::nullopt;
      return std::filesystem::path(file.toStdString());
    };
    datexj::SavePageToChosenFile(platform::FrameWindow(), choose, PageRows());
    return 0;
  });
}

}  // namespace datexjui

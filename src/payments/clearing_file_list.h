#pragma once

// The file list of the diskette clearing: the dialog "DateilisteWählen" (command 131,
// caption "Clearingdatei(en) bearbeiten") and `kassiopa-cli clearing` work on this. It
// lists the CL files of the clearing directory, deletes the chosen ones with their cover
// sheets after a question, and writes the chosen ones to a diskette again with a fresh
// cover sheet. Bookings are never touched here: they were marked when the file was stored.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/message_layer.h"
#include "platform/responder.h"

namespace payments {

class TPrinterContext;

inline constexpr const char* kFileListResource = "DateilisteWählen";
inline constexpr const char* kFileListQuestion = "Ausgewählte Datei(en) wirklich löschen?";
inline constexpr int kIdFileList = 101;
inline constexpr int kIdDeleteFiles = 800;
inline constexpr int kIdWriteFiles = 801;
inline constexpr int kIdCloseFileList = 109;

class TClearingFileList : public platform::DialogData {
public:
  // Refills the names ("cl*.*" of the clearing directory, sorted); message 427 and an
  // empty list when the directory cannot be read.
  void Fill(platform::WindowHandle parent);
  const std::vector<std::string>& Names() const { return m_names; }
  // Buttons 800 and 801 are live only while there is a file.
  bool CanAct() const { return !m_names.empty(); }

  // Button 800: a beep with nothing chosen; otherwise the question, and on Yes CL and BG
  // of each chosen file are deleted. Refills.
  void DeleteChosen(platform::WindowHandle parent, const std::vector<std::size_t>& chosen);
  // Button 801: a beep with nothing chosen; otherwise each chosen file is handed out
  // again (HandOutClearingFile) in list order, until one is cancelled. Refills.
  void WriteChosen(platform::WindowHandle parent, const std::vector<std::size_t>& chosen,
                   TPrinterContext& printer);

private:
  std::vector<std::string> m_names;
};

// Command 131: the file list dialog over `parent`.
void RunClearingFileList(platform::WindowHandle parent);

}  // namespace payments

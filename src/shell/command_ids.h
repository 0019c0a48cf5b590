#pragma once

// Command ids of menu 100 and the accelerators that the frame itself refers to. The
// full list with texts is resources/menu/menu100.tsv.

namespace shell {

inline constexpr int kCmdArrangeIcons = 24335;
inline constexpr int kCmdTile = 24336;
inline constexpr int kCmdCascade = 24337;
inline constexpr int kCmdCloseAll = 24338;
inline constexpr int kCmdExit = 24340;

inline constexpr int kCmdNewPassword = 101;
inline constexpr int kCmdImport = 102;
inline constexpr int kCmdPrinterSetup = 105;
inline constexpr int kCmdAccounts = 106;
inline constexpr int kCmdNewCategory = 108;
inline constexpr int kCmdChangeCategory = 109;
inline constexpr int kCmdDeleteCategory = 110;
inline constexpr int kCmdNewBooking = 111;
inline constexpr int kCmdChangeBooking = 112;
inline constexpr int kCmdExtendedSelection = 113;
inline constexpr int kCmdSimulation = 114;
inline constexpr int kCmdCreditCalculator = 115;
inline constexpr int kCmdTaxExemption = 116;
inline constexpr int kCmdCreditConditions = 117;
inline constexpr int kCmdInvestmentConditions = 118;
inline constexpr int kCmdSettings = 119;
inline constexpr int kCmdCategoryWindow = 120;
inline constexpr int kCmdDatexJAccess = 121;
inline constexpr int kCmdModem = 122;
inline constexpr int kCmdPrintCategories = 123;
inline constexpr int kCmdInterface = 124;
inline constexpr int kCmdReorganise = 125;
inline constexpr int kCmdCopyBooking = 126;
inline constexpr int kCmdShowAccount = 127;
inline constexpr int kCmdRecipients = 128;
inline constexpr int kCmdDatexJLearn = 129;
inline constexpr int kCmdAccessData = 130;
inline constexpr int kCmdClearing = 131;
inline constexpr int kCmdBackup = 132;
inline constexpr int kCmdRestore = 133;
inline constexpr int kCmdPendingBookings = 134;
inline constexpr int kCmdCharts = 135;
inline constexpr int kCmdAssets = 136;
inline constexpr int kCmdPrintBookings = 137;
inline constexpr int kCmdCorrectionBooking = 138;
inline constexpr int kCmdGiroConditions = 139;
inline constexpr int kCmdInvestmentCalculator = 140;
inline constexpr int kCmdGiftBox = 141;
inline constexpr int kCmdLedgerWindow = 142;
inline constexpr int kCmdPreferences = 143;
inline constexpr int kCmdDeleteBooking = 144;
inline constexpr int kCmdDatexJOverview = 145;
inline constexpr int kCmdDatexJPrinter = 200;
inline constexpr int kCmdPrintPageGraphic = 201;
inline constexpr int kCmdPrintPageText = 202;
inline constexpr int kCmdPrintPageFile = 203;
inline constexpr int kCmdShortDial = 206;

inline constexpr int kCmdHelpModeOn = 901;   // Shift+F1
inline constexpr int kCmdHelpModeOff = 902;  // Esc
inline constexpr int kCmdHelpIndex = 903;    // F1
inline constexpr int kCmdHelpGeneral = 904;
inline constexpr int kCmdHelpToolbar = 905;
inline constexpr int kCmdInfo = 999;

// Timers of the frame (all one-shot).
inline constexpr unsigned kTimerAccessCheck = 1000;      // 60 s: re-checks the access flag
inline constexpr unsigned kTimerPendingBookings = 1111;  // 1 s after start
inline constexpr unsigned kTimerStatusHighlight = 1200;  // 1 s highlight of a status text
inline constexpr unsigned kTimerInfoDialog = 2000;       // closes the start-up information
inline constexpr unsigned kTimerPictureSequence = 1100;  // next picture of the information

// The help context of the information dialog.
inline constexpr int kInfoHelpContext = 2916;

}  // namespace shell

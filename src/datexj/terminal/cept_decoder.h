#pragma once

// CeptDecoder: turns the byte stream of a videotex service (CEPT profile 2, the serial
// attribute mode with the parallel mode selectable) into a CeptPage.
//
// What it understands:
//  - C0: cursor moves APB/APF/APD/APU (wrapping around the page), APR, APH, cursor
//    address US row col (both + 0x40), CS (clears rows 1-23; the status row stays),
//    CAN (clears the rest of the row), CON/COF, RPT (repeats the last character
//    byte - 0x40 times), the shifts SI/SO (LS0/LS1), SS2/SS3, ESC, and INI/TER/DCT
//    (which show nothing);
//  - C1, as 8-bit bytes 0x80-0x9F or ESC 0x40-0x5F: the serial set (default; colour
//    codes switch to alpha or mosaic, take up a cell and last to the end of the row) or
//    the parallel set (ESC 0x22 0x41; foreground and background colours and the other
//    attributes do not take a cell and last until changed); CSI with colour-table
//    selection (CSI 0x3n 0x40) and stop-conceal (CSI 0x42);
//  - designations ESC 0x28-0x2B F of G0-G3 (0x40 primary, 0x63 mosaic, 0x62
//    supplementary, 0x64 smooth mosaic, 0x20 0x40 DRCS), the locking shifts LS2/LS3
//    (ESC 0x6E/0x6F) and LS1R/LS2R/LS3R (ESC 0x7E/0x7D/0x7C) for the 8-bit right half,
//    full-screen and full-row attributes ESC 0x23 0x20/0x21 F;
//  - the supplementary set's non-spacing accents (0x41-0x4F) on the next letter;
//  - DRCS downloads (US 0x23 0x20 header, US 0x23 code and pattern data, the fill and
//    repeat codes 0x20-0x2F), colour definitions (US 0x26 0x20 header, US 0x26 and two
//    decimal digits of the first colour, two bytes per colour, 4 bits per component);
//  - the service break to a row (US 0x2F 0x40 row) and back (US 0x2F 0x4F), the resets
//    US 0x2F 0x41-0x43.
//
// Anything else is skipped: an unknown sequence is dropped whole, a sequence cut off by
// the next control code ends there, a DRCS download beyond code 0x7E is discarded. Each
// such case counts in Faults(). The decoder keeps at most a few bytes of an open
// sequence, so a stream can come in pieces of any size and no input grows its memory.

#include <cstdint>
#include <span>
#include <string_view>

#include "datexj/terminal/cept_page.h"

namespace datexj {

class CeptDecoder {
public:
  CeptDecoder();

  void Feed(std::span<const std::uint8_t> bytes);
  void Feed(std::string_view bytes);
  // The terminal as after switching on: empty page, default palette, no DRCS, serial mode.
  void Reset();

  const CeptPage& Page() const { return m_page; }
  // Sequences dropped or cut off so far.
  int Faults() const { return m_faults; }
  // True when no control sequence is open (a page that ends here is complete).
  bool Idle() const { return m_state == State::kGround; }

private:
  enum class State : std::uint8_t {
    kGround,
    kEsc,
    kEscDesignate,      // ESC 0x28-0x2B: the set's final byte follows
    kEscDesignateDrcs,  // ESC 0x28-0x2B 0x20: 0x40 follows
    kEscC1,             // ESC 0x22: 0x40 serial, 0x41 parallel
    kEscAttribute,      // ESC 0x23: 0x20 screen or 0x21 row
    kEscAttributeFinal,
    kCsi,
    kRepeat,
    kSingleShift,  // SS2/SS3: one character of G2/G3
    kDiacritic,    // an accent waits for its letter
    kUs,
    kAddressColumn,
    kUsReset,       // US 0x2F
    kServiceRow,    // US 0x2F 0x40: the row follows
    kDrcsHeader,    // US 0x23 0x20 ...
    kDrcsCode,      // US 0x23: the first code follows (already consumed) -> data
    kDrcsData,      //
    kColourHeader,  // US 0x26 0x20 ...
    kColourIndex,   // US 0x26 d: the second digit follows
    kColourData,    //
    kSkipUntilControl,
  };

  struct Attributes {
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    CeptSize size = CeptSize::kNormal;
    bool flash = false;
    bool conceal = false;
    bool underline = false;
    bool inverted = false;
    bool holdMosaic = false;
  };

  struct Cursor {
    int row = 1;
    int column = 1;
    Attributes attributes;
    int gl = 0;
  };

  void Byte(std::uint8_t b);
  void Ground(std::uint8_t b);
  void Control(std::uint8_t b);
  void C1(std::uint8_t code);  // 0x40-0x5F
  void Graphic(CeptSet set, std::uint8_t code);
  void Put(const CeptCell& cell, bool spacing = false);
  void SpacingAttribute();
  void Advance();
  void SetRow(int row);
  void ClearPage();
  void ResetModes(bool parallel);
  void Drop();  // a sequence that cannot be understood
  void DrcsByte(std::uint8_t b);
  void DrcsRow(std::uint16_t bits);
  void ColourByte(std::uint8_t b);
  void Csi(std::uint8_t final);

  CeptPage m_page;
  State m_state = State::kGround;
  Cursor m_cursor;
  Cursor m_saved;  // during a service break
  bool m_inServiceBreak = false;
  bool m_parallel = false;
  std::uint8_t m_colourTable = 0;
  CeptSet m_g[4] = {CeptSet::kPrimary, CeptSet::kMosaic, CeptSet::kSupplementary,
                    CeptSet::kSmoothMosaic};
  int m_gr = 2;
  int m_pendingG = 0;  // designation or single shift target
  int m_shiftedSet = 0;
  std::uint8_t m_diacritic = 0;
  std::uint8_t m_escAttributeKind = 0;
  std::uint8_t m_csi[8] = {};
  int m_csiLength = 0;
  int m_addressRow = 0;
  int m_colourFirstDigit = 0;
  int m_colourIndex = 0;
  int m_colourHalf = -1;  // first byte of a colour pair, -1 when none
  // DRCS download: code being defined, row within it, half of a row (0/1) and its bits.
  int m_drcsCode = 0;
  int m_drcsRow = 0;
  int m_drcsHalf = 0;
  std::uint16_t m_drcsBits = 0;
  std::uint16_t m_drcsLastRow = 0;
  int m_drcsPlane = 0;
  bool m_haveLast = false;
  CeptCell m_last;
  CeptCell m_lastMosaic;
  int m_faults = 0;
};

}  // namespace datexj

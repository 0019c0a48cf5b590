#include "datexj/terminal/cept_decoder.h"

#include <algorithm>
#include <string>

namespace datexj {
namespace {

constexpr std::uint8_t kApb = 0x08, kApf = 0x09, kApd = 0x0A, kApu = 0x0B, kCs = 0x0C, kApr = 0x0D,
                       kLs1 = 0x0E, kLs0 = 0x0F, kCon = 0x11, kRpt = 0x12, kCof = 0x14, kCan = 0x18,
                       kSs2 = 0x19, kEsc = 0x1B, kSs3 = 0x1D, kAph = 0x1E, kUs = 0x1F;

// The supplementary set 0x20-0x7F. 0x41-0x4F are the accents' spacing forms (written
// alone they show as such); unassigned positions are spaces.
constexpr std::u32string_view kSupplementary =
    U" ¡¢£$¥#§¤‘“«←↑→↓"
    U"°±²³×µ¶·÷’”»¼½¾¿"
    U" `´ˆ˜¯˘˙¨ ˚¸ ˝˛ˇ"
    U"―¹®©™♪      ⅛⅜⅝⅞"
    U"ΩÆĐªĦ ĲĿŁØŒºÞŦŊŉ"
    U"ĸæđðħıĳŀłøœßþŧŋ ";
static_assert(kSupplementary.size() == 96);

struct Accent {
  std::uint8_t code;
  std::u32string_view base;
  std::u32string_view composed;
};
constexpr Accent kAccents[] = {
    {0x41, U"AEIOUaeiou", U"ÀÈÌÒÙàèìòù"},
    {0x42, U"AEIOUYaeiouyCcNnSsZz", U"ÁÉÍÓÚÝáéíóúýĆćŃńŚśŹź"},
    {0x43, U"AEIOUaeiou", U"ÂÊÎÔÛâêîôû"},
    {0x44, U"ANOano", U"ÃÑÕãñõ"},
    {0x45, U"AEIOUaeiou", U"ĀĒĪŌŪāēīōū"},
    {0x46, U"AGUagu", U"ĂĞŬăğŭ"},
    {0x47, U"CEGIZcegz", U"ĊĖĠİŻċėġż"},
    {0x48, U"AEIOUYaeiouy", U"ÄËÏÖÜŸäëïöüÿ"},
    {0x4A, U"AUau", U"ÅŮåů"},
    {0x4B, U"CGKLNRSTcklnrst", U"ÇĢĶĻŅŖŞŢçķļņŗşţ"},
    {0x4D, U"OUou", U"ŐŰőű"},
    {0x4E, U"AEIUaeiu", U"ĄĘĮŲąęįų"},
    {0x4F, U"CDENRSTZcdenrstz", U"ČĎĚŇŘŠŤŽčďěňřšťž"},
};

bool IsAccent(std::uint8_t code) {
  return code >= 0x41 && code <= 0x4F && code != 0x49 && code != 0x4C;
}

char32_t Compose(std::uint8_t accent, char32_t base) {
  for (const Accent& a : kAccents) {
    if (a.code != accent) continue;
    const std::size_t at = a.base.find(base);
    return at == std::u32string_view::npos ? base : a.composed[at];
  }
  return base;
}

char32_t Character(CeptSet set, std::uint8_t code) {
  switch (set) {
    case CeptSet::kPrimary:
      return static_cast<char32_t>(code);
    case CeptSet::kSupplementary:
      return kSupplementary[code - 0x20];
    case CeptSet::kMosaic:
      // 0x40-0x5F of the mosaic set are the primary set's capitals ("blast through").
      if (code >= 0x40 && code <= 0x5F) return static_cast<char32_t>(code);
      return SextantCharacter((code & 0x1Fu) | ((code & 0x40u) ? 0x20u : 0u));
    case CeptSet::kSmoothMosaic:
    case CeptSet::kDrcs:
      return U'\u2592';
  }
  return U' ';
}

}  // namespace

CeptDecoder::CeptDecoder() {
  Reset();
}

void CeptDecoder::Reset() {
  m_page = CeptPage{};
  m_page.Clear();
  m_page.drcs.fill(DrcsPattern{});
  m_state = State::kGround;
  m_inServiceBreak = false;
  m_faults = 0;
  ResetModes(false);
  m_cursor = Cursor{};
}

void CeptDecoder::ResetModes(bool parallel) {
  m_parallel = parallel;
  m_colourTable = 0;
  m_g[0] = CeptSet::kPrimary;
  m_g[1] = CeptSet::kMosaic;
  m_g[2] = CeptSet::kSupplementary;
  m_g[3] = CeptSet::kSmoothMosaic;
  m_gr = 2;
  m_cursor.gl = 0;
  m_cursor.attributes = Attributes{};
  m_haveLast = false;
}

void CeptDecoder::Feed(std::string_view bytes) {
  Feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void CeptDecoder::Feed(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) Byte(b);
  m_page.cursorRow = m_cursor.row;
  m_page.cursorColumn = m_cursor.column;
}

void CeptDecoder::Drop() {
  ++m_faults;
  m_state = State::kGround;
}

void CeptDecoder::Byte(std::uint8_t b) {
  // A control code inside a sequence that expects graphic bytes ends the sequence; the
  // data blocks (DRCS, colours, header bytes) end this way by design, the short
  // sequences are cut off and counted.
  if (b < 0x20 && m_state != State::kGround) {
    switch (m_state) {
      case State::kDrcsHeader:
      case State::kDrcsData:
      case State::kColourHeader:
      case State::kColourData:
      case State::kSkipUntilControl:
        if (m_state == State::kDrcsData && m_drcsHalf != 0) DrcsRow(m_drcsBits);
        m_state = State::kGround;
        break;
      case State::kRepeat:
      case State::kDiacritic:  // an accent before a control code is dropped
        m_state = State::kGround;
        break;
      default:
        Drop();
        break;
    }
  }
  switch (m_state) {
    case State::kGround:
      Ground(b);
      return;
    case State::kEsc:
      m_state = State::kGround;
      if (b >= 0x28 && b <= 0x2B) {
        m_pendingG = b - 0x28;
        m_state = State::kEscDesignate;
      } else if (b == 0x22) {
        m_state = State::kEscC1;
      } else if (b == 0x23) {
        m_state = State::kEscAttribute;
      } else if (b >= 0x40 && b <= 0x5F) {
        C1(b);
      } else if (b == 0x6E) {
        m_cursor.gl = 2;
      } else if (b == 0x6F) {
        m_cursor.gl = 3;
      } else if (b == 0x7E) {
        m_gr = 1;
      } else if (b == 0x7D) {
        m_gr = 2;
      } else if (b == 0x7C) {
        m_gr = 3;
      } else {
        ++m_faults;
      }
      return;
    case State::kEscDesignate:
      m_state = State::kGround;
      switch (b) {
        case 0x40:
          m_g[m_pendingG] = CeptSet::kPrimary;
          break;
        case 0x63:
          m_g[m_pendingG] = CeptSet::kMosaic;
          break;
        case 0x62:
          m_g[m_pendingG] = CeptSet::kSupplementary;
          break;
        case 0x64:
          m_g[m_pendingG] = CeptSet::kSmoothMosaic;
          break;
        case 0x20:
          m_state = State::kEscDesignateDrcs;
          break;
        default:
          ++m_faults;
          break;
      }
      return;
    case State::kEscDesignateDrcs:
      m_state = State::kGround;
      if (b == 0x40) {
        m_g[m_pendingG] = CeptSet::kDrcs;
      } else {
        ++m_faults;
      }
      return;
    case State::kEscC1:
      m_state = State::kGround;
      if (b == 0x40 || b == 0x41) {
        m_parallel = b == 0x41;
      } else {
        ++m_faults;
      }
      return;
    case State::kEscAttribute:
      if (b == 0x20 || b == 0x21) {
        m_escAttributeKind = b;
        m_state = State::kEscAttributeFinal;
      } else {
        Drop();
      }
      return;
    case State::kEscAttributeFinal: {
      m_state = State::kGround;
      // A full-screen or full-row colour: 0x50-0x57 set the background of every cell
      // (of the page or of the cursor's row), 0x40-0x47 the foreground.
      const bool background = b >= 0x50 && b <= 0x57;
      const bool foreground = b >= 0x40 && b <= 0x47;
      if (!background && !foreground) {
        ++m_faults;
        return;
      }
      const auto colour = static_cast<std::uint8_t>(m_colourTable * 8 + (b & 0x07));
      const int first = m_escAttributeKind == 0x20 ? 1 : m_cursor.row;
      const int last = m_escAttributeKind == 0x20 ? kCeptRows - 1 : m_cursor.row;
      for (int row = first; row <= last; ++row) {
        for (int column = 1; column <= kCeptColumns; ++column) {
          (background ? m_page.At(row, column).bg : m_page.At(row, column).fg) = colour;
        }
      }
      return;
    }
    case State::kCsi:
      if (b >= 0x40 && b <= 0x7E) {
        m_state = State::kGround;
        Csi(b);
      } else if (m_csiLength < static_cast<int>(sizeof m_csi)) {
        m_csi[m_csiLength++] = b;
      } else {
        Drop();
      }
      return;
    case State::kRepeat: {
      m_state = State::kGround;
      if (b < 0x40 || b > 0x7F) {
        ++m_faults;
        Ground(b);
        return;
      }
      if (!m_haveLast) return;
      const CeptCell last = m_last;
      for (int i = 0; i < b - 0x40; ++i) Put(last);
      return;
    }
    case State::kSingleShift: {
      m_state = State::kGround;
      const std::uint8_t code = b & 0x7F;
      if (code < 0x20) {
        ++m_faults;
        return;
      }
      const CeptSet set = m_g[m_shiftedSet];
      if (set == CeptSet::kSupplementary && IsAccent(code)) {
        m_diacritic = code;
        m_state = State::kDiacritic;
        return;
      }
      Graphic(set, code);
      return;
    }
    case State::kDiacritic: {
      m_state = State::kGround;
      if (b >= 0x21 && b <= 0x7E && m_g[m_cursor.gl] == CeptSet::kPrimary) {
        CeptCell cell;
        cell.set = CeptSet::kPrimary;
        cell.code = b;
        cell.ch = Compose(m_diacritic, static_cast<char32_t>(b));
        Put(cell);
        return;
      }
      // The accent stands alone.
      Graphic(CeptSet::kSupplementary, m_diacritic);
      Ground(b);
      return;
    }
    case State::kUs:
      if (b >= 0x40 && b <= 0x7F) {
        m_addressRow = b - 0x40;
        m_state = State::kAddressColumn;
      } else if (b == 0x23) {
        m_state = State::kDrcsCode;
      } else if (b == 0x26) {
        m_state = State::kColourIndex;
        m_colourFirstDigit = -1;
      } else if (b == 0x2F) {
        m_state = State::kUsReset;
      } else {
        // Other unit-separated definitions (formats, transparency, ...) are not needed
        // for the page; their data runs up to the next control code.
        m_state = State::kSkipUntilControl;
      }
      return;
    case State::kAddressColumn: {
      m_state = State::kGround;
      const int column = b - 0x40;
      if (m_addressRow < 1 || m_addressRow > kCeptRows || column < 1 || column > kCeptColumns) {
        ++m_faults;
        return;
      }
      SetRow(m_addressRow);
      m_cursor.column = column;
      return;
    }
    case State::kUsReset:
      m_state = State::kGround;
      if (b == 0x40) {
        m_state = State::kServiceRow;
      } else if (b == 0x4F) {
        if (m_inServiceBreak) {
          m_cursor = m_saved;
          m_inServiceBreak = false;
        }
      } else if (b >= 0x41 && b <= 0x43) {
        ResetModes(b == 0x42);
      } else {
        ++m_faults;
      }
      return;
    case State::kServiceRow: {
      m_state = State::kGround;
      const int row = b - 0x40;
      if (row < 1 || row > kCeptRows) {
        ++m_faults;
        return;
      }
      if (!m_inServiceBreak) m_saved = m_cursor;
      m_inServiceBreak = true;
      m_cursor = Cursor{};
      m_cursor.row = row;
      return;
    }
    case State::kDrcsCode:
      if (b == 0x20) {
        m_state = State::kDrcsHeader;
        return;
      }
      if (b < kDrcsFirstCode || b > kDrcsLastCode) {
        m_state = State::kSkipUntilControl;
        ++m_faults;
        return;
      }
      m_drcsCode = b;
      m_drcsRow = 0;
      m_drcsHalf = 0;
      m_drcsBits = 0;
      m_drcsLastRow = 0;
      m_drcsPlane = 0;
      m_state = State::kDrcsData;
      return;
    case State::kDrcsHeader:
      // The header gives size and colour depth of the characters; this terminal keeps
      // 12 x 10 one-plane characters whatever it says, so it is read over.
      return;
    case State::kDrcsData:
      DrcsByte(b);
      return;
    case State::kColourIndex:
      if (b == 0x20 && m_colourFirstDigit < 0) {
        m_state = State::kColourHeader;
      } else if (b >= 0x30 && b <= 0x39 && m_colourFirstDigit < 0) {
        m_colourFirstDigit = b - 0x30;
      } else if (b >= 0x30 && b <= 0x39) {
        m_colourIndex = m_colourFirstDigit * 10 + (b - 0x30);
        m_colourHalf = -1;
        m_state = State::kColourData;
      } else {
        m_state = State::kSkipUntilControl;
        ++m_faults;
      }
      return;
    case State::kColourHeader:
      return;
    case State::kColourData:
      ColourByte(b);
      return;
    case State::kSkipUntilControl:
      return;
  }
}

void CeptDecoder::Ground(std::uint8_t b) {
  if (b < 0x20) {
    Control(b);
  } else if (b < 0x80) {
    const CeptSet set = m_g[m_cursor.gl];
    if (b == 0x7F && set == CeptSet::kPrimary) return;  // DEL
    if (set == CeptSet::kSupplementary && IsAccent(b)) {
      m_diacritic = b;
      m_state = State::kDiacritic;
      return;
    }
    Graphic(set, b);
  } else if (b < 0xA0) {
    C1(static_cast<std::uint8_t>(b - 0x40));
  } else {
    const CeptSet set = m_g[m_gr];
    const auto code = static_cast<std::uint8_t>(b & 0x7F);
    if (set == CeptSet::kSupplementary && IsAccent(code)) {
      m_diacritic = code;
      m_state = State::kDiacritic;
      return;
    }
    Graphic(set, code);
  }
}

void CeptDecoder::Control(std::uint8_t b) {
  switch (b) {
    case kApb:
      if (--m_cursor.column < 1) {
        m_cursor.column = kCeptColumns;
        SetRow(m_cursor.row == 1 ? kCeptRows : m_cursor.row - 1);
      }
      break;
    case kApf:
      Advance();
      break;
    case kApd:
      SetRow(m_cursor.row == kCeptRows ? 1 : m_cursor.row + 1);
      break;
    case kApu:
      SetRow(m_cursor.row == 1 ? kCeptRows : m_cursor.row - 1);
      break;
    case kCs:
      ClearPage();
      break;
    case kApr:
      m_cursor.column = 1;
      break;
    case kLs1:
      m_cursor.gl = 1;
      break;
    case kLs0:
      m_cursor.gl = 0;
      break;
    case kCon:
      m_page.cursorVisible = true;
      break;
    case kCof:
      m_page.cursorVisible = false;
      break;
    case kRpt:
      m_state = State::kRepeat;
      break;
    case kCan:
      for (int column = m_cursor.column; column <= kCeptColumns; ++column) {
        CeptCell& cell = m_page.At(m_cursor.row, column);
        cell = CeptCell{};
        cell.bg = m_cursor.attributes.bg;
      }
      break;
    case kSs2:
      m_shiftedSet = 2;
      m_state = State::kSingleShift;
      break;
    case kSs3:
      m_shiftedSet = 3;
      m_state = State::kSingleShift;
      break;
    case kEsc:
      m_state = State::kEsc;
      break;
    case kAph:
      SetRow(1);
      m_cursor.column = 1;
      m_cursor.attributes = Attributes{};
      break;
    case kUs:
      m_state = State::kUs;
      break;
    default:
      // NUL, INI (0x13), TER (0x1C), DCT (0x1A) and the rest show nothing.
      break;
  }
}

void CeptDecoder::C1(std::uint8_t code) {
  Attributes& a = m_cursor.attributes;
  const std::uint8_t low = code & 0x07;
  const auto colour = static_cast<std::uint8_t>(m_colourTable * 8 + low);
  if (code == 0x5B) {  // CSI
    m_csiLength = 0;
    m_state = State::kCsi;
    return;
  }
  if (m_parallel) {
    // Parallel attributes take no cell.
    if (code >= 0x40 && code <= 0x47) {
      a.fg = colour;
    } else if (code >= 0x50 && code <= 0x57) {
      a.bg = colour;
    } else {
      switch (code) {
        case 0x48:
          a.flash = true;
          break;
        case 0x49:
          a.flash = false;
          break;
        case 0x4C:
          a.size = CeptSize::kNormal;
          break;
        case 0x4D:
          a.size = CeptSize::kDoubleHeight;
          break;
        case 0x4E:
          a.size = CeptSize::kDoubleWidth;
          break;
        case 0x4F:
          a.size = CeptSize::kDoubleSize;
          break;
        case 0x58:
          a.conceal = true;
          break;
        case 0x59:
          a.underline = false;
          break;
        case 0x5A:
          a.underline = true;
          break;
        case 0x5C:
          a.inverted = false;
          break;
        case 0x5D:
          a.inverted = true;
          break;
        case 0x5E:
          a.bg = 8;
          break;  // transparent: table 1's first colour
        case 0x5F:
          a.conceal = false;
          break;
        default:
          break;
      }
    }
    return;
  }
  // Serial attributes: most take the cell they arrive at (shown as a space, or as the
  // held mosaic); background changes apply from that cell on, the rest after it.
  if (code >= 0x40 && code <= 0x47) {
    SpacingAttribute();
    a.fg = colour;
    a.conceal = false;
    m_cursor.gl = 0;
    return;
  }
  if (code >= 0x50 && code <= 0x57) {
    SpacingAttribute();
    a.fg = colour;
    a.conceal = false;
    m_cursor.gl = 1;
    return;
  }
  switch (code) {
    case 0x48:
      SpacingAttribute();
      a.flash = true;
      break;
    case 0x49:
      SpacingAttribute();
      a.flash = false;
      break;
    case 0x4A:
    case 0x4B:
      SpacingAttribute();
      break;  // box: only for mixed television pictures
    case 0x4C:
      SpacingAttribute();
      a.size = CeptSize::kNormal;
      break;
    case 0x4D:
      SpacingAttribute();
      a.size = CeptSize::kDoubleHeight;
      break;
    case 0x4E:
      SpacingAttribute();
      a.size = CeptSize::kDoubleWidth;
      break;
    case 0x4F:
      SpacingAttribute();
      a.size = CeptSize::kDoubleSize;
      break;
    case 0x58:
      SpacingAttribute();
      a.conceal = true;
      break;
    case 0x59:
      SpacingAttribute();
      a.underline = false;
      break;
    case 0x5A:
      SpacingAttribute();
      a.underline = true;
      break;
    case 0x5C:
      a.bg = static_cast<std::uint8_t>(m_colourTable * 8);
      SpacingAttribute();
      break;
    case 0x5D:
      a.bg = a.fg;
      SpacingAttribute();
      break;
    case 0x5E:
      a.holdMosaic = true;
      SpacingAttribute();
      break;
    case 0x5F:
      SpacingAttribute();
      a.holdMosaic = false;
      break;
    default:
      break;
  }
}

void CeptDecoder::Csi(std::uint8_t final) {
  if (final == 0x40 && m_csiLength == 1 && m_csi[0] >= 0x30 && m_csi[0] <= 0x33) {
    m_colourTable = static_cast<std::uint8_t>(m_csi[0] - 0x30);
  } else if (final == 0x42 && m_csiLength == 0) {
    m_cursor.attributes.conceal = false;
  } else if (final == 0x40 || final == 0x41 || final == 0x42 || final == 0x50 || final == 0x53 ||
             final == 0x60) {
    // Protection, marking, scrolling: accepted, nothing to show.
  } else {
    ++m_faults;
  }
}

void CeptDecoder::SpacingAttribute() {
  CeptCell cell;
  const Attributes& a = m_cursor.attributes;
  if (a.holdMosaic && m_lastMosaic.set == CeptSet::kMosaic) {
    cell = m_lastMosaic;
  } else {
    cell.ch = U' ';
    cell.set = CeptSet::kPrimary;
    cell.code = 0x20;
  }
  Put(cell, true);
  m_haveLast = false;
}

void CeptDecoder::Graphic(CeptSet set, std::uint8_t code) {
  CeptCell cell;
  cell.set = set;
  cell.code = code;
  cell.ch = Character(set, code);
  if (set == CeptSet::kMosaic && code >= 0x40 && code <= 0x5F) cell.set = CeptSet::kPrimary;
  Put(cell);
  m_last = cell;
  m_haveLast = true;
  if (cell.set == CeptSet::kMosaic) m_lastMosaic = cell;
}

void CeptDecoder::Put(const CeptCell& source, bool spacing) {
  const Attributes& a = m_cursor.attributes;
  CeptCell cell = source;
  cell.fg = a.fg;
  cell.bg = a.bg;
  cell.flash = a.flash;
  cell.conceal = a.conceal;
  cell.underline = a.underline;
  cell.inverted = a.inverted;
  cell.covered = false;
  // A double size needs the room: no double height in the last row, no double width in
  // the last column.
  // An attribute's own cell is always of normal size.
  bool tall = !spacing && (a.size == CeptSize::kDoubleHeight || a.size == CeptSize::kDoubleSize);
  bool wide = !spacing && (a.size == CeptSize::kDoubleWidth || a.size == CeptSize::kDoubleSize);
  if (m_cursor.row >= kCeptRows) tall = false;
  if (m_cursor.column >= kCeptColumns) wide = false;
  cell.size = tall && wide ? CeptSize::kDoubleSize
              : tall       ? CeptSize::kDoubleHeight
              : wide       ? CeptSize::kDoubleWidth
                           : CeptSize::kNormal;
  const int row = m_cursor.row;
  const int column = m_cursor.column;
  m_page.At(row, column) = cell;
  CeptCell cover = cell;
  cover.covered = true;
  cover.size = CeptSize::kNormal;
  if (tall) m_page.At(row + 1, column) = cover;
  if (wide) m_page.At(row, column + 1) = cover;
  if (tall && wide) m_page.At(row + 1, column + 1) = cover;
  Advance();
  if (wide) Advance();
}

void CeptDecoder::Advance() {
  if (++m_cursor.column > kCeptColumns) {
    m_cursor.column = 1;
    SetRow(m_cursor.row == kCeptRows ? 1 : m_cursor.row + 1);
  }
}

void CeptDecoder::SetRow(int row) {
  if (row != m_cursor.row && !m_parallel) {
    // Serial attributes end with their row.
    m_cursor.attributes = Attributes{};
    m_cursor.gl = 0;
    m_haveLast = false;
  }
  m_cursor.row = row;
}

void CeptDecoder::ClearPage() {
  const int last = m_inServiceBreak ? kCeptRows : kCeptRows - 1;
  const int first = m_inServiceBreak ? m_cursor.row : 1;
  for (int row = first; row <= last; ++row) {
    for (int column = 1; column <= kCeptColumns; ++column) m_page.At(row, column) = CeptCell{};
  }
  m_cursor.row = first;
  m_cursor.column = 1;
  m_cursor.attributes = Attributes{};
  m_cursor.gl = 0;
  m_haveLast = false;
}

void CeptDecoder::DrcsRow(std::uint16_t bits) {
  m_drcsHalf = 0;
  m_drcsBits = 0;
  if (m_drcsCode > kDrcsLastCode) {
    ++m_faults;  // beyond the last character: the rest of the download is dropped
    m_state = State::kSkipUntilControl;
    return;
  }
  m_drcsLastRow = bits;
  if (m_drcsPlane == 0) {
    DrcsPattern& pattern = m_page.drcs[static_cast<std::size_t>(m_drcsCode - kDrcsFirstCode)];
    pattern.rows[static_cast<std::size_t>(m_drcsRow)] = bits & 0x0FFF;
    pattern.defined = true;
  }
  if (++m_drcsRow >= kDrcsHeight) {
    m_drcsRow = 0;
    m_drcsPlane = 0;
    ++m_drcsCode;
  }
}

void CeptDecoder::DrcsByte(std::uint8_t b) {
  if (b >= 0x40 && b <= 0x7F) {
    // Six pixels, the leftmost in bit 5; two bytes make a row of twelve.
    if (m_drcsHalf == 0) {
      m_drcsBits = static_cast<std::uint16_t>((b & 0x3F) << 6);
      m_drcsHalf = 1;
    } else {
      DrcsRow(static_cast<std::uint16_t>(m_drcsBits | (b & 0x3F)));
    }
    return;
  }
  if (m_drcsHalf != 0) DrcsRow(m_drcsBits);  // a half row ends at a code byte
  if (m_state != State::kDrcsData) return;
  const int startCode = m_drcsCode;
  auto fillRest = [&](std::uint16_t bits) {
    while (m_drcsCode == startCode && m_state == State::kDrcsData) DrcsRow(bits);
  };
  if (b == 0x20) {
    // The rest of the character stays empty; a fresh character starts.
    if (m_drcsRow != 0) fillRest(0);
  } else if (b >= 0x21 && b <= 0x2A) {
    const std::uint16_t last = m_drcsLastRow;
    for (int i = 0; i < b - 0x20 && m_state == State::kDrcsData; ++i) DrcsRow(last);
  } else if (b == 0x2C) {
    DrcsRow(0);
  } else if (b == 0x2D) {
    DrcsRow(0x0FFF);
  } else if (b == 0x2E) {
    fillRest(0x0FFF);
  } else if (b == 0x2F) {
    fillRest(m_drcsLastRow);
  } else if (b >= 0x30 && b <= 0x33) {
    // Further colour planes of the character: this terminal keeps only the first.
    m_drcsPlane = b - 0x30;
    m_drcsRow = 0;
  } else {
    ++m_faults;
  }
}

void CeptDecoder::ColourByte(std::uint8_t b) {
  if (b < 0x40) {
    ++m_faults;
    m_state = State::kSkipUntilControl;
    return;
  }
  if (m_colourHalf < 0) {
    m_colourHalf = b & 0x3F;
    return;
  }
  // First byte: r3 g3 b3 r2 g2 b2, second byte: r1 g1 b1 r0 g0 b0 (bit 5 down to 0).
  const int hi = m_colourHalf;
  const int lo = b & 0x3F;
  m_colourHalf = -1;
  auto component = [&](int shift) {
    return static_cast<std::uint8_t>(((hi >> (5 - shift)) & 1) << 3 |
                                     ((hi >> (2 - shift)) & 1) << 2 |
                                     ((lo >> (5 - shift)) & 1) << 1 | ((lo >> (2 - shift)) & 1));
  };
  if (m_colourIndex >= kCeptPaletteSize) {
    ++m_faults;
    m_state = State::kSkipUntilControl;
    return;
  }
  m_page.palette[static_cast<std::size_t>(m_colourIndex++)] = {component(0), component(1),
                                                               component(2)};
}

}  // namespace datexj

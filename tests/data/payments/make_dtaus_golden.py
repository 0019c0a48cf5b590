#!/usr/bin/env python3
"""Writes the golden DTAUS files of tests/payments/dtaus_file_test.cpp.

Each record is put together here field by field from the record tables of
docs/formats/dtaus.md, independently of the C++ writer, so that a fault in the writer
cannot hide in its own golden file. Run it in this folder after a deliberate change of the
layout; the tests compare the writer's bytes with these files.
"""

AE, OE, UE, SZ = b"\x8e", b"\x99", b"\x9a", b"\xe1"


def field(value, length, fill=b" "):
    if isinstance(value, str):
        value = value.encode("ascii")
    assert len(value) <= length, (value, length)
    return value + fill * (length - len(value))


def block(*parts):
    data = b"".join(parts)
    assert len(data) == 128, len(data)
    return data


def a_record(bank, name, date, account):
    return block(b"0128", b"A", b"GK", bank, b"0" * 8, field(name, 27), date, b" " * 4,
                 account, b"0" * 10, b" " * 48)


def c_record(sender_bank, sender_account, sender_name, bank, account, pfennig, name, lines):
    ext = len(lines) - 1
    first = block(b"%04d" % (187 + 29 * ext), b"C", sender_bank, bank, account, b"0" * 13,
                  b"51000", b" ", pfennig, sender_bank, sender_account, b"0" * 11, b" " * 3,
                  field(name, 27), b" " * 8)
    second = block(field(sender_name, 27), field(lines[0], 27), b" " * 3, b"%02d" % ext,
                   b"02" if ext >= 1 else b"  ", field(lines[1] if ext >= 1 else b"", 27),
                   b"02" if ext >= 2 else b"  ", field(lines[2] if ext >= 2 else b"", 27),
                   b" " * 11)
    return first + second


def e_record(count, amounts, accounts, banks):
    return block(b"0128", b"E", b" " * 5, count, amounts, accounts, banks, b"0" * 13,
                 b" " * 51)


SENDER_BANK = b"37040044"
SENDER_ACCOUNT = b"0532013000"
SENDER = b"ANNA M" + UE + b"LLER-L" + UE + b"DENSCHEID"   # "Anna Müller-Lüdenscheid"

# One transfer of 1.234,56 DM, text "Miete März 1995".
single = (a_record(SENDER_BANK, SENDER, b"240195", SENDER_ACCOUNT)
          + c_record(SENDER_BANK, SENDER_ACCOUNT, SENDER, b"10020030", b"1234567890",
                     b"00000123456", b"HAUSVERWALTUNG STRA" + SZ + b"E 5",
                     [b"MIETE M" + AE + b"RZ 1995"])
          + e_record(b"0000001", b"0000000123456", b"00000001234567890",
                     b"00000000010020030"))
open("dtaus_single.dta", "wb").write(single)

# Three transfers: three purpose lines (a text of 90 characters, cut to 81), 5 pfennig
# with a 28-character text (two lines), -50,00 DM with an empty text (one line of spaces).
long_text = b"RECHNUNG 4711 VOM 02.01.1995 KUNDENNUMMER 0815 " + OE + b"L UND GAS ABSCHLAG JANUAR"
assert len(long_text) == 73
three = (long_text + b" ZUSATZ TEXT ENDE")[:81]   # 90 characters, cut to 81
three_lines = [three[0:27], three[27:54], three[54:81]]
multi = (a_record(SENDER_BANK, SENDER, b"030127", SENDER_ACCOUNT)
         + c_record(SENDER_BANK, SENDER_ACCOUNT, SENDER, b"50010517", b"9999999999",
                    b"00000099999", b"STADTWERKE", three_lines)
         + c_record(SENDER_BANK, SENDER_ACCOUNT, SENDER, b"50010517", b"9999999999",
                    b"00000000005", b"STADTWERKE",
                    [b"ABCDEFGHIJKLMNOPQRSTUVWXYZ0", b"1"])
         + c_record(SENDER_BANK, SENDER_ACCOUNT, SENDER, b"99999999", b"0000000001",
                    b"00000005000", b"B", [b""])
         + e_record(b"0000003", b"0000000105004", b"00000019999999999",
                    b"00000000200021033"))
open("dtaus_multi.dta", "wb").write(multi)

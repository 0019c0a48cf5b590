// A terminal library that lacks entry 17: binding must refuse it whole.
#define ENTRY(n) \
  extern "C" __attribute__((visibility("default"))) void kassiopa_ordinal_##n() {}
ENTRY(1)
ENTRY(2)
ENTRY(3)
ENTRY(4)
ENTRY(5)
ENTRY(6) ENTRY(7) ENTRY(8) ENTRY(9) ENTRY(10) ENTRY(11) ENTRY(12) ENTRY(13) ENTRY(14) ENTRY(15)
    ENTRY(16) ENTRY(18) ENTRY(19) ENTRY(20) ENTRY(21) ENTRY(22) ENTRY(23) ENTRY(24) ENTRY(25)
        ENTRY(26)

/*
 * Test library exporting TestModuleAnswer, listed under ordinal 240 in a table ending with a null
 * entry.
 */
#include "platform/sys/Library.h"

extern "C" int TestModuleAnswer() {
    return 42;
}

extern "C" const zavro::sys::OrdinalExport zavroOrdinals[] = {{240, "TestModuleAnswer"},
                                                              {0, nullptr}};

#include "program/program_globals.h"

ProgramGlobals globals;

void init_program_globals() {
    globals = ProgramGlobals{};
}

// A fresh value releases what the old one held, lists with their texts.
void free_program_globals() {
    globals = ProgramGlobals{};
}

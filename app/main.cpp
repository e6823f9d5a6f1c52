/*
 * Passes the arguments and program_entry to the run time and returns its exit code.
 */
#include "app/program_entry.h"
#include "runtime/window_program.h"

int main(int argc, char** argv) {
    return run_program(argc, argv, program_entry);
}

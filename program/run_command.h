#pragma once
// What every desktop program's entry does with its command line: a refused
// one is named with the usage hint (exit 2); --help, --version, --stats and
// --verify print and end; --replay shows its game on the backend; otherwise
// the pace, the random source, the record and a declared session are set,
// and the backend runs the game.

#include <span>

#include "program/command_line.h"

namespace program {

// Runs `program` on the machine's backend as `command_line` asks for its
// window; returns the exit code.
using RunOnBackend = int (*)(const CommandLine& command_line, void (*program)());

// The arguments after the program's name, carried out; the exit code.
int run_command(std::span<const char* const> arguments, RunOnBackend run_on_backend);

}  // namespace program

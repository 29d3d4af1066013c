#pragma once
// What every screen shares: the platform, the project's inputs, the shell's
// record and the line editor's typing mode. One Context is made at start-up
// and handed down by reference.

#include "platform/platform.h"
#include "project/project_inputs.h"
#include "ui/edit_state.h"
#include "ui/shell_state.h"

namespace kovril {

struct Context {
  explicit Context(Platform& p) : platform(p) {}

  Platform& platform;
  ProjectInputs inputs;
  ShellState shell;
  // Ins switches it in one field and it stays for the next edit, on any
  // screen; Overwrite at start-up.
  EditMode edit_mode = EditMode::Overwrite;

  Console& console() { return platform.console; }
  Keyboard& keyboard() { return platform.keyboard; }

  void arm(ErrorTrap trap) { shell.armed_trap = trap; }
};

}  // namespace kovril

#pragma once
// The services the program runs on, handed to it as one bundle.

#include "platform/console.h"
#include "platform/graphics_screen.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/services.h"

namespace kovril {

// Shows the screen at once, for a message that must be seen before a long
// wait that is not a key wait (a key wait shows the screen itself).
class Display {
 public:
  virtual ~Display() = default;
  virtual void present() = 0;
};

struct Platform {
  Console& console;
  GraphicsScreen& graphics;
  Keyboard& keyboard;
  Speaker& speaker;
  Display& display;
  Printer& printer;
  Clock& clock;
};

}  // namespace kovril

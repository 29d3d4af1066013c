#pragma once
// The services the program runs on, handed to it as one bundle.

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/services.h"

namespace kovril {

struct Platform {
  Console& console;
  Keyboard& keyboard;
  Speaker& speaker;
  Clock& clock;
};

}  // namespace kovril

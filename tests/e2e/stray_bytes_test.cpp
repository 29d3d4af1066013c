// Bytes a UTF-8 terminal should never send, as a stray key or a paste from
// elsewhere sends them: each is dropped, the keys after it still work, and
// only a terminal that is really gone ends the program.

#include <sys/wait.h>

#include <string>

#include <gtest/gtest.h>

#include "keys.h"
#include "kovril_screens.h"
#include "screen_checks.h"
#include "terminal_session.h"

namespace kovril::e2e {
namespace {

TEST(StrayBytes, ANonUtf8ByteBeforeAKeyIsDroppedAndTheKeyStillWorks) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"a continuation byte, 80", "\x80"},
      {"ff, never in UTF-8", "\xff"},
      {"b0, a code page 437 shade", "\xb0"},
      {"a lead byte cut short, c3", "\xc3"},
      {"two lead bytes, c3 e2", "\xc3\xe2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalSession terminal(kovril());
    ASSERT_TRUE(open_menu(terminal));
    terminal.send(c.bytes + std::string(key::down));
    terminal.send(key::down);
    ASSERT_TRUE(terminal.wait_until([&] { return shows_menu(terminal, 3); })) << terminal.screen_dump();
    EXPECT_FALSE(terminal.reaped());
    // A function key after the byte: F1's two forms.
    terminal.send(c.bytes + "\x1bOP");
    terminal.send(c.bytes + std::string(key::up));
    ASSERT_TRUE(terminal.wait_until([&] { return shows_menu(terminal, 2); })) << terminal.screen_dump();
    terminal.send(key::escape);
    const std::optional<int> status = terminal.wait_exit();
    ASSERT_TRUE(status.has_value()) << terminal.screen_dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_wait_status(*status);
  }
}

}  // namespace
}  // namespace kovril::e2e

#pragma once
// Test doubles of the platform services: scripted keys, a recording speaker,
// a clock that stands still.

#include <deque>
#include <initializer_list>
#include <string>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/graphics_screen.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/services.h"

namespace kovril {

// Thrown when a script runs out of keys: ends a scripted run cleanly. It is
// not a run-time error, so no error trap catches it.
class KeysExhausted : public std::exception {
 public:
  const char* what() const noexcept override { return "scripted keys exhausted"; }
};

class ScriptedKeyboard final : public Keyboard {
 public:
  ScriptedKeyboard() = default;
  ScriptedKeyboard(std::initializer_list<Key> keys) : keys_(keys) {}

  void push(Key key) { keys_.push_back(key); }
  void type(std::string_view text);  // one character key per byte
  std::size_t remaining() const { return keys_.size(); }
  Key read_key() override;

 private:
  std::deque<Key> keys_;
};

class RecordingSpeaker final : public Speaker {
 public:
  struct Tone {
    int hertz;
    int ticks;
    bool operator==(const Tone&) const = default;
  };
  void tone(int hertz, int ticks) override { tones.push_back({hertz, ticks}); }
  std::vector<Tone> tones;
};

class CountingDisplay final : public Display {
 public:
  void present() override { ++presents; }
  int presents = 0;
};

// Keeps every job and answers with the outcome a test chose.
class RecordingPrinter final : public Printer {
 public:
  PrintOutcome print(std::string_view bytes, const std::string& title) override {
    jobs.push_back({std::string(bytes), title});
    return outcome;
  }
  struct Job {
    std::string bytes, title;
  };
  std::vector<Job> jobs;
  PrintOutcome outcome{true, true, ""};
};

class FixedClock final : public Clock {
 public:
  explicit FixedClock(DateTime at) : at_(at) {}
  DateTime now() override { return at_; }
  void set(DateTime at) { at_ = at; }

 private:
  DateTime at_;
};

// Every service as its double, with scripted keys: for runs without a user
// (benchmarks, fuzz targets). The clock stands at 2026-12-21 14:05:09.
struct DoublePlatform {
  Console console;
  GraphicsScreen graphics;
  ScriptedKeyboard keyboard;
  RecordingSpeaker speaker;
  CountingDisplay display;
  RecordingPrinter printer;
  FixedClock clock{DateTime{2026, 12, 21, 14, 5, 9}};
  Platform platform{console, graphics, keyboard, speaker, display, printer, clock};
};

}  // namespace kovril

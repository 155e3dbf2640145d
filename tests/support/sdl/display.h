#pragma once
// Test support for drawing: a display (a private Xvfb started for this test program, else the
// one in $DISPLAY), a hidden window with its GL context, and running the `fireline` program.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace fl {
class Window;
}

namespace fl::testing {

// Makes sure $DISPLAY names a display: starts Xvfb (if installed) on a free display number for
// this test program and stops it when the program ends; without Xvfb, keeps a $DISPLAY that is
// set. Returns "" when a display is there, else why not (the caller skips).
std::string ensure_display();

// A hidden 1280×720 window whose GL context later drawing uses; null (and `why`) when none.
std::unique_ptr<Window> open_hidden_window(std::string& why);

// Runs a program with arguments (no shell) and returns its exit status; its output goes to
// `log_file`.
int run_program(const std::vector<std::string>& args, const std::string& log_file);

}  // namespace fl::testing

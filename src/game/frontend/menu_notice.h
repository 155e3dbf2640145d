#pragma once
// The menu's notice pop-up as the menu's other screens see it: the level list says through it that
// a mode has no missions yet, without knowing the menu that shows it.
#include <string>

namespace frontend {

class MenuNotice {
 public:
  // The pop-up box with a message that says why a choice cannot go on.
  virtual void show_notice(const std::string& text) = 0;

 protected:
  ~MenuNotice() = default;
};

}  // namespace frontend

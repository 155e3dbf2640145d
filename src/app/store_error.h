#pragma once
// When the saved game cannot be opened (locked, corrupt, another program's, a full disk,
// unreadable) the program stops with exit status 3 and says why on stderr. A player who started
// the game from the desktop has no terminal to read it on, so then the reason and what to do go
// into a message window as well.
#include <functional>
#include <ostream>
#include <string>

#include "engine/store/preference_store.h"

namespace fl {

constexpr int kStoreErrorExit = 3;

// Shows a message to the player and returns once it is read; the windowed front end supplies it.
using MessageWindow = std::function<void(const std::string& title, const std::string& text)>;
void set_message_window(MessageWindow window);

// The window's words: the file and what went wrong, then what the player can do.
std::string store_error_advice(const StoreError& error);

// Tells of the error on `err`, and in the message window when `no_terminal`; returns the exit status.
int report_store_error(const StoreError& error, bool no_terminal, std::ostream& err);

}  // namespace fl

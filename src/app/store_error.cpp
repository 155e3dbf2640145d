/*
 * Reports a saved game that cannot be opened: a line goes to the stream and, without a terminal, a
 * fuller text to a message window. The window function sits in one slot shared by the whole
 * program, so it has to be set before the report is made.
 */
#include "app/store_error.h"

#include <sstream>

namespace fl {

namespace {

MessageWindow& message_window() {
  // Empty until set, which is why the report tests it before calling.
  static MessageWindow window;
  return window;
}

// A message window does not wrap its lines: breaks between words keep each within `width`.
std::string wrapped(const std::string& text, size_t width) {
  std::string out, line;
  std::istringstream paragraphs(text);
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    std::istringstream words(paragraph);
    line.clear();
    for (std::string word; words >> word;) {
      // The 1 is the joining space: at width 72, a line of 69 takes a word of 2 but not of 3. A
      // longer word than the width stands uncut on its own line.
      if (!line.empty() && line.size() + 1 + word.size() > width) {
        out += line + "\n";
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    // An empty paragraph still writes its newline, which keeps blank lines.
    out += line + "\n";
  }
  return out;
}

}  // namespace

void set_message_window(MessageWindow window) { message_window() = std::move(window); }

std::string store_error_advice(const StoreError& error) {
  return wrapped(std::string(error.what()) +
         ".\n\nNothing in it was changed. If another Fireline is running, close it and start again; if the disk "
         "is full, free some space. Otherwise move the file somewhere safe and start again: Fireline then "
         "begins a new saved game, and the file you kept still holds your coins and progress.",
                 72);
}

int report_store_error(const StoreError& error, bool no_terminal, std::ostream& err) {
  err << "fireline: " << error.what() << "\n";
  if (no_terminal && message_window()) message_window()("Fireline cannot open its saved game", store_error_advice(error));
  return kStoreErrorExit;
}

}  // namespace fl

#pragma once
// Class-wide (static) fields register a reset here; starting an Application runs them all,
// so every run and every test begins with the values of a fresh start.
#include <functional>

namespace fl {

void register_class_reset(std::function<void()> reset);
void reset_class_fields();

// At namespace scope in a .cpp: FL_CLASS_RESET(my_class) { my_class::counter = 0; }
#define FL_CLASS_RESET(tag)                                                    \
  static void fl_class_reset_##tag();                                          \
  static const bool fl_class_reset_registered_##tag =                          \
      (::fl::register_class_reset(&fl_class_reset_##tag), true);               \
  static void fl_class_reset_##tag()

}  // namespace fl

#pragma once
// HealthReadout: shows the player's health. The player hands it the health, rounded, whenever a
// hit or a heal changes it (set_health). Before its first frame it takes 100 as the value and
// -512 as the last shown one, so the first frame draws; then show() runs on every frame where the
// value differs from the last shown one.
#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"

namespace fw {

class HealthReadout : public fl::Component {
 public:
  fl::Ref<fl::Text> text;
  bool show_negative = false;

  void set_health(int value) { value_ = value; }
  int value() const { return value_; }
  int last_shown() const { return last_shown_; }

  static void describe(fl::TypeBuilder<HealthReadout>& t);

 protected:
  void on_first_frame() override;
  void on_frame() override;
  // Draws `value`; the framework writes the text ("0" for hidden negative values).
  virtual void show(int value);

 private:
  int value_ = 100;
  int last_shown_ = -512;
};

}  // namespace fw

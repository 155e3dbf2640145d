#pragma once
// UI widgets as data. The windowed renderer draws them; the headless game only keeps their state.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"

namespace fl {

// Root of a UI tree; `enabled` is whether it draws (its objects and components keep running).
class Canvas : public Component {
 public:
  int sort_order = 0;
  static void describe(TypeBuilder<Canvas>& t);
};

// Layout rectangle: anchors (0..1 of the parent) plus pixel offsets at 1280×720 reference size.
class UiRect : public Component {
 public:
  Vec3 anchor_min{0.5f, 0.5f, 0}, anchor_max{0.5f, 0.5f, 0};
  Vec3 offset_min{-50, -15, 0}, offset_max{50, 15, 0};
  static void describe(TypeBuilder<UiRect>& t);
};

class Text : public Component {
 public:
  std::string text;
  int font_size = 24;
  Color color{1, 1, 1, 1};
  std::string align = "center";  // left, center, right
  // A plate drawn behind the words (transparent: none), so text over the world reads on any ground.
  Color backing{0, 0, 0, 0};
  static void describe(TypeBuilder<Text>& t);
};

class Image : public Component {
 public:
  Color color{1, 1, 1, 1};
  std::string picture;  // resource name under assets/, "" for a plain rectangle
  std::string fill = "none";  // none, horizontal, vertical, radial: how fill_amount shows
  float angle = 0;            // degrees clockwise about the rectangle's centre

  float fill_amount() const { return fill_amount_; }
  void set_fill_amount(float v);  // kept within 0..1
  static void describe(TypeBuilder<Image>& t);

 private:
  float fill_amount_ = 1;
};

class Slider : public Component {
 public:
  float min_value = 0, max_value = 1;
  float value() const { return value_; }
  void set_value(float v);  // kept within min..max
  static void describe(TypeBuilder<Slider>& t);

 private:
  float value_ = 0;
};

// One call a press makes: the operation of a component on an object, with its argument.
struct ButtonCall {
  Ref<SceneObject> target;
  std::string component;
  std::string operation;
  OpArg arg;
  static void describe(RecordBuilder<ButtonCall>& r);
};

class Button : public Component {
 public:
  bool interactable = true;
  // A question's safe answer: takes the keyboard focus when it comes into reach, so Return presses it.
  bool takes_focus = false;
  std::vector<ButtonCall> on_press;

  // Runs every call in order, as a pointer press on the button does.
  void press();
  // Not greyed out: a player's press can reach it (engine/ui/interaction.h has the whole rule).
  bool pressable() const { return enabled() && interactable; }
  static void describe(TypeBuilder<Button>& t);
};

template <>
struct FieldCodec<OpArg> {
  static const char* kind() { return "an argument: integer, number, text, or {\"object\": path}"; }
  static void load(OpArg& out, const FieldValue& j, LoadContext& ctx);
};

}  // namespace fl

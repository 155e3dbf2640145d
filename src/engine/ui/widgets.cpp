/*
 * Describes the widget types by the field names their data uses, keeps slider and fill values in
 * range, and carries out a button's calls. Those calls name their component and operation as text:
 * the check in Button::describe matches each one against its target's real components, operations
 * and argument kinds, and press() looks the target and component up again because they may have
 * changed since.
 */
#include "engine/ui/widgets.h"

#include <algorithm>

#include "engine/core/log.h"

namespace fl {

void Canvas::describe(TypeBuilder<Canvas>& t) { t.field("sort_order", &Canvas::sort_order); }
FL_REGISTER_COMPONENT(Canvas)

void UiRect::describe(TypeBuilder<UiRect>& t) {
  t.field("anchor_min", &UiRect::anchor_min);
  t.field("anchor_max", &UiRect::anchor_max);
  t.field("offset_min", &UiRect::offset_min);
  t.field("offset_max", &UiRect::offset_max);
}
FL_REGISTER_COMPONENT(UiRect)

void Text::describe(TypeBuilder<Text>& t) {
  t.field("text", &Text::text);
  t.field("font_size", &Text::font_size);
  t.field("color", &Text::color);
  t.field("align", &Text::align);
  t.field("backing", &Text::backing);
}
FL_REGISTER_COMPONENT(Text)

void Image::set_fill_amount(float v) { fill_amount_ = std::clamp(v, 0.0f, 1.0f); }

void Image::describe(TypeBuilder<Image>& t) {
  t.field("color", &Image::color);
  t.field("picture", &Image::picture);
  t.field("fill", &Image::fill);
  t.field("fill_amount", &Image::fill_amount_);
  t.field("angle", &Image::angle);
}
FL_REGISTER_COMPONENT(Image)

void Slider::set_value(float v) { value_ = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value)); }

void Slider::describe(TypeBuilder<Slider>& t) {
  t.field("min_value", &Slider::min_value);
  t.field("max_value", &Slider::max_value);
  t.field("value", &Slider::value_);
}
FL_REGISTER_COMPONENT(Slider)

void ButtonCall::describe(RecordBuilder<ButtonCall>& r) {
  r.field("target", &ButtonCall::target);
  r.field("component", &ButtonCall::component);
  r.field("operation", &ButtonCall::operation);
  r.field("arg", &ButtonCall::arg);
}

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable);
  t.field("takes_focus", &Button::takes_focus);
  t.field("on_press", &Button::on_press);
  t.op("press", &Button::press);
  // Gives the first problem found as text, or "" when every call fits.
  t.check([](const Button& b) -> std::string {
    for (auto& call : b.on_press) {
      SceneObject* target = call.target.get();
      if (!target) return "on_press: a call has no target";
      const Component* c = nullptr;
      for (auto& comp : target->components())
        if (comp->type().name() == call.component) c = comp.get();
      if (!c) return "on_press: \"" + target->path() + "\" has no component " + call.component;
      const OperationInfo* op = c->type().operation(call.operation);
      if (!op) return "on_press: " + call.component + " has no operation \"" + call.operation + "\"";
      ArgKind given = kind_of(call.arg);
      // An integer such as 3 is accepted where a float is wanted, but 3.5 is refused where an
      // integer is.
      bool fits = given == op->arg || (op->arg == ArgKind::Float && given == ArgKind::Int);
      if (!fits)
        return "on_press: " + call.component + "." + call.operation + " takes " + arg_kind_name(op->arg) + ", the button gives " +
               arg_kind_name(given);
    }
    return "";
  });
}
FL_REGISTER_COMPONENT(Button)

void Button::press() {
  // A call that cannot be made is logged and skipped, and those after it still run. Whether the
  // button is interactable is not tested here; press_blocker answers that for player and script
  // presses.
  for (auto& call : on_press) {
    SceneObject* target = call.target.get();
    if (!target) {
      log().error(fmt::format("button \"{}\": its target object is gone", object().path()));
      continue;
    }
    Component* c = nullptr;
    for (auto& comp : target->components())
      if (comp->type().name() == call.component) c = comp.get();
    if (!c) {
      log().error(fmt::format("button \"{}\": \"{}\" has no {}", object().path(), target->path(), call.component));
      continue;
    }
    c->call(call.operation, call.arg);
  }
}

void FieldCodec<OpArg>::load(OpArg& out, const FieldValue& j, LoadContext& ctx) {
  // Only an object with the single member "object" counts as a reference; with a second member it
  // ends in the FieldError below.
  auto object = j.is_object() && j.size() == 1 ? j.member("object") : std::nullopt;
  // Null stands for no argument.
  if (j.is_null()) out = std::monostate{};
  else if (j.is_integer()) out = static_cast<int>(j.as_integer());
  else if (j.is_number()) out = j.as_float();
  else if (j.is_string()) out = j.as_string();
  else if (object && object->is_string())
    ctx.defer(object->as_string(), [&out](SceneObject& o) { out = &o; });
  else throw FieldError(kind());
}

}  // namespace fl

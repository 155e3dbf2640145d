#pragma once
// The table of component types: each type describes its fields and named operations once.
// The same description loads scene files, validates them and lets tools list what a type takes.
//
//   class SoundManager : public fl::Component {
//    public:
//     static void describe(fl::TypeBuilder<SoundManager>& t) {
//       t.field("clickSound", &SoundManager::clickSound);
//       t.op("ClickSound", &SoundManager::ClickSound);
//     }
//   };
//   FL_REGISTER_COMPONENT(SoundManager)          // in the .cpp
//
// Field descriptions read scene values through FieldValue; the codecs of the plain kinds are
// defined in engine/data, so component headers never see the JSON library.
#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_value.h"
#include "engine/core/layer_mask.h"

namespace fl {

// A field value that does not fit its description; `expected` says what would.
struct FieldError : std::runtime_error {
  explicit FieldError(std::string expected_) : std::runtime_error(expected_), expected(std::move(expected_)) {}
  std::string expected;
};

// What the scene loader offers while binding fields: the object being built, and deferred
// resolution of object paths once the whole scene exists.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual SceneObject& self() = 0;
  // Resolves `path` after every object is built and hands the object to `bind`, which throws
  // FieldError when the object lacks what the field needs.
  virtual void defer(std::string path, std::function<void(SceneObject&)> bind) = 0;
};

struct FieldInfo {
  std::string name;
  std::function<std::string()> kind;  // for messages and tools; computed late, types register in any order
  std::function<void(void* owner, const FieldValue&, LoadContext&)> load;
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> invoke;
};

template <typename T>
struct FieldCodec;  // load(T&, const FieldValue&, LoadContext&) and kind()

// Fields of a plain record held in a component (a list of bonuses, say).
template <typename R>
class RecordBuilder {
 public:
  explicit RecordBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
  template <typename V>
  void field(std::string name, V R::*member) {
    fields_.push_back({std::move(name), [] { return std::string(FieldCodec<V>::kind()); }, [member](void* owner, const FieldValue& j, LoadContext& ctx) {
                         FieldCodec<V>::load(static_cast<R*>(owner)->*member, j, ctx);
                       }});
  }

 private:
  std::vector<FieldInfo>& fields_;
};

class ComponentType {
 public:
  const std::string& name() const { return name_; }
  std::unique_ptr<Component> create() const { return factory_(); }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<OperationInfo>& operations() const { return ops_; }
  const FieldInfo* field(std::string_view name) const;
  const OperationInfo* operation(std::string_view name) const;

  static const ComponentType* find(std::string_view name);
  static std::vector<const ComponentType*> all();
  template <typename T>
  static const ComponentType& of() {
    return of(typeid(T));
  }
  static const ComponentType& of(const std::type_info& type);

  // Registration, from FL_REGISTER_COMPONENT.
  static ComponentType& add(std::string name, const std::type_info& type, std::function<std::unique_ptr<Component>()> factory);
  std::vector<FieldInfo>& mutable_fields() { return fields_; }
  std::vector<OperationInfo>& mutable_ops() { return ops_; }
  using Check = std::function<std::string(const Component&)>;
  std::vector<Check>& mutable_checks() { return checks_; }
  // The class itself, then the bases it describes with `base<B>()`.
  const std::vector<std::type_index>& kinds() const { return kinds_; }
  std::vector<std::type_index>& mutable_kinds() { return kinds_; }
  // Runs the type's load checks on a fully built component: "" when it is sound, else why not.
  std::string check(const Component& c) const;

 private:
  std::string name_;
  std::type_index type_{typeid(void)};
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> ops_;
  std::vector<Check> checks_;
  std::vector<std::type_index> kinds_;
};

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type)
      : fields_(type.mutable_fields()), ops_(type.mutable_ops()), checks_(type.mutable_checks()), type_(type) {}

  // The fields, operations and checks of a base component class, described by that class.
  template <typename B>
  void base() {
    type_.mutable_kinds().push_back(typeid(B));
    TypeBuilder<B> b(type_);
    B::describe(b);
  }

  // A check the scene loader runs once the component's fields and references are all set;
  // it returns "" when the component is sound, else what is wrong (the scene is refused).
  void check(std::function<std::string(const T&)> f) {
    checks_.push_back([f](const Component& c) { return f(static_cast<const T&>(c)); });
  }

  template <typename V, typename C>
  void field(std::string name, V C::*member) {
    fields_.push_back({std::move(name), [] { return std::string(FieldCodec<V>::kind()); }, [member](void* owner, const FieldValue& j, LoadContext& ctx) {
                         auto& self = static_cast<T&>(*static_cast<Component*>(owner));
                         FieldCodec<V>::load(self.*member, j, ctx);
                       }});
  }

  template <typename C>
  void op(std::string name, void (C::*fn)()) {
    add(std::move(name), ArgKind::None, [fn](T& t, const OpArg&) { (t.*fn)(); });
  }
  template <typename C>
  void op(std::string name, Routine (C::*fn)()) {
    add(std::move(name), ArgKind::None, [fn](T& t, const OpArg&) { t.start_routine((t.*fn)()); });
  }
  template <typename C>
  void op(std::string name, void (C::*fn)(int)) {
    add(std::move(name), ArgKind::Int, [fn](T& t, const OpArg& a) { (t.*fn)(std::get<int>(a)); });
  }
  template <typename C>
  void op(std::string name, void (C::*fn)(float)) {
    add(std::move(name), ArgKind::Float, [fn](T& t, const OpArg& a) { (t.*fn)(std::get<float>(a)); });
  }
  template <typename C>
  void op(std::string name, void (C::*fn)(const std::string&)) {
    add(std::move(name), ArgKind::Text, [fn](T& t, const OpArg& a) { (t.*fn)(std::get<std::string>(a)); });
  }
  template <typename C>
  void op(std::string name, void (C::*fn)(std::string)) {
    add(std::move(name), ArgKind::Text, [fn](T& t, const OpArg& a) { (t.*fn)(std::get<std::string>(a)); });
  }
  template <typename C>
  void op(std::string name, void (C::*fn)(SceneObject*)) {
    add(std::move(name), ArgKind::Object, [fn](T& t, const OpArg& a) { (t.*fn)(std::get<SceneObject*>(a)); });
  }

 private:
  void add(std::string name, ArgKind kind, std::function<void(T&, const OpArg&)> f) {
    ops_.push_back({std::move(name), kind, [f](Component& c, const OpArg& a) { f(static_cast<T&>(c), a); }});
  }
  std::vector<FieldInfo>& fields_;
  std::vector<OperationInfo>& ops_;
  std::vector<ComponentType::Check>& checks_;
  ComponentType& type_;
};

template <typename T>
bool register_component(std::string name) {
  auto& type =
      ComponentType::add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
  TypeBuilder<T> b(type);
  T::describe(b);
  return true;
}

#define FL_REGISTER_COMPONENT_AS(Type, Name) \
  static const bool fl_registered_##Name = ::fl::register_component<Type>(#Name);
#define FL_REGISTER_COMPONENT(Type) FL_REGISTER_COMPONENT_AS(Type, Type)

template <typename T>
T& SceneObject::add_component() {
  return static_cast<T&>(add_component(ComponentType::of<T>()));
}

// ---- field codecs ----

// The plain kinds; their loaders are in engine/data/field_codecs.cpp.
#define FL_PLAIN_FIELD_CODEC(Type, Kind)                              \
  template <>                                                         \
  struct FieldCodec<Type> {                                           \
    static const char* kind() { return Kind; }                        \
    static void load(Type& out, const FieldValue& j, LoadContext&); \
  };
FL_PLAIN_FIELD_CODEC(int, "integer")
FL_PLAIN_FIELD_CODEC(float, "number")
FL_PLAIN_FIELD_CODEC(bool, "boolean")
FL_PLAIN_FIELD_CODEC(std::string, "text")
FL_PLAIN_FIELD_CODEC(Vec3, "vector [x, y, z]")
FL_PLAIN_FIELD_CODEC(Color, "colour [r, g, b] or [r, g, b, a]")
FL_PLAIN_FIELD_CODEC(LayerMask, "list of layers (0..31)")
FL_PLAIN_FIELD_CODEC(Ref<SceneObject>, "object path")
#undef FL_PLAIN_FIELD_CODEC

template <typename E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  static const char* kind() { return "integer (enumeration)"; }
  static void load(E& out, const FieldValue& j, LoadContext& ctx) {
    int v = 0;
    FieldCodec<int>::load(v, j, ctx);
    out = static_cast<E>(v);
  }
};
template <std::derived_from<Component> C>
struct FieldCodec<Ref<C>> {
  static std::string kind() { return "path to an object with " + ComponentType::of<C>().name(); }
  static void load(Ref<C>& out, const FieldValue& j, LoadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) throw FieldError(kind());
    ctx.defer(j.as_string(), [&out](SceneObject& o) {
      C* c = o.get_component<C>();
      if (!c) throw FieldError("an object with " + ComponentType::of<C>().name() + " (\"" + o.path() + "\" has none)");
      out = Ref<C>(&o, c);
    });
  }
};
template <typename V>
struct FieldCodec<std::vector<V>> {
  static std::string kind() { return std::string("list of ") + FieldCodec<V>::kind(); }
  static void load(std::vector<V>& out, const FieldValue& j, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError(kind());
    out.clear();
    out.resize(j.size());  // sized once: deferred references point into it
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<V>::load(out[i], j[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("entry " + std::to_string(i) + ": " + e.expected);
      }
    }
  }
};
// Plain records with `static void describe(RecordBuilder<R>&)`.
template <typename R>
concept Record = requires(RecordBuilder<R>& b) { R::describe(b); };
template <Record R>
struct FieldCodec<R> {
  static const char* kind() { return "record"; }
  static const std::vector<FieldInfo>& fields() {
    static const std::vector<FieldInfo> f = [] {
      std::vector<FieldInfo> v;
      RecordBuilder<R> b(v);
      R::describe(b);
      return v;
    }();
    return f;
  }
  static void load(R& out, const FieldValue& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("a record (object)");
    for (auto& [key, value] : j.members()) {
      const FieldInfo* info = nullptr;
      for (auto& f : fields())
        if (f.name == key) info = &f;
      if (!info) throw FieldError("no field \"" + key + "\" in this record");
      try {
        info->load(&out, value, ctx);
      } catch (const FieldError& e) {
        throw FieldError("field \"" + key + "\": " + e.expected);
      }
    }
  }
};

}  // namespace fl

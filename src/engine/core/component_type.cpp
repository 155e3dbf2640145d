/*
 * Keeps the process-wide table of component types and answers lookups in it by name or by C++
 * type. Registration calls add() and then fills the returned entry through a TypeBuilder, so an
 * entry has no fields or operations until describe() has run. The name map owns the entries; the
 * type map only points at them.
 */
#include "engine/core/component_type.h"

#include <map>
#include <typeindex>

namespace fl {

namespace {
struct Registry {
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> by_name;
  std::map<std::type_index, ComponentType*> by_type;
};
// A function-local static is built on first use, so registrations run by static initialisers in
// other sources can't reach it too early.
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

ComponentType& ComponentType::add(std::string name, const std::type_info& type,
                                  std::function<std::unique_ptr<Component>()> factory) {
  auto& r = registry();
  // Tested before either map changes, so a duplicate name leaves the table as it was.
  if (r.by_name.count(name)) throw std::logic_error("component type registered twice: " + name);
  auto t = std::make_unique<ComponentType>();
  t->name_ = name;
  t->type_ = std::type_index(type);
  t->kinds_ = {t->type_};
  t->factory_ = std::move(factory);
  // Taken before the unique_ptr is moved into the map; the heap object stays put, so this
  // reference and the by_type pointer remain valid.
  ComponentType& ref = *t;
  r.by_type[t->type_] = &ref;
  r.by_name.emplace(std::move(name), std::move(t));
  return ref;
}

const ComponentType* ComponentType::find(std::string_view name) {
  auto& r = registry();
  auto it = r.by_name.find(name);
  return it == r.by_name.end() ? nullptr : it->second.get();
}

const ComponentType& ComponentType::of(const std::type_info& type) {
  auto& r = registry();
  auto it = r.by_type.find(std::type_index(type));
  if (it == r.by_type.end())
    throw std::logic_error(std::string("component type not registered (FL_REGISTER_COMPONENT missing): ") + type.name());
  return *it->second;
}

std::vector<const ComponentType*> ComponentType::all() {
  std::vector<const ComponentType*> out;
  for (auto& [name, t] : registry().by_name) out.push_back(t.get());
  return out;
}

// Searched from the end: a derived type's description comes after its base's and overrides it.
const FieldInfo* ComponentType::field(std::string_view name) const {
  for (auto it = fields_.rbegin(); it != fields_.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

// The last match wins here too, so an operation described after base<B>() hides the base's one of
// the same name.
const OperationInfo* ComponentType::operation(std::string_view name) const {
  for (auto it = ops_.rbegin(); it != ops_.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

std::string ComponentType::check(const Component& c) const {
  // Stops at the first complaint, in the order the checks were described; base checks come first
  // when describe() calls base<B>() first.
  for (auto& f : checks_)
    if (std::string why = f(c); !why.empty()) return why;
  return "";
}

}  // namespace fl

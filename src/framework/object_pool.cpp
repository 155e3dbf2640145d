/*
 * Hands out ready-made copies of templates and lays bullet marks from a fixed ring. on_create()
 * publishes the pool and sizes one free list per entry, and on_first_frame() fills the lists and
 * builds the marks. spawn() pops a copy from its list and recycle() pushes it back. Marks never
 * leave their ring: place_mark() takes the slots in turn, and take_back() only hides a mark.
 */
#include "framework/object_pool.h"

#include <cmath>

#include "engine/core/class_reset.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/render/mesh_renderer.h"

namespace fw {

namespace {
fl::Ref<ObjectPool> g_pool, g_mark_pool;
}  // namespace

FL_CLASS_RESET(ObjectPool) { g_pool = g_mark_pool = nullptr; }

ObjectPool* ObjectPool::current() { return g_pool.get(); }
ObjectPool* ObjectPool::keeping_marks() { return g_mark_pool.get(); }

void ObjectPool::on_create() {
  g_pool = object().ref<ObjectPool>();
  // A pool without marks leaves g_mark_pool alone, so one pool can serve copies while another
  // keeps the marks.
  if (bullet_marks > 0) g_mark_pool = g_pool;
  // spawn() and recycle() check an index against `entries` and then use it on free_, so the two
  // must keep the same length from here on.
  free_.assign(entries.size(), {});
}

void ObjectPool::on_first_frame() {
  for (int index = 1; index <= static_cast<int>(entries.size()); ++index)
    for (int i = 0; i < entries[index - 1].size; ++i) free_[index - 1].push_back(build(index).ref());
  marks_.clear();
  for (int i = 0; i < bullet_marks; ++i) {
    fl::SceneObject& holder = scenes().instantiate(mark_template, &object());
    holder.set_active(false);
    auto found = holder.get_components_in_children<BulletMark>(true);
    if (found.empty()) {
      fl::log().error(fmt::format("\"{}\" has no BulletMark: object pool \"{}\" keeps no bullet marks", mark_template,
                                  object().path()));
      holder.destroy();
      // Every further copy would come from the same template, so one failure ends the loop.
      return;
    }
    found[0]->pool = object().ref<ObjectPool>();
    marks_.push_back(found[0]->object().ref<BulletMark>());
  }
}

namespace {

constexpr float kMarkThickness = 0.003f;

// The scale that undoes the parents' stretching along each of the holder's axes, so a mark on a
// long thin wall stays round.
fl::Vec3 unstretched(const fl::SceneObject& surface, const fl::Quat& rotation) {
  // For an unturned mark on an unturned wall scaled (10, 3, 0.2) the result is about (0.1, 0.33,
  // 5), which multiplies back to 1 on each axis.
  fl::Vec3 scale{1, 1, 1};
  for (const fl::SceneObject* o = &surface; o; o = o->parent()) {
    fl::Vec3 s = o->transform.local_scale;
    scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
  }
  fl::Quat q = surface.transform.rotation();
  fl::Quat inverse{q.w, -q.x, -q.y, -q.z};
  auto stretch = [&](const fl::Vec3& axis) {
    // The holder's axis is taken to world space and then into the surface's own axes, where the
    // scale applies.
    fl::Vec3 local = inverse.rotate(rotation.rotate(axis));
    fl::Vec3 stretched{local.x * scale.x, local.y * scale.y, local.z * scale.z};
    float k = stretched.length();
    // A surface flattened to nothing along this axis keeps a scale of 1, which avoids a division
    // by zero.
    return k > 1e-6f ? 1 / k : 1.0f;
  };
  return {stretch({1, 0, 0}), stretch({0, 1, 0}), stretch({0, 0, 1})};
}

}  // namespace

BulletMark* ObjectPool::place_mark(fl::SceneObject& surface, const fl::Vec3& point, const fl::Vec3& normal, float size,
                                   const fl::Color& color) {
  // Skip any a scene destroyed with the object it lay on.
  for (size_t tries = 0; tries < marks_.size(); ++tries) {
    BulletMark* mark = marks_[next_mark_].get();
    // Moves on before the null check, so a lost mark is passed over. With three marks and
    // next_mark_ at 2, the slots tried are 2, 0 and 1.
    next_mark_ = (next_mark_ + 1) % marks_.size();
    if (!mark) continue;
    fl::SceneObject& holder = *mark->object().parent();
    // The up direction must not run parallel to the normal, so floors and ceilings use z in place
    // of y.
    fl::Quat facing =
        fl::Quat::look_rotation(normal, std::abs(normal.y) > 0.9f ? fl::Vec3{0, 0, 1} : fl::Vec3{0, 1, 0});
    // The parent comes first, because the scale below is worked out for this surface.
    holder.set_parent(&surface, false);
    holder.transform.local_scale = unstretched(surface, facing);
    holder.transform.set_position(point);
    holder.transform.set_rotation(facing);
    // The size goes on the mark because the holder's scale is already used to undo the surface's
    // stretch.
    mark->transform().local_scale = {size, kMarkThickness, size};
    if (auto* look = mark->object().get_component<fl::MeshRenderer>()) look->color = color;
    holder.set_active(true);
    mark->object().set_active(true);
    return mark;
  }
  return nullptr;
}

void ObjectPool::take_back(BulletMark& mark) {
  fl::SceneObject* holder = mark.object().parent();
  if (!holder) return;
  // Moved out from under the surface, so the mark no longer goes when that object is destroyed.
  // Its slot in marks_ stays as it was, and place_mark() reuses it when its turn comes.
  holder->set_parent(&object(), false);
  holder->set_active(false);
  mark.object().set_active(false);
}

// Expects a checked index from 1 up. The copy starts switched off under the pool, and the caller
// decides whether it joins a free list.
fl::SceneObject& ObjectPool::build(int index) {
  fl::SceneObject& copy = scenes().instantiate(entries[index - 1].template_path, &object());
  copy.set_active(false);
  return copy;
}

fl::SceneObject* ObjectPool::spawn(int index, const fl::Vec3& position, const fl::Quat& rotation) {
  if (index < 1 || index > static_cast<int>(entries.size())) {
    fl::log().error(
        fmt::format("object pool \"{}\" has no entry {} (it has 1 to {})", object().path(), index, entries.size()));
    return nullptr;
  }
  auto& free = free_[index - 1];
  fl::SceneObject* copy = nullptr;
  // Takes the copy recycled last, and drops references to copies that were destroyed while they
  // waited.
  while (!copy && !free.empty()) {
    copy = free.back().get();
    free.pop_back();
  }
  if (!copy) copy = &build(index);
  copy->set_parent(nullptr, false);
  // Placed before it is switched on, so the copy is never active at its old place.
  copy->transform.set_position(position);
  copy->transform.set_rotation(rotation);
  copy->set_active(true);
  return copy;
}

void ObjectPool::recycle(int index, fl::SceneObject& copy) {
  if (index < 1 || index > static_cast<int>(entries.size())) {
    fl::log().error(fmt::format("object pool \"{}\" has no entry {}; \"{}\" is destroyed instead", object().path(),
                                index, copy.path()));
    copy.destroy();
    return;
  }
  copy.set_active(false);
  copy.set_parent(&object(), false);
  // The index has to be the one the copy was spawned with, since this list decides which later
  // spawn() calls receive it.
  free_[index - 1].push_back(copy.ref());
}

int ObjectPool::available(int index) const {
  if (index < 1 || index > static_cast<int>(free_.size())) return 0;
  int n = 0;
  // Copies destroyed while waiting still have an entry here but are not counted.
  for (auto& r : free_[index - 1]) n += r ? 1 : 0;
  return n;
}

void PoolEntry::describe(fl::RecordBuilder<PoolEntry>& r) {
  r.field("template_path", &PoolEntry::template_path);
  r.field("size", &PoolEntry::size);
}

void ObjectPool::describe(fl::TypeBuilder<ObjectPool>& t) {
  t.field("entries", &ObjectPool::entries);
  t.field("bullet_marks", &ObjectPool::bullet_marks);
  t.field("mark_template", &ObjectPool::mark_template);
}
FL_REGISTER_COMPONENT(ObjectPool)
FL_REGISTER_COMPONENT(BulletMark)

}  // namespace fw

#include "framework/object_pool.h"

#include "engine/core/class_reset.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"

namespace fw {

namespace {
fl::Ref<ObjectPool> g_pool;
}  // namespace

FL_CLASS_RESET(ObjectPool) { g_pool = nullptr; }

ObjectPool* ObjectPool::current() { return g_pool.get(); }

void ObjectPool::on_create() {
  g_pool = object().ref<ObjectPool>();
  free_.assign(entries.size(), {});
}

void ObjectPool::on_first_frame() {
  for (int index = 1; index <= static_cast<int>(entries.size()); ++index)
    for (int i = 0; i < entries[index - 1].size; ++i) free_[index - 1].push_back(build(index).ref());
}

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
  while (!copy && !free.empty()) {
    copy = free.back().get();
    free.pop_back();
  }
  if (!copy) copy = &build(index);
  copy->set_parent(nullptr, false);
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
  free_[index - 1].push_back(copy.ref());
}

int ObjectPool::available(int index) const {
  if (index < 1 || index > static_cast<int>(free_.size())) return 0;
  int n = 0;
  for (auto& r : free_[index - 1]) n += r ? 1 : 0;
  return n;
}

void PoolEntry::describe(fl::RecordBuilder<PoolEntry>& r) {
  r.field("template_path", &PoolEntry::template_path);
  r.field("size", &PoolEntry::size);
}

void ObjectPool::describe(fl::TypeBuilder<ObjectPool>& t) { t.field("entries", &ObjectPool::entries); }
FL_REGISTER_COMPONENT(ObjectPool)

}  // namespace fw

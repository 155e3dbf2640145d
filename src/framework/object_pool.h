#pragma once
// ObjectPool: ready-made copies of templates, by registry index. Index 0 means "not pooled", so
// the first entry of `entries` has index 1. spawn() takes a switched-off copy (building one when
// none is left), places it and switches it on; recycle() puts it back under the pool, off.
#include <string>
#include <vector>

#include "engine/core/component_type.h"

namespace fw {

struct PoolEntry {
  std::string template_path;  // relative to scenes/, e.g. "templates/drum.json"
  int size = 0;               // copies built before the first frame
  static void describe(fl::RecordBuilder<PoolEntry>& r);
};

class ObjectPool : public fl::Component {
 public:
  std::vector<PoolEntry> entries;

  // The pool of the running scene, or null.
  static ObjectPool* current();

  fl::SceneObject* spawn(int index, const fl::Vec3& position, const fl::Quat& rotation = {});
  void recycle(int index, fl::SceneObject& object);
  int available(int index) const;

  static void describe(fl::TypeBuilder<ObjectPool>& t);

 protected:
  void on_create() override;
  void on_first_frame() override;

 private:
  fl::SceneObject& build(int index);
  std::vector<std::vector<fl::Ref<fl::SceneObject>>> free_;
};

}  // namespace fw

#pragma once
// ObjectPool: ready-made copies of templates, by registry index. Index 0 means "not pooled", so
// the first entry of `entries` has index 1. spawn() takes a switched-off copy (building one when
// none is left), places it and switches it on; recycle() puts it back under the pool, off.
//
// It also keeps the bullet marks: `bullet_marks` copies of `mark_template` (a holder object with
// the BulletMark below it), built before the first frame. place_mark() lays the next one on a
// surface, under the object hit so it goes wherever that object goes; once all are laid, the
// oldest is taken up. take_back() returns one to the pool, off (an explosive's clean-up).
#include <string>
#include <vector>

#include "engine/core/component_type.h"

namespace fw {

// A decal: a flat dark disc lying on a surface. Its parent object is its holder, which carries
// the place and turns with the object it lies on.
class ObjectPool;
class BulletMark : public fl::Component {
 public:
  fl::Ref<ObjectPool> pool;  // the pool it belongs to and goes back to
  static void describe(fl::TypeBuilder<BulletMark>&) {}
};

struct PoolEntry {
  std::string template_path;  // relative to scenes/, e.g. "templates/drum.json"
  int size = 0;               // copies built before the first frame
  static void describe(fl::RecordBuilder<PoolEntry>& r);
};

class ObjectPool : public fl::Component {
 public:
  std::vector<PoolEntry> entries;
  int bullet_marks = 0;
  std::string mark_template = "templates/bullet_mark.json";

  // The pool of the running scene, or null.
  static ObjectPool* current();
  // The pool of the running scene that keeps bullet marks, or null.
  static ObjectPool* keeping_marks();

  fl::SceneObject* spawn(int index, const fl::Vec3& position, const fl::Quat& rotation = {});
  void recycle(int index, fl::SceneObject& object);
  int available(int index) const;

  // Lays a mark `size` metres across at `point` on `surface`, facing out along `normal`, in
  // `color` (its alpha lets the surface show through); null when the pool keeps none.
  BulletMark* place_mark(fl::SceneObject& surface, const fl::Vec3& point, const fl::Vec3& normal, float size,
                         const fl::Color& color);
  void take_back(BulletMark& mark);

  static void describe(fl::TypeBuilder<ObjectPool>& t);

 protected:
  void on_create() override;
  void on_first_frame() override;

 private:
  fl::SceneObject& build(int index);
  std::vector<std::vector<fl::Ref<fl::SceneObject>>> free_;
  std::vector<fl::Ref<BulletMark>> marks_;  // in the order they are laid, round and round
  size_t next_mark_ = 0;
};

}  // namespace fw

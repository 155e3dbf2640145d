#pragma once
// Marks its object to survive scene loads; with isSingleton, keeps only the first such object.
#include "engine/core/component_type.h"
#include "framework/class_instance.h"

class DontDestroyOnLoader : public fl::Component {
 public:
  bool isSingleton = true;
  static fw::KeepFirst<DontDestroyOnLoader> thisSingleObject;

  static void describe(fl::TypeBuilder<DontDestroyOnLoader>& t);

 protected:
  void on_first_frame() override;
};

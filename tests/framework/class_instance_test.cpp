/*
 * Checks two static holders of a component instance, each filled from on_create. One reads null
 * once its component's object is destroyed; the other holds on to the first component across scene
 * loads, and objects that bring a later copy are removed.
 */
#include "framework/class_instance.h"

#include <gtest/gtest.h>

#include "engine/core/component_type.h"
#include "engine/data/scene_manager.h"
#include "support/app_test.h"

namespace {

class Registered : public fl::Component {
 public:
  static fw::ClassInstance<Registered> Instance;
  static void describe(fl::TypeBuilder<Registered>&) {}

 protected:
  void on_create() override { Instance.set(*this); }
};
fw::ClassInstance<Registered> Registered::Instance;
FL_REGISTER_COMPONENT(Registered)

class Kept : public fl::Component {
 public:
  static fw::KeepFirst<Kept> Instance;
  static void describe(fl::TypeBuilder<Kept>&) {}

 protected:
  void on_create() override { Instance.keep(*this); }
};
fw::KeepFirst<Kept> Kept::Instance;
FL_REGISTER_COMPONENT(Kept)

class ClassInstanceTest : public fl::testing::AppTest {
 protected:
  void SetUp() override {
    add_scene("One", R"({"objects": [{"name": "R", "components": [{"type": "Registered"}]},
                                     {"name": "K", "components": [{"type": "Kept"}]}]})");
    add_scene("Empty", R"({"objects": []})");
  }
};

TEST_F(ClassInstanceTest, ARegisteredInstanceReadsNullOnceItsObjectIsGone) {
  start("One");
  run_frames(1);
  EXPECT_EQ(Registered::Instance, &get<Registered>("R"));
  object("R")->destroy();
  run_frames(1);
  EXPECT_EQ(Registered::Instance, nullptr);
  // Comparing the empty holder yields null, but going through -> throws instead of handing out a
  // null pointer.
  EXPECT_THROW(Registered::Instance->object(), fl::MissingReference);
}

TEST_F(ClassInstanceTest, TheFirstCopySurvivesLoadsAndLaterCopiesGo) {
  start("One");
  run_frames(1);
  Kept* first = Kept::Instance;
  ASSERT_NE(first, nullptr);
  // Loading One again creates a second Kept on a new object K, so the holder must choose between
  // two.
  app->scenes().load("One");
  run_frames(2);
  EXPECT_EQ(Kept::Instance, first);
  EXPECT_EQ(&get<Kept>("K"), first) << "the later copy removed its object";

  // Once the kept copy is gone, the next one created takes its place.
  first->object().destroy();
  // With the first copy destroyed, the K created by this load no longer counts as a later copy and
  // stays.
  app->scenes().load("One");
  run_frames(2);
  EXPECT_EQ(Kept::Instance, &get<Kept>("K"));
}

}  // namespace

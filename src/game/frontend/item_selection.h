#pragma once
// The item shop of fifteen guns, shown through the object "GunSelection": one item at a time,
// its price or "IN USE", buying with coins, and NEXT, which goes on with the gun in use.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component_type.h"
#include "engine/store/pref_key.h"
#include "engine/ui/widgets.h"

class item_selection : public fl::Component {
 public:
  item_selection();

  std::vector<int> item_val;  // price of each item
  std::vector<fl::PrefKey<int>> item_data;  // ownership key of each item: "BuyItem1".."BuyItem15"
  std::vector<fl::Ref<fl::SceneObject>> items;
  std::vector<fl::Ref<fl::Text>> total_cash;
  std::vector<fl::Ref<fl::SceneObject>> GunSeleted;
  std::vector<fl::Ref<fl::SceneObject>> GunSpecification;
  fl::Ref<fl::SceneObject> select;
  fl::Ref<fl::SceneObject> next_panel;
  static int item_counter;
  fl::Ref<fl::SceneObject> buyBtn;
  fl::Ref<fl::SceneObject> not_enough_cash;
  int coin_value = 0;
  std::vector<fl::Ref<fl::Text>> GunText;

  // Scene settings that no operation reads; declared so scenes that set them still load. The
  // menu's title follows the screen shown, so the shop leaves title_text alone.
  fl::Ref<fl::Text> title_text;
  fl::Ref<fl::SceneObject> car_selection_pannel;
  fl::Ref<fl::AudioSource> click;

  void SelectGun(int val);
  void buy_item();
  void purchase_item(int red_coin);
  void RemoveCashImage();
  void got_to_next();
  void click_sound();

  static void describe(fl::TypeBuilder<item_selection>& t);

 protected:
  void on_first_frame() override;

 private:
  bool owned(int index) const;
  // The item in use reads "IN USE", other owned ones "OWNED", the rest their price.
  void label_items();
  void show_only(std::vector<fl::Ref<fl::SceneObject>>& list, int index);
};

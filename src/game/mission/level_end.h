#pragma once
// The level result: shows success or failure from the mission-wide counters (a failure with the
// line of what killed the player), pays the reward into the coin balance, records the highest
// level and opens the next mode. After a success a rewarded video pays the level's coins once more.
#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"

class level_end : public fl::Component {
 public:
  static constexpr int kCoinsPerHeadShot = 20;
  static constexpr int kCoinsPerSoldier = 10;

  fl::Ref<fl::SceneObject> level_complete;
  fl::Ref<fl::SceneObject> level_fail;
  fl::Ref<fl::Text> total_cash;
  fl::Ref<fl::SceneObject> score_text;
  // The video offer of a success (its button, optional) and the coins it pays, once.
  fl::Ref<fl::SceneObject> double_cash;
  int i_total = 0;
  int double_score = 0;
  int sl = 0;
  int sm = 0;
  int hl = 0;
  int hm = 0;
  int i_head_shot = 0;
  int i_sol = 0;
  int levelScore = 0;
  fl::Ref<fl::Text> t_head_shot;
  fl::Ref<fl::Text> t_soldiers;
  fl::Ref<fl::Text> t_levelScore;
  fl::Ref<fl::Text> t_totalLevelScore;
  fl::Ref<fl::Text> t_fail_reason;  // on the failure panel: how the player was killed, when known

  void unlock();
  void next();
  void retry();
  void menu();
  void ShowAd();

  static void describe(fl::TypeBuilder<level_end>& t);

 protected:
  void on_first_frame() override;

 private:
  void offer_video(int reward);
  void pay_video();
};

#pragma once
// Drives the ads stand-in every frame and shows the video on screen as a full-screen panel with
// a countdown. The player may close it early (no reward) or watch to the end (reward).
// Runs in real time, so a video plays on while the game is paused.
#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"

namespace fl::sdk {

class RewardedVideoPanel : public Component {
 public:
  Ref<SceneObject> panel;  // switched on while a video shows
  Ref<Text> countdown;     // "Reward in N s"

  // The panel's close button.
  void close_video();

  static void describe(TypeBuilder<RewardedVideoPanel>& t);

 protected:
  void on_frame() override;
};

}  // namespace fl::sdk

#pragma once
// The daily bonus panel: a row of bonus buttons, one per day of a sequence. A check shortly
// after the panel component is enabled offers the next bonus when the last claim lies one whole
// day back; the player claims it with its button.
#include <vector>

#include "engine/core/component_type.h"
#include "engine/ui/widgets.h"

enum class BonusType { Cash = 0, Gold = 1 };

struct Bonus {
  BonusType bonusType = BonusType::Cash;
  int bonusAmount = 0;
  fl::Ref<fl::Text> bonusAmountText;  // its text is set in the scene
  fl::Ref<fl::Button> bonusButton;
  static void describe(fl::RecordBuilder<Bonus>& r);
};

class DailyBonus : public fl::Component {
 public:
  fl::Ref<fl::SceneObject> dailyBonusUIObject;
  std::vector<Bonus> dailyBonuses;
  int currentBonus = 0;

  fl::Routine StartTheProcess();
  void SetupBonus(int bonusNumber);
  void ArrangeCurrentBonus();
  // Tints the button's own image and every image on its object and below; `unused` is kept for
  // callers that pass a flag.
  void SetColor(bool unused, int bonusIndex, fl::Color color);
  void GiveBonus(int bonusID);
  void ResetDailyBonus();
  // The panel's close button: leaves without a claim; the bonus stays on offer next time.
  void ClosePanel();

  static void describe(fl::TypeBuilder<DailyBonus>& t);

 protected:
  void on_enable() override;
};

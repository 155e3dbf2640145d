#pragma once
// Every key of the preference store that the game reads or writes, declared once with its kind
// and its default. Key texts are exact and case-sensitive (the leading dot, trailing underscores
// and "SelectIem" are as the saved data has them).
#include <string>

#include "engine/store/pref_key.h"

namespace keys {

using Int = fl::PrefKey<int>;
using Text = fl::PrefKey<std::string>;

// Progress and economy
inline const Int TotalCash{"TotalCash"};
inline const Int TotalHealthBox{"TotalHealthBox"};
inline const Int FirstStart{"FirstStart"};
// "HighestLevelM" followed by the mode number (1..3).
inline const fl::PrefKeyFamily<int> HighestLevelM{"HighestLevelM"};
inline const Int Mode2_Open{"Mode2_Open"};
inline const Int Mode3_Open{"Mode3_Open"};

// Current selection
inline const Int SelectMode{"SelectMode"};
inline const Int SelectLevel{"SelectLevel"};
inline const Int SelectMap{"SelectMap"};
inline const Int SelectStory{"SelectStory"};
inline const Int SelectIem{"SelectIem"};

// Ownership: "BuyItem1".."BuyItem15" and "UnlockGun1".."UnlockGun5", 1 when owned.
inline const fl::PrefKeyFamily<int> BuyItem{"BuyItem"};
inline const fl::PrefKeyFamily<int> UnlockGun{"UnlockGun"};

// Settings
inline const Int Sound{"Sound"};  // 0 plays, 1 is silent
inline const fl::PrefKey<float> Volume{"Volume"};
inline const Int ShowGDPR{"ShowGDPR"};

// Services
inline const Int ShowPopUp{"ShowPopUp"};
inline const Int CheckCounter{"CheckCounter"};
inline const Int ShowRate_us{"ShowRate_us"};
inline const Text DAILY_BONUS_LAST_TIME_{"DAILY_BONUS_LAST_TIME_"};
inline const Int DAILY_BONUS_NUMBER_{"DAILY_BONUS_NUMBER_"};
// 1 (also when absent) lets the daily bonus be offered; a claim sets 0 until the next quit.
inline const Int DONT_SHOW_AGAIN_{"DONT_SHOW_AGAIN_", 1};
inline const Int CashPref{"CashPref"};
inline const Int deathcash{"deathcash"};
inline const Text cpaGames{".cpaGames"};

}  // namespace keys

#pragma once
// Every key of the preference store that the game reads or writes, declared once.
// Key texts are exact and case-sensitive (the leading dot, trailing underscores and "SelectIem"
// are as the saved data has them).
#include <string>

namespace keys {

// Progress and economy
inline constexpr const char* TotalCash = "TotalCash";
inline constexpr const char* TotalHealthBox = "TotalHealthBox";
inline constexpr const char* FirstStart = "FirstStart";
inline constexpr const char* HighestLevelM1 = "HighestLevelM1";
inline constexpr const char* HighestLevelM2 = "HighestLevelM2";
inline constexpr const char* HighestLevelM3 = "HighestLevelM3";
inline constexpr const char* Mode2_Open = "Mode2_Open";
inline constexpr const char* Mode3_Open = "Mode3_Open";
// "HighestLevelM" followed by the mode number (1..3).
inline std::string HighestLevelM(int mode) { return "HighestLevelM" + std::to_string(mode); }

// Current selection
inline constexpr const char* SelectMode = "SelectMode";
inline constexpr const char* SelectLevel = "SelectLevel";
inline constexpr const char* SelectMap = "SelectMap";
inline constexpr const char* SelectStory = "SelectStory";
inline constexpr const char* SelectIem = "SelectIem";

// Ownership: "BuyItem1".."BuyItem15" and "UnlockGun1".."UnlockGun5".
inline std::string BuyItem(int k) { return "BuyItem" + std::to_string(k); }
inline std::string UnlockGun(int k) { return "UnlockGun" + std::to_string(k); }

// Settings
inline constexpr const char* Sound = "Sound";
inline constexpr const char* Volume = "Volume";
inline constexpr const char* ShowGDPR = "ShowGDPR";

// Services
inline constexpr const char* ShowPopUp = "ShowPopUp";
inline constexpr const char* CheckCounter = "CheckCounter";
inline constexpr const char* ShowRate_us = "ShowRate_us";
inline constexpr const char* DAILY_BONUS_LAST_TIME_ = "DAILY_BONUS_LAST_TIME_";
inline constexpr const char* DAILY_BONUS_NUMBER_ = "DAILY_BONUS_NUMBER_";
inline constexpr const char* DONT_SHOW_AGAIN_ = "DONT_SHOW_AGAIN_";
inline constexpr const char* CashPref = "CashPref";
inline constexpr const char* deathcash = "deathcash";
inline constexpr const char* cpaGames = ".cpaGames";

}  // namespace keys

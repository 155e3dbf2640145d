#include "engine/ui/text_fit.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

// A font whose letters are half as wide as its size; `letters` of the widest word, `lines` of
// wrapped text at every size.
int fit(int size, int box_w, int box_h, int letters, int lines) {
  return fit_text_size(
      size, box_w, box_h, [&](int s) { return letters * s / 2; }, [&](int s) { return lines * s; });
}

TEST(TextFit, ATextThatFitsKeepsItsSizeOneTooWideOrTooTallShrinksUntilItFits) {
  EXPECT_EQ(fit(20, 200, 40, 10, 1), 20);   // 100 px wide, 20 tall
  EXPECT_EQ(fit(20, 79, 40, 10, 1), 14);    // 20 -> 18 -> 16 -> 14: 70 px
  EXPECT_EQ(fit(30, 400, 60, 4, 3), 18);    // three lines in 60 px: 30 -> 27 -> 24 -> 21 -> 18
  EXPECT_EQ(fit(40, 10, 10, 50, 5), kSmallestTextSize);  // never below the smallest size
}

TEST(TextFit, WordsAreSplitAtSpacesAndLineBreaksOnly) {
  EXPECT_EQ(words_of("WATCH A VIDEO:\n500  COINS"), (std::vector<std::string>{"WATCH", "A", "VIDEO:", "500", "COINS"}));
  EXPECT_TRUE(words_of("  ").empty());
}

}  // namespace
}  // namespace fl

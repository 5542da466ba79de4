// Offers of help: the weighted choice, the card's pop and shrink, its place beside the character, when its
// buttons take a click, and the daydream bubble's fade and place.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "shell/painter.h"
#include "src/life/daydream.h"
#include "src/life/offers.h"

namespace zeppik::life {
namespace {

const ScreenRect kScreen{0, 1440, 0, 25, 900, 870};

TEST(Offers, TheDrawIsByWeightOverTheAvailableKinds) {
  std::array<bool, kOfferKinds> all_but_vault{};
  all_but_vault.fill(true);
  all_but_vault[0] = false;
  // With all but the vault available the weights add up to 18: the draw's share of each kind shows it.
  std::map<uint8_t, int> counts;
  uint64_t rng = 12345;
  const int n = 18000;
  for (int i = 0; i < n; ++i) ++counts[*pick_offer_kind(all_but_vault, rng)];
  EXPECT_EQ(counts.count(0), 0u);
  for (uint8_t k = 1; k < kOfferKinds; ++k)
    EXPECT_NEAR(counts[k], 1000.0 * offer_text(k).weight, 200.0) << static_cast<int>(k);

  std::array<bool, kOfferKinds> none{};
  uint64_t untouched = 77;
  EXPECT_FALSE(pick_offer_kind(none, untouched));
  EXPECT_EQ(untouched, 77u) << "no draw without an available kind";
}

TEST(Offers, TheCardPopsInShrinksAwayAndIsGoneOnTime) {
  OfferCard card;
  card.answer = 2;
  card.shown_at = 10;
  EXPECT_FLOAT_EQ(offer_appear(card, 10), 0);
  EXPECT_GT(offer_appear(card, 10.4f), 1.0f) << "a slight overshoot while popping";
  for (float t : {10.5f, 15.0f, 21.0f}) EXPECT_NEAR(offer_appear(card, t), 1, 1e-5f) << t;
  EXPECT_NEAR(offer_appear(card, 21.15f), 0.5f, 1e-4f);
  EXPECT_LE(offer_appear(card, 21.3f), 0.01f);
  card.answer = 1;
  card.answered_at = 14;
  EXPECT_NEAR(offer_appear(card, 14.15f), 0.5f, 1e-4f);
  EXPECT_LE(offer_appear(card, 14.3f), 0.01f);
  card.answer = 255;
  EXPECT_EQ(offer_appear(card, 12), 0);
}

TEST(Offers, TheCardStandsBesideTheCharacterOnItsDisplay) {
  EXPECT_EQ(offer_card_origin(600, 500, -1, kScreen), (Vec2{600 + 75 - 30 - 292, 500 + 125 - 156}));
  EXPECT_EQ(offer_card_origin(600, 500, 1, kScreen), (Vec2{600 + 75 + 30, 469}));
  EXPECT_EQ(offer_card_origin(10, 500, -1, kScreen).x, 4) << "4 points from the left edge";
  EXPECT_EQ(offer_card_origin(1400, 500, 1, kScreen).x, 1440 - 296);
  EXPECT_EQ(offer_card_origin(600, 20, 1, kScreen).y, 25) << "never above the usable top";
}

TEST(Offers, ButtonsTakeAClickOnlyOnceShownAndEnteredFromOutside) {
  struct Step {
    float at;
    bool inside, armed;
  };
  // The pointer rests where the card pops up: a click there is no answer until it has left and come back.
  const std::vector<Step> resting = {{10.2f, true, false}, {10.9f, true, false}, {11.2f, true, false},
                                     {11.5f, false, false}, {11.6f, true, true}, {11.7f, true, true}};
  // Coming in before the card is fully shown does not count; coming in after does.
  const std::vector<Step> early = {{10.1f, false, false}, {10.6f, true, false}, {10.95f, false, false},
                                   {11.05f, false, false}, {11.1f, true, true}};
  for (const auto* run : {&resting, &early}) {
    OfferCard card;
    card.answer = 2;
    card.shown_at = 10;
    for (const Step& s : *run) EXPECT_EQ(offer_buttons_armed(card, s.at, s.inside), s.armed) << s.at;
    card.answer = 1;
    EXPECT_FALSE(offer_buttons_armed(card, 12, true)) << "an answered card takes no second click";
  }
}

TEST(Daydream, TheBubbleFadesInAndOutBesideTheHead) {
  EXPECT_FLOAT_EQ(daydream_opacity(0), 0);
  EXPECT_FLOAT_EQ(daydream_opacity(8), 0);
  for (float t : {1.2f, 4.0f, 6.8f}) EXPECT_FLOAT_EQ(daydream_opacity(t), 1) << t;
  EXPECT_NEAR(daydream_opacity(0.6f), 0.5f, 1e-5f);
  EXPECT_EQ(daydream_origin(600, 500, 1, kScreen), (Vec2{683, 402}));
  EXPECT_EQ(daydream_origin(600, 500, 0, kScreen).x, 683) << "facing straight counts as right";
  EXPECT_EQ(daydream_origin(600, 500, -1, kScreen).x, 675 - 150 - 8);
  EXPECT_EQ(daydream_origin(1380, 500, 1, kScreen).x, 1440 - 150) << "pushed back inside near the right edge";
  EXPECT_EQ(daydream_origin(-60, 500, -1, kScreen).x, 0);
  EXPECT_EQ(daydream_origin(600, 40, 1, kScreen).y, 25);
}

TEST(Daydream, ThePictureStaysForTheSlotAndTheCloudGrowsWithItsFade) {
  for (float slot : {0.0f, 9.0f, 900.0f})
    EXPECT_EQ(daydream_topic(slot + 0.1f), daydream_topic(slot + 8.9f)) << slot;
  std::set<uint8_t> topics;
  for (int n = 0; n < 200; ++n) topics.insert(daydream_topic(9.0f * n + 1));
  EXPECT_GT(topics.size(), 6u) << "slots show different pictures";
  Painter faint, full;
  paint_daydream_bubble(faint, {75, 52}, 0.2f, {10, 140});
  paint_daydream_bubble(full, {75, 52}, 1, {10, 140});
  ASSERT_EQ(faint.size(), full.size());
  const auto& big = full[8].as<CircleShape>();
  const auto& small = faint[8].as<CircleShape>();
  EXPECT_FLOAT_EQ(big.radius * 0.2f, small.radius);
}

}  // namespace
}  // namespace zeppik::life

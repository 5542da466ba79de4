// The quiet check's work timer, the days since first met and the offer filter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "src/app/act_checks.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"

namespace zeppik {
namespace {

// 2026-03-14 12:00 UTC.
constexpr int64_t kNoon = 1773489600;

// Sets every switch the checks read to a permissive value, so a refusal in a test comes from what
// that test changes. The zone is pinned to UTC because days are counted in local time; tzset makes
// the new TZ value take effect.
struct Checks : ::testing::Test {
  AppState app;
  FixedWallClock clock{kNoon};
  Checks() {
    setenv("TZ", "UTC", 1);
    tzset();
    app.block.quirks = true;
    app.block.motion = MotionChoice::Lively;
    app.block.pranks = true;
    app.block.calm_start = false;
    app.block.mode = AppMode::Companion;
  }
  // Appends straight to the engine's list, so reminders from earlier calls in the same test stay
  // in place.
  void add_reminder(chat::ReminderKind kind) {
    chat::Reminder r;
    r.text = "timer";
    r.kind = kind;
    app.chat_side->engine.reminders.reminders.push_back(r);
  }
};

TEST_F(Checks, AWorkTimerKeepsEveryKindQuiet) {
  for (uint8_t k : {kQuietPlay, kQuietTrips, kQuietPranks, kQuietOffers}) EXPECT_TRUE(quiet_check(app, k)) << int(k);
  add_reminder(chat::ReminderKind::Plain);
  add_reminder(chat::ReminderKind::Break);
  for (uint8_t k : {kQuietPlay, kQuietTrips, kQuietPranks, kQuietOffers})
    EXPECT_TRUE(quiet_check(app, k)) << "plain and break reminders are no work timer " << int(k);
  // The work timer joins the two harmless reminders, so it alone turns all four answers to false.
  add_reminder(chat::ReminderKind::Work);
  for (uint8_t k : {kQuietPlay, kQuietTrips, kQuietPranks, kQuietOffers}) EXPECT_FALSE(quiet_check(app, k)) << int(k);
}

TEST_F(Checks, DaysSinceFirstMet) {
  struct Case {
    const char* first_met;
    int64_t days;
  };
  // A later date gives a negative count: the 20th is six days ahead of the 14th, hence -6. Text
  // that is empty, malformed, not zero-padded, followed by extra characters or naming an
  // impossible day such as February 30 gives 0, the same as meeting today.
  const Case cases[] = {
      {"2026-03-14", 0}, {"2026-03-13", 1}, {"2026-03-11", 3},  {"2025-03-14", 365},
      {"2026-03-20", -6}, {"", 0},          {"yesterday", 0},   {"2026-02-30", 0},
      {"2026-3-11", 0},  {"2026-03-11x", 0},
  };
  for (const Case& c : cases) {
    app.block.first_met = c.first_met;
    EXPECT_EQ(days_since_first_met(app.block, clock), c.days) << c.first_met;
  }
}

TEST_F(Checks, DaysSinceFirstMetCountsLocalDays) {
  app.block.first_met = "2026-03-14";
  setenv("TZ", "Pacific/Kiritimati", 1);  // UTC+14: already the 15th there
  tzset();
  // Noon UTC plus 14 hours is 02:00 on the 15th, one calendar day after the 14th although the UTC
  // date has not changed.
  EXPECT_EQ(days_since_first_met(app.block, clock), 1);
  // The zone belongs to the whole process, so it is put back for whatever runs next.
  setenv("TZ", "UTC", 1);
  tzset();
}

TEST_F(Checks, OffersFollowTheirRules) {
  using K = OfferKind;
  // Three days is just enough for the lasso offer, which lets the loop expect every kind to be
  // available.
  app.block.first_met = "2026-03-11";  // three days ago
  for (std::size_t i = 0; i < kOfferKinds; ++i) {
    const K k = static_cast<K>(i);
    // These three kinds also need their own flag in OfferConditions, so the default conditions
    // rule them out.
    const bool window_offer = k == K::spotlight || k == K::tidy_windows || k == K::save_window_setup;
    EXPECT_EQ(offer_available(std::nullopt, app, OfferConditions{true, true, true}, k, clock), true) << i;
    EXPECT_FALSE(offer_available(k, app, OfferConditions{true, true, true}, k, clock)) << "twice in a row " << i;
    if (window_offer) EXPECT_FALSE(offer_available(std::nullopt, app, OfferConditions{}, k, clock)) << i;
  }
  // Each window offer follows its own condition.
  EXPECT_TRUE(offer_available(K::vault, app, {true, false, false}, K::spotlight, clock));
  // The flags stand in the order spotlight, tidy, save. The previous offer is a different kind
  // throughout, so the rule against repeats plays no part here.
  EXPECT_FALSE(offer_available(K::vault, app, {true, false, false}, K::tidy_windows, clock));
  EXPECT_TRUE(offer_available(K::vault, app, {false, true, false}, K::tidy_windows, clock));
  EXPECT_FALSE(offer_available(K::vault, app, {true, true, false}, K::save_window_setup, clock));
  EXPECT_TRUE(offer_available(K::vault, app, {false, false, true}, K::save_window_setup, clock));

  // A reminder that is already switched on is not offered again. Water and stand reminders each
  // withdraw only their own offer, so the stretch nudge remains until the stand switch is set.
  app.block.water_reminders = true;
  EXPECT_FALSE(offer_available(std::nullopt, app, {}, K::water_reminder, clock));
  EXPECT_TRUE(offer_available(std::nullopt, app, {}, K::stretch_nudge, clock));
  app.block.stand_reminders = true;
  EXPECT_FALSE(offer_available(std::nullopt, app, {}, K::stretch_nudge, clock));
}

TEST_F(Checks, TheLassoOfferWaitsThreeDaysAndIsAskedOnce) {
  struct Case {
    const char* first_met;
    bool lasso_on, asked, offered;
  };
  // March 11 is exactly three days back and passes, March 12 is two and fails. An unreadable date
  // counts as 0 days, so it fails too. The last two rows are old enough but are refused because
  // the lasso is already on or was already asked about.
  const Case cases[] = {
      {"2026-03-11", false, false, true}, {"2026-03-01", false, false, true}, {"2026-03-12", false, false, false},
      {"2026-03-14", false, false, false}, {"not a date", false, false, false}, {"2026-03-01", true, false, false},
      {"2026-03-01", false, true, false},
  };
  for (const Case& c : cases) {
    app.block.first_met = c.first_met;
    app.block.lasso_windows = c.lasso_on;
    app.block.lasso_asked = c.asked;
    EXPECT_EQ(offer_available(std::nullopt, app, {}, OfferKind::lasso_from_home, clock), c.offered)
        << c.first_met << " on " << c.lasso_on << " asked " << c.asked;
  }
}

}  // namespace
}  // namespace zeppik

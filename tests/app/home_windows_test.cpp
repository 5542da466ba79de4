// What the home window's picture is made from: the same from pass to pass keeps the picture without a frame.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "src/app/app_state.h"
#include "src/app/home_pass.h"
#include "src/app/home_ops.h"
#include "src/app/home_windows.h"
#include "src/figure/figure.h"
#include "src/figure/rest_cycle.h"
#include "src/memory/helpers.h"
#include "src/app/chat_side.h"
#include "src/modes/homes/registry.h"
#include "src/modes/homes/scenes.h"
#include "shell/paint_decision.h"

namespace zeppik {
namespace {

TEST(HomeSceneKey, ChangesWithWhatThePictureIsMadeOfAndNothingElse) {
  AppState app;
  EXPECT_FALSE(home_scene_key(app, false)) << "no home";
  app.home.emplace();
  app.home->kind = 0;  // the bench: it shelters nobody
  app.life.m.clock = 10.02f;
  const auto key = home_scene_key(app, false);
  ASSERT_TRUE(key);
  EXPECT_EQ(home_scene_key(app, false), key);
  app.life.m.clock = 10.02f + 0.5f * figure::kRestStep;  // within the same rest step
  EXPECT_EQ(home_scene_key(app, false), key);
  app.life.m.clock = 10.02f + figure::kRestStep;  // the grass moves on
  EXPECT_NE(home_scene_key(app, false), key);
  app.life.m.clock = 10.02f;
  EXPECT_NE(home_scene_key(app, true), key) << "the pointer over it";
  app.home->scene_phase = 0.25f;
  EXPECT_NE(home_scene_key(app, false), key);
  app.home->scene_phase = 0;
  app.home->kind = 3;
  EXPECT_NE(home_scene_key(app, false), key);
  app.home->kind = 0;
  // Today's steps, as the sign shows them.
  const FixedWallClock clock(pass_wall_seconds(app));
  app.block.steps_day = today_date_key(clock);
  app.block.steps_day_distance = 30.0 * 1234;
  EXPECT_NE(home_scene_key(app, false), key);

  // A home the character sits inside moves with its figure: never the same.
  for (uint64_t k = 0; k < homes::kHomeCount; ++k) {
    if (!homes::home_kind(k).shelters) continue;
    app.home->kind = k;
    app.life.m.state = life::st::at_home;
    app.life.m.timer = 2;
    EXPECT_FALSE(home_scene_key(app, false)) << "kind " << k;
  }
}

// The bench by day (when its bird flies), the bird away, at 50.02 s of run clock.
void bench_by_day(AppState& app) {
  app.home.emplace();
  app.home->kind = 0;
  app.home->scene_timer = 1e6f;
  app.frame.last_wall_time.emplace(std::chrono::seconds(1'700'000'000));
  while (homes::is_night(pass_local_time(app).hour)) *app.frame.last_wall_time += std::chrono::hours(1);
  app.life.m.clock = 50.02f;
}

// One key a pass: its first bytes are the picture's name, the same whichever side of it the pointer is; the pointer
// and the bird's flight change the rest. A bird in flight leaves the key without a name.
TEST(HomeSceneKey, ItsFirstBytesNameThePictureAndThePointerChangesOnlyTheRest) {
  AppState app;
  bench_by_day(app);
  const auto away = home_scene_key(app, false), over = home_scene_key(app, true);
  ASSERT_TRUE(away && over);
  ASSERT_TRUE(away->name() && over->name());
  EXPECT_EQ(*away->name(), *over->name());
  EXPECT_NE(away->text, over->text);
  EXPECT_EQ(home_picture_name(app), std::string(*away->name()));
  EXPECT_EQ(away->text.substr(0, away->name_size), *away->name());
  app.home->scene_phase = 7;  // the bird's side: drawn only while it flies
  const auto other_side = home_scene_key(app, false);
  ASSERT_TRUE(other_side && other_side->name());
  EXPECT_EQ(*other_side->name(), *away->name());
  app.home->scene_timer = app.life.m.clock - 2;
  const auto flying = home_scene_key(app, false);
  ASSERT_TRUE(flying);
  EXPECT_FALSE(flying->name());
  EXPECT_NE(flying->text, away->text);
}

// While the character walks, today's steps on the sign rise every 30 px: a picture of a count passed by never
// comes back, so none is named (a named one is kept on the X server at first sight). Once the count has stood
// still a while, the pictures are named again.
TEST(HomeSceneKey, NoNameWhileTodaysStepsRise) {
  AppState app;
  bench_by_day(app);
  const FixedWallClock clock(pass_wall_seconds(app));
  app.block.steps_day = today_date_key(clock);
  app.block.steps_day_distance = 30.0 * 1234;
  struct Case {
    const char* shown;    // the count the sign last showed ("" before the first)
    float changed_ago;    // seconds of run clock since that count last changed
    bool named;
  };
  const Case cases[] = {
      {"", 1e6f, true},         // the first picture: nothing counted yet
      {"1,233", 1e6f, false},   // a step since the last picture
      {"1,234", 0.3f, false},   // the count moved a moment ago: still walking
      {"1,234", 1.9f, false},
      {"1,234", 2.1f, true},    // stood still long enough
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " " + std::to_string(c.changed_ago));
    app.home->window_steps = c.shown;
    app.home->window_steps_since = app.life.m.clock - c.changed_ago;
    const auto key = home_scene_key(app, false);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->name().has_value(), c.named);
    EXPECT_EQ(home_picture_name(app).has_value(), c.named);
  }
}

// The home window's picture as the pass paints it, and its name.
struct HomePicture {
  std::optional<std::string> name;
  std::vector<uint8_t> content;
};
HomePicture home_picture(const AppState& app) {
  Painter p;
  paint_home_window(app, p);
  return {home_picture_name(app), shape_content({&p}, {0, 0, 0, 0})};
}

// Two rest cycles of every home that shelters nobody, each pass at another point of its rest step: a name always
// stands for the same shapes, and the names come back with the cycle.
TEST(HomePictureName, TheSameNameIsAlwaysTheSamePicture) {
  for (uint64_t kind = 0; kind < homes::kHomeCount; ++kind) {
    if (homes::home_kind(kind).shelters) continue;
    SCOPED_TRACE(kind);
    AppState app;
    app.home.emplace();
    app.home->kind = kind;
    app.home->scene_timer = 1e6f;  // the bench's bird stays away
    app.frame.last_wall_time.emplace(std::chrono::seconds(1'700'000'000));
    std::map<std::string, std::vector<uint8_t>> seen;
    std::set<std::string> cycles[2];
    for (int cycle = 0; cycle < 2; ++cycle) {
      for (int step = 0; step < figure::kRestCycleSteps; ++step) {
        for (float into : {0.004f, 0.07f}) {
          app.life.m.clock = 50.0f + static_cast<float>(cycle * figure::kRestCycle) + step * figure::kRestStep + into;
          const HomePicture h = home_picture(app);
          ASSERT_TRUE(h.name) << "step " << step;
          cycles[cycle].insert(*h.name);
          auto [it, fresh] = seen.emplace(*h.name, h.content);
          if (!fresh) {
            EXPECT_EQ(it->second, h.content) << "one name, two pictures: cycle " << cycle << ", step " << step;
          }
        }
      }
    }
    EXPECT_EQ(cycles[1], cycles[0]) << "the pictures did not come back with the cycle";
    EXPECT_GE(cycles[0].size(), 100u) << "the steps of a cycle share names";
  }
}

// Whatever the scene shows differently gives it another name; a bird in flight, or a figure seated inside, none.
TEST(HomePictureName, ChangesWithWhatTheSceneShowsAndIsNoneWhileItFollowsTheRunClock) {
  AppState app;
  bench_by_day(app);
  const HomePicture base = home_picture(app);
  ASSERT_TRUE(base.name);
  struct Case {
    const char* what;
    std::function<void(AppState&)> change;
    bool drawn_differently;
  };
  const Case cases[] = {
      {"the next rest step", [](AppState& a) { a.life.m.clock += figure::kRestStep; }, true},
      {"another home", [](AppState& a) { a.home->kind = 3; }, true},
      {"six hours on", [](AppState& a) { *a.frame.last_wall_time += std::chrono::hours(6); }, false},
      {"more steps today", [](AppState& a) {
         const FixedWallClock clock(pass_wall_seconds(a));
         a.block.steps_day = today_date_key(clock);
         a.block.steps_day_distance = 30.0 * 1234;
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppState other;
    other.home = app.home;
    other.frame.last_wall_time = app.frame.last_wall_time;
    other.life.m.clock = app.life.m.clock;
    c.change(other);
    const HomePicture h = home_picture(other);
    ASSERT_TRUE(h.name);
    EXPECT_NE(*h.name, *base.name);
    if (c.drawn_differently) EXPECT_NE(h.content, base.content) << "the case changes nothing drawn";
  }
  // The bird flies across on the run clock: no name while it does, one again once it is gone.
  app.home->scene_timer = app.life.m.clock - 2;
  ASSERT_NE(home_picture(app).content, base.content) << "no bird came";
  EXPECT_FALSE(home_picture_name(app));
  app.home->scene_timer = app.life.m.clock - 8;
  EXPECT_EQ(home_picture_name(app), base.name) << "the bird's flight is over";
  EXPECT_EQ(home_picture(app).content, base.content);
  // A home the character sits inside draws its figure: no name.
  for (uint64_t k = 0; k < homes::kHomeCount; ++k) {
    if (!homes::home_kind(k).shelters) continue;
    app.home->kind = k;
    app.life.m.state = life::st::at_home;
    app.life.m.timer = 2;
    EXPECT_FALSE(home_picture_name(app)) << "kind " << k;
  }
}

}  // namespace
}  // namespace zeppik

// What the home window's picture is made from: the same from pass to pass keeps the picture without a frame.
#include <gtest/gtest.h>

#include "src/app/app_state.h"
#include "src/app/home_windows.h"
#include "src/figure/figure.h"
#include "src/memory/helpers.h"
#include "src/app/chat_side.h"
#include "src/modes/homes/registry.h"
#include "src/modes/homes/scenes.h"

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

}  // namespace
}  // namespace zeppik

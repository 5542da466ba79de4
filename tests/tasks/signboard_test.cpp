// The signboard's greeting, the fitting of its message, its pose over the activity and what each kind paints.
#include <gtest/gtest.h>

#include <cmath>

#include "src/tasks/signboard.h"

namespace zeppik {
namespace {

TEST(Signboard, Greeting) {
  struct Case {
    std::optional<std::string> name;
    bool wrap;
    std::string_view title;
  };
  const Case cases[] = {{"Sam", false, "HEY SAM!"},
                        {"Bartholomewwwwwwwwww", false, "HEY BARTHOLOMEWWWW!"},  // 20 letters: the first 14
                        {"   ", false, "HEY THERE!"},
                        {std::nullopt, false, "HEY THERE!"},
                        {"Sam", true, "THAT'S A WRAP!"},
                        {"stra\u00dfe", false, "HEY STRASSE!"}};
  for (const Case& c : cases) EXPECT_EQ(tasks::signboard_greeting(c.name, c.wrap), c.title);
}

TEST(Signboard, ALongMessageShrinksStepByStep) {
  const tasks::SignMeasure rough = tasks::rough_text_width;
  EXPECT_EQ(tasks::sign_message_size("Time to stretch!", 1, rough), 28);
  const float longer = tasks::sign_message_size("Time to call the plumber about the kitchen sink!", 1, rough);
  EXPECT_LT(longer, 28);
  EXPECT_GT(longer, 13);
  EXPECT_EQ(std::fmod(28 - longer, 2.0f), 0);
  const tasks::SignLayout l = tasks::layout_sign_text("Time to call the plumber about the kitchen sink!", longer,
                                                      244, rough);
  EXPECT_LE(l.width, 245);
  EXPECT_LE(l.height, 66);
  // Nothing fits: the size below 13 is used as it is.
  EXPECT_LE(tasks::sign_message_size(std::string(400, 'x'), 1, rough), 13);
  EXPECT_EQ(tasks::layout_sign_text("a b c", 10, 16, rough).lines, (std::vector<std::string>{"a b", "c"}));
}

TEST(Signboard, GrowsInFullSizeAndFadesOut) {
  const tasks::SignPose start = tasks::sign_pose(0, 0, 10, {200, 305}, 1, 0);
  EXPECT_EQ(start.opacity, 0);
  const tasks::SignPose up = tasks::sign_pose(0, 0.5f, 10, {200, 305}, 1, 0);
  EXPECT_NEAR(up.scale, 1.0f, 1e-4);
  EXPECT_NEAR(up.opacity, 1.0f, 1e-4);
  EXPECT_TRUE(tasks::pointer_over_sign(up, up.centre));
  EXPECT_FALSE(tasks::pointer_over_sign(up, up.centre + Vec2{150, 0}));
  EXPECT_LT(tasks::sign_pose(0, tasks::kSignDuration - 0.05f, 10, {200, 305}, 1, 0).opacity, 0.1f);
  // Mirrored for the other facing.
  const tasks::SignPose left = tasks::sign_pose(0, 1.3f, 10, {200, 305}, -1, 0);
  const tasks::SignPose right = tasks::sign_pose(0, 1.3f, 10, {200, 305}, 1, 0);
  EXPECT_NEAR(left.centre.x - 200, -(right.centre.x - 200), 1e-3);
  EXPECT_NEAR(left.tilt, -right.tilt, 1e-5);

  Painter p;
  tasks::paint_signboard(p, {0, "HEY THERE!", "Time to stretch!", {200, 305}, 1, 0, 10, 0}, {});
  EXPECT_EQ(p.size(), 0u);  // invisible at t = 0: nothing drawn
}

TEST(Signboard, ACalmSignNeverSwaysChasesOrThrowsConfetti) {
  std::optional<std::size_t> calm_shapes;
  for (float t : {0.7f, 1.9f, 4.2f}) {
    const tasks::SignPose calm = tasks::sign_pose(1, t, 10, {200, 305}, 1, 0);
    EXPECT_EQ(calm.tilt, 0);
    Painter lively, still;
    tasks::paint_signboard(lively, {0, "HEY SAM!", "Time to stretch!", {200, 305}, 1, t, 10, 0}, {});
    tasks::paint_signboard(still, {1, "HEY SAM!", "Time to stretch!", {200, 305}, 1, t, 10, 0}, {});
    // The calm sign paints the same shapes whatever the time; the lively one adds confetti early on.
    if (!calm_shapes) calm_shapes = still.size();
    EXPECT_EQ(still.size(), *calm_shapes);
    if (t < 2.4f) {
      EXPECT_GT(lively.size(), still.size() + 10);
    }
    // Every bulb of a calm sign is lit: a halo and a bulb each.
    std::size_t circles = 0;
    for (const Shape& s : still.shapes()) circles += s.is<CircleShape>() ? 1 : 0;
    EXPECT_EQ(circles, 68u);
    // The title, the message (twice each) and the hint are there.
    std::size_t texts = 0;
    for (const Shape& s : still.shapes()) texts += s.is<TextShape>() ? 1 : 0;
    EXPECT_EQ(texts, 5u);
  }
  EXPECT_EQ(tasks::signboard_access_label("Time to stretch!"), "Reminder: Time to stretch!. Click to put it down.");
}

}  // namespace
}  // namespace zeppik

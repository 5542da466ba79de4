// The sports and the board rides as they look: each scene is played to a telling moment over a scripted host,
// then painted in a real window under a private Xvfb (the sport's scene and ball, the aim overlay where the user
// shoots, and the character in its pose with what it holds), the screen kept as a PNG in the build folder's
// artifacts/sport_*.png and ride_*.png for a person to look at.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "src/figure/figure.h"
#include "src/games/ball_sports.h"
#include "src/games/games_state.h"
#include "src/games/rides.h"
#include "src/games/sport.h"
#include "support/screen_sheet.h"
#include "support/xvfb.h"
#include "tests/games/fake_game_host.h"

namespace zeppik::games {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
// gtest takes ownership of the environment, so nothing here deletes it. Registering it during
// static initialization puts the display's setup before the first test runs.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);
constexpr float kDt = 1.0f / 60;

// What one picture shows: a sport advanced to a moment (ride < 0), or a board ride in a pose.
struct Scene {
  std::string name;
  std::size_t sport = 0;
  // An index for ride_entry; from 0 up it makes the scene a ride, and `sport` is then ignored.
  int ride = -1;
  // Left null for the rides, so it may be called only when ride < 0.
  std::function<void(testing::FakeGameHost&)> play;  // brings the sport to its moment
  float tilt = 0;
};

// Steps the sport n times at 60 frames a second and stops early if the session ends, since
// sport_step may clear it.
void frames(testing::FakeGameHost& h, int n) {
  for (int i = 0; i < n && h.state.sport; ++i) {
    // sport_step does not walk the character, so it is put on its spot at once. Its x is the left
    // side of the figure, 75 short of the centre.
    if (h.state.sport->phase == SportPhase::walk_to_spot) h.at.x = h.state.sport->spot_x - 75;
    h.clock += kDt;
    sport_step(h, kDt);
    // The host has no motion step of its own here, so the pose timer is advanced by hand, after
    // the sport's step.
    if (h.state_ == motion::sport) h.timer += kDt;
  }
}
// Runs until the character's own shot has flown for `after` seconds.
void shot_in_flight(testing::FakeGameHost& h, float after, bool plan) {
  // The limit of 600 frames, ten seconds, keeps a sport that never shoots from hanging the test.
  for (int i = 0; i < 600 && h.state.sport->shots_taken == 0; ++i) {
    frames(h, 1);
    // Written again after every frame of the shooting phase, so the wanted outcome replaces
    // whatever the sport chose before the ball leaves.
    if (h.state.sport->phase == SportPhase::shooting) h.state.sport->planned_success = plan;
  }
  // The cast drops the fraction: 0.7 s is about 42 frames, and float rounding can take one off.
  frames(h, static_cast<int>(after / kDt));
}

std::vector<Scene> scenes() {
  std::vector<Scene> out;
  out.push_back({"sport_soccer_kick", kSoccer, -1, [](auto& h) { shot_in_flight(h, 0.25f, true); }});
  out.push_back({"sport_soccer_goal", kSoccer, -1, [](auto& h) { shot_in_flight(h, 0.7f, true); }});
  out.push_back({"sport_golf_address", kGolf, -1, [](auto& h) {
                   frames(h, 2);
                   frames(h, 50);
                 }});
  out.push_back({"sport_golf_drive", kGolf, -1, [](auto& h) { shot_in_flight(h, 0.6f, false); }});
  out.push_back({"sport_golf_putt_aim", kGolf, -1, [](auto& h) {
                   // The session was started without the user's turn, so it gets an aim here; the
                   // reports below need one, and paint_scene draws the overlay only when it is
                   // set.
                   h.state.sport->aim = SportAim{};
                   SportSession& s = *h.state.sport;
                   // Ball and spot are moved before the first step, because frames() places the
                   // character by spot_x.
                   s.ball_x = s.target_x - 120;
                   s.spot_x = s.ball_x - 34;
                   frames(h, 40);
                   AimReport press, drag;
                   press.press = press.pointer = Vec2{520, 520};
                   // The drag is never released, so the pull stays on show. It runs 90 left and 20
                   // down, about 92 points, well over the 12 a pull needs.
                   drag.pointer = Vec2{430, 540};
                   apply_aim_report(h, press);
                   apply_aim_report(h, drag);
                 }});
  out.push_back({"sport_bowling_roll", kBowling, -1, [](auto& h) { shot_in_flight(h, 0.4f, true); }});
  out.push_back({"sport_bowling_pins", kBowling, -1, [](auto& h) {
                   shot_in_flight(h, 0.3f, true);
                   // Waits for the first pin to be hit, for at most two seconds, so the picture
                   // follows the hit and not a fixed time.
                   for (int i = 0; i < 120 && sport_state_as<BowlingState>(*h.state.sport).pins_hit == 0; ++i) frames(h, 1);
                   frames(h, 12);
                 }});
  out.push_back({"sport_bowling_settled", kBowling, -1, [](auto& h) {
                   shot_in_flight(h, 0.3f, false);
                   for (int i = 0; i < 120 && sport_state_as<BowlingState>(*h.state.sport).pins_hit == 0; ++i) frames(h, 1);
                   frames(h, 100);
                 }});
  for (int k = 0; k < 4; ++k) {
    static const char* names[] = {"ride_snowboarding", "ride_skiing", "ride_skateboarding", "ride_surfing"};
    // The names must stand in the order of ride_entry's indexes, as k selects both.
    out.push_back({names[k], 0, k, nullptr, 0});
  }
  out.push_back({"ride_skiing_flip", 0, 1, nullptr, -2.2f});
  return out;
}

class SportSheet : public testing_support::ScreenSheet {
 public:
  // The base is built before scenes_, so its count comes from a separate call; scenes() returns
  // the same list each time.
  explicit SportSheet(std::vector<std::string>* shots) : ScreenSheet(scenes().size(), shots), scenes_(scenes()) {}

 private:
  void begin_scene(std::size_t i) override {
    const Scene& sc = scenes_[i];
    // A new host for each scene keeps one sport's state out of the next picture.
    host_ = std::make_unique<testing::FakeGameHost>();
    // Screen and position must be set before start_sport, which works out the side, spot and
    // target from them. The centre at x = 200 leaves more room on the right.
    host_->screens = {ScreenRect{0, 1024, 0, 25, 768, 730}};
    host_->at = {200 - 75, 730 - 170};
    host_->hand_offset = {90, 95};
    if (sc.ride < 0) {
      start_sport(*host_, sc.sport);
      sc.play(*host_);
    }
  }
  void paint_scene(Context& ctx, Painter& p, std::size_t i) override {
    const Scene& sc = scenes_[i];
    const auto measure = [&ctx](std::string_view t, float size) {
      ImFont* font = ctx.font(size);
      // Without a font the width is guessed at 7 points a character, so the layout still gets a
      // usable size.
      if (!font) return Vec2{7 * static_cast<float>(t.size()), size};
      // The huge width limit and zero wrap width measure the text as one line; the end pointer is
      // passed because a string_view need not end in a null.
      const ImVec2 s = font->CalcTextSizeA(size, 1e9f, 0.0f, t.data(), t.data() + t.size());
      return Vec2{s.x, s.y};
    };
    static const Look look{};
    testing::FakeGameHost& h = *host_;
    if (sc.ride >= 0) {
      const Ride& ride = ride_entry(static_cast<std::size_t>(sc.ride));
      if (ride.ride_on_water()) p.rect_filled({0, 600}, {1024, 730}, 0, Color32::from_rgba_unmultiplied(60, 130, 200, 200));
      // This gives 442 on water, 560 on land and 500 for the flip, which is raised 60 to look
      // airborne.
      const float y = ride.ride_on_water() ? 730 - 130 - 38 - 120 : 730 - 170 - (sc.tilt != 0 ? 60 : 0);
      figure::FigureParams fp{look};
      fp.prop = static_cast<int32_t>(ride.ride_prop());
      fp.tilt = sc.tilt;
      fp.time = 1;
      fp.flutter = 1;
      figure::draw_figure(p, ride.ride_pose(1), fp, 400, y, 150);
      p.text({475, 60}, TextAlign::CenterCenter, std::string(ride.ride_key()), 18, Color32::rgb(255, 255, 255));
      return;
    }
    paint_sport(p, h, h.screens[0], {0, 0}, measure);
    // The session can end while the scene is being played; then only the sport's own painting is
    // done.
    if (h.state.sport) {
      const SportSession& s = *h.state.sport;
      figure::FigureParams fp{look};
      fp.prop = sport_held_prop(h);
      fp.facing = h.face;
      fp.time = h.clock;
      const float t = h.state_ == motion::sport ? h.timer : 0.0f;
      // sport_pose is asked only during the sport motion, where its result can be dereferenced;
      // otherwise the figure stands in the default pose.
      const figure::Pose pose = h.state_ == motion::sport ? *sport_pose(h, t) : figure::Pose{};
      figure::draw_figure(p, pose, fp, h.at.x, h.at.y, 150);
      if (s.aim) paint_sport_aim(p, h, {0, 0}, {1024, 768}, {0, 0}, measure);
    }
  }
  std::optional<std::string> shot_path(std::size_t i) const override {
    return std::string(ZEPPIK_SHOT_DIR) + "/" + scenes_[i].name + ".png";
  }

  std::vector<Scene> scenes_;
  std::unique_ptr<testing::FakeGameHost> host_;
};

TEST(SportRender, PaintsEverySportAndRideToPng) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  std::filesystem::create_directories(ZEPPIK_SHOT_DIR);
  std::vector<std::string> shots;
  const RunResult r = testing_support::run_sheet([&] { return std::unique_ptr<App>(new SportSheet(&shots)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  // Each scene must have left a picture.
  EXPECT_EQ(shots.size(), scenes().size());
  // The size only catches an empty or cut-off PNG; whether the picture looks right is for a person
  // to judge.
  for (const auto& s : shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik::games

// The trips as they look: each kind is played to a telling moment over a scripted desktop, then painted in a
// real window under a private Xvfb, the screen kept as a PNG in the build folder's artifacts/trip_*.png for a
// person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "src/acts/trip.h"
#include "support/screen_sheet.h"
#include "support/xvfb.h"
#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

struct Scene {
  std::string name;
  float fraction;  // picks the kind
  float at;        // trip time of the picture
};

std::vector<Scene> scenes() {
  return {{"driving", 0.1f, 1.8f},         {"flying_trouble", 0.4f, 1.9f}, {"flying_parachute", 0.4f, 4.6f},
          {"swimming_shark", 0.65f, 2.6f}, {"swimming_leap", 0.65f, 4.45f},  {"ballooning", 0.85f, 4.0f}};
}

class TripSheet : public testing_support::ScreenSheet {
 public:
  explicit TripSheet(std::vector<std::string>* shots) : ScreenSheet(scenes().size(), shots), scenes_(scenes()) {}

 private:
  void begin_scene(std::size_t i) override {
    host_ = std::make_unique<testing::FakeShowHost>();
    host_->screens = {ScreenRect{0, 1024, 0, 25, 768, 730}};
    host_->origin = {180, 730 - 170};
    host_->clock = 10;
    state_ = {};
    trip_start(*host_, state_, false, true, scenes_[i].fraction);
    while (state_.run && trip_time(*state_.run, host_->clock) < scenes_[i].at) {
      host_->clock += 1.0f / 60;
      drive_trip(*host_, state_);
    }
  }
  void paint_scene(Context&, Painter& p, std::size_t) override {
    p.rect_filled({560, 420}, {920, 640}, 6, Color32::rgb(236, 236, 240));
    if (!state_.run) return;
    // Without a compositor a transparent stage shows black, so the trip is painted over the scene here.
    const StagePainter sp{p, {0, 0}, {}};
    static const Look look{};
    paint_trip(sp, host_->screens[0], *state_.run, host_->clock, TripFigure{look, false});
  }
  // A kind that did not start has no picture.
  std::optional<std::string> shot_path(std::size_t i) const override {
    if (!state_.run) return std::nullopt;
    return std::string(ZEPPIK_SHOT_DIR) + "/trip_" + scenes_[i].name + ".png";
  }

  std::vector<Scene> scenes_;
  std::unique_ptr<testing::FakeShowHost> host_;
  TripState state_;
};

TEST(TripRender, PaintsEveryKindToPng) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  std::filesystem::create_directories(ZEPPIK_SHOT_DIR);
  std::vector<std::string> shots;
  const RunResult r = testing_support::run_sheet([&] { return std::unique_ptr<App>(new TripSheet(&shots)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_EQ(shots.size(), scenes().size());
  for (const auto& s : shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik::acts

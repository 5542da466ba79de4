// The offer cards, the daydream bubbles and the perch gags' overlay props as they look: painted in real windows
// under a private Xvfb and kept as PNGs in the build folder's artifacts (offers_*.png, daydreams.png,
// overlay_acts.png) for a person to look at. The test checks only that each picture was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "src/life/daydream.h"
#include "src/life/edge_acts.h"
#include "src/life/offers.h"
#include "support/xvfb.h"
#include "tests/weather/sheet.h"

namespace zeppik::life {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
// Registered during static initialisation, so it is in place before the tests run and the display
// is up when they read it. GoogleTest owns the environment and deletes it.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

// One picture: the name becomes the PNG's file name, and paint fills the 1024 by 768 window.
struct Shot {
  std::string name;
  std::function<void(Painter&)> paint;
};

void backdrop(Painter& p) {
  p.rect_filled({0, 0}, {1024, 768}, 0, Color32::rgb(120, 150, 180));
  p.rect_filled({0, 730}, {1024, 768}, 0, Color32::rgb(50, 52, 60));
}

// Offer cards of kinds first..first+5 in two columns, at a telling age each; the last one mid-pop, facing right.
void offer_sheet(Painter& p, uint8_t first) {
  backdrop(p);
  for (uint8_t i = 0; i < 6; ++i) {
    const uint8_t kind = first + i;
    // Two columns 500 points apart and three rows 200 apart: i = 3 lands at (520, 220).
    const Vec2 at{20.0f + 500 * (i % 2), 20.0f + 200 * (i / 2)};
    // The card is painted into a Painter of its own, then each shape is moved to its cell and
    // added to the sheet.
    Painter card;
    const float age = 1.3f + 0.45f * i;
    const bool popping = i == 5;
    paint_offer_card(card, kind, false, {i == 1, i == 2}, popping ? 0.7f : 1.0f, popping ? 0.3f : age,
                     popping ? 1.0f : -1.0f);
    for (std::size_t k = 0; k < card.size(); ++k) {
      Shape s = card[k];
      translate_shape(s, at);
      p.add(std::move(s));
    }
  }
}

std::vector<Shot> shots() {
  return {
      {"offers_a", [](Painter& p) { offer_sheet(p, 0); }},
      {"offers_b", [](Painter& p) { offer_sheet(p, 6); }},
      {"daydreams",
       [](Painter& p) {
         backdrop(p);
         for (uint8_t k = 0; k < kDaydreamTopics; ++k) {
           Painter w;
           // Topics 0 to 10 are taken between 2 and 5 s, when the bubble is fully opaque.
           const float t = k == 11 ? 0.5f : 2.0f + 0.3f * k;  // the last one still fading in
           paint_daydream_window(w, k, t, {k % 2 ? 150.0f : 0.0f, 140});
           // Six bubbles to a row: k = 7 lands at (185, 240).
           const Vec2 at{20.0f + 165 * (k % 6), 40.0f + 200 * (k / 6)};
           for (std::size_t i = 0; i < w.size(); ++i) {
             Shape s = w[i];
             translate_shape(s, at);
             p.add(std::move(s));
           }
         }
       }},
      {"overlay_acts",
       [](Painter& p) {
         backdrop(p);
         struct Moment {
           uint8_t routine;
           float t;
           Vec2 hand, head;
           float facing;
         };
         const Moment moments[] = {{1, 1.5f, {80, 320}, {70, 280}, 1},  {1, 3.8f, {260, 320}, {250, 280}, 1},
                                   {2, 3.2f, {560, 420}, {550, 380}, 1}, {2, 4.4f, {900, 420}, {890, 380}, -1},
                                   {4, 2.5f, {120, 640}, {110, 600}, 1}, {4, 3.5f, {420, 640}, {410, 600}, 1}};
         for (const auto& m : moments) {
           // Plain circles mark the head and hand, as the character itself is not painted, so a
           // viewer can judge whether the prop meets them.
           p.circle_filled(m.head, 12, Color32::rgb(240, 200, 160));
           p.circle_filled(m.hand, 4, Color32::rgb(240, 200, 160));
           paint_overlay_act(p, nullptr, m.routine, m.t, m.hand, m.head, m.facing);
         }
       }},
  };
}

// Shows the shots one after another in a single window, saves each from the screen, then closes
// the root viewport, which ends the run. The pass counter alone decides which shot is up.
class Sheet : public App {
 public:
  explicit Sheet(std::vector<std::string>* written) : written_(written), shots_(shots()) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    // The counter is raised first, so shot 0 has passes 1 to 7 and shot 1 has passes 8 to 15; with
    // four shots the close is sent at pass 32.
    const std::size_t i = static_cast<std::size_t>(pass_ / kPasses);
    if (i >= shots_.size()) {
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      return;
    }
    show_window_now(ctx, viewport_id("sheet"), testing_support::sheet_window_at({0, 0}, {1024, 768}),
                    [&](Context& c) { shots_[i].paint(c.painter()); });
    // Saves on passes 6, 14, 22 and 30. The file is a grab of the screen, so the window needs the
    // earlier passes to appear there with the new picture.
    if (pass_ % kPasses == kPasses - 2) {
      const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/" + shots_[i].name + ".png";
      if (testing_support::save_screen_png(path)) written_->push_back(path);
    }
    // With no input arriving, nothing else would bring the next pass, and the run would never
    // reach the close.
    ctx.request_repaint();
  }

 private:
  static constexpr int kPasses = 8;
  // Borrowed from the test body, whose vector must outlive the app.
  std::vector<std::string>* written_;
  std::vector<Shot> shots_;
  int pass_ = 0;
};

TEST(Life2Render, PaintsTheCardsBubblesAndOverlayPropsToPng) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  std::filesystem::create_directories(ZEPPIK_SHOT_DIR);
  std::vector<std::string> written;
  const RunResult r = testing_support::run_sheet([&] { return std::unique_ptr<App>(new Sheet(&written)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  // A failed save adds no path, so a missing picture shows up in this count.
  EXPECT_EQ(written.size(), shots().size());
  for (const auto& s : written) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik::life

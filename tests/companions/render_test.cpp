// The companions as they look: the ball at a few spins, the dog and the cat in every pose and in their smell
// reaction, and Max in each of his phases, painted in real windows under a private Xvfb over a plain desktop. The
// screens are kept as PNGs in the build folder's artifacts/companions_*.png for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "src/companions/companions.h"
#include "support/xvfb.h"
#include "tests/weather/sheet.h"

namespace zeppik::companions {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
// The test runner takes ownership of the environment and sets it up before the first test, so it
// is registered while globals are initialised and not deleted here.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

// The name becomes part of the PNG's file name, so two sheets with one name would overwrite each
// other.
struct Sheet {
  std::string name;
  std::function<void(Painter&)> paint;
};

// The one moment everything is painted at. Bubbles end a second after it and smell reactions begin
// two or three seconds before it, so the pictures do not depend on how long the run takes.
constexpr float kClock = 20.3f;

// Even poses face one way and odd ones the other, so both directions are seen. Curl gets half a
// turn of roll, and Hop and Bow get the offset that goes with them.
PetState pet_in(uint8_t kind, uint8_t pose) {
  PetState p;
  p.kind = kind;
  p.pose = pose;
  p.facing = pose % 2 == 0 ? 1.0f : -1.0f;
  p.walk_phase = 0.9f;
  if (pose == Curl) p.roll = 3.14159f;
  if (pose == Hop) p.lift = 18;
  if (pose == Bow) p.shift = 2;
  return p;
}

// Seven poses to a row, two rows for each kind: pose 8 of kind 1 lands in column 1 of row 3, at
// (150, 410). The loop ends at Still, so a pose numbered after it would not be painted.
void pets(Painter& p) {
  for (uint8_t kind = 0; kind < 2; ++kind) {
    for (uint8_t pose = 0; pose <= Still; ++pose) {
      const Vec2 o{10 + 140.0f * static_cast<float>(pose % 7), 20 + 130.0f * static_cast<float>(kind * 2 + pose / 7)};
      PetState pet = pet_in(kind, pose);
      if (pose == Stand) {
        pet.goal = 0;  // running, with its tongue out
        pet.line = kind == 0 ? "Arf arf!" : "Meow!";
        pet.line_until = kClock + 1;
      }
      paint_pet(p, pet, o, kClock);
    }
  }
  // The smell reaction: shocked, then fainted on its back with stars.
  for (int i = 0; i < 4; ++i) {
    // Indexes 0 and 1 are kind 0, 2 and 3 kind 1; the even ones are two seconds into the reaction,
    // the odd ones three.
    PetState pet = pet_in(static_cast<uint8_t>(i / 2), i % 2 == 0 ? Hop : Curl);
    pet.reaction = 2;
    pet.reaction_start = kClock - (i % 2 == 0 ? 2.0f : 3.0f);
    if (i % 2 == 1) pet.roll = 3.14159f;
    paint_pet(p, pet, Vec2{10 + 140.0f * static_cast<float>(i), 560}, kClock);
  }
}

// A few of them three times their size, to look at the details.
void close_up(Painter& p) {
  // Taken before the first shape, so that the scaling at the end covers all that is painted here.
  // Positions grow too: the cat at x 220 ends up at 660.
  const std::size_t first = p.next_index();
  PetState dog = pet_in(0, Stand);
  dog.goal = 0;
  paint_pet(p, dog, Vec2{0, 0}, kClock);
  paint_pet(p, pet_in(1, Sit), Vec2{110, 0}, kClock);
  PetState cat = pet_in(1, Stand);
  cat.facing = -1;
  paint_pet(p, cat, Vec2{220, 0}, kClock);
  BallState b;
  b.spin = 0.7f;
  paint_ball(p, b, Vec2{60, 140});
  FriendState f;
  f.line = "Up top!";
  f.line_until = kClock + 1;
  f.phase = FriendPhase::high_five;
  f.time = 0.6f;
  paint_friend(p, f, Vec2{130, 100}, kClock);
  p.scale_range(first, p.next_index(), Vec2{0, 0}, 3);
}

void friend_and_ball(Painter& p) {
  struct Shot {
    FriendPhase phase;
    float time;
    const char* line;
  };
  const std::vector<Shot> shots = {{FriendPhase::free, 0, "Hi! I'm Max!"}, {FriendPhase::high_five, 0.6f, "Up top!"},
                                   {FriendPhase::copying, 1.2f, nullptr},   {FriendPhase::smell, 0.4f, nullptr},
                                   {FriendPhase::smell, 1.2f, "OH NO. NOPE. NO!"}, {FriendPhase::smell, 3.5f, nullptr}};
  for (std::size_t i = 0; i < shots.size(); ++i) {
    FriendState f;
    f.phase = shots[i].phase;
    f.time = shots[i].time;
    f.kind = 2;  // copying a dance
    f.facing = i % 2 == 0 ? 1.0f : -1.0f;
    // A shot without words keeps the state's own line and end time.
    if (shots[i].line) {
      f.line = shots[i].line;
      f.line_until = kClock + 1;
    }
    paint_friend(p, f, Vec2{10 + 165.0f * static_cast<float>(i), 40}, kClock);
  }
  FriendState walking;
  walking.running = true;
  walking.walking = true;
  walking.walk_phase = 2.1f;
  paint_friend(p, walking, Vec2{10, 260}, kClock);
  for (int i = 0; i < 6; ++i) {
    BallState b;
    b.spin = 0.5f * static_cast<float>(i);
    paint_ball(p, b, Vec2{220 + 50.0f * static_cast<float>(i), 380});
  }
  paint_star(p, Color32::rgb(255, 205, 40), Vec2{600, 395}, 12);
}

// Shows each sheet for a run of passes, saves the screen near the end of that run, then closes.
// The counter rises before it is used, so sheet 0 has passes 1 to 7, sheet 1 has 8 to 15, sheet 2
// has 16 to 23, and pass 24 closes.
class CompanionSheet : public App {
 public:
  explicit CompanionSheet(std::vector<std::string>* shots) : shots_(shots) {
    sheets_ = {{"pets", pets}, {"friend_ball", friend_and_ball}, {"close_up", close_up}};
  }
  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    const std::size_t i = static_cast<std::size_t>(pass_ / kPassesPerSheet);
    if (i >= sheets_.size()) {
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      return;
    }
    show_window_now(ctx, viewport_id("sheet"), testing_support::sheet_window_at({0, 0}, {1024, 768}),
                    [&](Context& c) {
                      Painter& p = c.painter();
                      p.rect_filled({0, 0}, {1024, 768}, 0, Color32::rgb(150, 180, 205));
                      p.rect_filled({0, 730}, {1024, 768}, 0, Color32::rgb(50, 52, 60));
                      sheets_[i].paint(p);
                    });
    // Passes 6, 14 and 22. The sheet has been painted on at least five passes by then, which
    // leaves time for it to reach the screen.
    if (pass_ % kPassesPerSheet == kPassesPerSheet - 2) {
      const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/companions_" + sheets_[i].name + ".png";
      if (testing_support::save_screen_png(path)) shots_->push_back(path);
    }
    // Nothing else here asks for another pass, and the count must go on without any input.
    ctx.request_repaint();
  }

 private:
  static constexpr int kPassesPerSheet = 8;
  // Not owned: the test's vector must outlive the app. A path is added only once its picture is
  // saved.
  std::vector<std::string>* shots_;
  std::vector<Sheet> sheets_;
  int pass_ = 0;
};

TEST(CompanionsRender, PaintsThePetsMaxAndTheBallToPng) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  std::filesystem::create_directories(ZEPPIK_SHOT_DIR);
  std::vector<std::string> shots;
  const RunResult r = testing_support::run_sheet([&] { return std::unique_ptr<App>(new CompanionSheet(&shots)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  // One for each sheet; a save that failed leaves its path out and shows up here.
  EXPECT_EQ(shots.size(), 3u);
  for (const auto& s : shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik::companions

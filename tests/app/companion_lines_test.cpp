// The pet's and Max's lines: each in a window of its own, where it was said, or clear of a window that stacks above
// the bubbles and would hide it.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "src/app/app_state.h"
#include "src/app/companions_pass.h"
#include "src/app/signboard_ops.h"
#include "src/life/life.h"
#include "tests/app/fake_host.h"

namespace zeppik {
namespace {

// Paints every window the pass shows into a painter of its own and keeps where it was declared.
struct PaintingHost : testing::FakeHost {
  struct Shown {
    ViewportSettings decl;
    Painter painter;
  };
  std::map<ViewportId, Shown> shown;
  void show_window(ViewportId id, const ViewportSettings& decl, const std::function<void(Painter&)>& paint) override {
    Shown& s = shown[id];
    s.decl = decl;
    paint(s.painter);
  }
  const Shown* find(const char* title) const {
    for (const auto& [id, s] : shown)
      if (s.decl.title == title) return &s;
    return nullptr;
  }
};

bool has_text(const Painter& p, const std::string& text) {
  for (const auto& sh : p.shapes())
    if (sh.is<TextShape>() && sh.as<TextShape>().text == text) return true;
  return false;
}

std::optional<Rect> window_rect(const PaintingHost::Shown* s) {
  if (!s || !s->decl.position || !s->decl.inner_size) return std::nullopt;
  const Vec2 p = *s->decl.position, z = *s->decl.inner_size;
  return Rect{p.x, p.y, p.x + z.x, p.y + z.y};
}

bool overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

const ScreenRect kDisplay{0, 1440, 0, 25, 900, 860};

struct Companion {
  const char* name;
  const char* window;
  const char* line_window;
  const char* line;
  // Puts the companion on the floor at x, saying the line until `until`.
  void (*place)(AppState& app, float x, float until);
  void (*step)(AppState& app, PassHost& host);
};

const Companion kCompanions[] = {
    {"the pet", kPetTitle, kPetLineTitle, "Woof!",
     [](AppState& app, float x, float until) {
       companions::PetState pet;
       pet.kind = 0;
       pet.box_x = x;
       pet.box_y = kDisplay.usable_bottom - companions::kPetHeight;
       pet.line = "Woof!";
       pet.line_until = until;
       app.companions.pet = pet;
     },
     pet_window_step},
    {"Max", kFriendTitle, kFriendLineTitle, "Hi! I'm Max!",
     [](AppState& app, float x, float until) {
       companions::FriendState f;
       f.x = x;
       f.y = kDisplay.usable_bottom - companions::kFriendHeight;
       f.line = "Hi! I'm Max!";
       f.line_until = until;
       app.companions.friend_max = f;
     },
     friend_window_step},
};

void put_on_display(AppState& app) {
  app.life_pass.displays = {kDisplay};
  app.life_pass.life_in.screens = {kDisplay};
  app.life.m.clock = 100;
}

// The line is not painted in the companion's own window, which the app window hides whenever it lies over it, but
// in a window of its own over the companion's head; it goes when the line's time is up.
TEST(CompanionLines, EachLineShowsInAWindowOfItsOwnOverTheSpeaker) {
  for (const Companion& c : kCompanions) {
    AppState app;
    put_on_display(app);
    c.place(app, 600, 102);
    PaintingHost host;
    c.step(app, host);
    const auto body = window_rect(host.find(c.window));
    ASSERT_TRUE(body) << c.name;
    EXPECT_FALSE(has_text(host.find(c.window)->painter, c.line)) << c.name << ": the line is painted in its window";
    const auto line = window_rect(host.find(c.line_window));
    ASSERT_TRUE(line) << c.name << ": no window for the line";
    EXPECT_TRUE(has_text(host.find(c.line_window)->painter, c.line)) << c.name;
    // Where it was said: over the speaker's window, well above its feet.
    EXPECT_TRUE(overlap(*line, *body)) << c.name;
    EXPECT_GE(line->left, body->left - 1) << c.name;
    EXPECT_LE(line->right, body->right + 1) << c.name;
    EXPECT_LT(line->bottom, body->bottom - 40) << c.name;
    EXPECT_TRUE(host.find(c.line_window)->decl.mouse_passthrough.value_or(false)) << c.name;

    // Its time up, the line's window is not declared again (and so closes).
    app.life.m.clock = 103;
    PaintingHost later;
    c.step(app, later);
    EXPECT_TRUE(later.find(c.window)) << c.name;
    EXPECT_FALSE(later.find(c.line_window)) << c.name << ": the line outlived its time";
  }
}

// A held-up reminder sign stacks above the bubbles, as the app window does: a line it would hide goes beside, above
// or below it on the display, never over the speaker's figure.
TEST(CompanionLines, ALineAWindowAboveWouldHideGoesClearOfIt) {
  for (const Companion& c : kCompanions) {
    AppState app;
    put_on_display(app);
    c.place(app, 620, 102);
    // The character beside the companion holds up a sign over its head, its board over the companion.
    app.life.m.x = 580;
    app.life.m.y = kDisplay.usable_bottom - 100;
    app.life.m.state = life::st::activity;
    app.life.m.kind = life::signboard;
    app.life.m.timer = 5;
    app.tasks.held_sign_text = "Stretch";
    const auto board = signboard_frame(app);
    ASSERT_TRUE(board) << c.name;
    const Rect sign = *board;
    PaintingHost host;
    c.step(app, host);
    const auto body = window_rect(host.find(c.window));
    const auto line = window_rect(host.find(c.line_window));
    ASSERT_TRUE(body && line) << c.name;
    ASSERT_TRUE(overlap(sign, *body)) << c.name << ": the sign does not lie over the speaker";
    EXPECT_FALSE(overlap(*line, sign)) << c.name << ": the line lies under the sign";
    EXPECT_GE(line->left, kDisplay.left) << c.name;
    EXPECT_LE(line->right, kDisplay.right) << c.name;
    EXPECT_GE(line->top, kDisplay.usable_top) << c.name;
    EXPECT_LE(line->bottom, kDisplay.usable_bottom) << c.name;
    EXPECT_TRUE(has_text(host.find(c.line_window)->painter, c.line)) << c.name;
  }
}

}  // namespace
}  // namespace zeppik

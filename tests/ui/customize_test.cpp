// The wardrobe: presets, Reset, the body type and the colour names as tables; and the Customize page under a
// private Xvfb, each tab kept as a screenshot in light and dark to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "shell/shell.h"
#include "src/ui/app_window.h"
#include "src/ui/customize_page.h"
#include "support/app_window_app.h"
#include "support/app_window_run.h"
#include "support/xvfb.h"

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
// Checks the pure look functions by comparing the Look they return field by field, then draws the
// real page in a window. CustomizeApp steers that run by counting passes: it picks a tab, draws
// it, has a picture taken some passes later and closes the window after the last one. What it sees
// goes into an Outcome that belongs to the test, so it can still be read when the app is gone. The
// display is registered here as a global environment, which gtest sets up before the first test
// and then owns.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

// The starting look sets both what a preset clears (hat, glasses, glove, cape) and what it leaves
// alone (prop, specs, hair style, height), so a wrong choice either way shows up.
TEST(Wardrobe, PresetsChangeTheClothesAndKeepTheRest) {
  Look look;
  look.carry = carry_prop_by_key("umbrella");
  look.hat = HatKind::Crown;
  look.glasses = true;
  look.specs = true;
  look.glove = true;
  look.cape = look_colour(0xcd232d);
  look.hair_style = HairStyle::Afro;
  look.height = 0.9f;
  const Look winter = ui::apply_outfit_preset(look, "Winter");
  EXPECT_EQ(winter.carry, look.carry);  // the umbrella stays
  EXPECT_EQ(winter.scarf, look_colour(0xCD2D32));
  EXPECT_EQ(winter.top_kind, TopKind::Hoodie);
  EXPECT_EQ(winter.jacket_kind, JacketKind::Puffer);
  EXPECT_EQ(winter.jacket_colour, look_colour(0xEB8228));
  EXPECT_EQ(winter.shoe_kind, ShoeKind::Boots);
  EXPECT_EQ(winter.hat, HatKind::None);
  EXPECT_FALSE(winter.glasses);
  // specs and glasses are separate flags: the preset clears one and keeps the other.
  EXPECT_TRUE(winter.specs);
  EXPECT_FALSE(winter.glove);
  EXPECT_FALSE(winter.cape);
  EXPECT_EQ(winter.hair_style, HairStyle::Afro);
  EXPECT_EQ(winter.height, 0.9f);

  // Another preset takes the scarf off again; a name in other letter case changes nothing.
  EXPECT_FALSE(ui::apply_outfit_preset(winter, "Smart").scarf);
  EXPECT_EQ(ui::apply_outfit_preset(look, "winter"), look);
  EXPECT_EQ(ui::apply_outfit_preset(look, ""), look);
}

TEST(Wardrobe, ResetAndTheBodyTypeSetTheHair) {
  struct Case {
    Gender gender;
    HairStyle before;
    HairStyle after_reset;
  };
  // Bald is the reset style of neither gender, so a reset that kept the old hair would fail both
  // rows.
  for (const Case& c : {Case{Gender::Female, HairStyle::Bald, HairStyle::Long},
                        Case{Gender::Male, HairStyle::Bald, HairStyle::Short}}) {
    Look look;
    look.gender = c.gender;
    look.hair_style = c.before;
    look.hat = HatKind::Wizard;
    look.scarf = look_colour(0x3478c8);
    look.carry = 2;
    const Look r = ui::reset_look(look);
    EXPECT_EQ(r.gender, c.gender);
    EXPECT_EQ(r.hair_style, c.after_reset);
    EXPECT_EQ(r.hat, HatKind::None);
    EXPECT_FALSE(r.scarf);
    EXPECT_EQ(r.carry, -1);
    EXPECT_EQ(r.skin, look_colour(0xF1C29E));
  }
  struct Switch {
    HairStyle before;
    Gender to;
    HairStyle after;
  };
  // Only Short and Long are swapped, each for the other when the gender changes; Bun and Curly
  // pass through as they are.
  for (const Switch& s : {Switch{HairStyle::Short, Gender::Female, HairStyle::Long},
                          Switch{HairStyle::Long, Gender::Male, HairStyle::Short},
                          Switch{HairStyle::Bun, Gender::Female, HairStyle::Bun},
                          Switch{HairStyle::Curly, Gender::Male, HairStyle::Curly}}) {
    Look look;
    // Start from the opposite gender, so that each row is a real change of body type.
    look.gender = s.to == Gender::Female ? Gender::Male : Gender::Female;
    look.hair_style = s.before;
    EXPECT_EQ(ui::with_body_type(look, s.to).hair_style, s.after);
  }
}

TEST(Wardrobe, ColourNamesAreFoundByExactColour) {
  EXPECT_EQ(ui::wardrobe_colour_name(look_colour(0x78502d)), "Brown");
  EXPECT_EQ(ui::wardrobe_colour_name(look_colour(0x466496)), "Denim blue");
  EXPECT_EQ(ui::wardrobe_colour_name(look_colour(0xffe0c4)), "Lightest skin");
  // One step off in blue (2d to 2e) already has no name: there is no search for the nearest
  // colour.
  EXPECT_EQ(ui::wardrobe_colour_name(look_colour(0x78502e)), std::nullopt);
  for (const Colour& c : kHairColours) EXPECT_TRUE(ui::wardrobe_colour_name(c)) << colour_text(c);
  for (const Colour& c : kSkinTones) EXPECT_TRUE(ui::wardrobe_colour_name(c)) << colour_text(c);
}

struct Outcome {
  std::vector<std::string> shots;
  int frames = 0;
  bool changed = false;
};

class CustomizeApp : public testing_support::AppWindowApp {
 public:
  explicit CustomizeApp(Outcome* o) : AppWindowApp(ui::kCustomizePage), o_(o) {
    block_.look.carry = carry_prop_by_key("umbrella");
    block_.look.scarf = look_colour(0xcd2d32);
  }

  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    // Pairs of pass and tab. Each tab opens about 20 passes before its picture: tab 1 opens at
    // pass 25 and is shot at 45.
    const std::pair<int, std::uint8_t> tabs[] = {{1, 0}, {25, 1}, {50, 2}, {75, 3}};
    for (auto [at, tab] : tabs)
      if (pass_ == at) tab_ = tab;
    // Comes after the last light picture at pass 95; the tab stays at 3, so the dark picture shows
    // the same tab.
    if (pass_ == 100) block_.appearance = Appearance::Dark;
    ui::AppWindowModel m = window_model(ctx);
    ui::CustomizeModel cm{block_, tab_, m.run_clock, 0, -100, rng_};
    // The callback holds cm by reference, so it may run only while this pass lasts. The |= keeps a
    // change seen in an earlier frame.
    m.pages[ui::kCustomizePage] = [&](ui::Ui& ui) { o_->changed |= ui::show_customize_page(ui, cm).changed; };
    ui::show_app_window_viewport(ctx, m);
    ++o_->frames;
    testing_support::take_shots_at(
        pass_, {{20, "identity"}, {45, "hair"}, {70, "clothes"}, {95, "extras"}, {120, "extras_dark"}},
        std::string(ZEPPIK_SHOT_DIR) + "/customize_", o_->shots);
    if (pass_ >= 125) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    // The script moves on by passes and no input comes to cause one, so each pass asks for the
    // next.
    ctx.request_repaint();
  }

 private:
  Outcome* o_;
  std::uint8_t tab_ = 0;
  std::uint64_t rng_ = 7;
  int pass_ = 0;
};

TEST(CustomizeDisplay, RendersEveryTab) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  Outcome o;
  const RunResult r =
      testing_support::run_app_window(Vec2{1100, 700}, [&] { return std::unique_ptr<App>(new CustomizeApp(&o)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  // Each pass adds one frame and the close is first asked for in pass 125, so a lower count means
  // the run ended early.
  EXPECT_GE(o.frames, 125);
  EXPECT_FALSE(o.changed);  // nothing was clicked
  EXPECT_EQ(o.shots.size(), 5u);
}

}  // namespace
}  // namespace zeppik

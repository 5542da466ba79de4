// The Moves and Shows page under a private Xvfb: a fresh editor, the example set, a broken line with its red check
// line, and the dark look, each kept as a screenshot to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <imgui.h>

#include "platform/process.h"
#include "shell/shell.h"
#include "src/ui/app_window.h"
#include "src/ui/moves_shows_page.h"
#include "support/app_window_app.h"
#include "support/app_window_run.h"
#include "support/xvfb.h"

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
// Registered while globals are initialised, so the display is set up before the first test runs.
// GoogleTest owns the environment and deletes it, so nothing here may.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

// Belongs to the test and is filled through a pointer, so the results can still be read once the
// app has gone.
struct Outcome {
  std::vector<std::string> shots;
  int frames = 0;
  bool used = false;
};

// Plays a fixed script by counting passes: each change of state comes 20 passes before its
// picture, which gives the window time to settle.
class MovesApp : public testing_support::AppWindowApp {
 public:
  explicit MovesApp(Outcome* o) : AppWindowApp(ui::kFunMovesPage), o_(o) {
    sets_.set_names = {"gala-copy.set", "my-show.set"};
    sets_.current_set = "my-show.set";
    for (const char* t : {"My Show", "Skydiving", "Rock Concert", "Magic Show"}) {
      ui::TileEntry e;
      e.title = t;
      e.description = "A show across your screens.";
      e.action = "Watch";
      tiles_.push_back(e);
    }
  }

  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    if (pass_ == 25) sets_.editor_text = std::string(shows::kNewSetText);
    if (pass_ == 50) {
      // Only the third line is wrong, "wlak" being no command, so the check has a single line to
      // point at.
      sets_.editor_text = "show Broken\nsay fine\nwlak left\nwave 2\n";
      sets_.set_status = "Saved as my-show.set";
      sets_.set_status_ok = true;
    }
    if (pass_ == 75) block_.appearance = Appearance::Dark;
    ui::AppWindowModel m = window_model(ctx);
    ui::MovesShowsModel mm;
    mm.show_on = pass_ >= 75;
    mm.editor = true;
    mm.shows = tiles_;
    mm.show_acts = {30, 8, 9, 7};
    mm.sets = &sets_;
    // The lambda holds references to locals of this pass, so it may only run inside the viewport
    // call below.
    m.pages[ui::kFunMovesPage] = [&](ui::Ui& ui) {
      (void)ui::fun_page_switcher(ui, ui::kFunMovesPage);
      const ui::MovesShowsResults r = ui::show_moves_shows_page(ui, mm);
      // Gathers over all passes: nobody touches the page, so a single reported action means it
      // acted by itself.
      o_->used |= r.move || r.start_act || r.controls.play || r.controls.save;
      // After the first picture the page is looked at from its end, where the editor is.
      if (pass_ > 20) ImGui::SetScrollY(ImGui::GetScrollMaxY());
    };
    ui::show_app_window_viewport(ctx, m);
    ++o_->frames;
    testing_support::take_shots_at(pass_, {{20, "top"}, {24, "fresh"}, {45, "example"}, {70, "broken"}, {95, "dark"}},
                                   std::string(ZEPPIK_SHOT_DIR) + "/moves_shows_", o_->shots);
    if (pass_ >= 100) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    // Without input nothing else would ask for another pass, and the script would stall before its
    // close at pass 100.
    ctx.request_repaint();
  }

 private:
  Outcome* o_;
  shows::SetsEditorState sets_;
  std::vector<ui::TileEntry> tiles_;
  int pass_ = 0;
};

TEST(MovesShowsDisplay, RendersTheEditorInItsStates) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  Outcome o;
  const RunResult r =
      testing_support::run_app_window(Vec2{1100, 700}, [&] { return std::unique_ptr<App>(new MovesApp(&o)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  // Fewer passes would mean that the window closed before the script had ended.
  EXPECT_GE(o.frames, 100);
  EXPECT_FALSE(o.used);
  EXPECT_EQ(o.shots.size(), 5u);
}

}  // namespace
}  // namespace zeppik

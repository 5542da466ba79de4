// A sub-page of Settings in the app window under Xvfb, kept as screenshots to look at: shown light, scrolled down
// to its end in pass 40 for the rows below the fold, dark from pass 70; the screen kept in passes 30, 60 and 90
// as `<prefix>light.png`, `<prefix>light_scrolled.png` and `<prefix>dark_scrolled.png`; closed from pass 95.
// Header-only; the test links the shell and the ui area.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shell/shell.h"
#include "src/ui/settings_page.h"
#include "support/app_window_app.h"
#include "support/app_window_run.h"
#include "support/xvfb.h"

namespace zeppik::testing_support {

struct SettingsShots {
  std::vector<std::string> shots;
  int frames = 0;
  bool calendar_reported = false;  // the page asked for what the test watches
};

class SettingsShotsApp : public AppWindowApp {
 public:
  void ui_pass(Context& ctx, Frame&) final {
    ++pass_;
    if (pass_ == 40) {
      // The page scrolled down to its end, for the rows below the fold.
      run_tool({"xdotool", "search", "--name", "Talk to Zeppik", "windowfocus"});
      for (int i = 0; i < 12; ++i) run_tool({"xdotool", "mousemove", "320", "420", "click", "5"});
    }
    if (pass_ == 70) block_.appearance = Appearance::Dark;
    ui::AppWindowModel m = window_model(ctx);
    ui::SettingsModel settings{block_, sub_page_, {}, "English (America)", "1.0"};
    fill(settings);
    m.pages[ui::kSettingsPage] = [&](ui::Ui& ui) {
      const ui::SettingsRequests r = ui::show_settings_page(ui, settings);
      o_->calendar_reported |= reported(r);
    };
    ui::show_app_window_viewport(ctx, m);
    ++o_->frames;
    take_shots_at(pass_, {{30, "light"}, {60, "light_scrolled"}, {90, "dark_scrolled"}}, prefix_, o_->shots);
    if (pass_ >= 95) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    ctx.request_repaint();
  }

 protected:
  SettingsShotsApp(SettingsShots* o, std::uint8_t sub_page, std::string prefix)
      : AppWindowApp(ui::kSettingsPage), o_(o), sub_page_(sub_page), prefix_(std::move(prefix)) {}

  // What the sub-page is given besides the block, each pass.
  virtual void fill(ui::SettingsModel& settings) = 0;
  // Whether the page's requests hold what the test watches for.
  virtual bool reported(const ui::SettingsRequests& r) const = 0;

 private:
  SettingsShots* o_;
  std::uint8_t sub_page_;
  std::string prefix_;
  int pass_ = 0;
};

}  // namespace zeppik::testing_support

// The Tasks page, the Home page's task cards and the reminder signboard in real windows under a private Xvfb;
// screenshots in the build folder to look at (Tasks light and dark with the web-call editor open, Home, and the
// lively and calm signs).
#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "src/tasks/signboard.h"
#include "src/ui/app_window.h"
#include "src/ui/home_page.h"
#include "src/ui/tasks_page.h"
#include "support/app_window_app.h"
#include "support/app_window_run.h"
#include "support/xvfb.h"

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

constexpr std::int64_t kMonday10 = 1772445600;  // Monday 2 March 2026, 10:00 UTC

// The time is in seconds since midnight, so 54000 is 15:00 and 32400 is 09:00. A done to-do is
// marked as finished on 1 March, the day before the sheet's clock.
Todo todo(std::string title, std::optional<CalendarDate> date, std::optional<std::uint32_t> seconds = {},
          bool done = false) {
  Todo t;
  t.title = std::move(title);
  t.date = date;
  if (seconds) t.time = TimeOfDay{*seconds, 0};
  t.done = done;
  if (done) t.done_on = "2026-03-01";
  return t;
}

// Steps through seven scenes by counting passes. Each change, from pass 31 on and then every 25
// passes, is followed 22 passes later by its screenshot, so moving one number means moving its
// partner as well.
class TasksSheet : public testing_support::AppWindowApp {
 public:
  explicit TasksSheet(std::vector<std::string>* shots) : AppWindowApp(ui::kTasksPage, kMonday10), shots_(shots) {
    block_.companion = "Zeppik";
    block_.name = "Sam";
    // Against the clock of 2 March these are one overdue, one today at 15:00, one on Friday at
    // 09:00, one without a date and one done.
    block_.todos = {todo("Pay rent", CalendarDate{2026, 3, 1}), todo("Call the dentist", CalendarDate{2026, 3, 2}, 54000),
                    todo("Deploy hook", CalendarDate{2026, 3, 6}, 32400), todo("Buy milk", std::nullopt),
                    todo("Water the plants", std::nullopt, {}, true)};
    ApiCall call;
    call.method = ApiMethod::Post;
    call.url = "https://hooks.example.com/services/hook";
    // Index 2 is "Deploy hook", so the order of the list above matters here.
    block_.todos[2].api_call = call;
    block_.notes = {"The spare key is under the mat"};
    // Each reminder has its due moment and its length in seconds, which must agree: 1200 is 20
    // minutes, due at 10:20, and 1500 is due at 10:25.
    engine_.reminders.reminders = {{"Time to stretch!", kMonday10 + 1200, 0, 1200, chat::ReminderKind::Plain},
                                   {"Break time!", kMonday10 + 1500, 0, 1500, chat::ReminderKind::Work}};
    page_state_.undo = tasks::PendingTaskUndo{todo("Book flights", std::nullopt), 0, 1e9f};
    // The editor is opened by position in the list: 1 is "Call the dentist", which has no web call
    // yet.
    page_state_.api_editor = tasks::open_api_call_editor(block_.todos, 1);
    page_state_.add_text = "pay rent friday 5pm";
  }

  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    if (pass_ == 31) block_.appearance = Appearance::Dark;
    if (pass_ == 56) {
      // Home, in a window tall enough for the agenda.
      block_.appearance = Appearance::Light;
      page_ = ui::kHomePage;
      send_window_command(ctx, ui::app_window_id(), ViewportCommand::inner_size({500, 760}));
    }
    if (pass_ == 81) {
      page_state_.api_editor.reset();  // the page alone
      page_ = ui::kTasksPage;
    }
    if (pass_ == 106) {
      // The web-call editor of the first row, after a failed "Send a test call".
      page_state_.api_editor = tasks::open_api_call_editor(block_.todos, 0);
      // The message is written straight into the editor's state, so the picture needs no call to
      // be made.
      page_state_.api_editor->message = "Add the address to call (https://...).";
      page_state_.undo.reset();
    }
    if (pass_ == 131) {
      // Clears every list and the half-typed text as well, so that the page shows its empty state.
      // The long lists at pass 156 also start from here.
      block_.todos.clear();
      page_state_.api_editor.reset();
      engine_.reminders.reminders.clear();
      block_.notes.clear();
      page_state_.undo.reset();
      page_state_.add_text.clear();
      page_ = ui::kTasksPage;
    }
    if (pass_ == 156) {
      // Long lists, scrolled to the foot of the page: the reminders and notes in sight are drawn, the rest stepped
      // over.
      block_.todos = {todo("Buy milk", std::nullopt)};
      // One reminder a minute from 10:10 on. The last, number 399, is 600 + 60 * 399 = 24540
      // seconds away, at 16:49, and both the due moment and the length follow the same sum.
      for (int i = 0; i < 400; ++i)
        engine_.reminders.reminders.push_back({"Reminder " + std::to_string(i), kMonday10 + 600 + 60 * i, 0,
                                               600.0f + 60.0f * static_cast<float>(i), chat::ReminderKind::Plain});
      for (int i = 0; i < 200; ++i) block_.notes.push_back("Note number " + std::to_string(i));
    }
    ui::AppWindowModel m = window_model(ctx);
    m.character_name = block_.companion;
    // This and the Home lambdas below refer to locals of this pass, so those must live until
    // show_app_window_viewport has drawn the page.
    m.pages[ui::kTasksPage] = [&](ui::Ui& ui) {
      ui::TasksPageModel tm{block_, page_state_, engine_.reminders.reminders, false, engine_.chat.transcript, clock_,
                            m.run_clock};
      tm.vault_unlocked = true;
      tm.vault_titles = {"Chat webhook", "Deploy key"};
      last_ = ui::show_tasks_tab(ui, tm);
      // ImGui applies a new scroll position on a later frame, and the greatest scroll follows the
      // content last laid out. It is therefore set on each pass, well ahead of the picture at 178.
      if (pass_ >= 156) ImGui::SetScrollY(ImGui::GetScrollMaxY());
    };
    // 36000 seconds is 10:00, the same time of day as the sheet's clock in UTC, the zone the test
    // sets.
    ui::HomeModel home{block_, 36000, false, false, [](std::uint8_t) { return true; }};
    home.quick_actions = [&](ui::Ui& ui) { ui::home_quick_actions(ui, false, 0, 0); };
    home.reminder_card = [&](ui::Ui& ui) {
      ui::show_reminder_form(ui, {page_state_.home_form, engine_.reminders.reminders, false, engine_.chat.transcript,
                                  clock_, "home"});
    };
    home.agenda_card = [&](ui::Ui& ui) {
      ui::show_home_agenda(ui, block_.todos, engine_.reminders.reminders, chat::local_now(clock_), clock_);
    };
    m.pages[ui::kHomePage] = [&](ui::Ui& ui) { ui::show_home_page(ui, home); };
    ui::show_app_window_viewport(ctx, m);

    // Two signs: lively, 1.3 s in, and calm, each in its own 400 by 280 window.
    for (int k = 0; k < 2; ++k) {
      ViewportSettings d;
      d.title = k == 0 ? "Zeppik reminder" : "Zeppik reminder calm";
      d.inner_size = Vec2{400, 280};
      d.position = Vec2{560, k == 0 ? 10.0f : 330.0f};
      d.decorations = false;
      d.transparent = true;
      d.resizable = false;
      d.active = false;
      // The index is part of the viewport's id, which keeps the two signs in separate windows. At
      // 10 and 330 down, with a height of 280, they do not overlap each other.
      show_window_now(ctx, viewport_id("signboard", static_cast<std::uint64_t>(k)), d, [&](Context& c) {
        c.painter().rect_filled({0, 0}, {400, 280}, 0, Color32::rgb(176, 200, 222));
        // The sign is laid out with the real width of the text in the current font, and with a
        // rough estimate when there is no font.
        const tasks::SignMeasure measure = [](std::string_view s, float size) {
          ImFont* font = ImGui::GetFont();
          return font ? font->CalcTextSizeA(size, FLT_MAX, 0, s.data(), s.data() + s.size()).x
                      : tasks::rough_text_width(s, size);
        };
        // The calm sign gets the longer message, so the pictures show both a short and a long
        // text.
        const std::string msg = k == 0 ? "Time to stretch!" : "Time to call the plumber about the kitchen sink!";
        tasks::paint_signboard(c.painter(),
                               {k, tasks::signboard_greeting(block_.name, false), msg, {200, 305}, 1, 1.3f, 10, 0},
                               measure);
      });
    }
    const std::pair<int, const char*> shots[] = {
        {28, "tasks_page_light"}, {53, "tasks_page_dark"}, {78, "home_cards"}, {103, "tasks_page_top"},
        {128, "tasks_api_editor"}, {153, "tasks_empty"}, {178, "tasks_long_lists_foot"}};
    for (auto [at, name] : shots) {
      if (pass_ == at) {
        const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/" + name + ".png";
        // Only a picture that was really saved is counted, so a failed one shows up as a wrong
        // number of shots in the test.
        if (testing_support::save_screen_png(path)) shots_->push_back(path);
      }
    }
    // The last picture is taken at pass 178, so closing from 180 on cuts none off.
    if (pass_ >= 180) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    ctx.request_repaint();
  }

 private:
  std::vector<std::string>* shots_;
  tasks::TasksPageState page_state_;
  ui::TasksPageRequests last_;
  int pass_ = 0;
};

TEST(TasksDisplay, RendersTheTasksPageTheHomeCardsAndTheSignboard) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  std::vector<std::string> shots;
  const RunResult r =
      testing_support::run_app_window(Vec2{860, 590}, [&] { return std::unique_ptr<App>(new TasksSheet(&shots)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  // One for each entry of the table in ui_pass, so a new scene has to raise this number too.
  ASSERT_EQ(shots.size(), 7u);
  // A path in the list is not enough: the file must exist and hold more than 1000 bytes, which an
  // empty or cut-off picture would not.
  for (const auto& s : shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik

/*
 * Drives the account, news, feedback and update work from the frame loop and builds the online
 * pages of the app window. Each frame step takes in whatever replies have come, while the pages
 * are closures drawn later with the window. What the user asks for in a page is mostly just
 * recorded in an OnlinePagesOut, and carry_out acts on it once drawing is over. All of it goes
 * through one lazily prepared OnlineState.
 */
#include "src/app/online_pass.h"
#include "src/app/online_ops.h"

#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/job_runner.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/say.h"
#include "src/app/state_file_hooks.h"
#include "src/desktop/tray_menu.h"
#include "src/online/feedback.h"
#include "src/ui/account_page.h"
#include "src/ui/app_window.h"
#include "src/ui/feedback_pane.h"
#include "src/ui/help_page.h"
#include "src/ui/whats_new_page.h"
#include "src/web/transport.h"
#include "src/app/app_window_state.h"
#include "src/desktop/desktop_state.h"
#include "src/online/state.h"

namespace zeppik {

namespace {

// The maker API's address (for a development server: ZEPPIK_MAKER_API, or a "maker_api" line of the state file),
// curl through the platform, and the desktop's secret store; set up on first use.
online::OnlineState& online_of(AppState& app) {
  online::OnlineState& o = *app.online;
  // The link is set up once per run, so a later change of the setting or the environment variable
  // has no effect until the next start.
  if (!o.linked) {
    o.linked = true;
    std::string setting;
    // The loop does not stop at a match, so the last such line wins, and the environment variable
    // then overrides it.
    for (const auto& line : app.block.unknown_lines)
      if (line.key == web::kMakerApiSettingKey) setting = line.value;
    if (const char* env = std::getenv("ZEPPIK_MAKER_API")) setting = env;
    o.account.link.base = web::maker_api_base_from_setting(setting);
    o.account.link.curl.platform = app.platform;
    if (app.platform) o.account.link.store = online::platform_session_store(app.platform);
  }
  return o;
}

// The hooks hold the app by reference and are made afresh for each use, so they must not be kept
// beyond the app's life.
online::AccountHooks hooks_of(AppState& app) {
  online::AccountHooks h;
  h.save_now = [&app] { save_state_file_now(app); };
  h.say = [&app](const std::string& line) { say_line_str(app, line); };
  h.pleased = [&app] { app.life.m.smile_until = app.life.m.clock + 4; };
  return h;
}

void open_link(AppState& app, const std::string& link) {
  // The platform call takes paths as well as links, so only https links are let through and
  // anything else is dropped silently.
  if (!app.platform || !web::is_https_url(link)) return;
  // The job gets its own share of the platform and a copy of the link, because it may still be
  // running after this call has returned.
  std::shared_ptr<Platform> platform = app.platform;
  try {
    program_jobs().start([platform, link] { (void)platform->open_path_or_url(link); });
  } catch (const std::system_error&) {
    // A link that cannot be opened now is left alone.
  }
}

}  // namespace

void account_news_feedback_step(AppState& app) {
  online::OnlineState& o = online_of(app);
  const online::AccountHooks hooks = hooks_of(app);
  online::handle_account_replies(o.account, app.block, hooks);
  if (online::news_fetch_step(o.news, app.block.news, app.life.m.clock, o.account.link)) save_state_file_now(app);
  online::take_feedback_answer(o.account, app.block, hooks);
  updates_step(app);
  // What's new keeps its snapshot only while it is shown.
  if (!app.app_window->open) o.unread_snapshot.reset();
}

void updates_step(AppState& app) {
  online::OnlineState& o = online_of(app);
  // The request is read and cleared together, so one press asks for one check.
  const bool asked = o.update_check_asked;
  o.update_check_asked = false;
  const online::CheckOutcome outcome = online::update_check_step(o.updates, app.block.update_checks, asked,
                                                                 app.life.m.clock, kProgramVersion, o.account.link);
  const std::optional<online::Release>& found = o.updates.found;
  // Announcing depends on the version alone. With 1.2 announced, finding 1.2 again only refreshes
  // its page link, finding 1.3 is announced anew, and finding none withdraws the announcement.
  if (!found && o.announced) {
    o.announced.reset();
  } else if (found && (!o.announced || o.announced->version != found->version)) {
    say_line(app, online::update_ready_line(found->version));
    if (app.chat_side) app.chat_side->engine.reminders.waiting_sign_text = std::string("Update ready!");
    o.announced_at = app.life.m.clock;
    o.announced = found;
  } else if (found && o.announced) {
    o.announced->page = found->page;
  }
  // The tray row names the announced release (the menu may be built after the announcement).
  if (app.desktop->menu) {
    const std::string label = o.announced ? online::update_menu_label(o.announced->version, kProgramVersion)
                                          : std::string(desktop::kUpdateLabel);
    // Only a label that differs is written, so the menu is not refreshed in every frame.
    for (desktop::MenuRow& r : app.desktop->menu->rows)
      if (r.role == desktop::RowRole::update && r.label != label) {
        r.label = label;
        app.desktop->menu->refresh_mode = 2;
      }
  }
  if (outcome == online::CheckOutcome::up_to_date) say_line(app, online::up_to_date_line(kProgramVersion));
  if (outcome == online::CheckOutcome::failed) say_line_str(app, online::kCheckFailedLine);
  // A check that finds a release announced earlier says it again. If it was announced in this very
  // frame, announced_at equals the clock and the line is not said twice.
  if (outcome == online::CheckOutcome::newer && o.announced && o.announced_at != app.life.m.clock)
    say_line(app, online::update_ready_line(o.announced->version));
}

void check_or_install_update(AppState& app) {
  online::OnlineState& o = online_of(app);
  if (o.announced) {
    say_line(app, online::opening_release_line(o.announced->version));
    return open_link(app, o.announced->page);
  }
  // Nothing is fetched here; the next updates_step picks the request up and reports how it went.
  o.update_check_asked = true;
}

struct OnlinePagesOut {
  std::vector<online::NewsItem> items;
  ui::AccountPageRequests account;
  std::optional<std::string> clicked_link;
  bool send_feedback = false;
  bool whats_new_drawn = false;
};

OnlinePages::OnlinePages(AppState& app, ui::AppWindowModel& m, ui::HelpModel& help)
    : app_(app), out_(std::make_unique<OnlinePagesOut>()) {
  online::OnlineState& o = online_of(app);
  // Taken once per frame, so the unread count and the What's new page work from the same list.
  out_->items = current_news(app);
  m.unread_news = static_cast<unsigned>(online::unread_news_count(out_->items, app.block.news_seen));
  m.signed_in = online::kept_account(app.block) != nullptr;
  // The page closures keep this bare pointer, so they may run only while this OnlinePages exists.
  OnlinePagesOut* out = out_.get();
  m.pages[ui::kAccountPage] = [&app, &o, out](ui::Ui& ui) {
    // The first-show session check, then the page.
    online::first_show_session_check(o.account, app.block, hooks_of(app));
    ui::AccountPageModel pm{o.account.page, online::kept_account(app.block), o.account.page.pending_reply != nullptr,
                            online::run_only_session(o.account, app.block)};
    out->account = ui::show_account_page(ui, pm);
  };
  m.pages[ui::kWhatsNewPage] = [&app, &o, out](ui::Ui& ui) {
    out->whats_new_drawn = true;
    // The snapshot holds what was unread on opening, and the page reads it right after this call,
    // so the call has to come first.
    if (online::open_whats_new(o.unread_snapshot, out->items, app.block.news_seen)) save_state_file_now(app);
    out->clicked_link = ui::show_whats_new_page(ui, out->items, *o.unread_snapshot);
  };
  help.feedback = [&app, &o, out](ui::Ui& ui) {
    ui::FeedbackPaneModel fm{o.account.feedback, online::kept_account(app.block) != nullptr};
    out->send_feedback = ui::show_feedback_pane(ui, fm);
  };
}

// Defined here because the unique_ptr needs the complete OnlinePagesOut to delete it, and the
// header only declares that type.
OnlinePages::~OnlinePages() = default;

void OnlinePages::carry_out(bool left_whats_new) {
  AppState& app = app_;
  online::OnlineState& o = *app.online;
  // The snapshot is dropped only if the page was not drawn in this frame as well, so a page still
  // on screen keeps its marks.
  if (left_whats_new && !out_->whats_new_drawn) o.unread_snapshot.reset();
  if (out_->clicked_link) open_link(app, *out_->clicked_link);
  if (out_->send_feedback) {
    const std::string os = app.platform ? app.platform->os_version() : std::string();
    online::send_feedback(o.account, app.block, kProgramVersion, os);
  }
  // Only the first action of the Account page that applies in a frame is done.
  const ui::AccountPageRequests& r = out_->account;
  online::AccountSide& side = o.account;
  if (r.submit_logged_out) {
    online::submit_logged_out_form(side, app.block);
  } else if (r.confirm_code) {
    online::submit_confirm_code(side, app.block);
  } else if (r.new_confirm_code) {
    online::request_new_confirm_code(side, app.block);
  } else if (r.submit_change) {
    online::submit_change_form(side, app.block);
  } else if (r.change_send_again) {
    online::change_code_send_again(side.page);
  } else if (r.log_out) {
    online::log_out(side, app.block, hooks_of(app));
  }
}

}  // namespace zeppik

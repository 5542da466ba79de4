// The app window under a private Xvfb: a few chat lines and cards, screenshots in light and dark to look at; the
// sign of replies that came while the chat was scrolled up.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "chat/chat_fixture.h"
#include "src//chat/brain.h"
#include "src/chat/task_commands.h"
#include "src/ui/app_window.h"
#include "support/app_window_app.h"
#include "support/app_window_run.h"
#include "support/xvfb.h"

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
using testing_support::run_tool;

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

struct Outcome {
  int app_window_frames = 0;
  bool had_requests = false;
  std::vector<std::string> shots;
  bool keys_sent = false;
  std::string sent_text;   // the input text when the window asked to send
  bool user_line = false, reply_said = false, reminder_card = false;
  int closed_at = 0;       // the pass in which Ctrl+W cleared the open flag
};

class ChatWindowApp : public testing_support::AppWindowApp {
 public:
  explicit ChatWindowApp(Outcome* o) : AppWindowApp(1), o_(o) {
    block_.companion = "Zeppik";
    block_.mode = AppMode::Work;
    block_.look.hair_style = HairStyle::Bob;
    block_.look.gender = Gender::Female;
    auto& c = engine_.chat;
    c.transcript.push_back({0, "Hi! I'm Zeppik. Ask me anything, or tell me what to remember."});
    c.transcript.push_back({1, "remind me to stretch in 20 minutes"});
    c.transcript.push_back({0, "Got it! I'll remind you in twenty minutes."});
    ui::add_chat_card(c, "kept", "Reminder scheduled", 5, "stretch · at 3:20 pm · in Tasks, under Reminders", 0);
    c.cards.back().undo = chat::UndoCancelReminder{"stretch", 1000};
    c.transcript.push_back({1, "add pay rent friday to my list"});
    c.transcript.push_back({0, "Added to your list: pay rent (Friday)."});
    ui::add_chat_card(c, "kept", "To-do saved", 4, "pay rent · due Friday · in Tasks", 0);
    ui::add_chat_card(c, "chat_api", "Weather check", 1, "Asking the weather service...", 0);
    c.pending_reply = chat::PendingReply{"Sure!", 5, {}};
  }

  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    if (pass_ == 40) {
      block_.appearance = Appearance::Dark;
      engine_.chat.pending_reply.reset();
      engine_.chat.input = "add buy milk";  // heard so far, while the microphone listens
    }
    if (pass_ == 62) {
      // A fresh conversation: the greeting and the phrases to try.
      block_.appearance = Appearance::Light;
      engine_.chat.transcript.resize(1);
      engine_.chat.cards.clear();
      engine_.chat.input.clear();
      notice_ = false;
      engine_.chat.input_focus_request = true;
    }
    // Without a window manager nothing moves the keyboard focus: give it to the app window, then click the field.
    if (pass_ == 82) {
      run_tool({"xdotool", "search", "--name", "Talk to Zeppik", "windowfocus"});
      run_tool({"xdotool", "mousemove", "200", "528", "click", "1"});
    }
    if (pass_ == 84) o_->keys_sent = run_tool({"xdotool", "type", "--delay", "10", "remind me to stretch in 20 minutes"});
    if (pass_ == 90) o_->keys_sent &= run_tool({"xdotool", "key", "Return"});
    // The chat engine answers after its thinking delay; the reply's commands run then.
    chat::ChatContext cx{engine_, block_, rng_, static_cast<float>(ctx.time()), clock_, host_};
    if (auto reply = chat::take_due_reply(engine_.chat, cx.now)) {
      chat::push_chat_line(engine_.chat, 0, reply->text);
      for (const auto& c : reply->commands) chat::run_task_command(cx, c);
      o_->reply_said = true;
      shot_at_ = pass_ + 10;
    }
    if (pass_ == shot_at_) {
      const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/app_window_reply.png";
      if (testing_support::save_screen_png(path)) o_->shots.push_back(path);
      o_->keys_sent &= run_tool({"xdotool", "key", "ctrl+w"});
    }
    if (open_) {
      ui::AppWindowModel m = window_model(ctx);
      m.character_name = block_.companion;
      if (notice_) m.mode_notice = std::string("Work mode");
      if (pass_ > 40 && pass_ <= 60) m.voice = ui::VoiceState::Listening;
      auto r = ui::show_app_window_viewport(ctx, m);
      if (pass_ < 80) o_->had_requests |= r.send_message || r.take_back.has_value();
      if (r.send_message && o_->sent_text.empty()) {
        o_->sent_text = engine_.chat.input;
        chat::ChatContext cx{engine_, block_, rng_, m.run_clock, clock_, host_};
        chat::handle_chat_message(cx);
        o_->user_line = !engine_.chat.transcript.empty() && engine_.chat.transcript.back().who == 1 &&
                        engine_.chat.pending_reply.has_value();
      }
      if (!open_ && !o_->closed_at) o_->closed_at = pass_;
      ++o_->app_window_frames;
    }
    const std::pair<int, const char*> shots[] = {{30, "light"}, {60, "dark"}, {80, "welcome"}};
    for (auto [at, name] : shots) {
      if (pass_ == at) {
        const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/app_window_" + name + ".png";
        if (testing_support::save_screen_png(path)) o_->shots.push_back(path);
      }
    }
    if (o_->closed_at && pass_ == o_->closed_at + 3) {
      for (const auto& c : engine_.chat.cards) o_->reminder_card |= c.title == "Reminder scheduled";
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    }
    if (ctx.time() > 30 && pass_ % 50 == 0) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    ctx.request_repaint();
  }

 private:
  Outcome* o_;
  bool notice_ = true;
  int pass_ = 0;
  int shot_at_ = -1;
  std::uint64_t rng_ = 7;
  chat::testing::RecordingHost host_;
};

TEST(AppWindowDisplay, OpensAndRendersTheChatPage) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  Outcome o;
  const RunResult r =
      testing_support::run_app_window(Vec2{860, 580}, [&] { return std::unique_ptr<App>(new ChatWindowApp(&o)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_GE(o.app_window_frames, 80);
  // Screenshots (light, dark, a fresh chat, the reply) are kept in the build folder to look at.
  EXPECT_FALSE(o.had_requests);
  for (const auto& s : o.shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
  if (!o.keys_sent) GTEST_SKIP() << "xdotool could not send keys";
  EXPECT_EQ(o.sent_text, "remind me to stretch in 20 minutes");  // typed into the field, Return asks to send
  EXPECT_TRUE(o.user_line);
  EXPECT_TRUE(o.reply_said);
  EXPECT_TRUE(o.reminder_card);
  EXPECT_GT(o.closed_at, 0);  // Ctrl+W closed the window
}

// The Chat page's scroll area in the window being drawn.
ImGuiWindow* chat_scroll_area() {
  for (ImGuiWindow* w : GImGui->Windows)
    if (std::string(w->Name).find("/##chat_scroll") != std::string::npos) return w;
  return nullptr;
}

bool at_end(const ImGuiWindow* w) { return w && w->ScrollMax.y > 0 && w->Scroll.y >= w->ScrollMax.y - 1; }

struct RepliesOutcome {
  bool long_enough = false;       // the transcript is taller than the view
  bool stuck_at_start = false;    // the page opened at its end
  bool stayed_up = false;         // a reply while scrolled up left the view where it was
  bool sign_took_it_down = false; // a click on the sign scrolled to the end
  bool followed = false;          // at the end, a reply kept the view at the end
  bool wheel_reached_end = false; // the wheel brought the view down by hand
  bool sign_gone = false;         // scrolled up again with nothing new, a click there moves nothing
  bool sent_took_it_down = false; // scrolled up, a line the user sent brought the view to the end
  bool clicks_sent = true;
  std::vector<std::string> shots;
};

// A long conversation, scrolled up while replies come; the pointer and the wheel as a person uses them.
class NewRepliesApp : public testing_support::AppWindowApp {
 public:
  explicit NewRepliesApp(RepliesOutcome* o) : AppWindowApp(1), o_(o) {
    block_.companion = "Zeppik";
    for (int i = 0; i < 16; ++i) {
      chat::push_chat_line(engine_.chat, 1, "what's on my list for today, number " + std::to_string(i + 1) + "?");
      chat::push_chat_line(engine_.chat, 0, "Three things: call the bank, water the plants and pay rent.");
    }
  }

  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    ui::AppWindowModel m = window_model(ctx);
    m.character_name = block_.companion;
    auto& chat = engine_.chat;
    (void)show_window_now(ctx, ui::app_window_id(), ui::app_window_declaration(m.character_name), [&](Context& inner) {
      auto r = ui::show_app_window(inner, m);
      ImGuiWindow* area = chat_scroll_area();
      if (!area) return r;
      const ImVec2 origin = ImGui::GetMainViewport()->Pos;
      // The sign sits centred at the foot of the view.
      const int sign_x = static_cast<int>(area->Pos.x - origin.x + area->Size.x / 2);
      const int sign_y = static_cast<int>(area->Pos.y - origin.y + area->Size.y - 24);
      const int middle_y = static_cast<int>(area->Pos.y - origin.y + area->Size.y / 2);
      switch (pass_) {
        case 20:
          o_->long_enough = area->ScrollMax.y > 0;
          o_->stuck_at_start = at_end(area);
          ImGui::SetScrollY(area, 0);
          break;
        case 30: chat::push_chat_line(chat, 0, "Oh, and the dentist at 3."); break;
        case 40: {
          o_->stayed_up = area->Scroll.y == 0;
          const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/chat_new_replies.png";
          if (testing_support::save_screen_png(path)) o_->shots.push_back(path);
          o_->clicks_sent &= pointer({"mousemove", "--window", "%1", std::to_string(sign_x), std::to_string(sign_y),
                                      "click", "1"});
          break;
        }
        case 60: {
          o_->sign_took_it_down = at_end(area);
          const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/chat_new_replies_read.png";
          if (testing_support::save_screen_png(path)) o_->shots.push_back(path);
          chat::push_chat_line(chat, 0, "And the plants are thirsty.");
          break;
        }
        case 70:
          o_->followed = at_end(area);
          ImGui::SetScrollY(area, 0);
          break;
        case 80: chat::push_chat_line(chat, 0, "One more: pay rent by Friday."); break;
        case 90:
          o_->clicks_sent &= pointer({"mousemove", "--window", "%1", std::to_string(sign_x), std::to_string(middle_y),
                                      "click", "--repeat", "60", "--delay", "5", "5"});
          break;
        case 120:
          o_->wheel_reached_end = at_end(area);
          ImGui::SetScrollY(area, 0);
          break;
        case 130:
          o_->clicks_sent &= pointer({"mousemove", "--window", "%1", std::to_string(sign_x), std::to_string(sign_y),
                                      "click", "1"});
          break;
        case 150: o_->sign_gone = area->Scroll.y == 0; break;
        case 155: chat::push_chat_line(chat, 1, "and what about tomorrow?"); break;
        case 165: {
          o_->sent_took_it_down = at_end(area);
          const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/chat_sent_while_scrolled_up.png";
          if (testing_support::save_screen_png(path)) o_->shots.push_back(path);
          break;
        }
        default: break;
      }
      return r;
    });
    if (pass_ >= 167 || (ctx.time() > 30 && pass_ % 50 == 0))
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    ctx.request_repaint();
  }

 private:
  // xdotool, aimed at the app window.
  static bool pointer(std::vector<std::string> action) {
    std::vector<std::string> args{"xdotool", "search", "--name", "^Talk to Zeppik$"};
    args.insert(args.end(), action.begin(), action.end());
    return run_tool(args);
  }

  RepliesOutcome* o_;
  int pass_ = 0;
};

TEST(AppWindowDisplay, RepliesThatComeWhileScrolledUpShowASignThatTakesTheViewDown) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  RepliesOutcome o;
  const RunResult r =
      testing_support::run_app_window(Vec2{860, 580}, [&] { return std::unique_ptr<App>(new NewRepliesApp(&o)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  ASSERT_TRUE(o.long_enough);
  EXPECT_TRUE(o.stuck_at_start);
  EXPECT_TRUE(o.stayed_up);
  for (const auto& s : o.shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
  if (!o.clicks_sent) GTEST_SKIP() << "xdotool could not send the pointer";
  EXPECT_TRUE(o.sign_took_it_down);
  EXPECT_TRUE(o.followed);
  EXPECT_TRUE(o.wheel_reached_end);
  EXPECT_TRUE(o.sign_gone);
  EXPECT_TRUE(o.sent_took_it_down);
}

}  // namespace
}  // namespace zeppik

/*
 * Decides which offers of help may come, shows the chosen one as a card beside the character and
 * carries out the answer. make_offer stores the card in the life state, and offer_card_window_step
 * then places and draws it on each pass and hands a pressed button to answer_offer. The card's
 * answer field steers all of this: 255 means no card, 2 a card still waiting, 1 accepted and 0
 * declined. An accepted offer changes a setting, opens a window or goes through the chat as a
 * typed request would.
 */
#include "src/tasks/day/day_state.h"
#include "src/app/offer_window.h"
#include "src/app/offer_ops.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <set>
#include <string>

#include "src/app/act_checks.h"
#include "src/app/app_state.h"
#include "src/app/home_ops.h"
#include "src/app/chat_side.h"
#include "src/app/life_ops.h"
#include "src/app/pass_host.h"
#include "src/app/say.h"
#include "src/app/vault_ops.h"
#include "src/chat/brain.h"
#include "src/chat/reminders.h"
#include "src/tools/offer_hooks.h"
#include "src/tools/window_plan.h"
#include "src/ui/app_window.h"
#include "platform/runners.h"
#include "src/app/app_window_state.h"
#include "src/app/levels_state.h"
#include "src/tools/desk_items.h"
#include "src/tools/desk_tools_state.h"

namespace zeppik {

namespace {

constexpr const char* kOfferTitle = "Zeppik offers";

bool overlaps(const WindowInfo& a, const WindowInfo& b) {
  // The comparisons are strict, so windows that only touch don't overlap: one from x 0 to 100 and
  // one starting at 100 fail the test.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Replaces the text in the chat's input and asks for the focus, but sends nothing: the user
// finishes the sentence.
void open_chat_with(AppState& app, const char* text) {
  app.app_window->open = true;
  app.app_window->tab = ui::kChatPage;
  app.chat_side->engine.chat.input = text;
  app.chat_side->engine.chat.input_focus_request = true;
  app.app_window->reset_chat_input_state = true;
}

// Unlike open_chat_with, this sends the text at once, so the chat's own command handling does the
// work.
void send_through_chat(AppState& app, const char* text) {
  ChatCall call(app);
  chat::send_chat_text(call.cx, text);
}

// The card's content: the drawing, and the button pressed this frame (1 accept, 0 decline, 2 none).
uint8_t offer_card_content(Context& ctx, const life::OfferCard& card, float appear, float age, float facing, bool armed) {
  uint8_t result = 2;
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  // The ImGui window covers the whole viewport, so the card's button corners can be used as
  // offsets from the viewport's corner.
  ImGui::SetNextWindowPos(vp->Pos);
  ImGui::SetNextWindowSize(vp->Size);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin("##offer", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse);
  // Begin has already read the padding, so the style can be restored before the content is laid
  // out.
  ImGui::PopStyleVar();
  std::array<bool, 2> hover{false, false};
  const bool closing = card.answer != 2;
  // The buttons exist only while the card waits and has almost fully appeared; a closing card
  // can't be pressed again.
  if (!closing && appear > 0.9f) {
    const Vec2 mins[2] = {life::kAcceptMin, life::kDeclineMin}, maxs[2] = {life::kAcceptMax, life::kDeclineMax};
    for (int i = 0; i < 2; ++i) {
      ImGui::SetCursorScreenPos(ImVec2(vp->Pos.x + mins[i].x, vp->Pos.y + mins[i].y));
      ImGui::PushID(i);
      const bool clicked = ImGui::InvisibleButton("offer", ImVec2(maxs[i].x - mins[i].x, maxs[i].y - mins[i].y));
      hover[i] = ImGui::IsItemHovered();
      ImGui::PopID();
      if (hover[i]) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
      // InvisibleButton reports a click on release, while IsMouseClicked reports the press, so the
      // press on a hovered button is already enough. An unarmed card ignores both.
      if (armed && (clicked || (hover[i] && ImGui::IsMouseClicked(0)))) result = i == 0 ? 1 : 0;
    }
  }
  // Without a font the text width is estimated from its bytes: ten bytes at size 20 give 0.52 * 20
  // * 10 = 104.
  ImFont* font = ImGui::GetFont();
  life::paint_offer_card(ctx.painter(), card.kind, closing, hover, appear, age, facing,
                         [font](std::string_view t, float size) {
                           return font ? font->CalcTextSizeA(size, FLT_MAX, 0, t.data(), t.data() + t.size()).x
                                       : 0.52f * size * static_cast<float>(t.size());
                         });
  ImGui::End();
  return result;
}

}  // namespace

bool count_overlapping_windows(const AppState& app) {
  const WindowList set = tools::list_screen_windows(app.life_pass.windows, app.life_pass.displays, 9);
  int count = 0;
  for (std::size_t i = 1; i < set.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (overlaps(set[i], set[j])) {
        ++count;
        // One overlap is enough, so a window counts once however many earlier ones it meets. The
        // first in the list is never counted: five windows piled up give 4 and pass, four give 3
        // and don't.
        break;
      }
  return count >= 4;
}

bool count_window_apps(const AppState& app) {
  // Once a setup has been saved, this offer no longer comes.
  if (!app.block.setups.empty()) return false;
  std::set<std::string> names;
  // The set keeps one entry for each owner, so three windows of the same app count as one.
  for (const auto& w : app.life_pass.windows) names.insert(w.owner_name);
  return names.size() >= 3;
}

// A watched calendar's event starts later than now and at most five minutes from now.
bool meeting_starts_within_five_minutes(const AppState& app) {
  if (!app.block.calendar) return false;
  const float now = app.life.m.clock;
  // Event starts are compared on the life clock: at 1000, a start at 1300 qualifies, while 1000
  // and 1301 don't.
  for (const day::CalendarEvent& e : app.day->calendar_events)
    if (e.event.start > now && e.event.start - now <= 300) return true;
  return false;
}

// The desk items hold a spotlight on a window (or one that follows the front window).
bool spotlighting(const AppState& app) {
  const tools::DeskItemsState& s = app.desk_tools->desk;
  return s.target_pid != 0 || s.target_app.has_value() || s.follow;
}

std::array<bool, life::kOfferKinds> available_offer_kinds(const AppState& app, const WallClock& clock) {
  std::array<bool, life::kOfferKinds> out{};
  OfferConditions cond;
  cond.spotlight = meeting_starts_within_five_minutes(app) && !spotlighting(app);
  cond.tidy_windows = count_overlapping_windows(app);
  cond.save_window_setup = count_window_apps(app);
  // The stored number is checked against the range before the cast; one outside it means that
  // there was no earlier offer.
  const std::optional<OfferKind> last =
      app.life.last_offer_kind < life::kOfferKinds ? std::optional<OfferKind>(static_cast<OfferKind>(app.life.last_offer_kind))
                                                   : std::nullopt;
  for (uint8_t k = 0; k < life::kOfferKinds; ++k)
    out[k] = offer_available(last, app, cond, static_cast<OfferKind>(k), clock);
  // Offers lead only to work this build can do.
  if (!tools::downloads_tidy_ready()) out[5] = false;
  // Kinds 5 and 7 are the ones that answer_offer turns into the downloads and screenshot requests.
  if (!tools::screenshot_ready()) out[7] = false;
  return out;
}

bool make_offer(AppState& app) {
  const FixedWallClock wall(pass_wall_seconds(app));
  const auto kind = life::pick_offer_kind(available_offer_kinds(app, wall), app.rng.s);
  // With no kind to offer, the state stays untouched, including the last kind and the card.
  if (!kind) return false;
  // Kept so that the next choice can take the previous offer into account.
  app.life.last_offer_kind = *kind;
  life::OfferCard card;
  card.answer = 2;
  card.shown_at = app.life.m.clock;
  card.kind = *kind;
  app.life.offer = card;
  return true;
}

void answer_offer(AppState& app, uint8_t answer) {
  life::OfferCard& card = app.life.offer;
  // Only a waiting card can be answered, and only with 0 or 1, so a second press or the "nothing
  // pressed" value 2 has no effect.
  if (card.answer != 2 || answer > 1) return;
  const float now = app.life.m.clock;
  // The answer and its time are stored before the work begins; from here on the card counts as
  // closing.
  card.answer = answer;
  card.answered_at = now;
  if (answer == 0) {
    play_effect(app, "dismiss", 0.3f);
    if (card.kind == 8) {
      // Either answer to this kind records that the question was asked; the accepting case below
      // sets the same flag.
      app.block.lasso_asked = true;
      say_casually(app, life::kLassoDeclineLine);
    } else {
      say_casually(app, life::kOfferDeclineLine);
    }
    return;
  }
  app.life.m.smile_until = now + 2;
  // The vault is handled apart and returns before the chime.
  if (card.kind == 0) {
    open_vault_window(app);
    say_casually(app, "Opening your vault!");
    return;
  }
  play_effect(app, "chime", 0.3f);
  auto& reminders = app.chat_side->engine.reminders;
  switch (card.kind) {
    case 1: {
      ChatCall call(app);
      chat::start_work_timer(call.cx);
      say_casually(app, "Focus time! 25 minutes, then a break.");
      break;
    }
    case 2:
      app.block.water_reminders = true;
      // The hour counts from the acceptance, not from an older nudge.
      reminders.last_water_nudge = now;
      say_casually(app, "Done: I'll remind you to drink water every hour.");
      break;
    case 3:
      open_chat_with(app, "add a task to ");
      say_casually(app, "What needs doing?");
      break;
    case 4:
      open_chat_with(app, "");
      say_casually(app, "I'm all ears!");
      break;
    case 5: send_through_chat(app, "tidy my downloads"); break;
    case 6:
      app.block.stand_reminders = true;
      // With water reminders on, the last stand nudge is dated half an hour back, which sets the
      // two rhythms apart: at 5000 it becomes 3200. Otherwise the count starts now.
      reminders.last_stand_nudge = app.block.water_reminders ? now - 1800 : now;
      say_casually(app, "Done: I'll nudge you to stand and stretch every hour.");
      break;
    case 7: send_through_chat(app, "take a screenshot"); break;
    case 8:
      app.block.lasso_windows = true;
      app.block.lasso_asked = true;
      say_casually(app, "Yee-haw! Now and then, while you're away. (Settings turns it off.)");
      break;
    case 9: send_through_chat(app, "spotlight whatever I'm using"); break;
    case 10: send_through_chat(app, "tidy my windows"); break;
    // Kinds without a case of their own end here and ask for a name for the window setup.
    default:
      open_chat_with(app, "save my windows as ");
      say_casually(app, "What should I call it? \"coding\", \"writing\"...");
      break;
  }
}

void offer_card_window_step(AppState& app, PassHost& host) {
  life::OfferCard& card = app.life.offer;
  if (card.answer == 255 || app.life_pass.hidden) return;
  const float now = app.life.m.clock;
  const float appear = life::offer_appear(card, now);
  // A card that is barely visible gets no window at all on this pass.
  if (appear <= 0.01f) return;
  const CharacterMotion& m = app.life.m;
  const ScreenRect& screen = life::current_screen(app.life, app.life_pass.life_in);
  // Reduced to exactly 1 or -1 for placing and drawing the card; zero counts as 1.
  const float facing = m.facing >= 0 ? 1.0f : -1.0f;
  const Vec2 origin = life::offer_card_origin(m.x, m.y, facing, screen);
  bool inside = false;
  // The left and top edges belong to the card, the right and bottom ones don't. Without a known
  // pointer position it counts as outside.
  if (const auto& p = app.life_pass.life_in.pointer)
    inside = p->x >= origin.x && p->y >= origin.y && p->x < origin.x + life::kOfferCardSize.x &&
             p->y < origin.y + life::kOfferCardSize.y;
  const bool armed = life::offer_buttons_armed(card, now, inside);

  const ViewportId id = viewport_id("offer");
  ViewportSettings decl = scene_declaration(kOfferTitle, life::kOfferCardSize, false);
  decl.position = origin;
  // Sent on each pass that shows the card, since its origin follows the character's position.
  host.send_command(id, ViewportCommand::outer_position(origin));
  app.levels->declared_windows.push_back({id, kOfferTitle});
  const float age = now - card.shown_at;
  // Stays 2 unless the ImGui content reports a button. The plain painter path below has no
  // buttons, so it can't answer the card.
  uint8_t result = 2;
  if (Context* ctx = host.ui_context()) {
    show_window_now(*ctx, id, decl,
                    [&](Context& c) { result = offer_card_content(c, card, appear, age, facing, armed); });
  } else {
    host.show_window(id, decl, [&](Painter& p) {
      life::paint_offer_card(p, card.kind, card.answer != 2, {false, false}, appear, age, facing);
    });
  }
  // The answer is applied after drawing, so the card doesn't change while it is being painted.
  if (result <= 1) answer_offer(app, result);
}

}  // namespace zeppik

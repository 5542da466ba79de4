/*
 * Draws one frame of the app window and gathers what the user asked for into a request struct,
 * while view state such as the page, the focus flags and the input text is written straight into
 * the model. show_app_window stacks full-width strips from the top, pins the chat input to the
 * bottom edge and gives the page the height that remains. The strips go through panel, which
 * leaves its right edge in a thread-local that their content reads for right alignment, so that
 * content has to run inside panel. The transcript draws just the rows near the view and feeds
 * their measured heights back to a row layout. Clicks in it are collected first and become
 * requests once its scroll area has ended.
 */
#include "src/ui/app_window.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "src/ui/portrait.h"

namespace zeppik::ui {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// 55 points: the 34-point round buttons, the 10-point margins above and below them, and one more.
// show_app_window uses it both as the least height of the input strip and as the height it takes
// off the central area, so the two meet without a gap.
constexpr float kInputPanelHeight = 34 + 10 + 10 + 1;

// The right edge (screen x) of the content of the panel being laid out.
thread_local float t_panel_right = 0;
// Room from the cursor to the right edge of the panel now being laid out. At least 1, so a cursor
// already past the edge never gives a zero or negative width.
float panel_avail() { return std::max(1.0f, t_panel_right - ImGui::GetCursorScreenPos().x); }

// The order is left, right, top, bottom, which matters because callers fill it by position: {14,
// 12, 10, 6} is 14 left, 12 right, 10 above and 6 below.
struct Margin {
  float l, r, t, b;
};

// A full-width strip: `fill` behind the content laid out inside the margins, a line under it; at least
// `min_height` tall.
float panel(Ui& ui, Margin m, Color32 fill, bool line_on_top, const std::function<void()>& content,
            float min_height = 20.0f) {
  Painter& p = ui.painter();
  // The background has to lie under the content, but its height is known only once the content is
  // laid out. An empty shape therefore holds its place in the paint order, and the real one
  // replaces it further down.
  const std::size_t slot = p.add(NoopShape{});
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetWindowWidth();
  // Set before the content runs, because header_row, tab_strip, notice_strip and the chat input
  // measure from it. It is not restored afterwards, so the value stands until the next panel call.
  t_panel_right = start.x + width - m.r;
  ImGui::SetCursorScreenPos(ImVec2(start.x + m.l, start.y + m.t));
  ImGui::BeginGroup();
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(1.0f, width - m.l - m.r));
  content();
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
  // Measured from the inner top edge to the bottom of the group. With margins of 10 above and 6
  // below and content 40 tall, the strip becomes 56; a lower result is raised to min_height.
  const float content_h = ImGui::GetItemRectMax().y - (start.y + m.t);
  const float h = std::max(min_height, content_h + m.t + m.b);
  ListShape list;
  list.shapes.push_back(RectShape{{start.x, start.y}, {start.x + width, start.y + h}, 0, fill, {}});
  // The line is one point thick and drawn around its centre, so half a point inwards keeps all of
  // it inside the strip.
  const float ly = line_on_top ? start.y + 0.5f : start.y + h - 0.5f;
  list.shapes.push_back(LineSegmentShape{{Vec2{start.x, ly}, Vec2{start.x + width, ly}}, {1, pal(kLine)}});
  p.shapes()[slot] = Shape(std::move(list));
  // The next strip starts at the left edge right under this one. The empty item makes the parent
  // window count the strip's full height; because any item also moves the cursor on by the item
  // spacing, the position is set a second time after it.
  ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + h));
  ImGui::Dummy(ImVec2(0, 0));
  ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + h));
  return h;
}

// True for mouse movement, the wheel, typed characters, a mouse button going down or up, and a key
// in the frame it goes down. A key's down duration is exactly 0 in that first frame alone, so a
// key that is merely held does not count.
bool any_input_this_frame() {
  const ImGuiIO& io = ImGui::GetIO();
  if (io.MouseDelta.x != 0 || io.MouseDelta.y != 0 || io.MouseWheel != 0 || io.MouseWheelH != 0) return true;
  if (io.InputQueueCharacters.Size > 0) return true;
  for (int b = 0; b < 5; ++b) {
    if (io.MouseClicked[b] || io.MouseReleased[b]) return true;
  }
  for (int k = 0; k < IM_ARRAYSIZE(io.KeysDown); ++k) {
    if (io.KeysDownDuration[k] == 0.0f) return true;
  }
  return false;
}

// Takes 0xRRGGBB; the casts drop the higher bits. For 0x3F5CC0 the shifts give 0x3F, 0x3F5C cut to
// 0x5C, and 0xC0, which is red 63, green 92, blue 192.
Color32 hexc(std::uint32_t v) {
  return Color32::rgb(static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v));
}

// ---- header ----

// The status line cut at a word, with an ellipsis, to what fits in `room` points (left of the mode switcher).
std::string fitted_status(Ui& ui, std::string text, float room) {
  if (text_size(ui, text, 11.5f).x <= room) return text;
  for (;;) {
    const std::size_t cut = text.rfind(' ');
    if (cut == std::string::npos || cut == 0) return text;
    text.erase(cut);
    // No separator dot is left hanging at the end.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\u00b7") == 0) text.erase(text.size() - 2);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text_size(ui, text + "\u2026", 11.5f).x <= room) return text + "\u2026";
  }
}

// The right-hand controls are placed by hand from the panel's right edge. Their widths are
// therefore worked out before the status line is drawn, and the status gets what is left between
// them and the mode dot.
void header_row(Ui& ui, AppWindowModel& m, AppWindowRequests& out) {
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(36, 36));
  paint_portrait(ui.painter(), m.block.look, at.x + 18, at.y + 18, 18);
  ImGui::SameLine();
  ImGui::BeginGroup();
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(5, 0));
  ImGui::Dummy(ImVec2(0, 1));
  label(ui, m.character_name, 14, pal(kText), true);
  const ImVec2 dot = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(7, 14));
  ui.painter().circle_filled({dot.x + 3.5f, dot.y + 7}, 3.5f, mode_colour(static_cast<std::uint8_t>(m.block.mode)));
  ImGui::SameLine();
  // Right end: the mode switcher, then the sound button; the status line stops short of them.
  float switcher_w = 4;
  // This sum has to agree with the layout in mode_switcher: the label and 36 points for each
  // button, the card's side margins of 2 and 2 (the starting 4), and two gaps of 2 between three
  // buttons. Labels 50, 60 and 30 wide give 4 + 86 + 96 + 66 + 4 = 256. If the two drift apart,
  // the switcher runs into the sound button or leaves a hole.
  for (std::uint8_t mode = 0; mode < 3; ++mode) switcher_w += text_size(ui, mode_label(mode), 12.5f).x + 36;
  switcher_w += 2 * 2;
  // The button is 30 wide with 8 before it. Without a button this is 0, and the switcher moves
  // right up to the panel's edge.
  const float mute_w = m.mute_button ? 30 + 8 : 0;
  const float right = t_panel_right;
  StatusFacts f{static_cast<std::uint8_t>(m.block.mode), m.driving, m.at_desk, m.anything_running,
                m.playing_game, m.riding};
  const float room = right - mute_w - switcher_w - 8 - ImGui::GetCursorScreenPos().x;
  label(ui, fitted_status(ui, status_line_text(f), room), 11.5f, pal(kFaintText));
  ImGui::PopStyleVar();
  ImGui::EndGroup();

  ImGui::SameLine();
  ImGui::SetCursorScreenPos(ImVec2(right - mute_w - switcher_w, at.y + 2));
  std::optional<std::uint8_t> wanted;
  mode_switcher(ui, static_cast<std::uint8_t>(m.block.mode), wanted);
  // mode_switcher fills this only for a click on a mode other than the current one, so an
  // untouched switcher leaves the request as it was.
  if (wanted) out.switch_mode = wanted;
  if (m.mute_button) {
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(right - 30, at.y + 3));
    m.mute_button(ui);
  }
}

// ---- tab row ----

void tab_strip(Ui& ui, AppWindowModel& m) {
  // Lays out the tabs from the left and the page buttons from the right. Both write m.page
  // directly, and since this runs before the central area is drawn, a clicked page appears in the
  // same frame.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 0));
  auto shown_tab = [&](std::size_t i) {
    // A page that has no drawing function is not built and gets no tab. The chat is drawn by this
    // window itself, so it needs no entry, and the third tab also stays when the fun moves page is
    // there.
    const std::uint8_t target = tab_target(i, m.page);
    return target == kChatPage || m.pages[target] || (i == 2 && m.pages[kFunMovesPage]);
  };
  // Each tab is its label and 40 points (the icon and the margins); when every tab is there the margins shrink so
  // that the row leaves room for the Settings, Account and Help buttons at its right end.
  float labels = 0;
  int tabs = 0;
  for (std::size_t i = 0; i < 5; ++i)
    if (shown_tab(i)) labels += text_size(ui, kTabs[i].label, 13.5f).x + 2, ++tabs;
  int right_buttons = 0;
  for (std::uint8_t page : {kSettingsPage, kAccountPage, kHelpPage}) right_buttons += m.pages[page] ? 1 : 0;
  const float room = t_panel_right - ImGui::GetCursorScreenPos().x - 32.0f * right_buttons - 6;
  // Shares the spare width among the tabs, within 34 to 40 points each. With five tabs and labels
  // summing to 245, a room of 420 gives 35; a room of 500 would give 51 and is held at 40, and one
  // of 380 would give 27 and is held at 34. The check on tabs avoids dividing by zero.
  const float pad = tabs > 0 ? std::clamp((room - labels) / tabs, 34.0f, 40.0f) : 40.0f;
  bool first = true;
  for (std::size_t i = 0; i < 5; ++i) {
    const std::uint8_t target = tab_target(i, m.page);
    if (!shown_tab(i)) continue;
    if (!first) ImGui::SameLine();
    first = false;
    const bool selected = tab_selected(i, m.page);
    const std::string_view lab = kTabs[i].label;
    const float lw = text_size(ui, lab, 13.5f).x;
    // All the tabs use the same button label, so the index is what keeps their ImGui IDs apart.
    ImGui::PushID(static_cast<int>(i));
    const bool clicked = ImGui::InvisibleButton("##tab", ImVec2(lw + pad, 40));
    ImGui::PopID();
    const Rect r = item_rect();
    const Rect shrunk{{r.min.x + 2, r.min.y + 6}, {r.max.x - 2, r.max.y - 6}};
    Painter& p = ui.painter();
    // The larger disc in the header's own colour leaves a one-point ring around the red dot, which
    // separates it from the icon painted nearby.
    if (i == 0 && m.unread_news > 0) {
      p.circle_filled({r.min.x + 24, r.min.y + 11}, 4.5f, pal(kHeaderFill));
      p.circle_filled({r.min.x + 24, r.min.y + 11}, 3.5f, pal(kRed));
    }
    if (i == 3) remember_spot("welcome_spot_tasks", shrunk);
    if (!selected && ImGui::IsItemHovered()) p.rect_filled(shrunk.min, shrunk.max, 8, pal(kHoverFill));
    if (item_has_keyboard_focus()) p.rect_stroke(shrunk.min, shrunk.max, 8, {2, focus_ring_colour(pal(kAccent))});
    paint_icon(p, rect_centred({r.min.x + 17, r.centre().y}, {16, 16}), static_cast<IconKind>(kTabs[i].icon),
               selected ? pal(kAccent) : pal(kFaintText));
    paint_text(ui, {r.min.x + 30, r.centre().y}, TextAlign::LeftCenter, lab, 13.5f,
               selected ? pal(kText) : pal(kMutedText));
    if (selected) p.rect_filled({r.min.x + 8, r.max.y - 2.5f}, {r.max.x - 8, r.max.y}, 2, pal(kAccent));
    hand_cursor_on_hover();
    if (clicked) m.page = target;
  }
  ImGui::PopStyleVar();

  // The Settings, Account and Help buttons, right-aligned.
  struct RightButton {
    std::uint8_t page;
    IconKind icon;
    const char* id;
  };
  const RightButton buttons[3] = {
      {kSettingsPage, IconKind::gear, "settings"}, {kAccountPage, IconKind::person, "account"}, {kHelpPage, IconKind::help, "help"}};
  int shown = 0;
  for (const auto& b : buttons) shown += m.pages[b.page] ? 1 : 0;
  if (shown == 0) return;
  // The last item submitted is the last tab's button, so its top is the top of the row. An ImGui
  // item added between the tab loop and this line would shift the buttons on the right.
  const ImVec2 row = ImGui::GetItemRectMin();
  // Buttons are 30 wide with gaps of 2, so three take 94 points. The loop steps by 32, which puts
  // the third at x + 64 and its right side exactly on the panel's edge.
  float x = t_panel_right - (30.0f * shown + 2.0f * (shown - 1));
  for (const auto& b : buttons) {
    if (!m.pages[b.page]) continue;
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(x, row.y + 5));
    std::string tip;
    if (b.page == kSettingsPage) {
      tip = m.update_ready_version ? "Settings: Zeppik " + *m.update_ready_version + " is ready to install" : "Settings";
    } else if (b.page == kAccountPage) {
      tip = m.signed_in ? "Your Zeppik account" : "Sign up for a Zeppik account";
    } else {
      tip = "Help, feedback and about";
    }
    if (header_icon_button(ui, b.id, b.icon, m.page == b.page, tip)) m.page = b.page;
    const Rect r = item_rect();
    if (b.page == kSettingsPage && m.update_ready_version) {
      ui.painter().circle_filled({r.max.x - 6, r.min.y + 6}, 4.5f, pal(kHeaderFill));
      ui.painter().circle_filled({r.max.x - 6, r.min.y + 6}, 3.5f, pal(kRed));
    }
    if (b.page == kHelpPage) remember_spot("welcome_spot_help", r);
    x += 32;
  }
}

// ---- strips ----

void notice_strip(Ui& ui, AppWindowModel& m, AppWindowRequests& out) {
  // One strip serves two messages: while something is running, its Stop button takes the place of
  // a mode notice. The caller opens the strip only when at least one of the two applies.
  CardFrame f;
  f.rounding = 8;
  f.shadow = false;
  f.max_width = panel_avail();
  if (m.anything_running) {
    f.fill = pal(kRedTint);
    f.margin_lt = {10, 4};
    f.margin_rb = {10, 4};
    framed(ui, f, [&] {
      ImGui::AlignTextToFramePadding();
      label(ui, "Something's on: a show, a game or the weather.", 12.5f, pal(kText));
      ImGui::SameLine();
      ButtonLook stop;
      stop.bold = true;
      stop.text = Color32::rgb(255, 255, 255);
      stop.fill = pal(kRed);
      stop.hover_fill = scale_channels(pal(kRed), 0.9f);
      // The hover colour stays opaque whatever the scaling does to alpha.
      stop.hover_fill.a = 255;
      if (styled_button(ui, "Stop", stop, "Stop whatever's going on (shows, games, weather, dancing)")) {
        out.stop_all_activity = true;
      }
    });
  } else if (m.mode_notice) {
    f.fill = mode_notice_tint(static_cast<std::uint8_t>(m.block.mode));
    f.margin_lt = {10, 5};
    f.margin_rb = {10, 5};
    framed(ui, f, [&] {
      label(ui, mode_notice_label(*m.mode_notice), 12.5f, pal(kText));
      ImGui::SameLine();
      // An empty item stretches the card across the strip. The 10 taken off is the card's own
      // right margin, and the limit at 0 covers a notice that already reaches that far.
      ImGui::Dummy(ImVec2(std::max(0.0f, t_panel_right - 10 - ImGui::GetCursorScreenPos().x), 1));
    });
  }
}

// Needs save_problem_text to be set, since it is read without a check; the caller shows the strip
// only then.
void save_problem_strip(Ui& ui, AppWindowModel& m, AppWindowRequests& out) {
  label(ui, *m.save_problem_text, 12.5f, pal(kText), false, true);
  if (hint_box(ui, "Copy my tasks and notes", "Copies them as text, to paste somewhere safe")) {
    const std::string text = copy_tasks_and_notes_text(m.block.todos, m.block.notes, chat::local_now(m.clock));
    ImGui::SetClipboardText(text.c_str());
    out.say = "Copied your tasks and notes. Paste them somewhere safe!";
  }
  // When the block could not be read at the start, saving is not offered here and copying the text
  // is the one action left.
  if (!m.block.read_failed_at_start) {
    ImGui::SameLine();
    if (hint_box(ui, "Try saving now")) out.save_now = true;
  }
}

// ---- chat input row ----

void round_button_disc(Ui& ui, Rect r, Color32 fill) { ui.painter().circle_filled(r.centre(), 17, fill); }

// Draws the field, the microphone and the send button, then settles at the end what the clicks and
// Return mean, because the same gesture sends typed text or ends voice input depending on the
// voice state.
void chat_input_row(Ui& ui, AppWindowModel& m, AppWindowRequests& out) {
  auto& chat = m.chat.chat;
  const bool text = has_text(chat.input);
  const bool voice_on = m.voice != VoiceState::Off;
  const std::string hint = chat_input_hint(m.voice, m.block.voice_send_after, m.character_name);
  // While voice input is on, Return ends it even when the field does not have the keyboard. Key
  // repeat is turned off, so holding the key counts once.
  const bool return_anywhere =
      voice_on && (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                   ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false));

  // The field.
  const float field_w = std::max(60.0f, panel_avail() - 84);
  CardFrame box;
  box.fill = pal(kCardFill);
  box.stroke = Stroke{1, pal(kLine)};
  box.rounding = 17;
  box.margin_lt = {14, 7};
  box.margin_rb = {8, 7};
  box.shadow = false;
  box.max_width = field_w;
  // Has to be the ID that the input field below gets, because it is compared with the active item.
  const ImGuiID field_id = ImGui::GetID("##chat-input");
  // An active ImGui text field edits its own copy of the text, which would overwrite a change made
  // to chat.input from outside. Dropping the active state discards that copy, and the focus
  // request then gives the field the keyboard again with the new text. The flag works once.
  if (m.reset_chat_input_state) {
    m.reset_chat_input_state = false;
    if (ImGui::GetActiveID() == field_id) {
      ImGui::ClearActiveID();
      chat.input_focus_request = true;
    }
  }
  bool entered = false;
  // A field focused for the user (a started "remind me to ", dictated words) is continued, not typed over: the
  // cursor goes to the end of its text instead of the whole text being selected.
  const ImGuiID to_end_id = ImGui::GetID("##chat-input-to-end");
  framed(ui, box, [&] {
    if (chat.input_focus_request) {
      chat.input_focus_request = false;
      ImGui::SetKeyboardFocusHere();
      // Kept in ImGui's storage because the field may become active in a later frame than the
      // request. The flag waits there until the callback, which runs while the field is active,
      // uses it up.
      ImGui::GetStateStorage()->SetBool(to_end_id, true);
    }
    FontScope fs(ui, 13.5f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    // The box's margins of 14 and 8 come off its width, so the text field fills it exactly.
    ImGui::SetNextItemWidth(field_w - 14 - 8);
    // Captures nothing, so that it can be passed as a plain function pointer; the storage ID
    // reaches it through the user data pointer to to_end, which outlives the call. Putting the
    // cursor and both selection ends at the text's length undoes the select-all that comes with
    // keyboard focus.
    const auto cursor_to_end = [](ImGuiInputTextCallbackData* data) {
      ImGuiStorage* storage = ImGui::GetStateStorage();
      const ImGuiID id = *static_cast<const ImGuiID*>(data->UserData);
      if (storage->GetBool(id)) {
        storage->SetBool(id, false);
        data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
      }
      return 0;
    };
    ImGuiID to_end = to_end_id;
    entered = ImGui::InputTextWithHint("##chat-input", hint.c_str(), &chat.input,
                                       ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackAlways,
                                       cursor_to_end, &to_end);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
  });
  // The framed box is the last item here, and its place and height centre both 34-point buttons on
  // it. For a box 28 tall the offset is -3, so the buttons begin 3 points above its top.
  const float row_top = ImGui::GetItemRectMin().y;
  const float row_h = ImGui::GetItemRectSize().y;

  // The microphone.
  ImGui::SameLine(0, 8);
  ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, row_top + (row_h - 34) * 0.5f));
  const bool mic_clicked = ImGui::InvisibleButton("##mic", ImVec2(34, 34));
  {
    const Rect r = item_rect();
    Color32 fill;
    if (voice_on) {
      // The brightness swings between 0.5 and 1.0, about once every 1.26 seconds (two pi divided
      // by 5). This is why a repaint is requested in every frame while voice input is on.
      const float k = 0.75f + 0.25f * std::sin(5.0f * static_cast<float>(ImGui::GetTime()));
      fill = scale_channels(pal(kRed), k);
    } else {
      fill = ImGui::IsItemHovered() ? pal(kHoverFill) : pal(kButtonFill);
    }
    round_button_disc(ui, r, fill);
    paint_icon(ui.painter(), rect_centred(r.centre(), {18, 18}), IconKind::mic,
               voice_on ? Color32::rgb(255, 255, 255) : pal(kMutedText));
    hand_cursor_on_hover();
    tooltip_on_hover(voice_on ? "Stop and send" : "Talk to me (click again to send)");
    if (voice_on && ui.ctx()) ui.ctx()->request_repaint();
  }
  if (mic_clicked) out.toggle_voice_input = true;

  // The send button.
  ImGui::SameLine(0, 8);
  ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, row_top + (row_h - 34) * 0.5f));
  bool send_clicked = false;
  if (text) {
    // A real button exists only when there is text to send. Otherwise an empty item of the same
    // size holds its place, so the row does not shift as the user begins typing.
    send_clicked = ImGui::InvisibleButton("##send", ImVec2(34, 34));
  } else {
    ImGui::Dummy(ImVec2(34, 34));
  }
  {
    const Rect r = item_rect();
    const bool hovered = ImGui::IsItemHovered();
    round_button_disc(ui, r, text ? (hovered ? pal(kAccentHover) : pal(kAccent)) : pal(kButtonFill));
    paint_icon(ui.painter(), rect_centred(r.centre(), {18, 18}), IconKind::arrow_up,
               text ? Color32::rgb(255, 255, 255) : pal(kFaintText));
    if (text) hand_cursor_on_hover();
    if (hovered) ImGui::SetTooltip("Send (Return)");
  }

  // With voice input on, the send button and Return both end it, and the typed text is not sent by
  // them. With it off they send, provided the field holds text; Return in an empty field does
  // nothing. The last branch covers Return pressed outside the field and is skipped when the
  // microphone click has already made the request.
  if (send_clicked || entered) {
    if (voice_on) {
      out.toggle_voice_input = true;
    } else if (text) {
      out.send_message = true;
      chat.input_focus_request = true;  // keep typing
    }
  } else if (return_anywhere && !mic_clicked) {
    out.toggle_voice_input = true;
  }
}

// ---- chat page ----

void character_face(Ui& ui, bool show, const Look& look) {
  // The 28 points are taken even when no face is shown, so that later bubbles of a group line up
  // under the first.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(28, 28));
  if (show) paint_portrait(ui.painter(), look, at.x + 14, at.y + 14, 14);
  ImGui::SameLine();
}

void chat_card_badge(Ui& ui, const chat::ChatCard& card, Color32 badge, Color32 icon, float time) {
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(30, 30));
  Painter& p = ui.painter();
  const float cx = at.x + 15, cy = at.y + 15;
  p.circle_filled({cx, cy}, 14, badge);
  // Any state without a case of its own gets the tick; of the states that card_colours lists,
  // these are 2 and 4.
  switch (card.state) {
    case 0:
    case 5:
      p.circle_stroke({cx, cy}, 7, {1.8f, icon});
      p.line_segment({cx, cy}, {cx, cy - 4.5f}, {1.8f, icon});
      p.line_segment({cx, cy}, {cx + 3.5f, cy}, {1.8f, icon});
      break;
    case 1: paint_spinner_arc(p, rect_centred({cx, cy}, {14, 14}), 5 * time, icon, 2); break;
    case 3:
      p.line_segment({cx - 4, cy - 4}, {cx + 4, cy + 4}, {2.2f, icon});
      p.line_segment({cx - 4, cy + 4}, {cx + 4, cy - 4}, {2.2f, icon});
      break;
    case 6: paint_text(ui, {cx, cy}, TextAlign::CenterCenter, "?", 16, icon, true); break;
    case 7:
      p.line(glyph_arc_points({cx, cy}, 0, 12), {1.8f, icon});
      p.line({{cx + 2, cy - 8.5f}, {cx + 5, cy - 5}, {cx + 1, cy - 3}}, {1.8f, icon});
      break;
    default: p.line({{cx - 5, cy + 0.5f}, {cx - 1.5f, cy + 4}, {cx + 5.5f, cy - 4}}, {2.2f, icon}); break;
  }
}

std::string_view card_answer(const chat::ChatCard& card) { return card.answer; }

// Draws the inside of a card and returns true in the frame Undo is clicked. The caller passes the
// colour pair from card_colours: strong for the symbol and the state word, soft for the badge and
// the reply box.
bool chat_card_body(Ui& ui, const chat::ChatCard& card, Color32 strong, Color32 soft, float time) {
  chat_card_badge(ui, card, soft, strong, time);
  ImGui::SameLine();
  ImGui::BeginGroup();
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 1));
  label(ui, card.title, 13.5f, pal(kText), false, false);
  ImGui::SameLine();
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 2);
  label(ui, card_state_word(card.state), 11.5f, strong);
  if (!card.detail.empty()) label(ui, card.detail, 12.5f, pal(kMutedText), false, true);
  ImGui::PopStyleVar();
  ImGui::EndGroup();
  const std::string_view answer = card_answer(card);
  if (!answer.empty()) {
    space(6);
    CardFrame box;
    box.fill = soft;
    box.rounding = 8;
    box.margin_lt = {8, 6};
    box.margin_rb = {8, 6};
    box.shadow = false;
    framed(ui, box, [&] {
      // The card's address sets this child window apart from the ones in other cards, so each
      // reply scrolls on its own.
      ImGui::PushID(&card);
      // The box is as tall as the wrapped reply and 4 points, up to 220: a reply of 100 gives 104,
      // while one of 400 gives 220 and scrolls. The 16 is the frame's left and right margins of 8.
      ImGui::BeginChild("##reply", ImVec2(std::max(40.0f, ImGui::GetContentRegionAvail().x - 16),
                                          std::min(220.0f, text_size(ui, answer, 11.5f, false,
                                                                     ImGui::GetContentRegionAvail().x - 16).y + 4)));
      {
        PaintLayer layer(ui);
        label(ui, answer, 11.5f, pal(kText), false, true);
      }
      ImGui::EndChild();
      ImGui::PopID();
    });
    ButtonLook copy;
    copy.text_size = 11.5f;
    copy.text = pal(kText);
    copy.fill = pal(kButtonFill);
    copy.hover_fill = pal(kHoverFill);
    copy.padding = {8, 3};
    // The clipboard call wants a terminated string, which a string_view does not promise, hence
    // the temporary copy.
    if (styled_button(ui, "Copy", copy, "Copy the reply")) ImGui::SetClipboardText(std::string(answer).c_str());
  }
  bool undo = false;
  if (card.undo) {
    space(4);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + 36);
    ButtonLook soft_look;
    soft_look.text_size = 12.5f;
    soft_look.text = pal(kText);
    soft_look.fill = pal(kButtonFill);
    soft_look.hover_fill = pal(kHoverFill);
    soft_look.padding = {10, 4};
    ImGui::PushID(&card);
    undo = styled_button(ui, "Undo", soft_look, "Take back exactly this one");
    ImGui::PopID();
  }
  return undo;
}

// What was clicked while the transcript was drawn; show_chat_page acts on it afterwards. undo is
// an index into chat.cards, and phrase points into kTryPhrases, which lives as long as the
// program.
struct TranscriptResult {
  std::optional<std::size_t> undo;
  std::optional<std::string_view> phrase;
  bool open_accessibility = false;
};

constexpr std::string_view kTryPhrases[5] = {"Brief me", "Add pay rent friday to my list",
                                             "Remind me to stretch in 20 minutes", "Tell me a joke", "What can you do?"};

void show_transcript(Ui& ui, AppWindowModel& m, TranscriptResult& res) {
  const auto& chat = m.chat.chat;
  const Look& look = m.block.look;
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 3));
  const float avail = ImGui::GetContentRegionAvail().x;
  const float widest = widest_bubble(avail);
  TranscriptLayout frame_layout;  // a window without a kept layout lays everything out each frame
  TranscriptLayout& layout = m.transcript_layout ? *m.transcript_layout : frame_layout;
  // Has to come before rows() is read, so that the rows match the current lines, cards and width.
  layout.refresh(chat.transcript, chat.cards, chat.lines_pushed, avail);
  layout.frame_started();
  const std::vector<TranscriptRow>& rows = layout.rows();
  // Only the rows in view (and a quarter of a view either side) are drawn; the others are stepped over by their
  // heights.
  const float start = ImGui::GetCursorPosY();
  const float view = ImGui::GetWindowHeight();
  // Both limits are measured from the top of the first row. With a view 400 tall, scrolled to 1000
  // and start at 0, rows between 900 and 1500 are drawn.
  const float top = ImGui::GetScrollY() - start - 0.25f * view, bottom = ImGui::GetScrollY() - start + 1.25f * view;
  std::optional<std::size_t> previous;
  for (const std::size_t r : layout.rows_to_draw(top, bottom)) {
    const TranscriptRow& row = rows[r];
    // Neighbouring rows simply follow on from the cursor. A jump is needed only where rows were
    // left out: before a first drawn row that is not row 0, or after a gap.
    if (!previous ? r > 0 : r != *previous + 1) ImGui::SetCursorPosY(start + layout.offset(r));
    previous = r;
    const float y = ImGui::GetCursorPosY();
    layout.row_drawn();
    if (row.space_before > 0) space(row.space_before);
    if (row.kind == TranscriptRow::Kind::Card) {
      if (chat_card_frame(ui, chat.cards[row.index], m.run_clock)) res.undo = row.index;
    } else {
      const auto& line = chat.transcript[row.index];
      if (row.from_user) {
        chat_bubble(ui, line.text, true, row.starts_group, row.ends_group, widest);
      } else {
        character_face(ui, row.starts_group, look);
        chat_bubble(ui, line.text, false, row.starts_group, row.ends_group, widest);
      }
    }
    // The height runs from before the space above the row to the cursor after it, so it includes
    // that space and the item spacing. Offsets taken from the layout then agree with rows that
    // were really drawn.
    layout.measured(r, ImGui::GetCursorPosY() - y);
  }
  // When the last row was not drawn, the cursor still moves to the end of all the rows. Otherwise
  // the scroll range would shrink to the drawn part, and what follows would land among the rows.
  if (!previous || *previous + 1 != rows.size()) ImGui::SetCursorPosY(start + layout.total_height());
  const bool last_was_character_line =
      !rows.empty() && rows.back().kind == TranscriptRow::Kind::Line && !rows.back().from_user;
  if (chat.pending_reply) {
    if (!last_was_character_line) space(8);
    // The dots count as the next line of a group: straight after a line of the character's they
    // get neither a face nor extra space, while after a user's line, a card or nothing at all they
    // get the face.
    const bool face = chat.transcript.empty() || chat.transcript.back().who != 0 || !last_was_character_line;
    character_face(ui, face, look);
    // The dots' picture changes only at their steps: the window is drawn again then, not every frame.
    typing_bubble(ui, typing_dots_time(m.run_clock));
    if (ui.ctx()) ui.ctx()->request_repaint_after(typing_dots_next_step_in(m.run_clock));
  }
  if (m.accessibility_hint_until > m.run_clock) {
    space(6);
    // The width of a face and the item spacing, so the link starts where the bubbles do.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + 28 + 8);
    if (accent_text(ui, "Open Accessibility Settings",
                    "Your desktop's accessibility settings: switch Zeppik on there")) {
      res.open_accessibility = true;
    }
  }
  if (!layout.has_user_line() && !chat.pending_reply) {
    space(18);
    show_chat_greeting(ui, look, m.character_name);
    space(10);
    label(ui, "Try saying", 11.5f, pal(kFaintText));
    const float left = ImGui::GetCursorPosX();
    const float right = ImGui::GetContentRegionMax().x;
    for (std::size_t i = 0; i < 5; ++i) {
      if (i > 0) {
        const float w = text_size(ui, kTryPhrases[i], 12.5f).x + 24;
        // Going on to the same line first shows where the pill would start. If it would pass the
        // right edge, that line is ended and the pill begins a new one: from 330, a pill 100 wide
        // reaches 430 and wraps when the edge is at 400.
        ImGui::SameLine(0, 6);
        if (ImGui::GetCursorPosX() + w > right) {
          ImGui::NewLine();
          ImGui::SetCursorPosX(left);
        }
      }
      if (pill_button(ui, kTryPhrases[i])) res.phrase = kTryPhrases[i];
    }
  }
  space(4);
  ImGui::PopStyleVar();
}

// Carries the sign from its layout, which comes before the transcript, to its painting, which
// comes after. By then its button is no longer the last item, so its place and hover state have to
// be kept here.
struct NewRepliesSign {
  Rect rect;
  std::string text;
  bool hovered = false;
  bool clicked = false;
};

// The sign's place (centred at the foot of the scroll area's view) and its click.
NewRepliesSign new_replies_sign(Ui& ui, std::uint64_t unseen) {
  NewRepliesSign sign;
  sign.text = new_replies_label(unseen);
  const Vec2 size{text_size(ui, sign.text, 12.5f).x + 28, 28};
  // Positions inside a scroll area move with its content, so the scroll offset is added to keep
  // the sign still in the view. Scrolled to 1000 in a view 400 tall, the sign 28 high is placed at
  // 1000 + 400 - 28 - 10 = 1362.
  ImGui::SetCursorPos(ImVec2(std::max(0.0f, (ImGui::GetWindowWidth() - size.x) * 0.5f),
                             ImGui::GetScrollY() + ImGui::GetWindowHeight() - size.y - 10));
  sign.clicked = ImGui::InvisibleButton("##new_replies", im2(size));
  sign.hovered = ImGui::IsItemHovered();
  sign.rect = item_rect();
  hand_cursor_on_hover();
  tooltip_on_hover("Scroll down to the newest");
  return sign;
}

void paint_new_replies_sign(Ui& ui, const NewRepliesSign& sign) {
  Painter& p = ui.painter();
  p.rect_filled(sign.rect.min + Vec2{0, 2}, sign.rect.max + Vec2{0, 2}, 14, pal(kSoftShadow));
  p.add(RectShape{sign.rect.min, sign.rect.max, 14, sign.hovered ? pal(kSelectionFill) : pal(kCardFill),
                  {1, pal(kLine)}});
  paint_text(ui, sign.rect.centre(), TextAlign::CenterCenter, sign.text, 12.5f, pal(kAccent));
}

}  // namespace

// ---- public pieces ----

void show_chat_page(Ui& ui, AppWindowModel& m, AppWindowRequests& out) {
  const auto frame = static_cast<std::uint64_t>(ImGui::GetFrameCount());
  auto stored = read_chat_last_seen();
  if (stored && stored->last > frame) stored.reset();  // left by an earlier window of this context's address
  // until is a frame number: up to and including that frame the view is held at the end, whatever
  // its scroll position. The record is written back on every call so that the next frame can go on
  // from it.
  const ChatLastSeen seen = next_chat_last_seen(stored, frame);
  write_chat_last_seen(seen);

  TranscriptResult res;
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
  ImGui::BeginChild("##chat_scroll", ImVec2(0, 0), false);
  {
    PaintLayer layer(ui);
    // Read before this frame's lines are laid out, so it tells whether the view was at the end
    // before anything new arrived. The one point of slack allows for fractional scroll positions.
    const bool at_bottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1;
    // A line the user just sent brings the view down to the end, wherever it was scrolled to.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID sent_key = ImGui::GetID("##user_lines_sent");
    // ImGui's storage holds an int, so the counter is cut to 31 bits to stay non-negative. Only a
    // difference matters: with 4 stored and 5 now, just_sent is true for this one frame. The
    // current value is also the default, so the first frame does not look like a new line.
    const auto sent = static_cast<int>(m.chat.chat.user_lines_sent & 0x7fffffff);
    const bool just_sent = storage->GetInt(sent_key, sent) != sent;
    storage->SetInt(sent_key, sent);
    const bool follows_end = at_bottom || just_sent || frame <= seen.until;
    const std::uint64_t unseen = unseen_replies(chat_replies_seen(), m.chat.chat.character_lines_said, follows_end);
    // Replies that came while the view was scrolled up: a sign at the foot of the view, laid out before the lines so
    // that it takes the pointer over the line under it, and painted over them.
    std::optional<NewRepliesSign> sign;
    if (unseen > 0) sign = new_replies_sign(ui, unseen);
    // Laying out the sign moved the cursor to the foot of the view; the transcript has to begin at
    // the top again.
    ImGui::SetCursorPos(ImVec2(0, 0));
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(0.0f);
    show_transcript(ui, m, res);
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    if (sign) paint_new_replies_sign(ui, *sign);
    // The group makes the whole transcript the last item, and 1.0 brings its bottom edge to the
    // foot of the view. ImGui applies the scroll in the next frame.
    if (follows_end || (sign && sign->clicked)) ImGui::SetScrollHereY(1.0f);
  }
  ImGui::EndChild();
  ImGui::PopStyleColor();

  const auto& cards = m.chat.chat.cards;
  // Cards in an open state keep the page drawn about 16 times a second; without one, this asks for
  // no repaint.
  if (ui.ctx() && std::any_of(cards.begin(), cards.end(), [](const chat::ChatCard& c) { return card_state_open(c.state); })) {
    ui.ctx()->request_repaint_after(0.06);
  }
  if (res.open_accessibility) out.open_accessibility_pane = true;
  if (res.undo) out.take_back = res.undo;
  if (res.phrase) {
    // A suggestion takes the same way as typed text: it replaces whatever is in the input field
    // and is then sent from there.
    m.chat.chat.input = std::string(*res.phrase);
    out.send_message = true;
  }
}

std::string mode_notice_label(std::string_view notice) { return "\u2713  " + std::string(notice); }

// Returns true only when a mode other than the current one was clicked, and only then writes
// requested. The button widths, gaps and margins here are added up again in header_row, so a
// change has to be made in both places.
bool mode_switcher(Ui& ui, std::uint8_t current, std::optional<std::uint8_t>& requested) {
  struct Mode {
    const char* tooltip;
    IconKind icon;
  };
  static constexpr Mode kModes[3] = {{"Hang out with Zeppik.", IconKind::heart},
                                     {"Stay focused and organized.", IconKind::briefcase},
                                     {"Have some fun.", IconKind::star}};
  bool clicked_any = false;
  CardFrame f;
  f.fill = pal(kButtonFill);
  f.rounding = 10;
  f.margin_lt = {2, 2};
  f.margin_rb = {2, 2};
  f.shadow = false;
  framed(ui, f, [&] {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 0));
    for (std::uint8_t mode = 0; mode < 3; ++mode) {
      if (mode) ImGui::SameLine();
      const std::string_view lab = mode_label(mode);
      const float lw = text_size(ui, lab, 12.5f).x;
      ImGui::PushID(mode);
      const bool clicked = ImGui::InvisibleButton("##mode", ImVec2(lw + 36, 28));
      ImGui::PopID();
      const Rect r = item_rect();
      const bool is_current = mode == current;
      Painter& p = ui.painter();
      if (is_current) {
        p.rect_filled(r.min + Vec2{0, 1}, r.max + Vec2{0, 1}, 8, pal(kSoftShadow));
        p.add(RectShape{r.min, r.max, 8, pal(kCardFill), {1, pal(kLine)}});
      } else if (ImGui::IsItemHovered()) {
        p.rect_filled(r.min, r.max, 8, pal(kHoverFill));
      }
      paint_icon(p, rect_centred({r.min.x + 15, r.centre().y}, {15, 15}), kModes[mode].icon,
                 is_current ? mode_colour(mode) : pal(kFaintText));
      paint_text(ui, {r.min.x + 26, r.centre().y}, TextAlign::LeftCenter, lab, 12.5f,
                 is_current ? pal(kText) : pal(kMutedText));
      tooltip_on_hover(kModes[mode].tooltip);
      hand_cursor_on_hover();
      if (clicked && !is_current) {
        requested = mode;
        clicked_any = true;
      }
    }
    ImGui::PopStyleVar();
  });
  return clicked_any;
}

// Builds the outline clockwise on screen from the left end of the top-left corner. A rounded
// corner gives seven points over a quarter turn, and a radius of 0 gives just the corner itself.
std::vector<Vec2> rounded_rect_points(Rect r, float tl, float tr, float br, float bl) {
  std::vector<Vec2> v;
  auto corner = [&](Vec2 c, float rad, float a0) {
    if (rad <= 0) {
      v.push_back(c);
      return;
    }
    for (int i = 0; i <= 6; ++i) {
      const float a = a0 + (kPi / 2) * static_cast<float>(i) / 6.0f;
      v.push_back({c.x + rad * std::cos(a), c.y + rad * std::sin(a)});
    }
  };
  // No radius may exceed half the shorter side, or neighbouring corners would cross. In a
  // rectangle of 20 by 10, a radius of 16 becomes 5.
  const float lim = std::min(r.width(), r.height()) * 0.5f;
  tl = std::min(tl, lim), tr = std::min(tr, lim), br = std::min(br, lim), bl = std::min(bl, lim);
  // Angles grow clockwise because y points down. Starting at pi, the first point is on the left
  // edge, and a quarter turn later the last is on the top edge; each further corner starts where
  // the one before stopped turning.
  corner({r.min.x + tl, r.min.y + tl}, tl, kPi);
  corner({r.max.x - tr, r.min.y + tr}, tr, 1.5f * kPi);
  corner({r.max.x - br, r.max.y - br}, br, 0);
  corner({r.min.x + bl, r.max.y - bl}, bl, 0.5f * kPi);
  return v;
}

void chat_bubble(Ui& ui, std::string_view text, bool from_user, bool round_top, bool round_bottom, float max_width) {
  const Color32 fill = from_user ? pal(kAccent) : pal(kCardFill);
  const Color32 ink = from_user ? pal(kTextOnAccent) : pal(kText);
  const float wrap = std::max(1.0f, max_width - 28);
  // Broken at blanks only, so a quoted word keeps its comma: "walk", stays on its line.
  const std::string lines = wrapped_text(ui, text, 13.5f, wrap);
  const ImVec2 ts = text_size(ui, lines, 13.5f);
  // The text sits 13 points in from each side and 8 from the top and bottom. Wrapping took 28 off
  // the width where this adds 26, so with a max_width of 400, lines kept to 372 give a bubble of
  // at most 398.
  const Vec2 size{ts.x + 26, ts.y + 16};
  ImVec2 at = ImGui::GetCursorScreenPos();
  // The user's bubbles end at the right edge of the content: with the edge at 480, one 200 wide
  // starts at 280. One wider than the room stays at the cursor instead of running off to the left.
  if (from_user) {
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    at.x = std::max(at.x, right - size.x);
  }
  const Rect r{{at.x, at.y}, {at.x + size.x, at.y + size.y}};
  // Only the corners on the speaker's side vary, right for the user and left for the character.
  // They are fully round at the ends of a group and nearly square inside it, so consecutive
  // bubbles read as one block.
  const float top_side = round_top ? 16.0f : 5.0f, bottom_side = round_bottom ? 16.0f : 5.0f;
  std::vector<Vec2> pts = from_user ? rounded_rect_points(r, 16, top_side, bottom_side, 16)
                                    : rounded_rect_points(r, top_side, 16, 16, bottom_side);
  ui.painter().add(PathShape{std::move(pts), true, fill, from_user ? Stroke{} : Stroke{1, pal(kLine)}});
  ImGui::SetCursorScreenPos(ImVec2(at.x + 13, at.y + 8));
  {
    FontScope f(ui, 13.5f);
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertFloat4ToU32(ImVec4(ink.r / 255.0f, ink.g / 255.0f, ink.b / 255.0f, 1)));
    // The line breaks are already in the text; a negative position turns off ImGui's own wrapping,
    // which could break it a second time.
    ImGui::PushTextWrapPos(-1.0f);
    ImGui::TextUnformatted(lines.data(), lines.data() + lines.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
  }
  // The text was drawn inside the bubble, so the cursor goes back and the whole bubble is
  // submitted as one item. Layout then moves on by its full size, padding included.
  ImGui::SetCursorScreenPos(at);
  ImGui::Dummy(im2(size));
}

void typing_bubble(Ui& ui, float t) {
  CardFrame f;
  f.fill = pal(kCardFill);
  f.stroke = Stroke{1, pal(kLine)};
  f.rounding = 16;
  f.margin_lt = {13, 10};
  f.margin_rb = {13, 10};
  f.shadow = false;
  framed(ui, f, [&] {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(30, 12));
    for (int k = 0; k < 3; ++k) {
      // The dots stand at 5, 15 and 25 in a space 30 wide. The lift is subtracted because y grows
      // downwards.
      ui.painter().circle_filled({at.x + 5 + 10.0f * k, at.y + 6 - typing_dot_lift(k, t)}, 3, pal(kFaintText));
    }
  });
}

// Returns the strong colour first, then its pale tint. A state not listed gets the neutral greys,
// so an unfamiliar value still draws.
std::pair<Color32, Color32> card_colours(std::uint8_t state) {
  switch (state) {
    case 0:
    case 6: return {pal(kAmber), pal(kAmberTint)};
    case 1:
    case 5: return {pal(kAccent), pal(kSelectionFill)};
    case 2:
    case 4: return {pal(kGreen), pal(kGreenTint)};
    case 3: return {pal(kRed), pal(kRedTint)};
    default: return {pal(kFaintText), pal(kButtonFill)};
  }
}

// Returns true in the frame the card's Undo is clicked. drawn may be null; otherwise it receives
// the rectangle of the finished frame.
bool chat_card_frame(Ui& ui, const chat::ChatCard& card, float time, Rect* drawn) {
  const auto colours = card_colours(card.state);
  const Color32 strong = colours.first, soft = colours.second;
  // A face's width and the item spacing, so that cards line up with the character's bubbles,
  // rounded to 1/32 of a point. With the transcript's spacing of 8 this is 36.
  const float indent = std::round((28 + ImGui::GetStyle().ItemSpacing.x) * 32) / 32;
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + indent);
  CardFrame f;
  f.fill = pal(kCardFill);
  f.stroke = Stroke{1, pal(kLine)};
  f.rounding = 12;
  f.margin_lt = {12, 10};
  f.margin_rb = {12, 10};
  f.shadow = false;
  // A card with a reply may be wider. With 480 points available, one without a reply stops at 360,
  // and one with a reply gets 480 - 34 = 446, below its limit of 560.
  f.max_width = std::min(ImGui::GetContentRegionAvail().x - 34, card_answer(card).empty() ? 360.0f : 560.0f);
  bool undo = false;
  const Rect outer = framed(ui, f, [&] { undo = chat_card_body(ui, card, strong, soft, time); });
  if (drawn) *drawn = outer;
  space(4);
  return undo;
}

void show_chat_greeting(Ui& ui, const Look& look, std::string_view name) {
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(64, 64));
  paint_portrait(ui.painter(), look, at.x + 32, at.y + 32, 32);
  label(ui, "Hi, I'm " + std::string(name), 16, pal(kText), true);
  label(ui, "I can keep your to-dos, remind you of things, tidy up, and put on a show.", 12.5f, pal(kMutedText), false,
        true);
}

// A fixed name rather than the title, which contains the character's name and changes with it.
ViewportId app_window_id() { return viewport_id("chat"); }

ViewportSettings app_window_declaration(std::string_view character_name) {
  ViewportSettings s;
  s.title = "Talk to " + std::string(character_name);
  s.inner_size = Vec2{500, 560};
  s.min_inner_size = Vec2{490, 300};
  s.window_level = WindowLevel::AlwaysOnTop;
  return s;
}

// The lambda refers to the model, and the requests from show_app_window come back as this call's
// result.
AppWindowRequests show_app_window_viewport(Context& ctx, AppWindowModel& model) {
  const ViewportId id = app_window_id();
  ctx.set_paint_every(id, std::nullopt);
  return show_window_now(ctx, id, app_window_declaration(model.character_name),
                         [&](Context& inner) { return show_app_window(inner, model); });
}

AppWindowRequests show_app_window(Context& ctx, AppWindowModel& m) {
  AppWindowRequests out;
  Ui ui(&ctx);
  // 1. Theme.
  apply_theme(static_cast<std::uint8_t>(m.block.appearance), m.system_dark);
  ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  // Stops ImGui from writing window positions to a settings file.
  ImGui::GetIO().IniFilename = nullptr;
  // 2. What's new keeps its cache only while it is shown.
  out.drop_whats_new_cache = m.page != kWhatsNewPage;
  // 3. Closing.
  if (ctx.close_requested() || consume_close_shortcut()) m.chat_window_open = false;
  // 4. Up Arrow for the window hand.
  if (m.window_hand_at_work && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow))) m.up_arrow_pressed = true;
  // 5. Input this frame.
  if (any_input_this_frame()) m.app_window_had_input = true;
  // Pages that are not built are not offered.
  if (m.page > kWhatsNewPage || (m.page != kChatPage && !m.pages[m.page])) m.page = kChatPage;

  // The single ImGui window is fitted to the viewport in every frame, so it follows any resize.
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->Pos);
  ImGui::SetNextWindowSize(vp->Size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin("##app", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse);
  // The styles were needed by Begin alone. Left in place, the zero padding and clear background
  // would pass on to windows opened inside, such as tooltips.
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();
  {
    PaintLayer layer(ui);
    FontScope body(ui, 13.5f);
    const float H = ImGui::GetWindowHeight();
    ImGui::SetCursorScreenPos(vp->Pos);
    // Each strip returns its height, and the running sum is where the central area begins. The
    // optional strips add to it only when shown, so the page moves down to make room for them.
    float top = 0;
    top += panel(ui, {14, 12, 10, 6}, pal(kHeaderFill), false, [&] { header_row(ui, m, out); });
    top += panel(ui, {8, 10, 0, 0}, pal(kHeaderFill), false, [&] { tab_strip(ui, m); });
    if (m.anything_running || m.mode_notice) {
      top += panel(ui, {12, 12, 8, 0}, pal(kPageBackground), false, [&] { notice_strip(ui, m, out); });
    }
    if (m.update_ready_version && !m.update_strip_hidden && m.update_strip_body) {
      top += panel(ui, {14, 14, 10, 10}, dark_mode_flag() ? hexc(0x4C66C8) : hexc(0x3F5CC0), false,
                   [&] { m.update_strip_body(ui); });
    }
    if (m.save_problem_text) {
      top += panel(ui, {14, 14, 8, 8}, pal(kRedTint), false, [&] { save_problem_strip(ui, m, out); });
    }
    const bool chat_page = m.page == kChatPage;
    const float bottom = chat_page ? kInputPanelHeight : 0;
    if (chat_page) {
      ImGui::SetCursorScreenPos(ImVec2(vp->Pos.x, vp->Pos.y + H - bottom));
      // The input strip reaches the window's bottom edge, however tall its row is.
      panel(ui, {10, 10, 10, 10}, pal(kHeaderFill), true, [&] { chat_input_row(ui, m, out); }, bottom);
    }
    // The central area.
    const Margin cm = chat_page ? Margin{10, 4, 10, 6} : Margin{16, 16, 14, 14};
    // In a window 560 tall with strips adding up to 100, the chat page gets 560 - 100 - 55 = 405.
    // At least 1 is kept here and in the child's size, because ImGui reads a child size of 0 or
    // less as the space left over.
    const float central_h = std::max(1.0f, H - top - bottom);
    ui.painter().rect_filled({vp->Pos.x, vp->Pos.y + top}, {vp->Pos.x + vp->Size.x, vp->Pos.y + top + central_h}, 0,
                             pal(kPageBackground));
    ImGui::SetCursorScreenPos(ImVec2(vp->Pos.x + cm.l, vp->Pos.y + top + cm.t));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    // The chat page scrolls in a child of its own, so the outer one hides its scrollbar there; the
    // other pages scroll in this one.
    ImGui::BeginChild("##central", ImVec2(std::max(1.0f, vp->Size.x - cm.l - cm.r), std::max(1.0f, central_h - cm.t - cm.b)),
                      false, chat_page ? ImGuiWindowFlags_NoScrollbar : 0);
    {
      PaintLayer central(ui);
      if (chat_page) {
        show_chat_page(ui, m, out);
      } else if (m.pages[m.page]) {
        // Checked again although the page was validated at the top, because a click in the tab
        // strip may have changed it since.
        m.pages[m.page](ui);
      }
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
  }
  // Begin has to be matched by End whatever Begin returned.
  ImGui::End();
  return out;
}

}  // namespace zeppik::ui

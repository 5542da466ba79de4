/*
 * Draws the account page with Dear ImGui, anew in each frame. show_account_page opens a child
 * window and draws the logged-in view when the model holds a kept account, else the logged-out
 * forms. Typed text, the mode and the open change form are edited directly in the page state,
 * while anything needing a request is only flagged in the AccountPageRequests handed back to the
 * caller. While `busy` is set, fields and buttons are disabled and a spinner turns. Each ImGui
 * push must meet its pop on every path, which small scope objects take care of where there is an
 * early return or a long body.
 */
#include "src/ui/account_page.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

namespace zeppik::ui {

namespace {

using online::AccountMode;
using online::ChangeForm;

}  // namespace

// The arc is painted directly and is no ImGui item, so the Dummy reserves its 20 by 28 space in
// the row. The angle comes from the clock and not from a frame count, so the speed doesn't depend
// on how often the page is drawn.
void busy_spinner(Ui& ui) {
  ImGui::SameLine();
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(20, 28));
  paint_spinner_arc(ui.painter(), Rect{{at.x, at.y}, {at.x + 20, at.y + 28}},
                    static_cast<float>(ImGui::GetTime()) * 6.0f, pal(kMutedText), 2);
  // The spinner turns while the request is out, with no input to wake the window.
  if (ui.ctx()) ui.ctx()->request_repaint_after(0.05);
}

namespace {

// Scrolls the page so that `r` (with a little room around it) is inside its view.
void scroll_into_view(Rect r) {
  // All positions are screen coordinates, and the scroll changes by the overshoot alone. With a
  // view from 100 to 500 and a rectangle ending at 530, the page scrolls down by 530 + 8 - 500 =
  // 38. If both edges stick out, the bottom one wins.
  constexpr float kRoom = 8;
  const float top = ImGui::GetWindowPos().y;
  const float bottom = top + ImGui::GetWindowHeight();
  if (r.max.y + kRoom > bottom) {
    ImGui::SetScrollY(ImGui::GetScrollY() + (r.max.y + kRoom - bottom));
  } else if (r.min.y - kRoom < top) {
    ImGui::SetScrollY(std::max(0.0f, ImGui::GetScrollY() - (top - (r.min.y - kRoom))));
  }
}

// The notice under the form. A notice that was not there in the frame before (the answer of a request, which
// cleared the last one when it went out) is scrolled into view, so that an error below the fold is seen at once.
void notice_line(Ui& ui, const online::AccountPageState& p) {
  // ImGui keeps this storage per window between frames. Under the key lies the hash of the notice
  // last scrolled to, or 0 when none was showing, so the page scrolls once per notice and the user
  // can scroll away afterwards.
  ImGuiStorage* shown = ImGui::GetStateStorage();
  const ImGuiID key = ImGui::GetID("##notice_shown");
  if (!p.notice) {
    shown->SetInt(key, 0);
    return;
  }
  space(6);
  label(ui, *p.notice, 13.5f, p.notice_ok ? account_success_colour() : account_error_colour(), false, true);
  // Setting the lowest bit keeps the hash from being 0, which is the mark for no notice.
  const auto text = static_cast<int>(ImGui::GetID(p.notice->c_str()) | 1u);
  if (shown->GetInt(key) != text) {
    shown->SetInt(key, text);
    scroll_into_view(item_rect());
  }
}

// The labelled fields of a form; true when Return was pressed in the last one.
bool field_list(Ui& ui, online::AccountPageState& p, const std::vector<online::FormField>& fields,
                const std::vector<online::FieldError>& errors, bool busy, float spacing) {
  bool submitted = false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const online::FormField& f = fields[i];
    // This is a reference into the page state, so the input edits the stored text in place and it
    // survives to the next frame.
    std::string& buffer = online::field_buffer(p, f.id);
    // An untouched empty field shows no error until show_field_errors is set. The text is looked
    // at before the input is drawn, so an error for the first typed character can appear one frame
    // later at the earliest.
    const bool had_text = !buffer.empty();
    label(ui, f.label, 12, pal(kMutedText));
    ImGui::SetNextItemWidth(std::max(1.0f, ImGui::GetContentRegionAvail().x));
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue;
    if (f.masked) flags |= ImGuiInputTextFlags_Password;
    ImGui::BeginDisabled(busy);
    // The "##" prefix makes an ImGui id with no visible label; the label is drawn separately above
    // the field.
    const std::string id = "##" + std::string(f.id);
    const bool entered = ImGui::InputTextWithHint(id.c_str(), std::string(f.hint).c_str(), &buffer, flags);
    ImGui::EndDisabled();
    // Return in an earlier field does not submit the form.
    if (entered && i + 1 == fields.size()) submitted = true;
    if (const online::FieldError* e = online::first_error_for(errors, f.id); e && (had_text || p.show_field_errors))
      label(ui, e->message, 11.5f, account_error_colour(), false, true);
    space(spacing);
  }
  return submitted;
}

// The caller learns of a click but must change the mode itself; `selected` only affects the
// colours.
bool tab_button(Ui& ui, std::string_view text, bool selected, bool busy) {
  ButtonLook l;
  l.text = selected ? Color32::rgb(255, 255, 255) : pal(kText);
  l.fill = selected ? pal(kAccent) : (dark_mode_flag() ? Color32::rgb(0x24, 0x27, 0x2E) : Color32::rgb(255, 255, 255));
  l.hover_fill = selected ? pal(kAccentHover) : pal(kHoverFill);
  l.stroke = Stroke{1, dark_mode_flag() ? Color32::rgb(0x34, 0x39, 0x42) : Color32::rgb(0xE3, 0xE7, 0xEF)};
  l.rounding = 14;
  l.min_height = 28;
  ImGui::BeginDisabled(busy);
  const bool clicked = styled_button(ui, text, l);
  ImGui::EndDisabled();
  return clicked && !busy;
}

// A destructive button takes the error colour for its fill, with a hover shade at 0.9 of it, and
// has no outline. The others share the neutral look of the page.
bool rounded_button(Ui& ui, std::string_view text, bool busy, bool destructive, std::string_view tip = {}) {
  ButtonLook l;
  if (destructive) {
    l.bold = true;
    l.text = Color32::rgb(255, 255, 255);
    l.fill = account_error_colour();
    l.hover_fill = scale_channels(account_error_colour(), 0.9f);
  } else {
    l.text = pal(kText);
    l.fill = pal(kButtonFill);
    l.hover_fill = pal(kHoverFill);
    l.stroke = Stroke{1, pal(kLine)};
  }
  l.rounding = 14;
  l.min_height = 28;
  ImGui::BeginDisabled(busy);
  const bool clicked = styled_button(ui, text, l, tip);
  ImGui::EndDisabled();
  return clicked && !busy;
}

// A positive min_width is reached through padding: for a minimum of 150 and text 80 wide, each
// side gets (150 - 80) / 2 = 35. Text too long for that still keeps 12 on each side, so the button
// grows past the minimum. Without a minimum the plain accent button is used.
bool primary(Ui& ui, std::string_view text, bool busy, float min_width = 0) {
  ImGui::BeginDisabled(busy);
  bool clicked = false;
  if (min_width > 0) {
    ButtonLook l;
    l.text = pal(kTextOnAccent);
    l.fill = pal(kAccent);
    l.hover_fill = pal(kAccentHover);
    l.min_height = 30;
    const float pad = std::max(12.0f, (min_width - text_size(ui, text, l.text_size).x) * 0.5f);
    l.padding = {pad, 6};
    clicked = styled_button(ui, text, l);
  } else {
    clicked = accent_text(ui, text);
  }
  ImGui::EndDisabled();
  return clicked && !busy;
}

// The text turns faint while busy, whatever colour was asked for.
bool link(Ui& ui, std::string_view text, bool busy, Color32 colour) {
  ButtonLook l;
  l.text_size = 12;
  l.text = busy ? pal(kFaintText) : colour;
  l.padding = {2, 2};
  ImGui::BeginDisabled(busy);
  const bool clicked = styled_button(ui, text, l);
  ImGui::EndDisabled();
  return clicked && !busy;
}

void logged_out_view(Ui& ui, AccountPageModel& m, AccountPageRequests& out) {
  online::AccountPageState& p = m.page;
  const bool creating = p.mode == AccountMode::CreateAccount;
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
  // The tabs are named as the form buttons of their modes: their own id keeps a click on one from being taken by the
  // other.
  ImGui::PushID("tabs");
  if (tab_button(ui, "Create account", creating, m.busy) && !creating) online::switch_mode(p, AccountMode::CreateAccount);
  ImGui::SameLine();
  // The "Log in" tab also looks selected in the two password recovery modes. Comparing the mode
  // itself, and not `creating`, lets a click on it lead back to the log-in form from there.
  if (tab_button(ui, "Log in", !creating, m.busy) && p.mode != AccountMode::LogIn) online::switch_mode(p, AccountMode::LogIn);
  ImGui::PopID();
  ImGui::PopStyleVar();
  space(6);
  // The mode is read again after the tabs, so a switch made by a click just now already shows the
  // new form in this frame.
  const online::ModeTexts t = online::mode_texts(p.mode);
  section_title(ui, t.title, t.note);
  // The check runs before the fields are drawn, so its errors describe the text as it stood when
  // the frame began.
  const std::vector<online::FieldError> errors = online::check_logged_out_form(p);
  section(ui, [&] {
    // Return in the last field and the button raise the same flag, so both together still make one
    // request. The flag is raised whatever `errors` holds.
    if (field_list(ui, p, online::mode_fields(p.mode), errors, m.busy, 6)) out.submit_logged_out = true;
    if (primary(ui, m.busy ? t.busy_button : t.button, m.busy, 150)) out.submit_logged_out = true;
    if (m.busy) busy_spinner(ui);
  });
  notice_line(ui, p);
  space(4);
  if (p.mode == AccountMode::ForgotPassword || p.mode == AccountMode::ResetPassword) {
    if (p.mode == AccountMode::ResetPassword && link(ui, "Send a new code", m.busy, pal(kAccent))) {
      // Asking for a new code is the forgot-password form sent once more, so the mode goes back
      // first and the submit flag then refers to that form. The mode is set directly here, without
      // going through switch_mode.
      p.mode = AccountMode::ForgotPassword;
      out.submit_logged_out = true;
    }
    if (p.mode == AccountMode::ResetPassword) ImGui::SameLine();
    if (link(ui, "Back to log in", m.busy, pal(kAccent))) online::switch_mode(p, AccountMode::LogIn);
  } else if (p.mode == AccountMode::LogIn) {
    if (link(ui, "Forgot your password?", m.busy, pal(kAccent))) online::switch_mode(p, AccountMode::ForgotPassword);
  }
  space(8);
  label(ui, "Your password goes straight to Zeppik's server over a secure connection, and isn't kept on this computer.",
        11, pal(kMutedText), false, true);
}

void change_section(Ui& ui, AccountPageModel& m, AccountPageRequests& out) {
  online::AccountPageState& p = m.page;
  // "Send a new code" is also the confirmation card's link, drawn above while the address is not confirmed.
  ImGui::PushID("change");
  // The destructor pops the id on both ways out: the early return with the form closed and the
  // normal end.
  struct PopId {
    ~PopId() { ImGui::PopID(); }
  } pop_id;
  if (p.change_form == ChangeForm::Closed) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(10, 4));
    // This branch returns after drawing the links, so a form opened here is first drawn in the
    // next frame.
    if (link(ui, "Change password", m.busy, pal(kAccent))) online::open_change_form(p, ChangeForm::ChangePassword);
    ImGui::SameLine();
    if (link(ui, "Change email", m.busy, pal(kAccent))) online::open_change_form(p, ChangeForm::ChangeEmail);
    ImGui::SameLine();
    if (link(ui, "Delete account...", m.busy, account_error_colour()))
      online::open_change_form(p, ChangeForm::DeleteAccount);
    ImGui::PopStyleVar();
    return;
  }
  const online::ChangeTexts t = online::change_texts(p.change_form);
  // The check is given the account's present email to work with, or an empty text when no account
  // is kept.
  const std::vector<online::FieldError> errors =
      online::check_change_form(p, m.kept ? std::string_view(m.kept->email) : std::string_view());
  bool cancel = false;
  section(ui, [&] { full_width([&] {
    label(ui, t.title, 13.5f, t.destructive ? account_error_colour() : pal(kText), true);
    label(ui, online::change_intro(p), 12, pal(kMutedText), false, true);
    space(4);
    if (field_list(ui, p, online::change_fields(p.change_form), errors, m.busy, 4)) out.submit_change = true;
    bool action = false;
    if (t.destructive) {
      action = rounded_button(ui, t.button, m.busy, true);
    } else {
      action = primary(ui, t.button, m.busy);
    }
    if (action) out.submit_change = true;
    ImGui::SameLine();
    cancel = rounded_button(ui, "Cancel", m.busy, false);
    if (m.busy) busy_spinner(ui);
    // A new code can be asked for only in the step of the email change where one is being entered.
    if (p.change_form == ChangeForm::ChangeEmailCode && link(ui, "Send a new code", m.busy, pal(kAccent)))
      out.change_send_again = true;
  }); });
  // Closing waits until the form has been drawn, so that the texts, fields and buttons of one
  // frame all belong to the same change_form.
  if (cancel) online::open_change_form(p, ChangeForm::Closed);
}

// The caller must make sure `kept` holds an account, since it is dereferenced without a check;
// show_account_page does so. `a` refers into the model and is not a copy.
void logged_in_view(Ui& ui, AccountPageModel& m, AccountPageRequests& out) {
  online::AccountPageState& p = m.page;
  const Account& a = *m.kept;
  section_title(ui, "Your Zeppik account",
                a.verified ? "Logged in and ready." : "Logged in. One more step: confirm your email.");
  section(ui, [&] { full_width([&] {
    label(ui, a.name, 15, pal(kText), true);
    label(ui, a.email, 13.5f, pal(kMutedText));
    if (a.verified) {
      ImGui::SameLine();
      label(ui, "\u2713 confirmed", 11.5f, account_success_colour());
    }
    if (m.run_only) label(ui, online::kRunOnlySessionNote, 11.5f, pal(kFaintText), false, true);
    space(6);
    if (rounded_button(ui, "Log out", m.busy, false, "Log out on this computer (log in again any time)"))
      out.log_out = true;
    if (m.busy) busy_spinner(ui);
  }); });
  space(8);
  // The confirmation card is drawn only until the account is verified; logging out and the change
  // forms are there either way.
  if (!a.verified) {
    section(ui, [&] { full_width([&] {
      label(ui, "Confirm your email", 13.5f, pal(kText), true);
      label(ui, "Enter the 6-digit code we sent to " + a.email + ".", 12, pal(kMutedText), false, true);
      space(4);
      ImGui::SetNextItemWidth(110);
      ImGui::BeginDisabled(m.busy);
      if (ImGui::InputTextWithHint("##confirm_code", "123456", &p.code, ImGuiInputTextFlags_EnterReturnsTrue))
        out.confirm_code = true;
      ImGui::EndDisabled();
      ImGui::SameLine();
      if (primary(ui, "Confirm", m.busy)) out.confirm_code = true;
      // The hint waits for show_field_errors, so a half-typed code isn't marked wrong while the
      // user is still typing.
      if (p.show_field_errors && !online::parse_email_code(p.code))
        label(ui, "The 6 digits from the email.", 11.5f, account_error_colour());
      if (link(ui, "Send a new code", m.busy, pal(kAccent))) out.new_confirm_code = true;
    }); });
  }
  // One notice line serves the confirmation card above and the change forms below, as both share
  // the same page state.
  notice_line(ui, p);
  space(14);
  change_section(ui, m, out);
}

}  // namespace

namespace {
// Channels go from 0..255 to ImGui's 0..1, so 51 becomes 0.2. The colour's own alpha is ignored
// and the result is fully opaque.
ImVec4 opaque(Color32 c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }
}  // namespace

// The style applies to whatever is drawn while the object lives, so it has to be created and
// destroyed within the same ImGui window.
FieldStyle::FieldStyle() {
  ImGui::PushStyleColor(ImGuiCol_FrameBg, opaque(pal(kButtonFill)));
  ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, opaque(pal(kHoverFill)));
  ImGui::PushStyleColor(ImGuiCol_FrameBgActive, opaque(pal(kButtonFill)));
  ImGui::PushStyleColor(ImGuiCol_Border, opaque(pal(kLine)));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 6.0f);
}

// The counts must match the constructor: two style variables and four colours. A push added there
// needs its count raised here, or ImGui's stacks go out of balance.
FieldStyle::~FieldStyle() {
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor(4);
}

// The zero-height Dummy spans the available width, so a surrounding box that fits its content
// stretches across the page. The width is held to at least 1 for when no room is left.
void full_width(const std::function<void()>& content) {
  ImGui::Dummy(ImVec2(std::max(1.0f, ImGui::GetContentRegionAvail().x), 0));
  content();
}

// The theme is asked at each call, so a change between light and dark shows in the next frame
// drawn.
Color32 account_error_colour() {
  return dark_mode_flag() ? Color32::rgb(0xF0, 0x6E, 0x6E) : Color32::rgb(0xCE, 0x44, 0x44);
}
Color32 account_success_colour() {
  return dark_mode_flag() ? Color32::rgb(0x3E, 0xC0, 0x8E) : Color32::rgb(0x1E, 0x96, 0x69);
}

AccountPageRequests show_account_page(Ui& ui, AccountPageModel& m) {
  AccountPageRequests out;
  // A size of 0 by 0 lets the child fill the remaining space. ImGui requires EndChild whatever
  // BeginChild returns, so the result isn't tested.
  ImGui::BeginChild("account", ImVec2(0, 0));
  {
    // The inner braces end both objects before EndChild, while the child is still the current
    // window. They go in reverse order: the field style is popped first, then the paint layer
    // closes.
    PaintLayer layer(ui);
    FieldStyle fields;
    if (m.kept)
      logged_in_view(ui, m, out);
    else
      logged_out_view(ui, m, out);
  }
  ImGui::EndChild();
  return out;
}

}  // namespace zeppik::ui

/*
 * Draws the feedback form and reports a press of Send; it sends nothing itself. The controls edit
 * the caller's FeedbackForm in place, and that form also brings back the state to show: request,
 * tried and notice are only read here. The press goes up as a bool from the button through the
 * form to the pane, and the caller acts on it.
 */
#include "src/ui/feedback_pane.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "src/base/text.h"
#include "src/ui/account_page.h"

namespace zeppik::ui {

namespace {

void field_label(Ui& ui, std::string_view text) { label(ui, text, 13.5f, pal(kText), true); }

// A non-null request means a message is on its way: the button is disabled and renamed until the
// pointer is null again, so one message can't be sent twice by a double press.
bool feedback_send_button(Ui& ui, const online::FeedbackForm& f) {
  const bool sending = f.request != nullptr;
  ImGui::BeginDisabled(sending);
  const bool pressed = accent_text(ui, sending ? "Sending..." : "Send");
  ImGui::EndDisabled();
  if (sending) busy_spinner(ui);
  return pressed && !sending;
}

bool feedback_form(Ui& ui, online::FeedbackForm& f) {
  bool send = false;
  section(ui, [&] {
    field_label(ui, "What's it about?");
    // The position in this list is cast to and from FeedbackKind, so the order has to match the
    // enum: picking Suggestion, at index 2, stores the kind with value 2.
    const std::vector<std::string_view> kinds{"Issue", "Comment", "Suggestion"};
    if (auto picked = segmented_choice(ui, kinds, static_cast<std::size_t>(f.kind)))
      f.kind = static_cast<online::FeedbackKind>(*picked);
    space(6);
    field_label(ui, "Your message");
    // Typing stops at 4,200 characters, so that the "a little long" line can show.
    struct Limit {
      // ImGui asks this about each character before it goes in: 1 drops it, 0 keeps it. UserData
      // is the message string handed over as the field's last argument.
      static int callback(ImGuiInputTextCallbackData* d) {
        if (d->EventFlag != ImGuiInputTextFlags_CallbackCharFilter) return 0;
        const auto* text = static_cast<const std::string*>(d->UserData);
        return base_count(*text) >= online::kFeedbackFieldChars ? 1 : 0;
      }
      // Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx). "é" is C3
      // A9: C3 counts, A9 masks to 80 and doesn't, which gives 1.
      static std::size_t base_count(const std::string& s) {
        return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
      }
    };
    const float w = std::max(1.0f, ImGui::GetContentRegionAvail().x);
    const float row = ImGui::GetTextLineHeight();
    // The field sits on a frame of its own, so that the hint painted under it shows while it is empty.
    CardFrame frame;
    frame.fill = pal(kButtonFill);
    frame.stroke = Stroke{1, pal(kLine)};
    frame.rounding = 8;
    frame.margin_lt = {2, 2};
    frame.margin_rb = {2, 2};
    frame.shadow = false;
    framed(ui, frame, [&] {
      const ImVec2 at = ImGui::GetCursorScreenPos();
      if (f.message.empty()) {
        // The hint, broken into lines that fit the field, painted under its transparent frame.
        float y = at.y + 4;
        std::string line;
        // A word joins the line while the result fits in w - 24; otherwise the line is painted and
        // the word starts the next. A word too wide by itself still gets a line. The last line is
        // pending when the loop ends, hence the paint after it.
        for (std::string_view word : base::split_white_space(online::feedback_hint(f.kind))) {
          std::string wider = line.empty() ? std::string(word) : line + " " + std::string(word);
          if (!line.empty() && text_size(ui, wider, 12.5f).x > w - 24) {
            paint_text(ui, {at.x + 6, y}, TextAlign::LeftTop, line, 12.5f, pal(kFaintText));
            y += row + 2;
            wider = std::string(word);
          }
          line = std::move(wider);
        }
        paint_text(ui, {at.x + 6, y}, TextAlign::LeftTop, line, 12.5f, pal(kFaintText));
      }
      ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
      ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
      ImGui::InputTextMultiline("##feedback_message", &f.message, ImVec2(w - 4, row * 6 + 8),
                                ImGuiInputTextFlags_CallbackCharFilter, Limit::callback, &f.message);
      ImGui::PopStyleVar();
      ImGui::PopStyleColor();
    });
    label(ui, std::to_string(online::feedback_counter(f)) + " / 4000", 11.5f, pal(kFaintText));
    space(4);
    field_label(ui, "Your email (optional)");
    ImGui::SetNextItemWidth(w);
    ImGui::InputTextWithHint("##feedback_email", "If you'd like a reply", &f.email);
    space(4);
    toggle_row(ui, "feedback_versions", f.include_versions, "Include app and system versions",
               "Helps us look into problems. Nothing else about your computer is sent.");
    space(6);
    // Problems stay hidden until tried is set, then are worked out afresh each frame, so the line
    // goes once the form is right.
    if (f.tried) {
      if (std::optional<std::string> problem = online::feedback_problem(f))
        label(ui, *problem, 12.5f, account_error_colour(), false, true);
    }
    if (f.notice)
      label(ui, *f.notice, 12.5f, f.notice_good ? account_success_colour() : account_error_colour(), false, true);
    send = feedback_send_button(ui, f);
  });
  return send;
}

}  // namespace

bool show_feedback_pane(Ui& ui, FeedbackPaneModel& m) {
  bool send = false;
  ImGui::BeginChild("feedback", ImVec2(0, 0));
  {
    // The inner block ends the layer and field style before EndChild, which ImGui wants called
    // whatever BeginChild returned.
    PaintLayer layer(ui);
    FieldStyle fields;
    page_title(ui, "Send feedback", "Found a problem, or have an idea? Tell us: every message is read.");
    send = feedback_form(ui, m.form);
    space(8);
    label(ui, "Prefer email? Write to " + std::string(online::kSupportAddress) + ".", 12.5f, pal(kMutedText), false,
          true);
    label(ui,
          m.with_account
              ? "Sent with your Zeppik account, so we can reply there. Not your conversations, notes, vault or "
                "computer's id."
              : "Sent without an account. Not your conversations, notes, vault or computer's id.",
          11.5f, pal(kFaintText), false, true);
  }
  ImGui::EndChild();
  return send;
}

}  // namespace zeppik::ui

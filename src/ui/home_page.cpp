/*
 * Draws the Home page from a model it only reads and returns the user's clicks as requests for the
 * caller to carry out. The welcome, quick action, reminder and agenda parts are callbacks in the
 * model, and one that isn't set leaves no card and no gap. The mode texts and the mute button
 * stand apart from the page as functions of their own.
 */
#include "src/ui/home_page.h"

#include <imgui.h>

#include "src/ui/app_window.h"
#include "src/ui/welcome_steps.h"

namespace zeppik::ui {

// Counts s as seconds since midnight: morning runs from 18,000 (5:00) to 43,199, afternoon from
// 43,200 (12:00) to 64,799, and anything else, even a value outside the day, is evening. 43,200
// with the name "Sam" gives "Good afternoon, Sam".
std::string home_greeting(std::int64_t s, const std::optional<std::string>& user_name) {
  std::string g;
  if (s >= 18'000 && s <= 43'199)
    g = "Good morning";
  else if (s >= 43'200 && s <= 64'799)
    g = "Good afternoon";
  else
    g = "Good evening";
  // An empty name is treated like none, so the greeting never ends in a bare comma.
  if (user_name && !user_name->empty()) g += ", " + *user_name;
  return g;
}

// The default takes 2 and any higher number. mode_description uses the same numbering, so the two
// must change together.
std::string_view mode_name(std::uint8_t mode) {
  switch (mode) {
    case 0: return "Companion";
    case 1: return "Work";
    default: return "Play";
  }
}

std::string_view mode_description(std::uint8_t mode) {
  switch (mode) {
    case 0:
      return "I wander your screen and keep you company, with a little surprise now and then. Helpers and reminders "
             "work as usual.";
    case 1:
      return "I sit at my desk and help: no shows, games or surprises unless you ask. Switching to Work stops "
             "anything that's on.";
    default: return "Shows, games and surprises come more often. Pick one in Play, or I'll find something.";
  }
}

namespace {

// Shows the sound state as the model has it and only asks for the switch; the words change once
// the caller passes a model with the new state.
void home_sound_row(Ui& ui, const HomeModel& m, HomeRequests& out) {
  const bool on = m.block.sound;
  ImGui::AlignTextToFramePadding();
  label(ui, on ? "Sound is on." : "Sound is off.", 13.5f, pal(kText));
  tooltip_on_hover(on ? "My voice and sounds." : "No voice or sounds.");
  ImGui::SameLine();
  if (hint_box(ui, on ? "Mute" : "Turn sound on", "Also the speaker button at the top, or Ctrl+Alt+M from any app"))
    out.toggle_mute = true;
  // Focus time wins when a meeting is on as well, so at most one note is shown.
  std::string_view note;
  if (m.focus_time)
    note = "Quiet for focus time.";
  else if (m.meeting)
    note = "Quiet for your meeting.";
  if (!note.empty()) {
    ImGui::SameLine(0, 10);
    ImGui::AlignTextToFramePadding();
    label(ui, note, 13.5f, pal(kText));
    tooltip_on_hover("No chatter, tricks or surprises till it's over (reminders still come).");
  }
}

}  // namespace

HomeRequests show_home_page(Ui& ui, const HomeModel& m) {
  HomeRequests out;
  const auto mode = static_cast<std::uint8_t>(m.block.mode);
  page_title(ui, home_greeting(m.local_seconds, m.block.name), "");
  if (m.welcome_card) {
    framed(ui, welcome_card_style(), [&] {
      ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, 0));
      m.welcome_card(ui);
    });
    space(10);
  }
  if (m.quick_actions) {
    m.quick_actions(ui);
    space(10);
  }
  card(ui, "Now", [&] {
    label(ui, std::string(mode_name(mode)) + " mode", 13.5f, pal(kText), true);
    ImGui::SameLine();
    label(ui, "\u00b7 change it at the top; Help explains each", 11.5f, pal(kFaintText));
    label(ui, mode_description(mode), 12.5f, pal(kMutedText), false, true);
    space(2);
    home_sound_row(ui, m, out);
  });
  space(10);
  // Held back while the welcome card is up, even if the callback is set.
  if (m.reminder_card && !m.welcome_card) {
    card(ui, "Set a reminder", [&] {
      ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, 0));
      m.reminder_card(ui);
    });
    space(10);
  }
  if (m.agenda_card) {
    card(ui, "Coming up", [&] {
      ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, 0));
      label(ui, "Coming up", 13.5f, pal(kText), true);
      space(2);
      m.agenda_card(ui);
    });
    space(10);
  }
  struct Link {
    const char* text;
    std::uint8_t page;
  };
  // The first link keeps a pointer into this string, so it must outlive the array. Three unread
  // items give "What's new  (3 new)".
  const std::string news_label =
      m.unread_news > 0 ? "What's new  (" + std::to_string(m.unread_news) + " new)" : std::string("What's new");
  const Link links[] = {{news_label.c_str(), kWhatsNewPage},
                        {"Help", kHelpPage},
                        {"Settings", kSettingsPage},
                        {"Account", kAccountPage}};
  card(ui, "More", [&] {
    bool first = true;
    for (const Link& l : links) {
      // Without a page_built callback all links are shown. Skipping comes before first is cleared,
      // so the first link actually drawn starts the row.
      if (m.page_built && !m.page_built(l.page)) continue;
      if (!first) {
        // The row wraps when the window is narrow.
        ImGui::SameLine();
        // NewLine takes back the SameLine above when the text plus 24 points for the button's
        // edges doesn't fit.
        if (ImGui::GetContentRegionAvail().x < text_size(ui, l.text, 13.5f).x + 24) ImGui::NewLine();
      }
      first = false;
      if (hint_box(ui, l.text)) out.open_page = l.page;
    }
  });
  return out;
}

// Reports the click and leaves the sound as it is; the caller does the switching.
bool mute_button(Ui& ui, bool sound_on) {
  const bool clicked =
      header_icon_button(ui, "mute", sound_on ? IconKind::speaker : IconKind::speaker_muted, !sound_on,
                         sound_on ? "Mute the voice and sounds (Ctrl+Alt+M from any app)"
                                  : "Muted. Click to turn the voice and sounds back on (Ctrl+Alt+M)");
  // Must directly follow the button, whose rectangle is the one stored.
  remember_spot("welcome_spot_mute", item_rect());
  return clicked;
}

}  // namespace zeppik::ui

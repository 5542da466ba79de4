/*
 * Draws the settings page in immediate mode: a side list of sub-pages at the left and the chosen
 * one at the right. Rows edit the PersistentBlock in the model directly, and whatever needs the
 * rest of the program, such as a sound test, opening the vault or saving at once, is collected in
 * a SettingsRequests that starts empty on each call. The small functions at the top translate
 * between stored values and the texts or list positions shown. Sub-pages share the row helpers
 * here, and show_settings_page supplies the frame and button colours they are drawn with.
 */
#include "src/ui/settings_page.h"

#include "src/ui/update_strip.h"

#include <array>

#include "src/modes/modes.h"

#include <imgui.h>

#include <algorithm>
#include <array>

#include "src/base/text.h"
#include "src/online/updates.h"

namespace zeppik::ui {

// Any value without its own case, kSettingsAdvanced included, is named "Advanced".
std::string_view settings_sub_page_name(std::uint8_t sub) {
  switch (sub) {
    case kSettingsGeneral: return "General";
    case kSettingsCompanion: return "Companion";
    case kSettingsDesktop: return "Desktop";
    case kSettingsHelpers: return "Helpers";
    case kSettingsPrivacy: return "Privacy";
    default: return "Advanced";
  }
}

// This order is the order of the side list, and the first entry is the page show_settings_page
// falls back to when the model names one that isn't listed.
std::vector<std::uint8_t> settings_sub_pages() {
  // Advanced has no rows in this build yet.
  return {kSettingsGeneral, kSettingsCompanion, kSettingsDesktop, kSettingsHelpers, kSettingsPrivacy};
}

std::string send_after_label(std::uint8_t seconds) {
  if (seconds == 0) return "Off";
  return std::to_string(seconds) + " seconds";
}

// The cuts lie at 92.5 and 107.5, so 92 becomes 85, 93 and 107 become 100, and 108 becomes 115.
// Any byte is accepted, and extremes land on the nearest end.
std::uint8_t spoken_voice_speed(std::uint8_t v) {
  // The speaker takes the nearest of 85, 100 and 115 (the midpoints are never whole numbers).
  if (v < 93) return 85;
  if (v < 108) return 100;
  return 115;
}

std::string_view voice_speed_label(std::uint8_t v) {
  switch (spoken_voice_speed(v)) {
    case 85: return "Slower";
    case 115: return "Quicker";
    default: return "Normal";
  }
}

// Case and the separator don't matter: "en-GB" becomes "en_gb" and gives "UK". The whole code has
// to match, so a bare "en" finds nothing. Unmatched codes come back in their original spelling,
// not the lowered one.
std::string voice_accent(std::string_view language) {
  std::string code = base::ascii_lower(language);
  std::replace(code.begin(), code.end(), '-', '_');
  struct Accent {
    std::string_view code, name;
  };
  static constexpr Accent accents[] = {{"en_us", "US"},      {"en_gb", "UK"},    {"en_au", "Australia"},
                                       {"en_ie", "Ireland"}, {"en_in", "India"}, {"en_za", "South Africa"}};
  for (const Accent& a : accents)
    if (code == a.code) return std::string(a.name);
  return std::string(language);
}

// No name means the automatic choice. A stored name is shown as it is, without checking that the
// voice is installed, so the closed list still tells what is set when no entry matches it.
std::string voice_closed_text(const std::optional<std::string>& voice_name, std::string_view automatic) {
  if (!voice_name) return "Automatic (" + std::string(automatic) + ")";
  // There are no Personal Voices here, so one named in the settings is never found.
  if (voice_name->size() >= 9 && voice_name->starts_with("personal:")) return "My Personal Voice";
  return *voice_name;
}

// Entry 0 is the automatic choice with an empty value, so voice i sits at position i + 1. The
// value, not the label, is what goes into the settings, and a voice is known there by its name
// alone.
std::vector<VoiceListEntry> voice_list_labels(const std::vector<VoiceChoice>& voices, std::string_view automatic) {
  std::vector<VoiceListEntry> out;
  out.push_back({"Automatic (" + std::string(automatic) + ")", std::nullopt});
  for (const VoiceChoice& v : voices) out.push_back({v.name + " - " + voice_accent(v.language), v.name});
  return out;
}

// One better voice is enough to hide the hint. An empty list has none, so the hint shows then too.
bool better_voices_hint_shown(const std::vector<VoiceChoice>& voices) {
  // espeak-ng's MBROLA voices are the smooth ones; its own list never marks any as larger.
  return std::none_of(voices.begin(), voices.end(), [](const VoiceChoice& v) {
    return v.name.find("(Premium)") != std::string::npos || v.name.find("(Enhanced)") != std::string::npos ||
           v.name.starts_with("mb-");
  });
}

// Positions follow the options in general_sub_page: Dark, Light, Match the desktop. This function
// and theme_choice_value must stay inverses of each other, so a change in that order has to be
// made in all three places.
std::size_t theme_choice_index(Appearance a) {
  switch (a) {
    case Appearance::System: return 2;
    case Appearance::Light: return 1;
    default: return 0;
  }
}

// Positions past 1 all mean System, whereas an appearance theme_choice_index doesn't know is shown
// as Dark.
Appearance theme_choice_value(std::size_t index) {
  if (index == 0) return Appearance::Dark;
  if (index == 1) return Appearance::Light;
  return Appearance::System;
}

namespace {

ImVec4 to_im(Color32 c) {
  // Colours are premultiplied; the toolkit takes straight alpha.
  const float a = c.a / 255.0f;
  // Fully transparent colours are handled apart because the division below would be by zero.
  // Otherwise dividing by alpha restores the channel: half-transparent white, stored as 128 in all
  // four bytes, comes out as 1.0 with an alpha of about 0.5.
  if (a <= 0) return ImVec4(0, 0, 0, 0);
  return ImVec4(c.r / 255.0f / a, c.g / 255.0f / a, c.b / 255.0f / a, a);
}

void hairline(Ui& ui) {
  space(2);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float w = ImGui::GetContentRegionAvail().x;
  // The half-pixel offset centres a line of width 1 on one pixel row. Painting doesn't move the
  // layout cursor, so the Dummy below reserves the line's space.
  ui.painter().line_segment({at.x, at.y + 0.5f}, {at.x + w, at.y + 0.5f}, Stroke{1, pal(kLine)});
  ImGui::Dummy(ImVec2(w, 1));
  space(4);
}

// A label at the left and a drop-down list at the right end of the row; the index picked, if any.
template <typename Labels>
std::optional<std::size_t> combo_row(Ui& ui, std::string_view id, std::string_view title, float width,
                                     const std::string& closed, const Labels& labels, std::size_t current,
                                     float reserve = 0) {
  std::optional<std::size_t> picked;
  ImGui::AlignTextToFramePadding();
  label(ui, title, 13.5f, pal(kText));
  ImGui::SameLine();
  // Measured after the label, since the cursor and the remaining width together give the row's
  // right edge whatever the label's length.
  const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
  // The list is pushed right but never left over its label. The reserve leaves room after it for
  // another control, such as the voice row's "Test" button.
  ImGui::SetCursorScreenPos(
      ImVec2(std::max(ImGui::GetCursorScreenPos().x, right - width - reserve), ImGui::GetCursorScreenPos().y));
  ImGui::SetNextItemWidth(width);
  const std::string cid = "##" + std::string(id);
  if (ImGui::BeginCombo(cid.c_str(), closed.c_str())) {
    // A current position equal to the number of labels is allowed and marks no entry; sound_rows
    // uses that for a voice that isn't in the list.
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const std::string text(labels[i]);
      // The position is part of the id, so two entries with the same text remain separate items.
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::Selectable(text.c_str(), i == current)) picked = i;
      if (i == current) ImGui::SetItemDefaultFocus();  // the keyboard starts on the current entry
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  return picked;
}

void general_sub_page(Ui& ui, SettingsModel& m, SettingsRequests& out) {
  section_title(ui, "Getting started", "");
  section(ui, [&] {
    label(ui,
          "The welcome: how Zeppik should be, a first reminder, and where things are. Nothing's changed or made "
          "unless you choose it.",
          12.5f, pal(kMutedText), false, true);
    if (hint_box(ui, "Show the welcome again")) out.restart_welcome = true;
  });
  space(6);
  section_title(ui, "Appearance", "");
  section(ui, [&] {
    ImGui::AlignTextToFramePadding();
    label(ui, "Windows", 13.5f, pal(kText));
    ImGui::SameLine();
    const std::vector<std::string_view> options{"Dark", "Light", "Match the desktop"};
    // Estimates the control's width to align it right: 22 for each option beyond its text, and 8
    // for the whole. The max below keeps it clear of the label when the row is too narrow.
    float w = 8;
    for (auto o : options) w += text_size(ui, o, 13.5f).x + 22;
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    ImGui::SetCursorScreenPos(ImVec2(std::max(ImGui::GetCursorScreenPos().x, right - w), ImGui::GetCursorScreenPos().y - 4));
    if (auto picked = segmented_choice(ui, options, theme_choice_index(m.block.appearance))) {
      m.block.appearance = theme_choice_value(*picked);
      out.save_now = true;
    }
  });
  space(6);
  section_title(ui, "Battery", "");
  section(ui, [&] {
    toggle_row(ui, "battery_saver", m.block.battery_saver, "Calmer animation on battery",
               "Fewer frames a second while unplugged. The mode doesn't change.");
  });
  space(6);
  section_title(ui, "Updates", online::updates_version_line(m.version));
  section(ui, [&] {
    // updates_section_body edits the switch through a reference and its result is used for the
    // check request, so a change of the switch has to be found by comparing before and after.
    const bool was = m.block.update_checks;
    if (updates_section_body(ui, m.block.update_checks)) out.check_updates = true;
    if (m.block.update_checks != was) out.save_now = true;
  });
  space(8);
  label(ui, "Show or hide Zeppik from anywhere with Ctrl+Alt+W, or from the tray icon.", 11.5f, pal(kFaintText),
        false, true);
  space(8);
}

void sound_rows(Ui& ui, SettingsModel& m, SettingsRequests& out) {
  PersistentBlock& b = m.block;
  toggle_row(ui, "sound_fx", b.sound_fx, "Action and feeling sounds",
             "Footsteps, boings, thuds, gasps, yawns, snores, a lock turning on the vault... made inside the app.");
  // Only the volume and its test depend on the effects switch; the voice rows further down stay
  // usable without it. When the caller has already disabled the whole block, this can't enable it
  // again.
  ImGui::BeginDisabled(!b.sound_fx);
  ImGui::AlignTextToFramePadding();
  label(ui, "Volume", 13.5f, pal(kText));
  ImGui::SameLine();
  ImGui::SetNextItemWidth(std::max(80.0f, ImGui::GetContentRegionAvail().x - 70));
  ImGui::SliderFloat("##fx_volume", &b.fx_volume, 0.2f, 1.6f, "%.1f", ImGuiSliderFlags_AlwaysClamp);
  ImGui::SameLine();
  if (hint_box(ui, "Test", "A few of them in a row")) out.sound_test = true;
  ImGui::EndDisabled();
  hairline(ui);
  // The second test reads b.voice after toggle_row has changed it, so speech is stopped on
  // switching off and not on switching on.
  if (toggle_row(ui, "voice", b.voice, "Talk out loud", "Say what's in the speech bubble.") && !b.voice)
    out.stop_speech = true;

  // Voice.
  const std::vector<VoiceListEntry> entries = voice_list_labels(m.voices, m.automatic_voice);
  std::vector<std::string> labels;
  // Starts one past the end, meaning no match. If the stored voice is missing from the list,
  // nothing is marked as current, while the closed text still shows its name.
  std::size_t current = entries.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    labels.push_back(entries[i].label);
    if (entries[i].value == b.voice_name) current = i;
  }
  // Room for the "Test" button that follows on the same row: its text, 24 around it and a gap of
  // 8.
  const float test_w = text_size(ui, "Test", 13.5f).x + 24 + 8;
  if (auto picked = combo_row(ui, "voice", "Voice", 190, voice_closed_text(b.voice_name, m.automatic_voice), labels,
                              current, test_w)) {
    // Picking the first entry stores an empty value, which returns the setting to automatic.
    b.voice_name = entries[*picked].value;
  }
  ImGui::SameLine();
  if (hint_box(ui, "Test", "How I sound")) out.voice_test = true;
  // Speed: the closed text is the speed that is spoken.
  std::vector<std::string> speeds;
  std::size_t speed_now = 1;
  // The match is made on the rounded speed, so a stored 90 is compared as 85. The setting itself
  // keeps its old number until an entry is picked.
  for (std::size_t i = 0; i < std::size(kVoiceSpeedChoices); ++i) {
    speeds.emplace_back(voice_speed_label(kVoiceSpeedChoices[i]));
    if (kVoiceSpeedChoices[i] == spoken_voice_speed(b.voice_speed)) speed_now = i;
  }
  if (auto picked = combo_row(ui, "voice_speed", "Speed", 110, std::string(voice_speed_label(b.voice_speed)), speeds,
                              speed_now)) {
    b.voice_speed = kVoiceSpeedChoices[*picked];
  }
  if (better_voices_hint_shown(m.voices)) {
    label(ui, "Sounds robotic? espeak-ng has more English voices, and MBROLA ones are much smoother (free).", 12.5f,
          pal(kMutedText), false, true);
    if (hint_box(ui, "Get better voices\u2026",
                 "Opens espeak-ng's list of voices: install one (the mbrola packages, say) and pick it above."))
      out.open_voices_folder = true;
  }
}

void companion_sub_page(Ui& ui, SettingsModel& m, SettingsRequests& out) {
  PersistentBlock& b = m.block;
  section_title(ui, "Companion", "How Zeppik sounds and behaves.");
  section(ui, [&] {
    toggle_row(ui, "sound", b.sound, "Sound", "Sound effects, and the voice if it's on.");
    hairline(ui);
    // Everything in sound_rows is greyed out while the main sound switch is off, but the values
    // are kept. The begin and end calls are both unconditional, so they pair up in either state.
    ImGui::BeginDisabled(!b.sound);
    ImGui::PushID("sound_rows");
    sound_rows(ui, m, out);
    ImGui::PopID();
    ImGui::EndDisabled();
    hairline(ui);
    // Send after a pause.
    const float col = std::max(ImGui::GetContentRegionAvail().x - 170, 120.0f);
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // The group makes title and hint one item, so that the item size read after EndGroup is the
    // height of both, however many lines they wrap to.
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + col);
    label(ui, "Send what I say after a pause", 13.5f, pal(kText), false, true);
    label(ui,
          "Talking with the mic: what you said is sent once you stop talking this long. Off: click the mic again or "
          "press Return.",
          12.5f, pal(kMutedText), false, true);
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    const float h = ImGui::GetItemRectSize().y;
    const float right = start.x + ImGui::GetContentRegionAvail().x;
    // Centres the list beside the text, taking 12 as half its height: a text 50 high puts it 13
    // down. The max keeps it from rising above the row when the text is short.
    ImGui::SetCursorScreenPos(ImVec2(right - 120, start.y + std::max(0.0f, h * 0.5f - 12)));
    ImGui::SetNextItemWidth(120);
    if (ImGui::BeginCombo("##voice_send_after", send_after_label(b.voice_send_after).c_str())) {
      for (std::uint8_t s : kSendAfterChoices) {
        if (ImGui::Selectable(send_after_label(s).c_str(), s == b.voice_send_after)) b.voice_send_after = s;
      }
      ImGui::EndCombo();
    }
    // The list left the cursor at its own height, so it is put back under the text. The Dummy then
    // makes the toolkit count the moved position as part of the content.
    ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + h));
    ImGui::Dummy(ImVec2(1, 1));
    hairline(ui);
    toggle_row(ui, "welcome_back", b.welcome_back, "Nap while I'm away", "And say hello when I'm back.");
    if (m.starts_at_login) {
      hairline(ui);
      // Not a setting of the state file: the switch shows whether the autostart entry is there now.
      bool at_login = m.starts_at_login();
      if (toggle_row(ui, "start_at_login", at_login, "Start at login", "Open Zeppik when you log in to this computer."))
        out.start_at_login = at_login;
    }
  });
}

void desktop_sub_page(Ui& ui, SettingsModel& m, SettingsRequests& out) {
  PersistentBlock& b = m.block;
  section_title(ui, "On the desktop", "What Zeppik gets up to on its own.");
  section(ui, [&] {
    toggle_row(ui, "quirks", b.quirks, "Random quirks and events", "Trips, birds, a paper airplane now and then.");
    hairline(ui);
    {
      // The motion row: title and hint at the left, the drop-down list at the right.
      const float avail = ImGui::GetContentRegionAvail().x;
      // Leaves 170 at the right: 150 for the list and 20 between. A row 600 wide gives the text
      // 430; the wrap position below also caps it at 500 on wide windows.
      const float col = std::max(avail - 170, 120.0f);
      const ImVec2 start = ImGui::GetCursorScreenPos();
      ImGui::BeginGroup();
      ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2));
      ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::min(col, 500.0f));
      label(ui, "Reduce motion", 13.5f, pal(kText), false, true);
      label(ui,
            "Calm: no wandering off to hop on windows, no tricks, no random events (it still answers you). Follow the "
            "desktop uses your desktop's reduce-motion setting.",
            12.5f, pal(kMutedText), false, true);
      ImGui::PopTextWrapPos();
      ImGui::PopStyleVar();
      ImGui::EndGroup();
      const float h = ImGui::GetItemRectSize().y;
      static constexpr std::array<const char*, 3> kMotion = {"Follow the desktop", "Calm", "Lively"};
      // A stored value beyond the last choice is shown as the last one instead of reading past the
      // array. The texts must keep the order of MotionChoice, because positions are cast to and
      // from it.
      const auto current = std::min<std::size_t>(static_cast<std::size_t>(b.motion), 2);
      ImGui::SetCursorScreenPos(ImVec2(start.x + avail - 150, start.y + std::max(0.0f, h * 0.5f - 12)));
      ImGui::SetNextItemWidth(150);
      if (ImGui::BeginCombo("##motion", kMotion[current])) {
        for (std::size_t i = 0; i < kMotion.size(); ++i)
          if (ImGui::Selectable(kMotion[i], i == current)) b.motion = static_cast<MotionChoice>(i);
        ImGui::EndCombo();
      }
      ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + std::max(h, 26.0f)));
      ImGui::Dummy(ImVec2(1, 1));
    }
    hairline(ui);
    toggle_row(ui, "desktop_life", b.desktop_life, "Play with your windows and mouse",
               "Hops onto whichever window you're using (or open) and sits in its corner, keeps its balance when you "
               "move it, jumps ship or falls when it goes, follows and chases the cursor, runs from a fast one, gets "
               "dizzy if you circle it. Never in Work mode, focus or meetings.");
    hairline(ui);
    toggle_row(ui, "offers", b.offers, "Offer help now and then",
               "Sitting up on a window, a little card pops up beside them: your vault when you might need a "
               "password, a focus timer, a water reminder, your list. Never in Work mode, focus or meetings, and not "
               "often.");
    hairline(ui);
    toggle_row(ui, "lasso_windows", b.lasso_windows, "Lasso things from home",
               "Only while you're away from the mouse and keyboard, at most every ten minutes, never in Work mode, "
               "focus or meetings. A window is pulled a little closer to home; desktop icons can't be lassoed on "
               "this desktop.");
    hairline(ui);
    toggle_row(ui, "dance_to_music", b.dance_to_music, "Dance when music plays",
               "Your music app, or music playing in a browser tab. Titles are matched only on this computer, never "
               "stored or sent.");
    hairline(ui);
    toggle_row(ui, "pranks", b.pranks, "Pranks",
               "Now and then, yanking a picture of a Dock icon. Linux has no Dock, so that prank never happens "
               "here.");
    // The row is left out when there are no homes, which also makes labels[current] valid below.
    // With no home stored, or one that isn't in the list, the first is shown as current.
    if (!m.homes.empty()) {
      hairline(ui);
      std::vector<std::string> labels;
      std::size_t current = 0;
      for (std::size_t i = 0; i < m.homes.size(); ++i) {
        labels.push_back(m.homes[i].name);
        if (b.home && *b.home == m.homes[i].id) current = i;
      }
      // Taken before the row is drawn, as its top left corner. With the bottom of the last item it
      // forms the area that shows the tooltip, so hovering the title works as well as the list.
      const ImVec2 row = ImGui::GetCursorScreenPos();
      if (auto picked = combo_row(ui, "home", "Home", 150, labels[current], labels, current))
        out.set_home = m.homes[*picked].id;
      if (ImGui::IsMouseHoveringRect(row, ImVec2(row.x + ImGui::GetContentRegionAvail().x, ImGui::GetItemRectMax().y)))
        ImGui::SetTooltip("Where they live: drag it anywhere on the screen to move it.");
    }
    hairline(ui);
    {
      static constexpr std::array<const char*, 3> kWeapons = {"Bow and arrow", "Slingshot", "Rifle"};
      const auto current = std::min<std::size_t>(static_cast<std::size_t>(b.sharp_weapon), 2);
      const ImVec2 row = ImGui::GetCursorScreenPos();
      // Picking the weapon already in use does nothing, so no save is asked for. The cast relies
      // on kWeapons having the order of SharpWeapon.
      if (auto picked = combo_row(ui, "sharp_weapon", "Closing windows with", 150, kWeapons[current], kWeapons, current);
          picked && *picked != current) {
        b.sharp_weapon = static_cast<SharpWeapon>(*picked);
        out.save_now = true;
      }
      if (ImGui::IsMouseHoveringRect(row, ImVec2(row.x + ImGui::GetContentRegionAvail().x, ImGui::GetItemRectMax().y)))
        ImGui::SetTooltip("What they shoot a window's X with when you say \"close Firefox\" (or say \"use the "
                          "slingshot\")");
    }
  });
}

void privacy_sub_page(Ui& ui, SettingsModel& m, SettingsRequests& out) {
  section_title(ui, "Privacy and security",
                "Zeppik runs on this computer with no AI service: what you say to it isn't sent anywhere. It goes "
                "online only for the web calls you set up yourself, to the address you gave.");
  section(ui, [&] {
    const float avail = ImGui::GetContentRegionAvail().x;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    ImGui::BeginGroup();
    // Wraps 120 short of the right edge, which keeps the text clear of the button placed 100 from
    // that edge.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(120.0f, avail - 120));
    label(ui, "Vault", 13.5f, pal(kText));
    label(ui, "Logins, secure notes and API keys, encrypted on this computer.", 12.5f, pal(kMutedText), false, true);
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    const float h = ImGui::GetItemRectSize().y;
    ImGui::SetCursorScreenPos(ImVec2(start.x + avail - 100, start.y + std::max(0.0f, h * 0.5f - 14)));
    if (hint_box(ui, "Open vault")) out.open_vault = true;
    // At least 28 high, so that the card still encloses the button when the text beside it is
    // shorter.
    ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + std::max(h, 28.0f)));
    ImGui::Dummy(ImVec2(1, 1));
  });
}

}  // namespace

// ---- the Helpers sub-page: reminders, nudges and wellbeing ----

namespace {

// One row of a table of switches. The setting is a pointer to a member, not to a value, so a table
// can be a compile-time constant and be applied to whichever block is passed when it is drawn.
struct SwitchRow {
  const char* id;
  bool PersistentBlock::*setting;
  const char* title;
  const char* hint;  // empty: no hint line
};

// Rows one under the other, a hairline between two.
void switch_rows(Ui& ui, PersistentBlock& b, const SwitchRow* rows, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) hairline(ui);
    toggle_row(ui, rows[i].id, b.*rows[i].setting, rows[i].title, rows[i].hint);
  }
}

// "From {start} to {end}": the Work schedule's hours, each a drop-down of the 24 hours.
void work_hours_row(Ui& ui, PersistentBlock& b) {
  // Built once, on the first call, and kept. The position in the array is the hour itself, 0 to
  // 23, which is why the picker can store it directly.
  static const std::array<std::string, 24> hours = modes::hour_choices();
  const Color32 muted = pal(kMutedText);
  auto picker = [&](const char* id, std::uint8_t& hour) {
    ImGui::SetNextItemWidth(86);  // "12 am" and the arrow
    const std::string cid = std::string("##") + id;
    if (ImGui::BeginCombo(cid.c_str(), modes::format_hour_am_pm(hour).c_str())) {
      for (std::size_t h = 0; h < hours.size(); ++h) {
        ImGui::PushID(static_cast<int>(h));
        if (ImGui::Selectable(hours[h].c_str(), h == hour)) hour = static_cast<std::uint8_t>(h);
        if (h == hour) ImGui::SetItemDefaultFocus();
        ImGui::PopID();
      }
      ImGui::EndCombo();
    }
  };
  ImGui::AlignTextToFramePadding();
  label(ui, "From", 13.5f, muted);
  ImGui::SameLine();
  picker("work_start", b.work_start);
  ImGui::SameLine();
  ImGui::AlignTextToFramePadding();
  label(ui, "to", 13.5f, muted);
  ImGui::SameLine();
  picker("work_end", b.work_end);
}

void work_mode_settings(Ui& ui, PersistentBlock& b) {
  toggle_row(ui, "work_sounds", b.work_sounds, "Sound effects in Work mode", "");
  hairline(ui);
  toggle_row(ui, "auto_work", b.auto_work, "Work mode on a schedule",
             "Weekdays, switching back to Companion when the hours end. A mode you pick yourself stays until the "
             "next start or end.");
  // The hours appear only while the schedule is on. Switching it off hides them without clearing
  // them, so they return unchanged.
  if (b.auto_work) work_hours_row(ui, b);
}

void helpers_sub_page(Ui& ui, SettingsModel& m, SettingsRequests& out) {
  section_title(ui, "Work and focus", "Work mode is quiet at the desk: no shows, games or surprises of its own accord.");
  section(ui, [&] { work_mode_settings(ui, m.block); });
  space(6);
  section_title(ui, "Helpers and reminders", "Little nudges through the day.");
  section(ui, [&] { show_reminder_settings(ui, m.block, out); });
  space(6);
  section_title(ui, "Today", "");
  // The figures come from an optional callback, asked again on every draw; without one the card is
  // shown with no lines.
  section(ui, [&] { show_today_figures(ui, m.today_figures ? m.today_figures() : std::vector<std::string>{}); });
  space(8);
}

}  // namespace

void show_reminder_settings(Ui& ui, PersistentBlock& b, SettingsRequests& out) {
  // Calendar stays out of the table below because its change must also be reported: the request
  // carries the new state, on or off, and is set only when the switch was moved.
  if (toggle_row(ui, "calendar", b.calendar, "Calendar heads-up", "Five minutes before events."))
    out.calendar_switched = b.calendar;
  static constexpr SwitchRow rows[] = {
      {"briefing", &PersistentBlock::briefing, "Morning briefing", "Meetings, what's due, and yesterday."},
      {"meeting_prep", &PersistentBlock::meeting_prep, "Meeting prep", "Offers the link, and stays quiet while it's on."},
      {"wrap_up", &PersistentBlock::wrap_up, "End-of-day wrap-up", "After 6 pm."},
      {"reminder_visits", &PersistentBlock::reminder_visits, "Come to my window",
       "With a reminder you set when it's due, and with the end-of-day wrap-up."},
      {"reminder_chime", &PersistentBlock::reminder_chime, "Chime for reminders",
       "Your reminders and work timers chime, even when sound is off."},
      {"download_alerts", &PersistentBlock::download_alerts, "Downloads", "Tell me when a download finishes."},
      {"health_alerts", &PersistentBlock::health_alerts, "Computer health", "Warn about low disk space, memory or battery."},
  };
  // Unlike switch_rows, this puts a hairline before the first row too, since the calendar row
  // stands above it.
  for (const SwitchRow& row : rows) {
    hairline(ui);
    toggle_row(ui, row.id, b.*row.setting, row.title, row.hint);
  }
  hairline(ui);
  bool open = false;
  {
    // Font and colours apply to the header alone. The block closes and the four colours are popped
    // before the rows beneath are drawn, which would otherwise inherit them.
    FontScope font(ui, 13.5f, false);
    ImGui::PushStyleColor(ImGuiCol_Text, to_im(pal(kText)));
    ImGui::PushStyleColor(ImGuiCol_Header, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, to_im(pal(kHoverFill)));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, to_im(pal(kHoverFill)));
    // Open the first time it is shown; the toolkit remembers the choice under its id after that.
    open = ImGui::CollapsingHeader("Wellbeing###settings-wellbeing", ImGuiTreeNodeFlags_DefaultOpen);
    ImGui::PopStyleColor(4);
  }
  // While the header is closed the wellbeing rows aren't drawn at all; their settings keep their
  // values and go on counting.
  if (open) {
    ImGui::Indent(6);
    show_wellbeing_settings(ui, b);
    ImGui::Unindent(6);
  }
}

void show_wellbeing_settings(Ui& ui, PersistentBlock& b) {
  static constexpr SwitchRow rows[] = {
      {"eye_breaks", &PersistentBlock::eye_breaks, "Eye breaks", "Every 20 minutes at the screen."},
      {"posture", &PersistentBlock::posture, "Posture checks", "Every 45 minutes."},
      {"break_nudge", &PersistentBlock::break_nudge, "Break suggestions", "After an hour at the computer."},
      {"mood_checkin", &PersistentBlock::mood_checkin, "Daily mood check-in", ""},
      {"gratitude", &PersistentBlock::gratitude, "Evening gratitude prompt", ""},
      {"water_reminders", &PersistentBlock::water_reminders, "Water", "An hourly reminder to drink some."},
      {"stand_reminders", &PersistentBlock::stand_reminders, "Stand up", "An hourly reminder to stand and stretch."},
  };
  switch_rows(ui, b, rows, std::size(rows));
}

void show_today_figures(Ui& ui, const std::vector<std::string>& lines) {
  ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, 0));  // the card spans the page like the one above
  for (const std::string& line : lines) label(ui, line, 13.5f, pal(kText), false, true);
}

// Meant to be called once per frame. It may correct or change m.sub_page, and the returned
// requests cover this call only, so the caller has to act on them before the next one.
SettingsRequests show_settings_page(Ui& ui, SettingsModel& m) {
  SettingsRequests out;
  std::vector<std::uint8_t> subs = settings_sub_pages();
  // Advanced is listed only when the caller supplies a way to draw it; the search avoids listing
  // it twice should settings_sub_pages ever include it.
  if (m.advanced_page && std::find(subs.begin(), subs.end(), kSettingsAdvanced) == subs.end())
    subs.push_back(kSettingsAdvanced);
  // Has to come before anything is drawn, as the side list and the switch below both rely on a
  // listed page. A model still naming Advanced without its callback is moved to General here.
  if (std::find(subs.begin(), subs.end(), m.sub_page) == subs.end()) m.sub_page = subs.front();
  // At least 1, because a child window's size of zero or less has a special meaning to the
  // toolkit: fill, or stop short of, the remaining space.
  const float h = std::max(1.0f, ImGui::GetContentRegionAvail().y);
  // Drop-down lists and the slider on the button fill, so their frames show on the cards.
  ImGui::PushStyleColor(ImGuiCol_FrameBg, to_im(pal(kButtonFill)));
  ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, to_im(pal(kHoverFill)));
  ImGui::PushStyleColor(ImGuiCol_FrameBgActive, to_im(pal(kHoverFill)));
  ImGui::PushStyleColor(ImGuiCol_Button, to_im(pal(kButtonFill)));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_im(pal(kHoverFill)));
  ImGui::PushStyleColor(ImGuiCol_SliderGrab, to_im(pal(kAccent)));
  ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, to_im(pal(kAccentHover)));
  ImGui::BeginChild("##settings_side", ImVec2(118, h), false, ImGuiWindowFlags_NoScrollbar);
  {
    // The braces around the layer end it while the child window is still the current one, before
    // EndChild.
    PaintLayer layer(ui);
    std::vector<std::string_view> names;
    std::size_t current = 0;
    for (std::size_t i = 0; i < subs.size(); ++i) {
      names.push_back(settings_sub_page_name(subs[i]));
      if (subs[i] == m.sub_page) current = i;
    }
    // The choice is stored before the right side is drawn, so the new page appears in the same
    // frame as the click.
    if (auto picked = side_list(ui, names, current)) m.sub_page = subs[*picked];
  }
  ImGui::EndChild();
  ImGui::SameLine(0, 12);
  ImGui::BeginChild("settings", ImVec2(std::max(1.0f, ImGui::GetContentRegionAvail().x), h));
  {
    PaintLayer layer(ui);
    page_title(ui, settings_sub_page_name(m.sub_page), "Changes take effect straight away.");
    // The card stands above the sub-page's own content, whichever sub-page is open.
    if (m.update_version) {
      card(ui, "Update available", [&] {
        if (update_card_body(ui, *m.update_version)) out.update_now = true;
      });
      space(6);
    }
    switch (m.sub_page) {
      case kSettingsGeneral: general_sub_page(ui, m, out); break;
      case kSettingsCompanion: companion_sub_page(ui, m, out); break;
      case kSettingsDesktop: desktop_sub_page(ui, m, out); break;
      case kSettingsHelpers: helpers_sub_page(ui, m, out); break;
      case kSettingsPrivacy: privacy_sub_page(ui, m, out); break;
      case kSettingsAdvanced:
        if (m.advanced_page) m.advanced_page(ui);
        break;
      default: break;
    }
  }
  ImGui::EndChild();
  // Matches the seven colours pushed above. Nothing between may return early, or the colours would
  // leak into the windows drawn next.
  ImGui::PopStyleColor(7);
  return out;
}

}  // namespace zeppik::ui

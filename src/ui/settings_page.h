#pragma once
// The Settings page of the app window: its sub-pages in a side list, their sections, and the sound and voice rows
// of the Companion sub-page. Every row writes its setting of the persistent block at once; what needs more of the
// program than the block comes back as a request.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/memory/block.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

// One voice of the speech tool: the name it takes and its language code.
struct VoiceChoice {
  std::string name;
  std::string language;
};

// Sub-pages by number; only the ones with rows in this build are listed.
enum SettingsSubPage : std::uint8_t {
  kSettingsGeneral = 0, kSettingsCompanion = 1, kSettingsDesktop = 2, kSettingsHelpers = 3, kSettingsPrivacy = 4,
  kSettingsAdvanced = 5
};
std::string_view settings_sub_page_name(std::uint8_t sub);
// The sub-pages offered, in side-list order.
std::vector<std::uint8_t> settings_sub_pages();

// Labels of the rows.
std::string send_after_label(std::uint8_t seconds);                 // "Off", "{} seconds"
inline constexpr std::uint8_t kSendAfterChoices[] = {0, 2, 3, 5, 8, 10};
// The speed that is spoken (85, 100 or 115) and its name.
std::uint8_t spoken_voice_speed(std::uint8_t voice_speed);
std::string_view voice_speed_label(std::uint8_t voice_speed);      // "Slower", "Normal", "Quicker"
inline constexpr std::uint8_t kVoiceSpeedChoices[] = {85, 100, 115};
std::string voice_accent(std::string_view language);               // "US", "UK", ... or the code itself
std::string voice_closed_text(const std::optional<std::string>& voice_name, std::string_view automatic);
struct VoiceListEntry {
  std::string label;
  std::optional<std::string> value;  // none: automatic
};
std::vector<VoiceListEntry> voice_list_labels(const std::vector<VoiceChoice>& voices, std::string_view automatic);
// Whether the hint toward better voices shows: no voice of the list is a large one.
bool better_voices_hint_shown(const std::vector<VoiceChoice>& voices);
// The theme choice, left to right "Dark", "Light", "Match the desktop": the marked index for an appearance, and the
// appearance an index stands for.
std::size_t theme_choice_index(Appearance a);
Appearance theme_choice_value(std::size_t index);

struct SettingsModel {
  PersistentBlock& block;
  std::uint8_t& sub_page;
  std::vector<VoiceChoice> voices;  // the speech tool's English voices, as last listed
  std::string automatic_voice;      // the voice the automatic choice picks now
  std::string version;
  // The Advanced page's content, when a part of the program gives it one (the web calls of to-dos).
  std::function<void(Ui&)> advanced_page{};
  // The three lines of the day's figures on the Helpers sub-page (time at the computer, water, stretches), asked
  // for only while they are shown.
  std::function<std::vector<std::string>()> today_figures;
  // The homes the Home row offers, in the homes' order, with "Surprise me" last; no row without them.
  struct HomeChoice {
    std::string id, name;
  };
  std::vector<HomeChoice> homes{};
  // Whether the program starts at login now (read each frame the row shows); no row without it.
  std::function<bool()> starts_at_login{};
  // The newer release announced, shown in the "Update available" card at the top.
  std::optional<std::string> update_version{};
};

struct SettingsRequests {
  bool save_now = false;         // a choice that is written to the state file at once
  bool restart_welcome = false;  // "Show the welcome again"
  bool sound_test = false;       // "Test" of the sounds
  bool voice_test = false;       // "Test" of the voice
  bool open_vault = false;
  bool open_voices_folder = false;  // where espeak-ng's voices come from
  bool stop_speech = false;      // "Talk out loud" went off
  std::optional<bool> calendar_switched;  // "Calendar heads-up" was turned on or off
  std::optional<std::string> set_home;    // a home (or "surprise_me") was chosen in the Home row
  std::optional<bool> start_at_login;     // "Start at login" was switched
  bool update_now = false;                // the card's "Update now"
  bool check_updates = false;             // the Updates section's "Check now"
};

// The Helpers sub-page: "Helpers and reminders" with its "Wellbeing" part, and "Today".
void show_reminder_settings(Ui& ui, PersistentBlock& block, SettingsRequests& out);
void show_wellbeing_settings(Ui& ui, PersistentBlock& block);
void show_today_figures(Ui& ui, const std::vector<std::string>& lines);

// The page inside the app window's central area.
SettingsRequests show_settings_page(Ui& ui, SettingsModel& m);

inline constexpr std::string_view kVoicesHelpAddress = "https://github.com/espeak-ng/espeak-ng/blob/master/docs/languages.md";

}  // namespace zeppik::ui

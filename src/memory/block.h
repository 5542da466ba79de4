#pragma once
// The persistent block: everything Zeppik keeps between runs, and its text form in memory.txt.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/memory/look.h"
#include "src/memory/todo.h"

namespace zeppik {

inline constexpr std::string_view kProgramVersion = "1.0.110";

// A line of memory.txt this version does not understand, carried for a newer version.
struct UnknownLine {
  std::string key;
  std::string value;
  friend bool operator==(const UnknownLine&, const UnknownLine&) = default;
};

struct ScenePoint {
  float x = 0;
  float y = 0;
  friend bool operator==(const ScenePoint&, const ScenePoint&) = default;
};

enum class PetKind : std::uint8_t { Dog = 0, Cat = 1, None = 2 };
enum class Appearance : std::uint8_t { System = 0, Light = 1, Dark = 2 };
enum class SharpWeapon : std::uint8_t { Bow = 0, Slingshot = 1, Rifle = 2 };
enum class AppMode : std::uint8_t { Companion = 0, Work = 1, Play = 2 };
enum class MotionChoice : std::uint8_t { Follow = 0, Calm = 1, Lively = 2 };

std::string_view pet_kind_name(PetKind v);
std::string_view appearance_name(Appearance v);
std::string_view sharp_weapon_name(SharpWeapon v);
std::string_view mode_name(AppMode v);
std::string_view motion_choice_name(MotionChoice v);
PetKind parse_pet_kind(std::string_view s);             // exactly dog or cat, else none
Appearance parse_appearance(std::string_view s);        // exact, else system
SharpWeapon parse_sharp_weapon(std::string_view s);     // exact, else bow
std::optional<AppMode> parse_mode_name(std::string_view s);  // compared after lower-casing
MotionChoice parse_motion_choice(std::string_view s);   // exact, else follow

// The vault's care reminders.
struct VaultCare {
  std::string vault_id;  // 32 hex digits, ':', a whole number; empty for the empty record
  std::int64_t last_backup = 0;
  std::int64_t last_key_check = 0;
  std::int64_t put_off_until = 0;
  friend bool operator==(const VaultCare&, const VaultCare&) = default;
};
// Four parts cut at runs of white space; anything wrong gives the empty record.
VaultCare parse_vault_care(std::string_view value);

struct Account {
  std::string id;
  std::string name;
  std::string email;
  bool verified = false;
  friend bool operator==(const Account&, const Account&) = default;
};

// One past day of the wellbeing statistics.
struct DayStats {
  std::string date;  // "YYYY-MM-DD", as read
  std::uint32_t minutes = 0;
  std::uint32_t breaks = 0;
  std::uint32_t water = 0;
  std::uint32_t stretches = 0;
  std::uint64_t steps = 0;
  std::uint32_t todos_done = 0;
  std::uint32_t focus_minutes = 0;
  friend bool operator==(const DayStats&, const DayStats&) = default;
};

struct SavedReminder {
  std::int64_t due = 0;  // seconds since 1970
  std::string kind;      // plain, work or break
  std::string text;
  friend bool operator==(const SavedReminder&, const SavedReminder&) = default;
};

struct MoodEntry {
  std::string date;
  std::uint8_t value = 3;  // 1 rough to 5 great
  friend bool operator==(const MoodEntry&, const MoodEntry&) = default;
};

struct JournalEntry {
  std::string date;
  std::string text;
  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

// One window of a saved window setup: its frame and the frame of the display it was on, in points.
struct SetupWindow {
  std::string app;
  std::string path;  // the program file of the window's application, empty when unknown
  double x = 0, y = 0, width = 0, height = 0;
  double display_x = 0, display_y = 0, display_width = 0, display_height = 0;
  friend bool operator==(const SetupWindow&, const SetupWindow&) = default;
};

struct WindowSetup {
  std::string name;
  std::vector<SetupWindow> windows;
  friend bool operator==(const WindowSetup&, const WindowSetup&) = default;
};

// How often each of the four lists saved at once has been changed. Bookkeeping, not content: two blocks with
// the same lists are equal whatever their counts, and the counts are never written to the file.
struct ListRevisions {
  std::uint64_t todos = 0;
  std::uint64_t notes = 0;
  std::uint64_t stickies = 0;
  std::uint64_t reminders = 0;
  bool same_counts(const ListRevisions& o) const {
    return todos == o.todos && notes == o.notes && stickies == o.stickies && reminders == o.reminders;
  }
  friend bool operator==(const ListRevisions&, const ListRevisions&) { return true; }
};

struct PersistentBlock {
  std::vector<UnknownLine> unknown_lines;
  std::string saved_by;

  // Profile, looks and counters.
  std::optional<std::string> name;
  std::string last_greeted;
  bool water_reminders = false;
  bool stand_reminders = false;
  bool sound = true;
  bool quirks = true;
  std::vector<std::string> likes;
  std::string first_met;
  PetKind pet = PetKind::None;
  Look look;
  std::string companion = "Zeppik";
  double distance = 0;
  std::uint32_t kicks = 0, climbs = 0, hops = 0, pushups = 0, dances = 0, petted = 0, thrown = 0, fetches = 0,
                found = 0, high_fives = 0;

  std::map<std::string, std::uint32_t> best_scores;

  // Scene positions.
  std::optional<ScenePoint> desk, beach, bench;
  std::optional<std::string> home;
  std::string steps_day;
  double steps_day_distance = 0;

  bool desktop_life = true;
  bool offers = true;
  bool sound_fx = true;
  float fx_volume = 1;
  bool lasso_windows = false;
  bool lasso_asked = false;
  bool icons_lassoed = false;
  VaultCare vault_care;
  bool vault_signin = false;
  Appearance appearance = Appearance::System;
  SharpWeapon sharp_weapon = SharpWeapon::Bow;
  std::string news;
  std::vector<std::string> news_seen;
  std::vector<std::string> news_flown;
  std::optional<std::string> present_icons_was;
  bool voice = true;
  std::optional<std::string> voice_name;
  bool dance_to_music = true;

  // Records.
  std::vector<Todo> todos;
  std::vector<DayStats> days;
  std::vector<std::string> notes;
  std::vector<std::string> stickies;
  std::vector<SavedReminder> reminders;
  std::vector<MoodEntry> moods;
  std::vector<JournalEntry> journal;
  std::vector<WindowSetup> setups;

  // Wellbeing, briefing and day counts.
  bool calendar = false;
  bool eye_breaks = false;
  bool posture = false;
  bool break_nudge = true;
  bool download_alerts = true;
  bool health_alerts = true;
  bool mood_checkin = true;
  bool gratitude = true;
  std::string work_date;
  double work_secs = 0;
  std::uint32_t breaks_today = 0;
  std::string water_date;
  std::uint32_t water_today = 0;
  std::uint32_t water_streak = 0;
  std::string stretch_date;
  std::uint32_t stretches_today = 0;
  std::uint32_t stretch_streak = 0;
  std::string last_checkin;
  std::string last_gratitude;
  std::string last_list_nudge;
  std::string last_summary;
  bool briefing = true;
  bool meeting_prep = true;
  bool wrap_up = true;
  std::string last_briefing;
  std::string focus_date;
  double focus_secs = 0;
  std::string heads_up_day;
  std::uint32_t heads_ups = 0;

  // Modes.
  AppMode mode = AppMode::Companion;
  bool mode_by_schedule = false;
  bool modes_intro_seen = false;
  bool pranks = false;
  bool work_sounds = false;
  bool auto_work = false;
  std::uint8_t work_start = 9;
  std::uint8_t work_end = 17;
  bool battery_saver = false;
  bool update_checks = true;  // look for a new version shortly after the start and every 6 hours
  bool welcome_back = true;
  bool custom_shows = true;

  std::uint32_t look_version = 1;
  MotionChoice motion = MotionChoice::Follow;
  float walk_pace = 1;
  float liveliness = 1;
  bool reminder_visits = true;
  bool reminder_chime = true;
  std::uint8_t voice_send_after = 5;
  std::uint8_t voice_speed = 100;
  bool calm_start = false;
  // The welcome card shows until it is finished or skipped, which writes false: a file without the key is a first
  // start's (or one older than the welcome).
  bool welcome = true;
  // The welcome step reached (0 to 3), so that a restart before the welcome is finished resumes there.
  std::uint8_t welcome_step = 0;

  std::optional<Account> account;

  // Set when memory.txt existed but could not be read; never written. Every save refuses while it is set.
  bool read_failed_at_start = false;
  // Raised by every operation that changes the to-dos, notes, sticky notes or reminders, so the save check can
  // tell an unchanged frame at once.
  ListRevisions revisions;

  friend bool operator==(const PersistentBlock&, const PersistentBlock&) = default;
};

PersistentBlock default_persistent_block();

// True when the text names a newer version than this program's own.
bool saved_by_version(std::string_view version);

// Every line feed and carriage return becomes a space.
std::string one_line(std::string_view s);

// What the reader met besides the block itself.
struct DecodeReport {
  std::size_t lines = 0;          // lines holding an '='
  std::size_t understood = 0;     // settings and records read
  std::size_t kept_unknown = 0;   // lines carried for a newer version
  std::size_t dropped = 0;        // records that did not decode, unknown lines not carried
  bool has_nul = false;           // the text holds NUL bytes (a sign of a damaged file)
};

// Never fails: what it does not understand it skips or keeps as an unknown line.
PersistentBlock parse_memory_text(std::string_view text, DecodeReport* report = nullptr);
std::string write_memory_text(const PersistentBlock& block);

// The same two operations, under the names the rest of the program uses.
inline PersistentBlock decode_memory_file(std::string_view text, DecodeReport* report = nullptr) {
  return parse_memory_text(text, report);
}
inline std::string encode_memory_file(const PersistentBlock& block) { return write_memory_text(block); }

// The value of a `setup` line.
std::string format_setup_value(const WindowSetup& setup);

// The four lists whose change is saved on the same frame: to-dos, notes, sticky notes, reminders.
bool urgent_lists_differ(const PersistentBlock& a, const PersistentBlock& b);
enum class SavedList : std::uint8_t { Todos, Notes, Stickies, Reminders };
void note_list_changed(PersistentBlock& block, SavedList list);

}  // namespace zeppik

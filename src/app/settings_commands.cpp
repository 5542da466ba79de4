/*
 * Applies settings changes to the persistent block, the running app and the desktop. The chat's
 * requests enter through the carry_out overloads at the end, which unpack a command and hand its
 * values to the setters above them. A setter changes the block in memory; only set_close_weapon
 * goes on to call save_now itself. The dark scheme is not written to the block: it is asked of the
 * platform, and a timed check is left in the app window's state to compare the outcome with the
 * wish.
 */
#include "src/app/settings_commands.h"

#include <string>

#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/chat/talk_outfit.h"
#include "src/memory/store.h"
#include "src/app/modes_ops.h"
#include "src/sound/speech.h"
#include "src/app/app_window_state.h"
#include "src/app/saving_state.h"
#include "src/base/text.h"
#include "src/app/app_window_ops.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"
#include "src/ui/settings_page.h"

namespace zeppik {

namespace {

// Gives a pointer into the block, so the caller writes the field itself, and null for an unknown
// key. The match is exact: "posture" is found, "Posture" is not.
bool* helper_setting(PersistentBlock& b, std::string_view key) {
  if (key == "eye_breaks") return &b.eye_breaks;
  if (key == "posture") return &b.posture;
  if (key == "break_nudge") return &b.break_nudge;
  if (key == "download_alerts") return &b.download_alerts;
  if (key == "health_alerts") return &b.health_alerts;
  if (key == "mood_checkin") return &b.mood_checkin;
  if (key == "gratitude") return &b.gratitude;
  if (key == "briefing") return &b.briefing;
  if (key == "meeting_prep") return &b.meeting_prep;
  if (key == "wrap_up") return &b.wrap_up;
  return nullptr;
}

// Writes the state file now (through the save check, so its problem line is said when saving fails).
void save_now(AppState& app) {
  // The checker goes first because it can report a problem. Its countdown and failing flag are
  // copied after the save, so the app holds the state which that save left behind. A store without
  // a checker is written with no message, and with neither of them nothing happens.
  if (app.saving->save_checker) {
    std::optional<std::string> line = app.saving->save_checker->save_if_changed(app.block);
    app.saving->save_countdown = app.saving->save_checker->countdown();
    app.saving->save_failing = app.saving->save_checker->failing();
    if (line) say_line_str(app, *line);
  } else if (app.saving->store) {
    app.saving->store->save(app.block);
  }
}

Colour colour_of(chat::Rgb c) { return Colour{c.r, c.g, c.b, 255}; }
// Empty when the value does not unpack to a colour. The callers take that in two ways: hair, top,
// bottoms and shoes keep their old colour, while cape, scarf and backpack store the empty result
// and so are taken off.
std::optional<Colour> optional_colour(uint32_t v) {
  if (auto c = chat::unpack_colour(v)) return colour_of(*c);
  return std::nullopt;
}

// One look change; a value outside its kind's range changes nothing.
void apply_look_change(Look& look, chat::OutfitKind kind, uint32_t v) {
  using K = chat::OutfitKind;
  switch (kind) {
    case K::TopColour:
      if (auto c = optional_colour(v)) look.top_colour = *c;
      break;
    case K::BottomsColour:
      if (auto c = optional_colour(v)) look.bottom_colour = *c;
      break;
    case K::HairColour:
      if (auto c = optional_colour(v)) look.hair_colour = *c;
      break;
    case K::Sunglasses: look.glasses = v != 0; break;
    case K::Hat:
      // The value is unsigned, so one upper bound is enough before the cast. The other enum kinds
      // below are guarded in the same way.
      if (v <= static_cast<uint32_t>(HatKind::Headphones)) look.hat = static_cast<HatKind>(v);
      break;
    case K::Cape: look.cape = optional_colour(v); break;
    case K::Spectacles: look.specs = v != 0; break;
    case K::Gender:
      // Only 0 and 1 pass. The hair follows the change just between two styles: 1 turns Short into
      // Long, and 0 turns Long into Short. Another style, such as Buzz, stays as it is.
      if (v > 1) break;
      look.gender = static_cast<Gender>(v);
      if (v != 0 && look.hair_style == HairStyle::Short) look.hair_style = HairStyle::Long;
      else if (v == 0 && look.hair_style == HairStyle::Long) look.hair_style = HairStyle::Short;
      break;
    case K::HairStyle:
      if (v <= static_cast<uint32_t>(HairStyle::Buzz)) look.hair_style = static_cast<HairStyle>(v);
      break;
    case K::Top:
      if (v <= static_cast<uint32_t>(TopKind::Striped)) look.top_kind = static_cast<TopKind>(v);
      break;
    case K::Bottoms:
      // Tested before anything is written, so a rejected value leaves a dress on too.
      if (v > static_cast<uint32_t>(BottomKind::Overalls)) break;
      look.bottom_kind = static_cast<BottomKind>(v);
      if (look.top_kind == TopKind::Dress) look.top_kind = TopKind::TShirt;  // the dress has no separate bottoms
      break;
    case K::Shoes:
      if (v <= static_cast<uint32_t>(ShoeKind::Boots)) look.shoe_kind = static_cast<ShoeKind>(v);
      break;
    case K::ShoeColour:
      if (auto c = optional_colour(v)) look.shoe_colour = *c;
      break;
    case K::Jacket: {
      // One value carries both a kind and a colour. A kind out of range drops the whole change,
      // its colour included; a good kind without a colour keeps the jacket's present colour.
      const uint8_t k = chat::jacket_kind(v);
      if (k > static_cast<uint8_t>(JacketKind::Varsity)) break;
      look.jacket_kind = static_cast<JacketKind>(k);
      if (auto c = chat::jacket_colour(v)) look.jacket_colour = colour_of(*c);
      break;
    }
    case K::Scarf: look.scarf = optional_colour(v); break;
    case K::Backpack: look.backpack = optional_colour(v); break;
    case K::Reset: {
      // The start look; the gender and the height stay.
      Look fresh = default_look();
      fresh.gender = look.gender;
      fresh.height = look.height;
      // Within a list of changes this wipes the ones before it, apart from the gender, and the
      // later ones build on the start look.
      look = fresh;
      break;
    }
  }
}

std::string_view weapon_words(SharpWeapon w) {
  switch (w) {
    case SharpWeapon::Bow: return "bow and arrow";
    case SharpWeapon::Slingshot: return "slingshot";
    case SharpWeapon::Rifle: return "rifle";
  }
  // Reached only by a value outside the three cases, which is then worded as the bow.
  return "bow and arrow";
}

}  // namespace

void set_user_name(AppState& app, const std::string& name) {
  // A name cleared to nothing is no name: nothing is said as ", !" for it.
  const std::string_view t = base::trim_unicode(name);
  if (t.empty()) app.block.name.reset();
  else app.block.name = std::string(t);
}

void set_talking(AppState& app, bool on) {
  app.block.sound = on;
  if (!on && app.platform) sound::silence_all_speech(*app.platform);  // a line being spoken stops at once
}

// Stored exactly as given, without the trimming that the user's name gets.
void set_character_name(AppState& app, const std::string& name) { app.block.companion = name; }

void set_quirks(AppState& app, bool playful) { app.block.quirks = playful; }

bool set_helper_option(AppState& app, std::string_view key, bool on) {
  bool* setting = helper_setting(app.block, key);
  if (!setting) return false;
  *setting = on;
  return true;
}

void set_close_weapon(AppState& app, uint8_t weapon) {
  // A number above Rifle ends here, with nothing stored, saved or said. Otherwise the save comes
  // before the confirmation, so a line about failed saving is spoken first.
  if (weapon > static_cast<uint8_t>(SharpWeapon::Rifle)) return;
  app.block.sharp_weapon = static_cast<SharpWeapon>(weapon);
  save_now(app);
  say_line(app, "From now on, it's the " + std::string(weapon_words(app.block.sharp_weapon)) +
                    " for closing windows.");
}

void set_dark_mode(AppState& app, uint8_t choice) {
  if (!app.platform) return;
  DarkModeRequest r = DarkModeRequest::toggle;
  // Any choice other than 0 and 1 stays a toggle.
  if (choice == 0) r = DarkModeRequest::off;
  else if (choice == 1) r = DarkModeRequest::on;
  app.platform->set_dark_mode(r);
  app.app_window->system_dark_read_at = -100;  // the app window reads the new scheme soon
  // "Changing the lights!" comes true, or the character says it did not.
  std::optional<bool> wanted;
  // A toggle names no target, so it is worked out from the scheme last read: if that was dark,
  // light is wanted. When no scheme has been read, wanted stays empty and the check starts without
  // a known target.
  if (r == DarkModeRequest::on) wanted = true;
  else if (r == DarkModeRequest::off) wanted = false;
  else if (app.app_window->system_dark) wanted = !*app.app_window->system_dark;
  const float now = app.life.m.clock;
  // Replaces a check still under way, so only the latest choice is followed up. The span is on the
  // life clock: asked at 50, it ends at 50 + kLightsCheckTime.
  app.app_window->lights_check = AppWindowState::LightsCheck{wanted, now, now + kLightsCheckTime};
}

void apply_settings_values(AppState& app, const chat::LookChange& changes) {
  for (const auto& [kind, value] : changes.items) {
    // Kinds arrive as plain numbers and are bounded before the cast. An unknown one is skipped,
    // and the rest of the list still applies.
    if (kind < static_cast<uint8_t>(chat::OutfitKind::TopColour) || kind > static_cast<uint8_t>(chat::OutfitKind::Reset))
      continue;
    apply_look_change(app.block.look, static_cast<chat::OutfitKind>(kind), value);
  }
  app.life.m.smile_until = app.life.m.clock + 1.5f;
  play_effect(app, "Tink", 0.4f);
}

void set_calendar_watch(AppState& app, bool on) {
  app.block.calendar = on;
  if (on)
    app.tasks.calendar_read_countdown = 0;  // read the events again soon
  else
    app.tasks.calendar_events.clear();
}

void meeting_quiet_command(AppState& app, const chat::cmd::SetQuietMode& c) {
  // Quiet is not a setting of its own: it is Work mode, and switch_mode supplies the line to say.
  if (c.on) {
    say_line(app, switch_mode(app, AppMode::Work, false));
    return;
  }
  // Cleared before the mode is looked at, so the quiet of a calendar meeting ends even outside
  // Work mode, where there is no mode to switch back and just the line is said.
  app.tasks.calendar_meeting = false;
  if (app.block.mode == AppMode::Work)
    say_line(app, switch_mode(app, AppMode::Companion, false));
  else
    say_line_str(app, kTalkingAgainLine);
}

// The chat's requests carried out here: the settings.
void carry_out(AppState& app, ChatSide&, const chat::cmd::SetDarkMode& a) { set_dark_mode(app, a.choice); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::SetCloseWeapon& a) { set_close_weapon(app, a.weapon); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::SetUserName& a) { set_user_name(app, a.name); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::SetTalking& a) { set_talking(app, a.on); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::SetCharacterName& a) { set_character_name(app, a.name); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::SetQuietMode& a) { meeting_quiet_command(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::SetHelperOption& a) {
  // The speaking speed asked for in words: one step slower or quicker of the three the voice has.
  if (a.key == "voice_speed") {
    // For this key the flag is a direction: on is quicker, off is slower. Quicker goes from 85 to
    // 100 and then to 115; slower goes back the same way. At 115 quicker gives 115 again, and that
    // equality is how the end is noticed below.
    const std::uint8_t now = ui::spoken_voice_speed(app.block.voice_speed);
    const std::uint8_t want = a.on ? (now < 100 ? 100 : 115) : (now > 100 ? 100 : 85);
    app.block.voice_speed = want;
    // The chat's reply said the change; only a speed already at its end is said here.
    if (want == now)
      say_line(app, std::string(a.on ? "That's already as quick as I talk" : "That's already as slowly as I talk") +
                        " (Settings, Voice: " + std::string(ui::voice_speed_label(want)) + ").");
    return;
  }
  // The result is dropped, so an unknown key passes without a word.
  set_helper_option(app, a.key, a.on);
}
// The request is named for calm but carries playful, so the flag goes through unturned.
void carry_out(AppState& app, ChatSide&, const chat::cmd::SetCalm& a) { set_quirks(app, a.playful); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::ChangeLook& a) { apply_settings_values(app, a.look); }

}  // namespace zeppik

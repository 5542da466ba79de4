/*
 * Turns the saved state block into text, one "key = value" line per setting or record, and back
 * again. Both directions go through one table that ties each key to a reader and, for single
 * settings, a writer. Reading looks up each line's key and runs its reader, then settles what
 * depends on the whole text: the look version, the old quiet line and the fate of unknown keys.
 * Writing follows fixed lists of keys, with the repeated records, scores, unknown lines and
 * account put out between or after them. Readers replace bad values with fallbacks or count the
 * record as dropped, so a damaged line does not stop the rest from loading.
 */
#include "src/memory/block.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "platform/mathx.h"
#include "src/base/text.h"
#include "src/memory/values.h"

namespace zeppik {

using namespace statefile;

// ---- small choices ----

namespace {
// In these arrays the place of a name is the number of its enum value, since pick_name indexes by
// the value and find_name casts the index back. A new choice must keep the two in step, and a
// changed name makes lines already saved read as the fallback.
constexpr std::array<std::string_view, 3> kPetNames = {"dog", "cat", "none"};
constexpr std::array<std::string_view, 3> kAppearanceNames = {"system", "light", "dark"};
constexpr std::array<std::string_view, 3> kWeaponNames = {"bow", "slingshot", "rifle"};
constexpr std::array<std::string_view, 3> kModeNames = {"companion", "work", "play"};
constexpr std::array<std::string_view, 3> kMotionNames = {"follow", "calm", "lively"};

// A value outside the list gives the first name, so a stray enum value still writes a word that
// can be read back. A negative value becomes a huge index in the cast and takes the same way out.
template <typename E, std::size_t N>
std::string_view pick_name(const std::array<std::string_view, N>& names, E v) {
  auto i = static_cast<std::size_t>(v);
  return i < N ? names[i] : names[0];
}
// The match is exact, case included. Callers must name E themselves, since it appears only in the
// result and cannot be deduced from the arguments.
template <typename E, std::size_t N>
std::optional<E> find_name(const std::array<std::string_view, N>& names, std::string_view s) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == s) return static_cast<E>(i);
  return std::nullopt;
}
}  // namespace

std::string_view pet_kind_name(PetKind v) { return pick_name(kPetNames, v); }
std::string_view appearance_name(Appearance v) { return pick_name(kAppearanceNames, v); }
std::string_view sharp_weapon_name(SharpWeapon v) { return pick_name(kWeaponNames, v); }
std::string_view mode_name(AppMode v) { return pick_name(kModeNames, v); }
std::string_view motion_choice_name(MotionChoice v) { return pick_name(kMotionNames, v); }

// Anything but the two exact words, the empty text included, means no pet.
PetKind parse_pet_kind(std::string_view s) {
  if (s == "dog") return PetKind::Dog;
  if (s == "cat") return PetKind::Cat;
  return PetKind::None;
}
Appearance parse_appearance(std::string_view s) {
  return find_name<Appearance>(kAppearanceNames, s).value_or(Appearance::System);
}
SharpWeapon parse_sharp_weapon(std::string_view s) {
  return find_name<SharpWeapon>(kWeaponNames, s).value_or(SharpWeapon::Bow);
}
// The one choice here that ignores case and tells the caller when the word is unknown, instead of
// putting in a fallback: "Work" gives the work mode, "wrk" gives nothing. Only ASCII letters are
// lowered, so the result does not depend on the locale.
std::optional<AppMode> parse_mode_name(std::string_view s) {
  std::string low(s);
  for (char& c : low)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return find_name<AppMode>(kModeNames, low);
}
MotionChoice parse_motion_choice(std::string_view s) {
  return find_name<MotionChoice>(kMotionNames, s).value_or(MotionChoice::Follow);
}

// ---- texts ----

std::string one_line(std::string_view s) {
  // Each line break byte becomes one space, so the length stays the same and "\r\n" turns into two
  // spaces. The saved form depends on this: a break left inside a value would start a new line, to
  // be read as another key or skipped.
  std::string out(s);
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}

namespace {

std::string replace_chars(std::string_view s, std::string_view bad) {
  std::string out(s);
  for (char& c : out)
    if (bad.find(c) != std::string_view::npos) c = ' ';
  return out;
}

// Always gives at least one piece, so callers may use the first without a check: "a,,b" gives "a",
// "" and "b", and an empty text gives one empty piece. The pieces are views into s and last only
// as long as its text does.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    std::size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// Cuts at runs of white space (Unicode), dropping empty pieces.
std::vector<std::string_view> split_ws(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0, word = 0;
  while (i < s.size()) {
    // The length is in bytes, because a Unicode space may take several; the scan must jump over
    // all of them, or the rest would stick to the next word.
    std::size_t n = base::white_space_length_at(s, i);
    if (n == 0) {
      ++i;
      continue;
    }
    // When i equals word there is nothing between two spaces, or before the first one, so no piece
    // is added.
    if (i > word) out.push_back(s.substr(word, i - word));
    i += n;
    word = i;
  }
  if (s.size() > word) out.push_back(s.substr(word));
  return out;
}

}  // namespace

// Expects four pieces: the id, then the moments of the last backup, the last key check and the
// put-off. It is all or nothing: one bad piece gives an empty record, never a half-filled one.
VaultCare parse_vault_care(std::string_view value) {
  VaultCare empty;
  auto parts = split_ws(value);
  if (parts.size() != 4) return empty;
  std::string_view id = parts[0];
  // The id is 32 hex digits, a ':' and a number of at least one digit, so 34 characters is the
  // least. Checking the length first keeps id[32] and the later substr(33) in range.
  if (id.size() < 34 || id[32] != ':') return empty;
  for (std::size_t i = 0; i < 32; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(id[i]))) return empty;
  if (!parse_u32(id.substr(33))) return empty;
  auto a = parse_moment(parts[1]), b = parse_moment(parts[2]), c = parse_moment(parts[3]);
  if (!a || !b || !c) return empty;
  return VaultCare{std::string(id), *a, *b, *c};
}

// ---- version marker ----

bool saved_by_version(std::string_view version) {
  version = base::trim_unicode(version);
  if (version.empty()) return false;
  // A piece that cannot be read as a whole number counts as 0. Comparing numbers and not text is
  // what puts 1.10 after 1.9.
  auto numbers = [](std::string_view v) {
    std::vector<std::uint64_t> out;
    for (auto piece : split(v, '.')) out.push_back(parse_whole(base::trim_unicode(piece), ~std::uint64_t{0}).value_or(0));
    return out;
  };
  auto mine = numbers(kProgramVersion), theirs = numbers(version);
  // The first differing number decides. With 1.4.2 here, 1.4.10 is later because 10 is greater
  // than 2, and 1.3.9 is earlier because 3 is less than 4.
  for (std::size_t i = 0; i < std::min(mine.size(), theirs.size()); ++i)
    if (mine[i] != theirs[i]) return theirs[i] > mine[i];
  // All shared numbers are equal here, so the version with more pieces counts as the later:
  // against 1.4, 1.4.1 is later.
  return theirs.size() > mine.size();
}

PersistentBlock default_persistent_block() { return PersistentBlock{}; }

// Compares the contents of the four lists, not their revision counters, so an edit counts even if
// note_list_changed was not called. A change of order is a difference too, while changes elsewhere
// in the block are not seen.
bool urgent_lists_differ(const PersistentBlock& a, const PersistentBlock& b) {
  return a.todos != b.todos || a.notes != b.notes || a.stickies != b.stickies || a.reminders != b.reminders;
}

// Whoever edits one of these lists must call this to move its counter. The readers below fill the
// lists without touching the counters.
void note_list_changed(PersistentBlock& block, SavedList list) {
  switch (list) {
    case SavedList::Todos: ++block.revisions.todos; break;
    case SavedList::Notes: ++block.revisions.notes; break;
    case SavedList::Stickies: ++block.revisions.stickies; break;
    case SavedList::Reminders: ++block.revisions.reminders; break;
  }
}

// ---- the settings table ----

namespace {

// Things that can be settled only once every line is read, since a line near the end may change
// what an earlier one means. parse_memory_text makes one for each text and uses it up after its
// loop.
struct ReadState {
  bool quiet_seen = false;
  std::vector<UnknownLine> unknown;
  DecodeReport report;
};

using Block = PersistentBlock;
using ReadFn = void (*)(Block&, std::string_view key, std::string_view value, ReadState&);
using WriteFn = void (*)(const Block&, std::string_view key, std::string& out);

// The reader gets the key as well as the value because one function may serve many keys, as
// rd_look does. The writer is null for lines that write_memory_text puts out by itself or that are
// only read.
struct Setting {
  std::string_view key;
  ReadFn read;
  WriteFn write;  // appends the key's line, or nothing where the line is written only when set
};

// Adds the line as it is, without cleaning it, so callers must pass a key and value free of line
// breaks; texts go through one_line or replace_chars first.
void put(std::string& out, std::string_view key, std::string_view value) {
  out += key;
  out += " = ";
  out += value;
  out += '\n';
}

// Readers and writers by kind of value. Member pointers select the field.
template <bool Block::*F>
void rd_true_only(Block& b, std::string_view, std::string_view v, ReadState&) { b.*F = true_only_flag(v); }
template <bool Block::*F>
void rd_false_only(Block& b, std::string_view, std::string_view v, ReadState&) { b.*F = false_only_flag(v); }
// One writer serves both kinds of flag. How a value is read depends on which reader the key's row
// in kSettings names.
template <bool Block::*F>
void wr_flag(const Block& b, std::string_view k, std::string& out) { put(out, k, flag_text(b.*F)); }

// Any text (dates, the news feed): written on one line.
template <std::string Block::*F>
void rd_text(Block& b, std::string_view, std::string_view v, ReadState&) { b.*F = std::string(v); }
template <std::string Block::*F>
void wr_text(const Block& b, std::string_view k, std::string& out) { put(out, k, one_line(b.*F)); }

// A non-empty value sets an optional text; an empty one is ignored.
template <std::optional<std::string> Block::*F>
void rd_opt_text_keep(Block& b, std::string_view, std::string_view v, ReadState&) {
  if (!v.empty()) b.*F = std::string(v);
}
// An unset text still gets its line, with nothing after the "=". The key's reader must therefore
// take an empty value as not set: rd_name ignores it and rd_voice_name clears the field.
template <std::optional<std::string> Block::*F>
void wr_opt_text(const Block& b, std::string_view k, std::string& out) {
  put(out, k, (b.*F) ? one_line(*(b.*F)) : std::string());
}
// An unset text leaves no line at all, so a missing line and an unset field mean the same.
template <std::optional<std::string> Block::*F>
void wr_opt_text_when_set(const Block& b, std::string_view k, std::string& out) {
  if (b.*F) put(out, k, one_line(*(b.*F)));
}

// An unreadable count becomes 0 instead of keeping what the field held before.
template <std::uint32_t Block::*F>
void rd_u32(Block& b, std::string_view, std::string_view v, ReadState&) { b.*F = parse_u32(v).value_or(0); }
template <std::uint32_t Block::*F>
void wr_u32(const Block& b, std::string_view k, std::string& out) { put(out, k, std::to_string(b.*F)); }

// A decimal whose unreadable (or not finite) value gives 0, written rounded.
template <double Block::*F>
void rd_f64_or0(Block& b, std::string_view, std::string_view v, ReadState&) {
  b.*F = parse_finite_f64(v).value_or(0.0);
}
template <double Block::*F>
void wr_rounded(const Block& b, std::string_view k, std::string& out) { put(out, k, format_rounded(b.*F)); }

// A decimal clamped to [lo, hi] whose unreadable (or not finite) value gives the fallback.
struct Range {
  float lo, hi, fallback;
};
// With kFxVolume, 2.0 is brought down to 1.6 and 0.1 up to 0.2, while a value that cannot be read
// gives 1.0. The range is a template argument, so it must be a constant with static storage, such
// as those below.
template <float Block::*F, const Range* R>
void rd_f32_clamped(Block& b, std::string_view, std::string_view v, ReadState&) {
  auto x = parse_finite_f32(v);
  b.*F = x ? clamp_safe(*x, R->lo, R->hi) : R->fallback;
}
template <float Block::*F>
void wr_f32(const Block& b, std::string_view k, std::string& out) { put(out, k, format_f32(b.*F)); }

// The order is lowest, highest, fallback. The fallback is not clamped, so it must itself lie
// between the other two.
constexpr Range kFxVolume{0.2f, 1.6f, 1.0f};
constexpr Range kWalkPace{0.7f, 1.3f, 1.0f};
constexpr Range kLiveliness{0.5f, 1.5f, 1.0f};

// Points "x,y": an unreadable value clears the point.
std::optional<ScenePoint> parse_point(std::string_view v) {
  // Cuts at the first comma and trims both halves, so "12, 40" is read as well. Both numbers must
  // be finite; there is no point with only one coordinate.
  std::size_t comma = v.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto x = parse_finite_f32(base::trim_unicode(v.substr(0, comma)));
  auto y = parse_finite_f32(base::trim_unicode(v.substr(comma + 1)));
  if (!x || !y) return std::nullopt;
  return ScenePoint{*x, *y};
}
template <std::optional<ScenePoint> Block::*F>
void rd_point(Block& b, std::string_view, std::string_view v, ReadState&) { b.*F = parse_point(v); }
// No line is written for an unset point, so it stays unset when the text is read into a fresh
// block.
template <std::optional<ScenePoint> Block::*F>
void wr_point_when_set(const Block& b, std::string_view k, std::string& out) {
  if (!(b.*F)) return;
  put(out, k, format_rounded((b.*F)->x) + "," + format_rounded((b.*F)->y));
}
// The home's and the beach's places keep one decimal.
std::string one_decimal(float v) {
  // Infinity and not-a-number cannot be rounded to a decimal, so they go to the plain float
  // writer.
  if (!std::isfinite(v)) return format_f32(v);
  char buf[64];
  // Rounds halves away from zero before printing: 12.25 becomes 122.5, then 123, and prints as
  // 12.3. Adding 0.0 turns a negative zero into a plain one, so -0.04 prints as 0.0. The largest
  // float has 39 digits before the point, so 64 bytes are enough.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, std::round(static_cast<double>(v) * 10) / 10 + 0.0,
                               std::chars_format::fixed, 1);
  if (ec != std::errc()) return "0.0";
  std::string s(buf, p);
  return s == "-0.0" ? "0.0" : s;
}
template <std::optional<ScenePoint> Block::*F>
void wr_point_one_decimal(const Block& b, std::string_view k, std::string& out) {
  if (!(b.*F)) return;
  put(out, k, one_decimal((b.*F)->x) + "," + one_decimal((b.*F)->y));
}

// Id lists joined with ','.
template <std::vector<std::string> Block::*F>
void rd_id_list(Block& b, std::string_view, std::string_view v, ReadState&) {
  (b.*F).clear();
  // Empty pieces are skipped because the split of an empty value still gives one piece; without
  // this an empty list would come back holding one empty id.
  for (auto piece : split(v, ','))
    if (!piece.empty()) (b.*F).emplace_back(piece);
}
template <std::vector<std::string> Block::*F>
void wr_id_list(const Block& b, std::string_view k, std::string& out) {
  std::string v;
  for (std::size_t i = 0; i < (b.*F).size(); ++i) {
    if (i) v += ',';
    v += one_line((b.*F)[i]);
  }
  put(out, k, v);
}

// The look's keys, in its own table.
void rd_look(Block& b, std::string_view k, std::string_view v, ReadState&) { read_look_line(b.look, k, v); }
// All look keys share this writer and rd_look; the key picks the part of the look. A key for which
// the look gives no value is written empty.
void wr_look(const Block& b, std::string_view k, std::string& out) { put(out, k, look_line_value(b.look, k).value_or("")); }

// An empty value is what wr_opt_text writes for no name, so it is passed over and does not set an
// empty name.
void rd_name(Block& b, std::string_view, std::string_view v, ReadState&) {
  if (!v.empty()) b.name = std::string(v);
}
// Starts from an empty list, so the last of several likes lines wins. Blank pieces are left out:
// "tea | | jazz" gives "tea" and "jazz".
void rd_likes(Block& b, std::string_view, std::string_view v, ReadState&) {
  b.likes.clear();
  for (auto piece : split(v, '|')) {
    auto t = base::trim_unicode(piece);
    if (!t.empty()) b.likes.emplace_back(t);
  }
}
// A '|' inside a like becomes a space, as it would otherwise split the like in two when read back.
void wr_likes(const Block& b, std::string_view k, std::string& out) {
  std::string v;
  for (std::size_t i = 0; i < b.likes.size(); ++i) {
    if (i) v += " | ";
    v += replace_chars(b.likes[i], "\n\r|");
  }
  put(out, k, v);
}
void rd_pet(Block& b, std::string_view, std::string_view v, ReadState&) { b.pet = parse_pet_kind(v); }
void wr_pet(const Block& b, std::string_view k, std::string& out) { put(out, k, pet_kind_name(b.pet)); }
// The name "Ambler" is read as "Zeppik", so the next save writes the latter. Other names are taken
// as they are, and an empty value leaves the name already in the block.
void rd_companion(Block& b, std::string_view, std::string_view v, ReadState&) {
  if (v == "Ambler")
    b.companion = "Zeppik";
  else if (!v.empty())
    b.companion = std::string(v);
}
void wr_companion(const Block& b, std::string_view k, std::string& out) { put(out, k, one_line(b.companion)); }
void rd_home(Block& b, std::string_view, std::string_view v, ReadState&) {
  if (v.empty() || v == "surprise")
    b.home.reset();
  else
    b.home = std::string(v);
}
void wr_home(const Block& b, std::string_view k, std::string& out) {
  put(out, k, b.home ? one_line(*b.home) : std::string("bench"));
}
void rd_vault_care(Block& b, std::string_view, std::string_view v, ReadState&) { b.vault_care = parse_vault_care(v); }
// The order must match parse_vault_care, which tells the pieces apart only by their place. With an
// empty id just three numbers remain, and the line is read back as an empty record.
void wr_vault_care(const Block& b, std::string_view k, std::string& out) {
  put(out, k,
      replace_chars(b.vault_care.vault_id, "\n\r \t") + " " + std::to_string(b.vault_care.last_backup) + " " +
          std::to_string(b.vault_care.last_key_check) + " " + std::to_string(b.vault_care.put_off_until));
}
void rd_appearance(Block& b, std::string_view, std::string_view v, ReadState&) { b.appearance = parse_appearance(v); }
void wr_appearance(const Block& b, std::string_view k, std::string& out) { put(out, k, appearance_name(b.appearance)); }
void rd_weapon(Block& b, std::string_view, std::string_view v, ReadState&) { b.sharp_weapon = parse_sharp_weapon(v); }
void wr_weapon(const Block& b, std::string_view k, std::string& out) { put(out, k, sharp_weapon_name(b.sharp_weapon)); }
// Unlike rd_opt_text_keep, an empty value clears the voice, which fits the empty line wr_opt_text
// writes for an unset one.
void rd_voice_name(Block& b, std::string_view, std::string_view v, ReadState&) {
  if (v.empty())
    b.voice_name.reset();
  else
    b.voice_name = std::string(v);
}
void rd_mode(Block& b, std::string_view, std::string_view v, ReadState&) {
  b.mode = parse_mode_name(v).value_or(AppMode::Companion);
}
void wr_mode(const Block& b, std::string_view k, std::string& out) { put(out, k, mode_name(b.mode)); }
// Accepts 0 to 23. A value of 24 is out of range and gives the fallback, not midnight.
void rd_hour(std::uint8_t& field, std::string_view v, std::uint8_t fallback) {
  auto h = parse_u32(v);
  field = (h && *h < 24) ? static_cast<std::uint8_t>(*h) : fallback;
}
void rd_work_start(Block& b, std::string_view, std::string_view v, ReadState&) { rd_hour(b.work_start, v, 9); }
void rd_work_end(Block& b, std::string_view, std::string_view v, ReadState&) { rd_hour(b.work_end, v, 17); }
template <std::uint8_t Block::*F>
void wr_u8(const Block& b, std::string_view k, std::string& out) { put(out, k, std::to_string(unsigned(b.*F))); }
// Steps run from 0 to 3; a larger or unreadable number starts the welcome from 0 and is not
// clamped to the last step.
void rd_welcome_step(Block& b, std::string_view, std::string_view v, ReadState&) {
  const auto n = parse_u8(v);
  b.welcome_step = n && *n <= 3 ? *n : 0;
}
// Written only while the welcome is on and past its first step.
void wr_welcome_step(const Block& b, std::string_view k, std::string& out) {
  if (b.welcome && b.welcome_step > 0) put(out, k, std::to_string(unsigned(b.welcome_step)));
}
// An unreadable version is held as 0 during the read; parse_memory_text raises it to 1 once the
// loop is done.
void rd_look_version(Block& b, std::string_view, std::string_view v, ReadState&) {
  b.look_version = parse_u32(v).value_or(0);
}
void wr_look_version(const Block& b, std::string_view k, std::string& out) {
  put(out, k, std::to_string(std::max<std::uint32_t>(b.look_version, 1)));
}
void rd_motion(Block& b, std::string_view, std::string_view v, ReadState&) { b.motion = parse_motion_choice(v); }
void wr_motion(const Block& b, std::string_view k, std::string& out) { put(out, k, motion_choice_name(b.motion)); }
// Large values are cut to 10, so 30 gives 10, while an unreadable one gives 5. Zero is kept.
void rd_send_after(Block& b, std::string_view, std::string_view v, ReadState&) {
  auto n = parse_u8(v);
  b.voice_send_after = n ? std::min<std::uint8_t>(*n, 10) : 5;
}
void rd_voice_speed(Block& b, std::string_view, std::string_view v, ReadState&) {
  auto n = parse_u8(v);
  if (!n) {
    b.voice_speed = 100;
    return;
  }
  int x = *n;
  // Snaps to the nearest of 85, 100 and 115: 92 is 7 from 85 and 8 from 100 and gives 85, 93 gives
  // 100, 107 gives 100 and 108 gives 115. The input is whole and the midpoints are at 92.5 and
  // 107.5, so there are no ties.
  int d85 = std::abs(x - 85), d100 = std::abs(x - 100), d115 = std::abs(x - 115);
  if (d115 < d85 && d115 < d100)
    b.voice_speed = 115;
  else if (d100 < d85)
    b.voice_speed = 100;
  else
    b.voice_speed = 85;
}
// Only a version later than this program's is stored. parse_memory_text takes a stored one as a
// sign that unknown lines are worth keeping.
void rd_saved_by(Block& b, std::string_view, std::string_view v, ReadState&) {
  if (saved_by_version(v)) b.saved_by = std::string(v);
}
// A later version's mark is written back unchanged, so saving here does not hide that a later
// program once wrote the state. In other cases the line names this program's version.
void wr_saved_by(const Block& b, std::string_view k, std::string& out) {
  put(out, k, saved_by_version(b.saved_by) ? one_line(b.saved_by) : std::string(kProgramVersion));
}
// Only notes that the line was there. The mode is changed after the loop, as a mode line further
// down would otherwise undo it.
void rd_quiet(Block&, std::string_view, std::string_view v, ReadState& st) {
  if (v == "true") st.quiet_seen = true;
}

// The first account line to need it creates the account, so these lines may come in any order and
// fill the same one.
Account& account_of(Block& b) {
  if (!b.account) b.account = Account{};
  return *b.account;
}
// An empty id is ignored and creates no account, while the name, email and verified lines create
// one even when their value is empty.
void rd_account_id(Block& b, std::string_view, std::string_view v, ReadState&) {
  if (!v.empty()) account_of(b).id = std::string(v);
}
void rd_account_name(Block& b, std::string_view, std::string_view v, ReadState&) { account_of(b).name = std::string(v); }
void rd_account_email(Block& b, std::string_view, std::string_view v, ReadState&) {
  account_of(b).email = std::string(v);
}
void rd_account_verified(Block& b, std::string_view, std::string_view v, ReadState&) {
  account_of(b).verified = true_only_flag(v);
}

// ---- record lines ----

void rd_todo(Block& b, std::string_view, std::string_view v, ReadState& st) {
  if (auto t = parse_todo_value(v))
    b.todos.push_back(std::move(*t));
  else
    ++st.report.dropped;
}
void rd_task(Block& b, std::string_view, std::string_view v, ReadState& st) {
  if (auto t = parse_task_value(v))
    b.todos.push_back(std::move(*t));
  else
    ++st.report.dropped;
}
void rd_day(Block& b, std::string_view, std::string_view v, ReadState& st) {
  // The fields are date, minutes, breaks, water, stretches, steps, to-dos done and focus minutes.
  // Only the date is required; the others are found by place, so a new one must go at the end.
  auto f = split(v, '|');
  if (!parse_date_text(f[0])) {
    ++st.report.dropped;
    return;
  }
  DayStats d;
  d.date = std::string(f[0]);
  // A field that is missing or unreadable counts as 0, so a line cut short, such as a date with
  // two numbers, still gives a day.
  auto num = [&](std::size_t i) -> std::uint32_t { return i < f.size() ? parse_u32(f[i]).value_or(0) : 0; };
  d.minutes = num(1);
  d.breaks = num(2);
  d.water = num(3);
  d.stretches = num(4);
  // Steps are read as 64 bits, wider than the other counts, so they do not go through num.
  d.steps = f.size() > 5 ? parse_whole(f[5], ~std::uint64_t{0}).value_or(0) : 0;
  d.todos_done = num(6);
  d.focus_minutes = num(7);
  b.days.push_back(std::move(d));
}
// An empty note or sticky is skipped without counting as dropped.
template <std::vector<std::string> Block::*F>
void rd_text_record(Block& b, std::string_view, std::string_view v, ReadState&) {
  if (!v.empty()) (b.*F).emplace_back(v);
}
void rd_reminder(Block& b, std::string_view, std::string_view v, ReadState& st) {
  std::size_t a = v.find('|');
  // When the first '|' is missing, its "not found" is passed on to c, so the one check below
  // covers both bars.
  std::size_t c = a == std::string_view::npos ? a : v.find('|', a + 1);
  if (c == std::string_view::npos) {
    ++st.report.dropped;
    return;
  }
  auto due = parse_moment(v.substr(0, a));
  if (!due) {
    ++st.report.dropped;
    return;
  }
  // Only the first two bars separate fields; later ones belong to the text. After the due moment,
  // "call|ring A|B" gives the kind "call" and the text "ring A|B".
  b.reminders.push_back(SavedReminder{*due, std::string(v.substr(a + 1, c - a - 1)), std::string(v.substr(c + 1))});
}
void rd_mood(Block& b, std::string_view, std::string_view v, ReadState& st) {
  std::size_t a = v.find('|');
  if (a == std::string_view::npos) {
    ++st.report.dropped;
    return;
  }
  // An unreadable mood value becomes 3 and the entry is kept; only a line without a '|' is
  // dropped.
  b.moods.push_back(MoodEntry{std::string(v.substr(0, a)), parse_u8(v.substr(a + 1)).value_or(3)});
}
void rd_journal(Block& b, std::string_view, std::string_view v, ReadState& st) {
  std::size_t a = v.find('|');
  if (a == std::string_view::npos) {
    ++st.report.dropped;
    return;
  }
  // Cuts at the first bar, so the journal text may hold more of them.
  b.journal.push_back(JournalEntry{std::string(v.substr(0, a)), std::string(v.substr(a + 1))});
}
void rd_setup(Block& b, std::string_view, std::string_view v, ReadState& st) {
  // The first piece is the name and each later one is a window: app, x, y, width, height, the same
  // four for its display, and an optional path, parted by ';'.
  auto pieces = split(v, '|');
  WindowSetup s;
  s.name = std::string(base::trim_unicode(pieces[0]));
  for (std::size_t p = 1; p < pieces.size(); ++p) {
    auto f = split(pieces[p], ';');
    // The app and the eight numbers are required. A window that fails this or a later check is
    // skipped alone, and the others in the setup are still read.
    if (f.size() < 9) continue;
    for (auto& x : f) x = base::trim_unicode(x);
    if (f[0].empty()) continue;
    std::array<double, 8> n{};
    bool ok = true;
    for (std::size_t i = 0; i < 8 && ok; ++i) {
      auto x = parse_f32(f[i + 1]);
      if (!x) ok = false;
      else n[i] = *x;
    }
    // Widths and heights must be greater than 0 (a value that is not a number is not).
    if (!ok || !(n[2] > 0) || !(n[3] > 0) || !(n[6] > 0) || !(n[7] > 0)) continue;
    SetupWindow w;
    w.app = std::string(f[0]);
    // The path is the tenth field; a window with only nine is accepted with an empty path.
    w.path = f.size() > 9 ? std::string(f[9]) : std::string();
    w.x = n[0], w.y = n[1], w.width = n[2], w.height = n[3];
    w.display_x = n[4], w.display_y = n[5], w.display_width = n[6], w.display_height = n[7];
    s.windows.push_back(std::move(w));
  }
  // A setup with no usable window left is dropped whole, even if it has a name.
  if (s.windows.empty()) {
    ++st.report.dropped;
    return;
  }
  b.setups.push_back(std::move(s));
}

// A setup window's number: rounded, halves away from zero, saturated to 32 bits.
std::string setup_number(double v) { return std::to_string(sat_cast<std::int32_t>(std::round(v))); }

}  // namespace

// Builds the form rd_setup reads, for instance "Desk|Mail;0;25;800;600;0;0;1920;1080;" for one
// window without a path. The numbers must stay in this order, as they have no labels.
std::string format_setup_value(const WindowSetup& s) {
  std::string v = s.name;
  for (const auto& w : s.windows) {
    v += '|';
    // A '|' or ';' in the app's name would shift the fields behind it, so both become spaces; the
    // path below gets the same care.
    v += replace_chars(w.app, "|;\n\r");
    for (double n : {w.x, w.y, w.width, w.height, w.display_x, w.display_y, w.display_width, w.display_height}) {
      v += ';';
      v += setup_number(n);
    }
    v += ';';
    v += replace_chars(w.path, "|;\n\r");
  }
  return one_line(v);
}

namespace {

// A row here makes a key readable, but it is saved only if it also stands in one of the write_keys
// lists in write_memory_text. The order of the rows does not set the order in the file. Keys must
// differ, as the index keeps the first of two equal ones.
const Setting kSettings[] = {
    // Group 1.
    {"name", rd_name, wr_opt_text<&Block::name>},
    {"last_greeted", rd_text<&Block::last_greeted>, wr_text<&Block::last_greeted>},
    {"water_reminders", rd_true_only<&Block::water_reminders>, wr_flag<&Block::water_reminders>},
    {"stand_reminders", rd_true_only<&Block::stand_reminders>, wr_flag<&Block::stand_reminders>},
    {"sound", rd_false_only<&Block::sound>, wr_flag<&Block::sound>},
    {"quirks", rd_false_only<&Block::quirks>, wr_flag<&Block::quirks>},
    {"likes", rd_likes, wr_likes},
    {"first_met", rd_text<&Block::first_met>, wr_text<&Block::first_met>},
    {"pet", rd_pet, wr_pet},
    {"shirt", rd_look, wr_look},
    {"pants", rd_look, wr_look},
    {"hair", rd_look, wr_look},
    {"glasses", rd_look, wr_look},
    {"cape", rd_look, wr_look},
    {"hat", rd_look, wr_look},
    {"companion", rd_companion, wr_companion},
    {"gender", rd_look, wr_look},
    {"skin", rd_look, wr_look},
    {"hair_style", rd_look, wr_look},
    {"top", rd_look, wr_look},
    {"bottom", rd_look, wr_look},
    {"shoes", rd_look, wr_look},
    {"shoe", rd_look, wr_look},
    {"specs", rd_look, wr_look},
    {"jacket", rd_look, wr_look},
    {"jacket_colour", rd_look, wr_look},
    {"scarf", rd_look, wr_look},
    {"backpack", rd_look, wr_look},
    {"glove", rd_look, wr_look},
    {"mask", rd_look, wr_look},
    {"carry", rd_look, wr_look},
    {"distance", rd_f64_or0<&Block::distance>, wr_rounded<&Block::distance>},
    {"kicks", rd_u32<&Block::kicks>, wr_u32<&Block::kicks>},
    {"climbs", rd_u32<&Block::climbs>, wr_u32<&Block::climbs>},
    {"hops", rd_u32<&Block::hops>, wr_u32<&Block::hops>},
    {"pushups", rd_u32<&Block::pushups>, wr_u32<&Block::pushups>},
    {"dances", rd_u32<&Block::dances>, wr_u32<&Block::dances>},
    {"petted", rd_u32<&Block::petted>, wr_u32<&Block::petted>},
    {"thrown", rd_u32<&Block::thrown>, wr_u32<&Block::thrown>},
    {"fetches", rd_u32<&Block::fetches>, wr_u32<&Block::fetches>},
    {"found", rd_u32<&Block::found>, wr_u32<&Block::found>},
    {"high_fives", rd_u32<&Block::high_fives>, wr_u32<&Block::high_fives>},
    // Groups 3 to 9.
    {"desk", rd_point<&Block::desk>, wr_point_when_set<&Block::desk>},
    {"beach", rd_point<&Block::beach>, wr_point_one_decimal<&Block::beach>},
    {"bench", rd_point<&Block::bench>, wr_point_one_decimal<&Block::bench>},
    {"home", rd_home, wr_home},
    {"steps_day", rd_text<&Block::steps_day>, wr_text<&Block::steps_day>},
    {"steps_day_distance", rd_f64_or0<&Block::steps_day_distance>, wr_rounded<&Block::steps_day_distance>},
    {"desktop_life", rd_false_only<&Block::desktop_life>, wr_flag<&Block::desktop_life>},
    {"offers", rd_false_only<&Block::offers>, wr_flag<&Block::offers>},
    {"sound_fx", rd_false_only<&Block::sound_fx>, wr_flag<&Block::sound_fx>},
    {"fx_volume", rd_f32_clamped<&Block::fx_volume, &kFxVolume>, wr_f32<&Block::fx_volume>},
    {"lasso_windows", rd_true_only<&Block::lasso_windows>, wr_flag<&Block::lasso_windows>},
    {"lasso_asked", rd_true_only<&Block::lasso_asked>, wr_flag<&Block::lasso_asked>},
    {"icons_lassoed", rd_true_only<&Block::icons_lassoed>, wr_flag<&Block::icons_lassoed>},
    {"vault_care", rd_vault_care, wr_vault_care},
    {"vault_signin", rd_true_only<&Block::vault_signin>, wr_flag<&Block::vault_signin>},
    {"appearance", rd_appearance, wr_appearance},
    {"sharp_weapon", rd_weapon, wr_weapon},
    {"news", rd_text<&Block::news>, wr_text<&Block::news>},
    {"news_seen", rd_id_list<&Block::news_seen>, wr_id_list<&Block::news_seen>},
    {"news_flown", rd_id_list<&Block::news_flown>, wr_id_list<&Block::news_flown>},
    {"present_icons_was", rd_opt_text_keep<&Block::present_icons_was>, wr_opt_text_when_set<&Block::present_icons_was>},
    {"voice", rd_false_only<&Block::voice>, wr_flag<&Block::voice>},
    {"voice_name", rd_voice_name, wr_opt_text<&Block::voice_name>},
    {"dance_to_music", rd_false_only<&Block::dance_to_music>, wr_flag<&Block::dance_to_music>},
    // Group 11.
    {"calendar", rd_true_only<&Block::calendar>, wr_flag<&Block::calendar>},
    {"eye_breaks", rd_true_only<&Block::eye_breaks>, wr_flag<&Block::eye_breaks>},
    {"posture", rd_true_only<&Block::posture>, wr_flag<&Block::posture>},
    {"break_nudge", rd_true_only<&Block::break_nudge>, wr_flag<&Block::break_nudge>},
    {"download_alerts", rd_true_only<&Block::download_alerts>, wr_flag<&Block::download_alerts>},
    {"health_alerts", rd_true_only<&Block::health_alerts>, wr_flag<&Block::health_alerts>},
    {"mood_checkin", rd_true_only<&Block::mood_checkin>, wr_flag<&Block::mood_checkin>},
    {"gratitude", rd_true_only<&Block::gratitude>, wr_flag<&Block::gratitude>},
    {"work_date", rd_text<&Block::work_date>, wr_text<&Block::work_date>},
    {"work_secs", rd_f64_or0<&Block::work_secs>, wr_rounded<&Block::work_secs>},
    {"breaks_today", rd_u32<&Block::breaks_today>, wr_u32<&Block::breaks_today>},
    {"water_date", rd_text<&Block::water_date>, wr_text<&Block::water_date>},
    {"water_today", rd_u32<&Block::water_today>, wr_u32<&Block::water_today>},
    {"water_streak", rd_u32<&Block::water_streak>, wr_u32<&Block::water_streak>},
    {"stretch_date", rd_text<&Block::stretch_date>, wr_text<&Block::stretch_date>},
    {"stretches_today", rd_u32<&Block::stretches_today>, wr_u32<&Block::stretches_today>},
    {"stretch_streak", rd_u32<&Block::stretch_streak>, wr_u32<&Block::stretch_streak>},
    {"last_checkin", rd_text<&Block::last_checkin>, wr_text<&Block::last_checkin>},
    {"last_gratitude", rd_text<&Block::last_gratitude>, wr_text<&Block::last_gratitude>},
    {"last_list_nudge", rd_text<&Block::last_list_nudge>, wr_text<&Block::last_list_nudge>},
    {"last_summary", rd_text<&Block::last_summary>, wr_text<&Block::last_summary>},
    {"briefing", rd_true_only<&Block::briefing>, wr_flag<&Block::briefing>},
    {"meeting_prep", rd_true_only<&Block::meeting_prep>, wr_flag<&Block::meeting_prep>},
    {"wrap_up", rd_true_only<&Block::wrap_up>, wr_flag<&Block::wrap_up>},
    {"last_briefing", rd_text<&Block::last_briefing>, wr_text<&Block::last_briefing>},
    {"focus_date", rd_text<&Block::focus_date>, wr_text<&Block::focus_date>},
    {"focus_secs", rd_f64_or0<&Block::focus_secs>, wr_rounded<&Block::focus_secs>},
    {"heads_up_day", rd_text<&Block::heads_up_day>, wr_text<&Block::heads_up_day>},
    {"heads_ups", rd_u32<&Block::heads_ups>, wr_u32<&Block::heads_ups>},
    // Groups 13 to 20.
    {"mode", rd_mode, wr_mode},
    {"mode_by_schedule", rd_true_only<&Block::mode_by_schedule>, wr_flag<&Block::mode_by_schedule>},
    {"modes_intro_seen", rd_true_only<&Block::modes_intro_seen>, wr_flag<&Block::modes_intro_seen>},
    {"pranks", rd_true_only<&Block::pranks>, wr_flag<&Block::pranks>},
    {"work_sounds", rd_true_only<&Block::work_sounds>, wr_flag<&Block::work_sounds>},
    {"auto_work", rd_true_only<&Block::auto_work>, wr_flag<&Block::auto_work>},
    {"work_start", rd_work_start, wr_u8<&Block::work_start>},
    {"work_end", rd_work_end, wr_u8<&Block::work_end>},
    {"battery_saver", rd_true_only<&Block::battery_saver>, wr_flag<&Block::battery_saver>},
    {"update_checks", rd_false_only<&Block::update_checks>, wr_flag<&Block::update_checks>},
    {"welcome_back", rd_false_only<&Block::welcome_back>, wr_flag<&Block::welcome_back>},
    {"custom_shows", rd_false_only<&Block::custom_shows>, wr_flag<&Block::custom_shows>},
    {"facial", rd_look, wr_look},
    {"eyes", rd_look, wr_look},
    {"height", rd_look, wr_look},
    {"look_version", rd_look_version, wr_look_version},
    {"motion", rd_motion, wr_motion},
    {"walk_pace", rd_f32_clamped<&Block::walk_pace, &kWalkPace>, wr_f32<&Block::walk_pace>},
    {"liveliness", rd_f32_clamped<&Block::liveliness, &kLiveliness>, wr_f32<&Block::liveliness>},
    {"reminder_visits", rd_false_only<&Block::reminder_visits>, wr_flag<&Block::reminder_visits>},
    {"reminder_chime", rd_false_only<&Block::reminder_chime>, wr_flag<&Block::reminder_chime>},
    {"voice_send_after", rd_send_after, wr_u8<&Block::voice_send_after>},
    {"voice_speed", rd_voice_speed, wr_u8<&Block::voice_speed>},
    {"calm_start", rd_true_only<&Block::calm_start>, wr_flag<&Block::calm_start>},
    {"welcome", rd_true_only<&Block::welcome>, wr_flag<&Block::welcome>},
    {"welcome_step", rd_welcome_step, wr_welcome_step},
    {"saved_by", rd_saved_by, wr_saved_by},
    // Account lines (written only with an account) and the read-only lines.
    {"account_id", rd_account_id, nullptr},
    {"account_name", rd_account_name, nullptr},
    {"account_email", rd_account_email, nullptr},
    {"account_verified", rd_account_verified, nullptr},
    {"quiet", rd_quiet, nullptr},
    // Record lines.
    {"todo", rd_todo, nullptr},
    {"task", rd_task, nullptr},
    {"day", rd_day, nullptr},
    {"note", rd_text_record<&Block::notes>, nullptr},
    {"sticky", rd_text_record<&Block::stickies>, nullptr},
    {"reminder", rd_reminder, nullptr},
    {"mood", rd_mood, nullptr},
    {"journal", rd_journal, nullptr},
    {"setup", rd_setup, nullptr},
};

// Built on the first call and kept for the rest of the run. It holds views of the keys and
// pointers into kSettings, which stay valid because the table is static and constant.
const std::unordered_map<std::string_view, const Setting*>& settings_index() {
  static const auto index = [] {
    std::unordered_map<std::string_view, const Setting*> m;
    for (const auto& s : kSettings) m.emplace(s.key, &s);
    return m;
  }();
  return index;
}

// Writes in the order of the list, which is the order in the file. Each key must be in kSettings
// with a writer: at() throws for an unknown key, and a row whose writer is null must not be
// listed.
void write_keys(const Block& b, std::string& out, std::initializer_list<std::string_view> keys) {
  const auto& index = settings_index();
  for (auto k : keys) index.at(k)->write(b, k, out);
}

// Marks score lines, whose keys are not in the table: "darts_best = 40" is stored as a score of 40
// under the whole key.
bool ends_with_best(std::string_view k) {
  return k.size() >= 5 && k.substr(k.size() - 5) == "_best";
}

}  // namespace

// Starts from the defaults, so a key that is missing from the text keeps its default value. A NUL
// byte is only reported and does not stop the reading.
PersistentBlock parse_memory_text(std::string_view text, DecodeReport* report) {
  Block b = default_persistent_block();
  ReadState st;
  st.report.has_nul = text.find('\0') != std::string_view::npos;
  {
    // Room for the to-dos up front: a long list would otherwise be moved many times while it grows.
    std::size_t n = 0;
    for (std::size_t at = text.find("todo"); at != std::string_view::npos; at = text.find("todo", at + 4))
      if (at == 0 || text[at - 1] == '\n') ++n;
    // A to-do line is at least 20 bytes long, which bounds what a damaged file can make us reserve.
    b.todos.reserve(std::min(n, text.size() / 20));
  }
  const auto& index = settings_index();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t lf = text.find('\n', start);
    std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r' && lf != std::string_view::npos) line.remove_suffix(1);
    start = end + 1;
    // A text that ends in a line break leaves one empty piece behind it, and an empty text is just
    // such a piece; both end the loop here.
    if (lf == std::string_view::npos && line.empty()) break;
    // Cuts at the first '=', so the value may hold more: "note = a=b" gives the note "a=b". A line
    // without any is skipped and not counted.
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      if (lf == std::string_view::npos) break;
      continue;
    }
    // Each line counted here ends up either understood or unknown. A record that its reader turns
    // down counts as understood and as dropped too.
    ++st.report.lines;
    std::string_view key = base::trim_unicode(line.substr(0, eq));
    std::string_view value = base::trim_unicode(line.substr(eq + 1));
    // The table is asked before the ending is looked at, so a setting whose key ends in "_best"
    // would still go to its own reader.
    if (auto it = index.find(key); it != index.end()) {
      it->second->read(b, key, value, st);
      ++st.report.understood;
    } else if (ends_with_best(key)) {
      b.best_scores[std::string(key)] = parse_u32(value).value_or(0);
      ++st.report.understood;
    } else {
      st.unknown.push_back(UnknownLine{std::string(key), std::string(value)});
    }
    if (lf == std::string_view::npos) break;
  }
  if (b.look_version == 0) b.look_version = 1;
  // The quiet line stands for work mode with the schedule off. It wins over the mode lines
  // wherever it stands in the text, and the next save writes it as those two settings.
  if (st.quiet_seen) {
    b.mode = AppMode::Work;
    b.mode_by_schedule = false;
  }
  // Must wait for the whole text, as the writer puts look_version and saved_by near the end.
  // Unknown lines are kept for the next save when the look version is 2 or more or a saved_by mark
  // is held; in other cases they are left out and counted as dropped.
  if (b.look_version >= 2 || !b.saved_by.empty()) {
    st.report.kept_unknown = st.unknown.size();
    b.unknown_lines = std::move(st.unknown);
  } else {
    st.report.dropped += st.unknown.size();
  }
  if (report) *report = st.report;
  return b;
}

std::string write_memory_text(const PersistentBlock& b) {
  std::string out;
  // A rough guess that saves regrowing the text; a longer result still fits, as the string grows
  // by itself.
  out.reserve(4096 + b.todos.size() * 64 + b.notes.size() * 64);
  write_keys(b, out,
             {"name",     "last_greeted", "water_reminders", "stand_reminders", "sound",   "quirks",  "likes",
              "first_met", "pet",         "shirt",           "pants",           "hair",    "glasses", "cape",
              "hat",      "companion",    "gender",          "skin",            "hair_style", "top",  "bottom",
              "shoes",    "shoe",         "specs",           "jacket",          "jacket_colour", "scarf", "backpack",
              "glove",    "mask",         "carry",           "distance",        "kicks",   "climbs",  "hops",
              "pushups",  "dances",       "petted",          "thrown",          "fetches", "found",   "high_fives"});
  // A score is known only by the ending of its key, so a key without "_best" would come back as an
  // unknown line.
  for (const auto& [key, score] : b.best_scores) put(out, one_line(key), std::to_string(score));
  write_keys(b, out, {"desk", "beach", "bench", "home", "steps_day", "steps_day_distance", "desktop_life", "offers",
                      "sound_fx", "fx_volume", "lasso_windows", "lasso_asked", "icons_lassoed", "vault_care",
                      "vault_signin", "appearance", "sharp_weapon", "news", "news_seen", "news_flown",
                      "present_icons_was", "voice", "voice_name", "dance_to_music"});
  // Records go out in list order and the readers append them, so the order survives a save and a
  // load.
  for (const auto& t : b.todos) put(out, "todo", format_todo_value(t));
  // The fields must stay in the order in which rd_day picks them by place.
  for (const auto& d : b.days)
    put(out, "day",
        one_line(d.date) + "|" + std::to_string(d.minutes) + "|" + std::to_string(d.breaks) + "|" +
            std::to_string(d.water) + "|" + std::to_string(d.stretches) + "|" + std::to_string(d.steps) + "|" +
            std::to_string(d.todos_done) + "|" + std::to_string(d.focus_minutes));
  for (const auto& n : b.notes) put(out, "note", one_line(n));
  for (const auto& s : b.stickies) put(out, "sticky", one_line(s));
  // The due moment comes first and the free text last, so a '|' in the text is read back as part
  // of it.
  for (const auto& r : b.reminders)
    put(out, "reminder", std::to_string(r.due) + "|" + one_line(r.kind) + "|" + one_line(r.text));
  for (const auto& m : b.moods) put(out, "mood", one_line(m.date) + "|" + std::to_string(unsigned(m.value)));
  for (const auto& j : b.journal) put(out, "journal", one_line(j.date) + "|" + one_line(j.text));
  write_keys(b, out,
             {"calendar",       "eye_breaks",     "posture",         "break_nudge",  "download_alerts",
              "health_alerts",  "mood_checkin",   "gratitude",       "work_date",    "work_secs",
              "breaks_today",   "water_date",     "water_today",     "water_streak", "stretch_date",
              "stretches_today", "stretch_streak", "last_checkin",   "last_gratitude", "last_list_nudge",
              "last_summary",   "briefing",       "meeting_prep",    "wrap_up",      "last_briefing",
              "focus_date",     "focus_secs",     "heads_up_day",    "heads_ups"});
  for (const auto& s : b.setups) put(out, "setup", format_setup_value(s));
  write_keys(b, out,
             {"mode", "mode_by_schedule", "modes_intro_seen", "pranks", "work_sounds", "auto_work", "work_start",
              "work_end", "battery_saver", "update_checks", "welcome_back", "custom_shows", "facial", "eyes", "height", "look_version",
              "motion", "walk_pace", "liveliness", "reminder_visits", "reminder_chime", "voice_send_after",
              "voice_speed", "calm_start", "welcome", "welcome_step", "saved_by"});
  // Lines this program did not understand go back with their own key and value, so a program that
  // knows them can still read them after a save here.
  for (const auto& u : b.unknown_lines) put(out, one_line(u.key), one_line(u.value));
  // With no account there are no account lines at all. Even an empty name line would make
  // account_of create an account on the next load.
  if (b.account) {
    put(out, "account_id", one_line(b.account->id));
    put(out, "account_name", one_line(b.account->name));
    put(out, "account_email", one_line(b.account->email));
    put(out, "account_verified", flag_text(b.account->verified));
  }
  return out;
}

}  // namespace zeppik

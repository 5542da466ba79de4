/*
 * Pins down the text format in which the persistent block is kept: the keys, their order, how
 * values are read, and what becomes of a value that cannot be used. The tests parse short texts
 * with parse_memory_text and look at the block, or write a block with write_memory_text and look
 * at the text. The two functions have to agree, as what one writes the other must read: a full
 * block has to survive the trip, and a line break inside a field must not turn into a setting of
 * its own.
 */
#include "src/memory/block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zeppik {
namespace {

// Every line of a fresh block, in the order the file keeps them.
const char* const kDefaultFile =
    "name = \n"
    "last_greeted = \n"
    "water_reminders = false\n"
    "stand_reminders = false\n"
    "sound = true\n"
    "quirks = true\n"
    "likes = \n"
    "first_met = \n"
    "pet = none\n"
    "shirt = #3478c8\n"
    "pants = #2d3246\n"
    "hair = #462d1e\n"
    "glasses = false\n"
    "cape = none\n"
    "hat = none\n"
    "companion = Zeppik\n"
    "gender = male\n"
    "skin = #f1c29e\n"
    "hair_style = short\n"
    "top = tshirt\n"
    "bottom = long\n"
    "shoes = sneakers\n"
    "shoe = #1e1e1e\n"
    "specs = false\n"
    "jacket = none\n"
    "jacket_colour = #466496\n"
    "scarf = none\n"
    "backpack = none\n"
    "glove = false\n"
    "mask = false\n"
    "carry = none\n"
    "distance = 0\n"
    "kicks = 0\n"
    "climbs = 0\n"
    "hops = 0\n"
    "pushups = 0\n"
    "dances = 0\n"
    "petted = 0\n"
    "thrown = 0\n"
    "fetches = 0\n"
    "found = 0\n"
    "high_fives = 0\n"
    "home = bench\n"
    "steps_day = \n"
    "steps_day_distance = 0\n"
    "desktop_life = true\n"
    "offers = true\n"
    "sound_fx = true\n"
    "fx_volume = 1\n"
    "lasso_windows = false\n"
    "lasso_asked = false\n"
    "icons_lassoed = false\n"
    "vault_care =  0 0 0\n"
    "vault_signin = false\n"
    "appearance = system\n"
    "sharp_weapon = bow\n"
    "news = \n"
    "news_seen = \n"
    "news_flown = \n"
    "voice = true\n"
    "voice_name = \n"
    "dance_to_music = true\n"
    "calendar = false\n"
    "eye_breaks = false\n"
    "posture = false\n"
    "break_nudge = true\n"
    "download_alerts = true\n"
    "health_alerts = true\n"
    "mood_checkin = true\n"
    "gratitude = true\n"
    "work_date = \n"
    "work_secs = 0\n"
    "breaks_today = 0\n"
    "water_date = \n"
    "water_today = 0\n"
    "water_streak = 0\n"
    "stretch_date = \n"
    "stretches_today = 0\n"
    "stretch_streak = 0\n"
    "last_checkin = \n"
    "last_gratitude = \n"
    "last_list_nudge = \n"
    "last_summary = \n"
    "briefing = true\n"
    "meeting_prep = true\n"
    "wrap_up = true\n"
    "last_briefing = \n"
    "focus_date = \n"
    "focus_secs = 0\n"
    "heads_up_day = \n"
    "heads_ups = 0\n"
    "mode = companion\n"
    "mode_by_schedule = false\n"
    "modes_intro_seen = false\n"
    "pranks = false\n"
    "work_sounds = false\n"
    "auto_work = false\n"
    "work_start = 9\n"
    "work_end = 17\n"
    "battery_saver = false\n"
    "update_checks = true\n"
    "welcome_back = true\n"
    "custom_shows = true\n"
    "facial = none\n"
    "eyes = round\n"
    "height = 1\n"
    "look_version = 1\n"
    "motion = follow\n"
    "walk_pace = 1\n"
    "liveliness = 1\n"
    "reminder_visits = true\n"
    "reminder_chime = true\n"
    "voice_send_after = 5\n"
    "voice_speed = 100\n"
    "calm_start = false\n"
    "welcome = true\n"
    "saved_by = 1.0.110\n";

// The whole text is compared, so a new key, a changed default or a moved line fails here until
// kDefaultFile is changed with it. Some unset things have no line at all: there is no desk or
// beach point, no account and no welcome_step.
TEST(MemoryText, DefaultBlockWritesTheGoldenFile) {
  EXPECT_EQ(write_memory_text(default_persistent_block()), kDefaultFile);
}

// The step runs from 0 to 3. A value outside that, or a word, gives 0 and not the nearest step: 4
// does not become 3. A step of 0 gets no line, as the default text shows.
TEST(MemoryText, TheWelcomeStepIsKeptWhileTheWelcomeIsOn) {
  struct Case {
    const char* text;
    bool welcome;
    std::uint8_t step;
  } cases[] = {
      {"welcome_step = 2\n", true, 2},
      {"welcome_step = 3\n", true, 3},
      {"welcome_step = 4\n", true, 0},   // past the last step: from the first
      {"welcome_step = -1\n", true, 0},
      {"welcome_step = two\n", true, 0},
  };
  for (const Case& c : cases) {
    const PersistentBlock b = parse_memory_text(c.text);
    EXPECT_EQ(b.welcome, c.welcome) << c.text;
    EXPECT_EQ(b.welcome_step, c.step) << c.text;
  }
  PersistentBlock b = default_persistent_block();
  b.welcome_step = 2;
  EXPECT_NE(write_memory_text(b).find("\nwelcome_step = 2\n"), std::string::npos);
  EXPECT_EQ(parse_memory_text(write_memory_text(b)).welcome_step, 2);
  b.welcome = false;  // finished: nothing to resume
  EXPECT_EQ(write_memory_text(b).find("welcome_step"), std::string::npos);
}

TEST(MemoryText, EmptyAndJunkTextsGiveTheDefaultBlock) {
  // A line without an equals sign is passed over. The reader has no error result to check:
  // whatever it cannot use simply leaves the defaults in the block.
  for (const char* text : {"", "\n\n\n", "hello\nworld\n", "  \r\n", "no equals sign here"}) {
    EXPECT_EQ(parse_memory_text(text), default_persistent_block()) << text;
  }
  // The default file reads back as the default block, except that "no home" comes back as the bench.
  PersistentBlock expected = default_persistent_block();
  expected.home = "bench";
  EXPECT_EQ(parse_memory_text(kDefaultFile), expected);
}

TEST(MemoryText, LineGrammar) {
  for (const char* text : {"sound=false", "sound = false", "  sound   =  false  ", "sound = false\r\n",
                           "\t sound\t=\tfalse"}) {
    EXPECT_FALSE(parse_memory_text(text).sound) << text;
  }
  // Keys are compared byte for byte; an unknown key of an old file is not carried.
  PersistentBlock b = parse_memory_text("Sound = false\nlook_version = 2\n");
  EXPECT_TRUE(b.sound);
  // look_version = 2 is above the current 1 and marks the text as newer, which is why the unknown
  // key Sound is kept here.
  ASSERT_EQ(b.unknown_lines.size(), 1u);
  EXPECT_EQ(b.unknown_lines[0], (UnknownLine{"Sound", "false"}));
  // Only the first '=' separates; a last line without a line feed counts.
  b = parse_memory_text("note = a = b\nnote = c");
  EXPECT_EQ(b.notes, (std::vector<std::string>{"a = b", "c"}));
  // A later setting wins; records keep their order.
  b = parse_memory_text("hat = cap\nhat = crown\n");
  EXPECT_EQ(b.look.hat, HatKind::Crown);
  // CR LF files read like LF files.
  EXPECT_EQ(parse_memory_text("name = Ann\r\nsound = false\r\n"), parse_memory_text("name = Ann\nsound = false\n"));
}

// One setting line read into a fresh block, then the value that block writes for the key.
struct ReadCase {
  const char* line;
  const char* key;
  const char* written;
};

// Finds the last line that starts with the key and returns what follows the equals sign. The line
// feed in the search keeps name from matching inside voice_name; the very first line has none
// before it, so it is found by comparing the start of the text. Example: with the lines "name = "
// and "sound = true", the line feed is at 7, the sound line starts at 8, its prefix is 8 long and
// it ends at 20, so substr(16, 4) gives "true".
std::string written_value(const PersistentBlock& b, const std::string& key) {
  std::string text = write_memory_text(b);
  std::string prefix = key + " = ";
  std::size_t at = text.rfind("\n" + prefix);
  if (text.compare(0, prefix.size(), prefix) == 0) at = 0;
  else if (at == std::string::npos) return "<absent>";
  else ++at;
  std::size_t end = text.find('\n', at);
  return text.substr(at + prefix.size(), end - at - prefix.size());
}

// Each line is read and written again, so the expected text shows the value after defaults, clamps
// and rounding. Flags come in two kinds. One is true only for the exact word true, so break_nudge
// = nope turns it off although its default is on. The other is false only for the exact word
// false, so sound = FALSE and welcome_back = 0 stay on.
TEST(MemoryText, SettingsReadRules) {
  // Numbers out of range are treated in different ways. fx_volume = 9 is clamped to 1.6, but
  // work_start = 24 goes back to the default 9, and kicks = 4294967296, one too many for 32 bits,
  // to 0. voice_send_after does both: 30 is clamped to 10, while 300 does not fit a byte and gives
  // the default 5. voice_speed goes to the nearest of 85, 100 and 115: 92 is 7 from 85 and 8 from
  // 100, so it gives 85, and 93 gives 100.
  const ReadCase cases[] = {
      // Flags: true-only and false-only.
      {"water_reminders = yes", "water_reminders", "false"},
      {"water_reminders = true", "water_reminders", "true"},
      {"sound = yes", "sound", "true"},
      {"sound = ", "sound", "true"},
      {"sound = FALSE", "sound", "true"},
      {"voice = false", "voice", "false"},
      {"break_nudge = nope", "break_nudge", "false"},
      {"welcome_back = 0", "welcome_back", "true"},
      // The welcome: true only for the exact text, and true when the key is absent (a first start).
      {"welcome = yes", "welcome", "false"},
      {"welcome = True", "welcome", "false"},
      {"welcome = false", "welcome", "false"},
      {"welcome = true", "welcome", "true"},
      {"name = Ann", "welcome", "true"},
      // Texts and optional texts.
      {"name = ", "name", ""},
      {"name = Ann Lee", "name", "Ann Lee"},
      {"companion = Ambler", "companion", "Zeppik"},
      {"companion = ", "companion", "Zeppik"},
      {"companion = Pip", "companion", "Pip"},
      {"voice_name = ", "voice_name", ""},
      {"voice_name = personal:abc", "voice_name", "personal:abc"},
      {"present_icons_was = ", "present_icons_was", "<absent>"},
      {"present_icons_was = 1", "present_icons_was", "1"},
      {"likes = tea |  | cats |", "likes", "tea | cats"},
      {"news_seen = a, b,,c", "news_seen", "a, b,c"},
      // Choices.
      {"pet = dog", "pet", "dog"},
      {"pet = Dog", "pet", "none"},
      {"appearance = dark", "appearance", "dark"},
      {"appearance = Dark", "appearance", "system"},
      {"sharp_weapon = rifle", "sharp_weapon", "rifle"},
      {"sharp_weapon = gun", "sharp_weapon", "bow"},
      {"mode = WORK", "mode", "work"},
      {"mode = nap", "mode", "companion"},
      {"motion = calm", "motion", "calm"},
      {"motion = Calm", "motion", "follow"},
      {"home = surprise", "home", "bench"},
      {"home = ", "home", "bench"},
      {"home = hut", "home", "hut"},
      {"home = surprise_me", "home", "surprise_me"},
      // Numbers, clamps and fallbacks.
      {"fx_volume = 0", "fx_volume", "0.2"},
      {"fx_volume = 9", "fx_volume", "1.6"},
      {"fx_volume = loud", "fx_volume", "1"},
      {"fx_volume = nan", "fx_volume", "1"},
      {"fx_volume = -inf", "fx_volume", "1"},
      {"fx_volume = 0.75", "fx_volume", "0.75"},
      {"walk_pace = 2", "walk_pace", "1.3"},
      {"liveliness = 0.1", "liveliness", "0.5"},
      {"liveliness = 1e0", "liveliness", "1"},
      {"height = 2", "height", "1.08"},
      {"height = tall", "height", "1"},
      {"distance = 12.6", "distance", "13"},
      {"distance = -3.5", "distance", "-4"},
      {"distance = inf", "distance", "0"},
      {"distance = far", "distance", "0"},
      {"distance = 1e400", "distance", "0"},
      {"distance = 1e-400", "distance", "0"},
      {"height = 1e-60", "height", "0.85"},
      {"height = 0.0000000000000000000000000000000000000000000000000001", "height", "0.85"},
      {"height = 100000000000000000000000000000000000000000000000000", "height", "1"},
      {"height = +1.05", "height", "1.05"},
      {"height = +-1", "height", "1"},
      {"kicks = +7", "kicks", "7"},
      {"kicks = -1", "kicks", "0"},
      {"kicks = 4294967296", "kicks", "0"},
      {"kicks = 4294967295", "kicks", "4294967295"},
      {"kicks = 1 2", "kicks", "0"},
      {"work_start = 24", "work_start", "9"},
      {"work_start = 23", "work_start", "23"},
      {"work_end = -1", "work_end", "17"},
      {"voice_send_after = 30", "voice_send_after", "10"},
      {"voice_send_after = 300", "voice_send_after", "5"},
      {"voice_send_after = 0", "voice_send_after", "0"},
      {"voice_speed = 92", "voice_speed", "85"},
      {"voice_speed = 93", "voice_speed", "100"},
      {"voice_speed = 107", "voice_speed", "100"},
      {"voice_speed = 108", "voice_speed", "115"},
      {"voice_speed = 0", "voice_speed", "85"},
      {"voice_speed = 255", "voice_speed", "115"},
      {"voice_speed = 256", "voice_speed", "100"},
      {"look_version = 0", "look_version", "1"},
      {"look_version = x", "look_version", "1"},
      {"look_version = 3", "look_version", "3"},
      // Points.
      {"desk = 10.4,20.6", "desk", "10,21"},
      {"desk = 10, 20", "desk", "10,20"},
      {"desk = 10", "desk", "<absent>"},
      {"desk = a,1", "desk", "<absent>"},
      {"bench = nan,1", "bench", "<absent>"},
      // The vault's care record.
      {"vault_care = 0123456789abcdef0123456789ABCDEF:7 10 -20 +30", "vault_care",
       "0123456789abcdef0123456789ABCDEF:7 10 -20 30"},
      {"vault_care = abc 1 2 3", "vault_care", " 0 0 0"},
      {"vault_care = 0123456789abcdef0123456789abcdef:7 1 2", "vault_care", " 0 0 0"},
      {"vault_care = 0123456789abcdef0123456789abcdef:x 1 2 3", "vault_care", " 0 0 0"},
      // Look keys through the file.
      {"hat = top hat", "hat", "tophat"},
      {"shirt = #ABCDEF", "shirt", "#abcdef"},
      {"carry = Coin", "carry", "coin"},
      {"carry = skateboard", "carry", "none"},
  };
  // Extreme numbers part ways too: height = 1e-60 counts as small and is raised to 0.85, while a 1
  // with some fifty zeros is too large for a float and gives the default 1. Halves are rounded
  // away from zero, so distance = -3.5 becomes -4. pet, appearance and motion need the exact word,
  // but mode = WORK and carry = Coin are accepted. Both lists drop empty entries; likes also trims
  // the others, while news_seen keeps the blank before b.
  for (const auto& c : cases) {
    EXPECT_EQ(written_value(parse_memory_text(c.line), c.key), c.written) << c.line;
  }
}

// Each key is given a usable value and then a bad one. A bad top or shirt leaves the earlier value
// alone, whereas a bad hat, cape, desk or vault_care clears it, as if nothing had been set. For
// those four a broken later line undoes a good earlier one.
TEST(MemoryText, UnusableValuesKeepOrFallBack) {
  PersistentBlock b = parse_memory_text("top = hoodie\ntop = sombrero\nhat = crown\nhat = sombrero\n"
                                        "shirt = #cd2d32\nshirt = #zzz\ncape = #cd2d32\ncape = #zzz\n"
                                        "desk = 1,2\ndesk = broken\nvault_care = 0123456789abcdef0123456789abcdef:1 1 1 1\n"
                                        "vault_care = junk\n");
  EXPECT_EQ(b.look.top_kind, TopKind::Hoodie);
  EXPECT_EQ(b.look.hat, HatKind::None);
  EXPECT_EQ(b.look.top_colour, look_colour(0xcd2d32));
  EXPECT_FALSE(b.look.cape);
  EXPECT_FALSE(b.desk);
  EXPECT_EQ(b.vault_care, VaultCare{});
}

// quiet = true wins over the mode line even though mode = play comes after it, and it also turns
// mode_by_schedule off. The word yes does not do this and leaves the mode line in force. The key
// is read but not written, so after a save just the resulting mode is left.
TEST(MemoryText, QuietLineMakesWorkMode) {
  PersistentBlock b = parse_memory_text("quiet = true\nmode = play\nmode_by_schedule = true\n");
  EXPECT_EQ(b.mode, AppMode::Work);
  EXPECT_FALSE(b.mode_by_schedule);
  b = parse_memory_text("quiet = yes\nmode = play\n");
  EXPECT_EQ(b.mode, AppMode::Play);
  EXPECT_EQ(write_memory_text(b).find("quiet"), std::string::npos);
  EXPECT_TRUE(b.unknown_lines.empty());
}

// The version is compared with 1.0.110 part by part as numbers, not as text: in 1.0.99 the third
// part, 99, is below 110, so it is not newer. When the shared parts are equal the longer version
// is newer, even if it only adds a 0, and the shorter 1.0 is not. Blanks around a part are
// allowed; an empty version or a word counts as not newer.
TEST(MemoryText, VersionMarker) {
  struct Case {
    const char* version;
    bool newer;
  } cases[] = {{"1.0.111", true},  {"1.1", true},      {"1.0.110.1", true}, {"1.0.110.0", true},
               {" 2 ", true},      {"1.0.110", false}, {"1.0.99", false},   {"", false},
               {"abc", false},     {"1.0", false},     {"1. 0 .111", true}, {"0.9.999", false}};
  for (const auto& c : cases) EXPECT_EQ(saved_by_version(c.version), c.newer) << c.version;
}

// Either a later saved_by or a look_version above 1 is enough to keep unknown lines. A program
// that does not know the keys of a newer file can then save it without losing them. The file's own
// saved_by is written back, so the file still counts as newer the next time it is read.
TEST(MemoryText, UnknownLinesSurviveOnlyForNewerFiles) {
  struct Case {
    const char* header;
    bool kept;
    const char* saved_by;
  } cases[] = {
      {"look_version = 1\nsaved_by = 1.0.110\n", false, "1.0.110"},
      {"look_version = 1\nsaved_by = 1.0.111\n", true, "1.0.111"},
      {"look_version = 2\nsaved_by = 1.0.110\n", true, "1.0.110"},
      {"saved_by = 1.0.110.0\n", true, "1.0.110.0"},
  };
  for (const auto& c : cases) {
    std::string text = std::string(c.header) + "zebra = 3\nodd = a = b\n";
    std::string out = write_memory_text(parse_memory_text(text));
    std::string tail = std::string("saved_by = ") + c.saved_by + "\n";
    if (c.kept) tail += "zebra = 3\nodd = a = b\n";
    // Without this check a short text would make the subtraction below wrap round, and substr
    // would throw.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << c.header;
  }
}

// Line breaks, many followed by what looks like a setting, are put into fields, list entries and
// even keys. If one were written as it stands, the reader would take the rest as a line of its
// own, and sound = false or mode = play would come true. The text is therefore checked line by
// line first, then read back.
TEST(MemoryText, NoValueCanForgeALine) {
  PersistentBlock b;
  b.name = "Ann\nsound = false";
  b.companion = "Pip\rmode = play";
  b.likes = {"tea\nsound = false", "a|b"};
  b.last_greeted = "x\nwater_reminders = true";
  b.news = "payload\nnote = forged";
  b.news_seen = {"a\nb"};
  b.home = "hut\nname = Eve";
  b.voice_name = "v\n";
  b.notes = {"line one\nline two\r\nsound = false"};
  b.stickies = {"s\nticky"};
  b.journal = {{"2025-01-01\nnote = x", "dear\ndiary"}};
  b.moods = {{"2025-01-01\nnote = y", 4}};
  b.reminders = {{5, "plain\nnote = z", "call\nmum"}};
  b.days = {{"2025-01-01", 1, 2, 3, 4, 5, 6, 7}};
  Todo t;
  t.title = "buy\nmilk\x1f" "x";
  t.done_on = "2025\n-01";
  // Unlike the title, the call may not be flattened, since line breaks separate its headers. The
  // comparison further down expects it back unchanged, line breaks included.
  t.api_call = ApiCall{ApiMethod::Post, "https://x\n", "", "A: b\r\nC: d", "{\"k\":\"\\n\"}", "", "", ""};
  b.todos = {t};
  b.setups = {{"Work\nsetup", {{"App|x;y\n", "Tit;le|\r", 1, 2, 3, 4, 5, 6, 7, 8}}}};
  b.account = Account{"id\n", "name\nsound = false", "e@x\n", true};
  b.unknown_lines = {{"k\n", "v\nsound = false"}};
  b.saved_by = "9.9\nsound = false";
  b.best_scores["whack\n_best"] = 3;
  std::string text = write_memory_text(b);
  // Every line is a "key = value" line the writer meant.
  std::size_t lines = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    std::string line = text.substr(start, end - start);
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    EXPECT_NE(line.find(" = "), std::string::npos) << line;
    start = end + 1;
    ++lines;
  }
  PersistentBlock back = parse_memory_text(text);
  EXPECT_TRUE(back.sound);
  EXPECT_EQ(back.mode, AppMode::Companion);
  EXPECT_FALSE(back.water_reminders);
  EXPECT_EQ(back.name, "Ann sound = false");
  // A line feed becomes one space, and a carriage return with a line feed becomes two, hence the
  // two spaces before sound.
  EXPECT_EQ(back.notes, std::vector<std::string>{"line one line two  sound = false"});
  EXPECT_EQ(back.news, "payload note = forged");
  ASSERT_EQ(back.todos.size(), 1u);
  EXPECT_EQ(back.todos[0].title, "buy milk x");
  ASSERT_TRUE(back.todos[0].api_call);
  EXPECT_EQ(*back.todos[0].api_call, *t.api_call);
  ASSERT_EQ(back.setups.size(), 1u);
  // Bars and semicolons are replaced by blanks as well, and the blank left by the line feed at the
  // end is dropped.
  EXPECT_EQ(back.setups[0].windows.at(0).app, "App x y");
  EXPECT_EQ(back.reminders.at(0).text, "call mum");
  EXPECT_EQ(back.account->name, "name sound = false");
}

// A block with every field away from its default and every kind of record.
PersistentBlock full_block() {
  PersistentBlock b;
  // This version, like look_version = 2 further down, marks the block as newer; without such a
  // mark the two unknown lines would be dropped on reading.
  b.saved_by = "1.2.0";
  b.unknown_lines = {{"zebra", "3"}, {"from_future", "a = b | c"}};
  b.name = "Ann";
  b.last_greeted = "2025-05-01";
  b.water_reminders = b.stand_reminders = true;
  b.sound = b.quirks = false;
  b.likes = {"tea", "cats and dogs"};
  b.first_met = "2024-01-02";
  b.pet = PetKind::Cat;
  Look& l = b.look;
  l.scarf = look_colour(0xcd2d32);
  l.backpack = look_colour(0x3ca050);
  l.cape = look_colour(0xcd232d);
  l.carry = 19;
  l.skin = look_colour(0x6e4832);
  l.hair_colour = look_colour(0xe1be5a);
  l.height = 0.9f;
  l.top_colour = look_colour(0x8246b4);
  l.bottom_colour = look_colour(0x28a0a0);
  l.shoe_colour = look_colour(0xeb78aa);
  l.jacket_colour = look_colour(0xf0c832);
  l.gender = Gender::Female;
  l.shoe_kind = ShoeKind::Boots;
  l.glasses = l.specs = l.glove = l.mask = true;
  l.bottom_kind = BottomKind::Overalls;
  l.facial_hair = FacialHair::Beard;
  l.eyes = EyeShape::Almond;
  l.top_kind = TopKind::LongSleeve;
  l.jacket_kind = JacketKind::Raincoat;
  l.hair_style = HairStyle::Buzz;
  l.hat = HatKind::TopHat;
  b.companion = "Pip";
  b.distance = 12345;
  b.kicks = 1, b.climbs = 2, b.hops = 3, b.pushups = 4, b.dances = 5, b.petted = 6, b.thrown = 7, b.fetches = 8,
  b.found = 9, b.high_fives = 4294967295u;
  b.best_scores = {{"whack_best", 12}, {"catch_best", 3}, {"_best", 1}};
  b.desk = ScenePoint{10, -20};
  // 0,0 is a real place and must come back as one, not as an unset point.
  b.beach = ScenePoint{0, 0};
  b.bench = ScenePoint{300, 400};
  b.home = "hut";
  b.steps_day = "2025-05-01";
  b.steps_day_distance = 600;
  b.desktop_life = b.offers = b.sound_fx = false;
  b.fx_volume = 0.5f;
  b.lasso_windows = b.lasso_asked = b.icons_lassoed = b.vault_signin = true;
  b.vault_care = {"0123456789abcdef0123456789abcdef:4", 1700000000, -5, 1800000000};
  b.appearance = Appearance::Dark;
  b.sharp_weapon = SharpWeapon::Slingshot;
  b.news = "cGF5bG9hZA==|sig";
  b.news_seen = {"n1", " n2"};
  b.news_flown = {"n1"};
  b.present_icons_was = "1";
  b.voice = false;
  b.voice_name = "personal:xyz";
  b.dance_to_music = false;
  Todo t1;
  t1.title = "Pay rent | now";
  t1.date = CalendarDate{2025, 4, 30};
  t1.time = TimeOfDay{9 * 3600 + 30 * 60, 0};
  t1.repeat = TodoRepeat::Monthly;
  // A monthly to-do for the 31st falls on April 30 here, so the day is kept on its own; from the
  // date alone it could not be told.
  t1.monthly_day = 31;
  t1.done_on = "2025-03-31";
  t1.announced = true;
  Todo t2;
  t2.title = "Ping";
  t2.done = true;
  t2.repeat = TodoRepeat::Weekdays;
  t2.api_call = ApiCall{ApiMethod::Delete, "https://example.test/x", "vault url", "A: 1\nB: 2", "{}", "Authorization",
                        "Bearer ", "token item"};
  Todo t3;
  t3.title = "Daily";
  t3.repeat = TodoRepeat::Daily;
  t3.date = CalendarDate{2024, 2, 29};
  b.todos = {t1, t2, t3};
  b.days = {{"2025-05-01", 10, 1, 2, 3, 18446744073709551615ull, 4, 5}};
  b.notes = {"a note", "a note"};
  b.stickies = {"a | b"};
  b.reminders = {{1700000000, "plain", "Call the bank | ask"}, {-1, "work", "x"}};
  b.moods = {{"2025-05-01", 5}, {"2025-05-02", 0}};
  b.journal = {{"2025-05-01", "Good day | really"}};
  b.setups = {{"Coding", {{"Safari", "Docs", 0, 25, 800, 600, 0, 0, 1440, 900}, {"Term", "", -5, 3, 10, 10, 1, 2, 3, 4}}}};
  b.calendar = b.eye_breaks = b.posture = true;
  b.break_nudge = b.download_alerts = b.health_alerts = b.mood_checkin = b.gratitude = false;
  b.work_date = "2025-05-01";
  b.work_secs = 3600;
  b.breaks_today = 2;
  b.water_date = "2025-05-02";
  b.water_today = 3;
  b.water_streak = 4;
  b.stretch_date = "2025-05-03";
  b.stretches_today = 5;
  b.stretch_streak = 6;
  b.last_checkin = "a";
  b.last_gratitude = "b";
  b.last_list_nudge = "c";
  b.last_summary = "d";
  b.briefing = b.meeting_prep = b.wrap_up = false;
  b.last_briefing = "e";
  b.focus_date = "f";
  b.focus_secs = 99;
  b.heads_up_day = "g";
  b.heads_ups = 7;
  b.mode = AppMode::Play;
  b.mode_by_schedule = b.modes_intro_seen = b.pranks = b.work_sounds = b.auto_work = true;
  b.work_start = 0;
  b.work_end = 23;
  b.battery_saver = true;
  b.welcome_back = b.custom_shows = false;
  b.look_version = 2;
  b.motion = MotionChoice::Lively;
  b.walk_pace = 1.3f;
  b.liveliness = 0.5f;
  b.reminder_visits = b.reminder_chime = false;
  b.voice_send_after = 10;
  b.voice_speed = 115;
  b.calm_start = true;
  b.welcome = false;
  b.account = Account{"acc-1", "Ann Lee", "ann@example.test", true};
  return b;
}

// Both directions are checked: the block must be equal after the trip, and writing it a second
// time must give the same text. The second check catches a value that compares equal but is
// written differently.
TEST(MemoryText, FullBlockRoundTrips) {
  PersistentBlock b = full_block();
  std::string text = write_memory_text(b);
  PersistentBlock back = parse_memory_text(text);
  EXPECT_EQ(back, b);
  EXPECT_EQ(write_memory_text(back), text);
  // Best scores are written once each, in key order, right after the counters.
  EXPECT_NE(text.find("high_fives = 4294967295\n_best = 1\ncatch_best = 3\nwhack_best = 12\ndesk = 10,-20\n"),
            std::string::npos);
  EXPECT_NE(text.find("saved_by = 1.2.0\nzebra = 3\nfrom_future = a = b | c\naccount_id = acc-1\n"), std::string::npos);
}

// One account line can create the account, with the other fields left empty or false. An empty
// account_id does not count, but account_verified does, even with the value false.
TEST(MemoryText, AccountLinesCreateTheAccount) {
  PersistentBlock b = parse_memory_text("account_email = ann@example.test\n");
  ASSERT_TRUE(b.account);
  EXPECT_EQ(*b.account, (Account{"", "", "ann@example.test", false}));
  EXPECT_FALSE(parse_memory_text("account_id = \n").account);
  EXPECT_TRUE(parse_memory_text("account_verified = false\n").account);
  EXPECT_EQ(write_memory_text(default_persistent_block()).find("account"), std::string::npos);
}

// A key ending in _best is a score, even _best itself, while best without the underscore is not.
// The later line wins, and a value that is not a number gives 0 but still makes an entry.
TEST(MemoryText, BestScores) {
  PersistentBlock b = parse_memory_text("whack_best = 3\nwhack_best = 5\nfish_best = x\n_best = 2\nbest = 4\n");
  EXPECT_EQ(b.best_scores, (std::map<std::string, std::uint32_t>{{"whack_best", 5}, {"fish_best", 0}, {"_best", 2}}));
}

// Notes and reminders are tried as lists that count, moods as one that does not. Between the steps
// b is set back to a, so each comparison sees a single change.
TEST(MemoryText, UrgentListsAreTheFourUserLists) {
  PersistentBlock a, b;
  EXPECT_FALSE(urgent_lists_differ(a, b));
  b.notes.push_back("x");
  EXPECT_TRUE(urgent_lists_differ(a, b));
  b = a;
  b.moods.push_back({});
  EXPECT_FALSE(urgent_lists_differ(a, b));
  b = a;
  b.reminders.push_back({});
  EXPECT_TRUE(urgent_lists_differ(a, b));
}

// Equality compares the heights as floats, and NaN is unequal to everything, so a block holding
// one also differs from its own copy.
TEST(MemoryText, NaNIsNeverEqualToItself) {
  PersistentBlock a, b;
  a.look.height = b.look.height = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace zeppik

/*
 * Reads one clause of a message and tries to find a command in it, even when it is worded loosely
 * or mistyped. The clause goes to the interpreter as it stands, then with a stock phrase replaced
 * by its canonical wording, then with its spelling corrected against word tables, feature names
 * and Hunspell dictionaries. The dictionaries sit in one process-wide holder that loads them when
 * first needed and can let them go again, so checks share them across threads. An arithmetic
 * evaluator and the replies for requests that cannot be met are here too.
 */
#include "src/chat/clause.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

#include <hunspell.hxx>

#include "src/chat/interpret.h"
#include "src/chat/talk_windows.h"

namespace zeppik::chat {

namespace {

// One row of rephrasing: a clause holding one of `phrases` gets `canonical` in its place, unless
// one of `exclusions` also occurs in it. So "swing" turns into the canonical wording, but
// "baseball swing" does not use that row.
struct Canonical {
  std::string_view canonical;
  std::vector<std::string_view> phrases;
  std::vector<std::string_view> exclusions;
};

const std::vector<Canonical>& canonical_table() {
  // Order matters, both of rows and of phrases inside a row, because normalise_clause stops at the
  // first hit. "web swing" stands before "swing" so that the whole phrase is replaced; the other
  // way round, "web" would be left over in front of the result.
  static const std::vector<Canonical> table = {
      {"zeppik swing", {"web swing", "swing it", "swing time", "swinging", "swing", "suit up", "suit up hero", "super hero", "superhero", "window to window"},
       {"golf", "bat", "club", "baseball", "dance", "dancing", "swing by", "swinging by", "mood swing", "mood swings", "swing set", "swingset", "playground", "fly", "flying", "jump", "hop", "leap", "parkour"}},
      {"earthquake", {"shake the screen", "shake my screen", "shake everything", "shake things up", "make the ground shake", "rumble", "tremor", "quake"}, {}},
      {"dance", {"show me some moves", "show me your moves", "show us your moves", "show me your best moves", "your best moves", "dance moves", "some moves", "your moves", "shake it", "get funky", "cut a rug", "throw some shapes", "hit the dance floor", "dance floor", "get your groove on", "groove", "grooving", "jam out", "move your body", "strut your stuff"}, {"hands"}},
      {"run", {"zoom zoom", "speed up", "pick up the pace", "step on it", "go go go", "chop chop", "full speed", "top speed", "move faster", "jog", "jogging", "dash", "race around", "go fast", "quick quick", "pedal to the metal"}, {}},
      {"walk", {"take it easy", "ease up", "slow it down", "easy does it", "no rush", "slow your roll", "not so fast", "nice and slow"}, {}},
      {"wander", {"go for a walk", "take a walk", "take a stroll", "go on a walk", "go for a stroll", "walk about", "walkabout", "move around", "move about", "get moving", "go somewhere", "go places", "have a wander", "go exploring", "do your thing", "walk around the screen", "patrol"}, {}},
      {"jump", {"boing", "bounce around", "spring up", "jump around", "hop around", "jump up and down"}, {"window", "windows"}},
      {"fly", {"take flight", "soar", "fly away", "take to the skies", "take off into the sky"}, {}},
      {"look around", {"have a look around", "look about", "check out the screen", "take a look around", "scan the area"}, {}},
      {"climb", {"get on top of", "go on top of", "stand on top of", "climb up on", "climb on top of", "get up on"}, {}},
      {"spy", {"eavesdrop on", "eavesdrop", "snoop on", "keep tabs on"}, {}},
      {"parkour", {"free running", "freerun", "freerunning", "free run"}, {}},
      {"chase my mouse", {"go after my mouse", "go after the mouse", "get my cursor", "get the cursor", "hunt my mouse", "cat and mouse", "catch my pointer"}, {}},
      {"play fetch", {"throw the ball", "toss the ball", "play catch", "throw me the ball", "kick it around"}, {}},
      {"sleep", {"catch some z's", "catch some zs", "catch some zzz", "catch some zzzs", "shut eye", "shuteye", "hit the hay", "hit the sack", "lights out", "power nap", "doze off", "night night", "nighty night", "beauty sleep", "sleepy time", "go night night"}, {}},
      {"sit", {"take a load off", "park it", "sit tight", "rest your feet", "rest your legs", "put your feet up", "chill for a bit", "chill a bit"}, {}},
      {"do pushups", {"work out", "workout", "working out", "hit the gym", "pump iron", "get swole", "do some reps", "get fit", "show me your muscles"}, {}},
      {"stretch", {"loosen up", "limber up", "warm up", "warm-up"}, {"weather", "outside", "it"}},
      {"wake up", {"rise and shine", "up and at em", "up and at 'em", "time to get up", "wakey wakey"}, {}},
      {"karate kick", {"hiya", "do karate", "martial arts", "ninja kick", "ninja moves", "chop chop chop", "kung-fu"}, {}},
      {"mute", {"shush", "shh", "shhh", "shhhh", "hush", "zip it", "pipe down", "keep it down", "silence please",
                "shut up", "shut it"}, {}},
      {"tag", {"you're it", "youre it", "tag you're it"}, {}},
      {"hide and seek", {"peekaboo", "peek a boo", "peek-a-boo", "hide and go seek"}, {}},
      {"wave", {"say hello", "say hi", "greet me", "wave at me", "wave hello", "wave to me"}, {}},
      {"get to work", {"go to the office", "do some work", "back to work", "office time", "clock in"}, {}},
      {"stop the weather", {"clear the skies", "clear skies", "clear the sky", "clear up the sky", "no more weather", "turn off the weather", "make it stop"}, {}},
      {"make it rain", {"cats and dogs", "make it pour", "pouring", "drizzle", "rainy day", "rain dance"}, {}},
      {"make it snow", {"snowy day", "blizzard", "snowflakes"}, {}},
      {"make it windy", {"gust of wind", "gusty"}, {}},
      {"make it sunny", {"sunny day", "bring out the sun", "blue skies"}, {}},
      {"meteors", {"shooting stars", "shooting star", "meteor shower"}, {}},
      {"fireworks", {"celebration", "new year's", "new years", "fourth of july", "4th of july", "light up the sky"}, {}},
      {"ufo", {"aliens", "alien invasion", "flying saucer", "little green men"}, {}},
      {"go surfing", {"catch a wave", "catch some waves", "catch waves", "hang ten", "ride the waves", "ride a wave", "hit the waves", "surf's up", "surfs up"}, {}},
      {"go skiing", {"hit the slopes", "the slopes", "down the mountain", "black diamond", "apres ski"}, {"snowboard", "snowboarding"}},
      {"go snowboarding", {"shred the slopes", "shred some powder", "shred the powder", "fresh powder"}, {}},
      {"go skateboarding", {"kickflip", "ollie", "skate park", "skatepark", "hit the skatepark", "grind a rail", "skate"}, {}},
      {"play basketball", {"slam dunk", "dunk", "hoops", "nothing but net", "shoot some hoops", "three pointer", "free throw"}, {}},
      {"play golf", {"hole in one", "tee off", "mini golf", "minigolf", "fore"}, {}},
      {"go bowling", {"knock down some pins", "knock down the pins", "bowl a strike", "ten pin", "tenpin"}, {}},
      {"play soccer", {"score a goal", "penalty kick", "free kick", "goooal", "gooal"}, {}},
      {"launch a rocket", {"go to space", "to space", "outer space", "into space", "fly to the moon", "go to the moon", "three two one", "3 2 1"}, {}},
      {"magic show", {"rabbit out of a hat", "hocus pocus", "make something disappear", "pick a card", "sleight of hand"}, {}},
      {"kaiju", {"giant lizard", "big monster", "rampage"}, {}},
      {"tightrope", {"balance on a rope", "balancing act", "walk a rope"}, {}},
      {"skydive", {"free fall", "freefall", "jump from a plane", "jump out of an airplane", "jump out of a helicopter"}, {}},
      {"rock concert", {"rock star", "shred on guitar", "play the guitar", "headbang", "mosh"}, {}},
      {"high dive", {"jump in the pool", "dive into the pool", "pool party"}, {}},
      {"bmx", {"bike stunts", "bike tricks", "ride a bike", "ride your bike", "do a wheelie", "pop a wheelie"}, {}},
      {"go fishing", {"catch a fish", "catch some fish", "cast a line", "gone fishing", "reel one in"}, {}},
  };
  return table;
}

// These words have two roles in correct_word: they are left alone when typed, and they are what a
// misspelling may be corrected to. Adding one therefore also draws nearby misspellings towards it.
// The array size has to follow the list: too small does not compile, too large leaves empty
// entries at the end.
constexpr std::array<std::string_view, 160> kKnownWords = {
    "dance", "dancing", "jump", "run", "running", "walk", "walking", "kick", "flying", "lift", "climb", "window",
    "windows", "snow", "snowing", "rain", "raining", "storm", "flood", "rainbow", "wind", "windy", "foggy", "sunny",
    "meteor", "meteors", "confetti", "party", "bubbles", "balloons", "balloon", "disco", "earthquake", "snowboard",
    "snowboarding", "skiing", "skateboard", "skate", "surfing", "shuffle", "backslide", "pushups", "wander", "spy",
    "peek", "sneak", "hide", "seek", "fetch", "ball", "chase", "mouse", "cursor", "friend", "dog", "puppy", "kitty",
    "sunglasses", "glasses", "hat", "cape", "shirt", "pants", "jeans", "hair", "remind", "reminder", "reminders",
    "minutes", "seconds", "hours", "timer", "water", "stretch", "sleep", "nap", "sit", "think", "wave", "hello",
    "thanks", "thank", "sneeze", "shoelace", "shoes", "trip", "fart", "toot", "stinker", "scratch", "whistle",
    "guitar", "coin", "stats", "steps", "fireworks", "leaves", "autumn", "mailbox", "email", "open", "safari",
    "terminal", "console", "joke", "jokes", "riddle", "story", "song", "sing", "fact", "facts", "weather", "time",
    "name", "favorite", "favourite", "happy", "sad", "bored", "tired", "angry", "hungry", "lonely", "scared",
    "please", "again", "stop", "funny", "fly", "superhero", "skip", "juggle", "lightning", "thunder", "swim",
    "alien", "ufo", "knock", "clap", "punch", "handshake", "nod", "thumbs", "wiggle", "excited", "stomp", "salute",
    "shrug", "facepalm", "flex", "cheer", "laugh", "kiss", "shiver", "beckon", "gestures", "game", "games",
    "thunderstorm"};

// In correct_word these words only stop a correction and are not targets for one.
// correct_swapped_letters does accept them as a result, which is how "teh" can become "the".
constexpr std::array<std::string_view, 106> kCommonWords = {
    "the", "and", "you", "your", "are", "was", "were", "this", "that", "with", "have", "has", "what", "when",
    "where", "why", "how", "who", "can", "could", "would", "should", "about", "just", "really", "very", "some",
    "like", "into", "from", "they", "them", "there", "then", "than", "been", "being", "will", "want", "feel",
    "think", "know", "because", "maybe", "also", "it's", "i'm", "don't", "doesn't", "today", "thing", "things",
    "something", "anything", "much", "more", "that's", "thats", "what's", "whats", "there's", "here", "here's",
    "they're", "we're", "you're", "isn't", "wasn't", "can't", "won't", "didn't", "it'll", "i've", "i'll", "i'd",
    "said", "says", "kind", "sort", "lot", "lots", "pretty", "call", "make", "made", "give", "take", "tell", "told",
    "come", "came", "look", "looks", "going", "doing", "done", "show", "shows", "slow", "move", "moves", "slopes",
    "hoops", "space", "plant", "plants"};

// Words the to-do readers depend on that sit one letter from a known word ("list" would become "lift" and send a
// list request to the window lifter).
constexpr std::array<std::string_view, 2> kNeverCorrected = {"list", "lists"};

// Debian's American and British English dictionaries; a word either spells is an English word.
class EnglishWords {
 public:
  EnglishWords() {
    for (std::string_view lang : {"en_US", "en_GB"}) {
      const std::string base = std::string(ZEPPIK_HUNSPELL_DIR) + "/" + std::string(lang);
      std::error_code ec;
      // A language counts only when both of its files exist. A missing pair is skipped, and the
      // error_code overload keeps a failing file check from throwing, so the list may end up with
      // two dictionaries, one or none.
      if (!std::filesystem::exists(base + ".aff", ec) || !std::filesystem::exists(base + ".dic", ec)) continue;
      dictionaries_.push_back(std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str()));
    }
  }
  bool loaded() const { return !dictionaries_.empty(); }
  // The dictionaries' first few suggestions for a word they do not spell, best first.
  std::vector<std::string> suggestions(std::string_view word, std::size_t most) const {
    const std::string w(word);
    for (const auto& d : dictionaries_) {
      std::vector<std::string> got = d->suggest(w);
      // The second dictionary is asked only when the first has nothing to suggest; the two lists
      // are not merged.
      if (got.empty()) continue;
      if (got.size() > most) got.resize(most);
      return got;
    }
    return {};
  }
  // The dictionaries' first suggestion for a word they do not spell, when it is one plain word.
  std::optional<std::string> suggestion(std::string_view word) const {
    const std::string w(word);
    for (const auto& d : dictionaries_) {
      const std::vector<std::string> got = d->suggest(w);
      if (got.empty()) continue;
      const std::string& s = got.front();
      // A first suggestion with a capital, blank, hyphen or apostrophe ends the search with no
      // result; neither the later suggestions nor the other dictionary is tried.
      if (s.empty() || s.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) return std::nullopt;
      return s;
    }
    return std::nullopt;
  }
  bool spells(std::string_view word) const {
    const std::string w(word);
    for (const auto& d : dictionaries_)
      if (d->spell(w)) return true;
    return false;
  }

 private:
  std::vector<std::unique_ptr<Hunspell>> dictionaries_;
};

// The dictionaries while they are kept: read by the first check that finds them unread (on its own thread) unless
// they were read ahead, and let go when unused for a while. A check holds them for as long as it reads them, so
// letting go never pulls them from under one.
class KeptEnglishWords {
 public:
  std::shared_ptr<const EnglishWords> get() {
    {
      std::lock_guard<std::mutex> lock(m_);
      // Stamping the use on each request is what keeps take_unused from dropping dictionaries that
      // are still in demand.
      used_ = std::chrono::steady_clock::now();
      if (words_) return words_;
    }
    return read();
  }
  std::shared_ptr<const EnglishWords> read() {
    // One read at a time; a check that comes while one runs takes what it read.
    std::lock_guard<std::mutex> reading(read_m_);
    {
      // A second look under the lock: another thread may have finished its read while this one
      // waited for read_m_.
      std::lock_guard<std::mutex> lock(m_);
      if (words_) return words_;
    }
    // The slow read from disk runs without holding m_, so kept() and take_unused() do not wait for
    // it. Just read_m_ is held, which blocks other readers. Where both locks are taken, read_m_
    // comes first, and that order has to stay.
    auto words = std::make_shared<const EnglishWords>();
    std::lock_guard<std::mutex> lock(m_);
    words_ = words;
    // A fresh read counts as a use, so dictionaries loaded ahead of time get the full unused
    // period before they can be taken. It also means used_ is set whenever words_ is.
    used_ = std::chrono::steady_clock::now();
    return words_;
  }
  bool kept() const {
    std::lock_guard<std::mutex> lock(m_);
    return words_ != nullptr;
  }
  std::shared_ptr<const void> take_unused(std::chrono::steady_clock::duration unused,
                                          std::chrono::steady_clock::time_point now) {
    std::lock_guard<std::mutex> lock(m_);
    if (!words_ || now - used_ < unused) return nullptr;
    // Ownership moves to the caller, so the memory is not freed under the lock. It goes when the
    // caller and any check still holding the dictionaries have released them; the next get() reads
    // them anew.
    return std::exchange(words_, nullptr);
  }

 private:
  mutable std::mutex m_;
  std::mutex read_m_;
  std::shared_ptr<const EnglishWords> words_;
  std::chrono::steady_clock::time_point used_{};
};

KeptEnglishWords& kept_english_words() {
  static KeptEnglishWords* const kept = new KeptEnglishWords;  // for the whole run: a worker may read it at the end
  return *kept;
}

std::vector<char32_t> code_points(std::string_view s) {
  std::vector<char32_t> out;
  // The loop has no step of its own because next_code_point moves i past the character it reads.
  // Working on code points makes the distances below count characters, not bytes.
  for (std::size_t i = 0; i < s.size();) out.push_back(base::next_code_point(s, i));
  return out;
}

bool in_table(std::string_view w, const auto& table) {
  for (auto e : table) if (e == w) return true;
  return false;
}

}  // namespace

bool is_pass_through_arm(const Command& c) {
  // interpret_clause returns a first reading with one of these numbers at once, without trying a
  // rephrasing. The numbers are those Command::number() gives, so a change in that numbering has
  // to be carried over to this list.
  switch (c.number()) {
    case 4: case 17: case 19: case 39: case 42: case 44: case 46: case 47: case 48: case 50: case 51: case 52:
    case 53: case 55: case 60: case 62: case 67: case 75: case 84: case 85: case 87: case 88: case 89: case 90:
    case 91: case 98:
      return true;
    default:
      return false;
  }
}

std::string normalise_words(std::string_view text) {
  Words w = split_alnum_words(text);
  std::string out;
  for (auto x : w) {
    if (!out.empty()) out += ' ';
    out += x;
  }
  return out;
}

namespace {
// The words between two blanks.
std::string padded_words(std::string_view text) {
  // The blanks at both ends turn a plain substring search into a search for whole words: " fore "
  // is not found in " before ", and a phrase at the very start or end of the clause still matches.
  std::string w = normalise_words(text);
  std::string out;
  out.reserve(w.size() + 2);
  out.push_back(' ');
  out.append(w);
  out.push_back(' ');
  return out;
}
}  // namespace

// `padded` must already have its outer blanks, as padded_words gives them; the phrase is put into
// that form here.
bool contains_phrase(std::string_view padded, std::string_view phrase) { return has_phrase(padded, padded_words(phrase)); }

std::optional<std::string> normalise_clause(std::string_view text) {
  std::string p = padded_words(text);
  // The first row that is not excluded and has a matching phrase decides the result, and one
  // occurrence is replaced. No match gives no value, which tells the caller that a second reading
  // would bring nothing new.
  for (const auto& e : canonical_table()) {
    bool excluded = false;
    for (auto x : e.exclusions)
      if (contains_phrase(p, x)) { excluded = true; break; }
    if (excluded) continue;
    for (auto ph : e.phrases) {
      std::string needle = padded_words(ph);
      auto at = p.find(needle);
      if (at == std::string::npos) continue;
      // The needle includes the blanks on both sides, so one is put back on each side of the
      // canonical words. " kickflip now " has its match at 0 and continues after 10 characters
      // with "now ", giving "go skateboarding now" once trimmed.
      std::string out(p, 0, at);
      out.push_back(' ');
      out.append(e.canonical);
      out.push_back(' ');
      out.append(p, at + needle.size(), std::string::npos);
      return std::string(trim(out));
    }
  }
  return std::nullopt;
}

std::size_t edit_distance(std::string_view a, std::string_view b) {
  auto x = code_points(a), y = code_points(b);
  // Two rows of the distance table are enough, as a cell depends on its left neighbour and the row
  // above. prev[j] starts as j, the cost of building j characters from nothing.
  std::vector<std::size_t> prev(y.size() + 1), cur(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) prev[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    cur[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      std::size_t sub = prev[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1);
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
    }
    std::swap(prev, cur);
  }
  // The swap after the last row leaves the finished row in `prev`; for an empty `a` it is still
  // the starting row, so the result is the length of `b`.
  return prev[y.size()];
}

namespace {
// Edits between two words where two letters side by side swapped count as one ("snwo", "tmier", "remidn").
std::size_t typing_distance(std::string_view a, std::string_view b) {
  auto x = code_points(a), y = code_points(b);
  // The whole table is kept, unlike in edit_distance, because a swap looks back two rows.
  std::vector<std::vector<std::size_t>> d(x.size() + 1, std::vector<std::size_t>(y.size() + 1));
  for (std::size_t i = 0; i <= x.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= y.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i)
    for (std::size_t j = 1; j <= y.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1)});
      // When the last two letters of both prefixes are each other's mirror, they cost one edit on
      // top of the prefixes before them. For "tmier" and "timer" this happens at i = j = 3:
      // d[1][1] is 0, so the cell becomes 1, where edit_distance would count 2.
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[x.size()][y.size()];
}
}  // namespace

// This reads the dictionaries if they are not kept at the moment, so it can be slow. It is false
// when no dictionary files were found.
bool english_dictionary_loaded() { return kept_english_words().get()->loaded(); }
void load_english_words() { kept_english_words().read(); }
// True once a read has finished, even if that read found no files; unlike
// english_dictionary_loaded, it does not start a read itself.
bool english_words_ready() { return kept_english_words().kept(); }
std::shared_ptr<const void> take_unused_english_words(std::chrono::steady_clock::duration unused,
                                                      std::chrono::steady_clock::time_point now) {
  return kept_english_words().take_unused(unused, now);
}
// Without a loaded dictionary this is false for every word, and the callers are then left with the
// word tables and the feature names.
bool is_english_word(std::string_view word) { return kept_english_words().get()->spells(word); }

std::vector<std::string> feature_name_words(const PlayCatalogues& catalogues) {
  std::vector<std::string> out;
  for (const NamedFeature& f : catalogues.named_features())
    for (auto w : split_alnum_words(to_lower(f.name)))
      if (w.size() >= 4 && std::find(out.begin(), out.end(), w) == out.end()) out.emplace_back(w);
  return out;
}

std::string correct_word(std::string_view piece) { return correct_word(piece, {}); }

std::string correct_word(std::string_view piece, const std::vector<std::string>& names) {
  // The core: the piece without leading and trailing characters that are not letters or digits.
  std::size_t start = 0, end = piece.size();
  // `i` runs ahead over one character, and `start` follows only when that character is neither
  // letter nor digit, so the loop stops on the first character of the core.
  while (start < end) {
    std::size_t i = start;
    if (is_letter_or_digit(base::next_code_point(piece, i))) break;
    start = i;
  }
  while (end > start) {
    // Going backwards, the bytes of the form 10xxxxxx are the inside of a UTF-8 character. They
    // are stepped over to reach its first byte, so that the whole character is decoded and not a
    // piece of it.
    std::size_t k = end - 1;
    while (k > start && (static_cast<unsigned char>(piece[k]) & 0xC0) == 0x80) --k;
    std::size_t i = k;
    if (is_letter_or_digit(base::next_code_point(piece, i))) break;
    end = k;
  }
  std::string_view core = piece.substr(start, end - start);
  // Misspellings that a dictionary also holds as rare words of their own ("danse" is in British dictionaries).
  static const std::pair<std::string_view, std::string_view> kTypos[] = {{"danse", "dance"}};
  // This has to run before the dictionary check, which would accept the rare word and leave it as
  // typed.
  for (const auto& [typo, word] : kTypos)
    if (core == typo) return replace_all(piece, core, word);
  // Cores of up to three bytes stay as they are, since one edit could turn them into too many
  // other words. An empty core, from a piece of bare punctuation or an empty piece, leaves here as
  // well.
  if (core.size() <= 3 || in_table(core, kKnownWords) || in_table(core, kCommonWords) ||
      in_table(core, kNeverCorrected))
    return std::string(piece);
  for (char c : core) if (c >= '0' && c <= '9') return std::string(piece);
  // A real word, or a word of the program's own feature names, is never "corrected" into another ("cake" stays
  // cake, never cape; "bill" stays bill, never ball).
  if (is_english_word(core) || std::find(names.begin(), names.end(), core) != names.end()) return std::string(piece);
  // Up to six bytes one edit is allowed, from seven on two: "jugle" reaches "juggle" with one,
  // "snobord" reaches "snowboard" with two. The dictionary suggestion further down may take one
  // more, which "dogfite" needs, being three edits from "dogfight" with a limit of 2.
  std::size_t limit = core.size() < 7 ? 1 : 2;
  std::optional<std::string_view> best;
  std::size_t best_d = 0;
  auto consider = [&](std::string_view w) {
    // Lengths that differ by more than the limit cannot be within it.
    std::size_t lc = utf8_length(core), lw = w.size();
    if ((lc > lw ? lc - lw : lw - lc) > limit) return;
    std::size_t d = edit_distance(core, w);
    if (d > limit) return;
    // The strict comparison keeps the earlier word when two are equally near, so the order in
    // which words are considered decides ties: known words come before feature names.
    if (!best || d < best_d) {
      best = w;
      best_d = d;
    }
  };
  for (auto w : kKnownWords) consider(w);
  for (const auto& w : names) consider(w);
  // Not near a word of the program's own by letters: the dictionaries' own suggestion, when it is a word of the
  // program's feature names and starts the same ("dogfite" is the dogfight, a sound spelt another way).
  if (!best)
    if (auto s = kept_english_words().get()->suggestion(core);
        s && (*s)[0] == core[0] && typing_distance(core, *s) <= limit + 1 &&
        std::find(names.begin(), names.end(), *s) != names.end())
      return replace_all(piece, core, *s);
  if (!best) return std::string(piece);
  // The replacement is made in the whole piece, not the core, so punctuation around the word
  // survives: "jugle!" becomes "juggle!".
  return replace_all(piece, core, *best);
}

std::string correct_spelling(std::string_view text) { return correct_spelling(text, {}); }

std::string correct_spelling(std::string_view text, const std::vector<std::string>& names) {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    // Splitting at single blanks and writing each one back keeps the spacing exactly as typed. Two
    // blanks in a row give an empty piece, which correct_word returns unchanged.
    auto sp = text.find(' ', pos);
    std::string_view piece = text.substr(pos, sp == std::string_view::npos ? std::string_view::npos : sp - pos);
    out += correct_word(piece, names);
    if (sp == std::string_view::npos) break;
    out += ' ';
    pos = sp + 1;
  }
  return out;
}

namespace {
// Each blank-separated piece of the text with its core of plain lower-case letters (the piece without trailing
// punctuation) made what `fix` gives for it, when `fix` gives something; the rest as it stands.
template <typename Fix>
std::string fix_plain_words(std::string_view text, std::size_t shortest, Fix fix) {
  std::string out;
  for (auto piece : split_white(text)) {
    // Pieces are joined by one blank, so unlike correct_spelling this does not keep runs of
    // blanks.
    if (!out.empty()) out += ' ';
    std::string_view core = piece;
    while (!core.empty() && std::string_view("!?.,;:").find(core.back()) != std::string_view::npos) core.remove_suffix(1);
    // A piece with a capital, a digit, an apostrophe or leading punctuation is not plain and is
    // copied untouched. The length test also rules out a piece that was nothing but punctuation.
    bool plain = core.size() >= shortest;
    for (char c : core) plain = plain && c >= 'a' && c <= 'z';
    if (plain)
      if (std::optional<std::string> fixed = fix(core)) {
        out += *fixed;
        out += piece.substr(core.size());
        continue;
      }
    out += piece;
  }
  return out;
}
}  // namespace

std::string correct_swapped_letters(std::string_view text, const std::vector<std::string>& names) {
  // The shortest length is 3 so that "teh" is looked at, which correct_word leaves alone for its
  // size.
  return fix_plain_words(text, 3, [&](std::string_view core) -> std::optional<std::string> {
    if (in_table(core, kKnownWords) || in_table(core, kCommonWords) || is_english_word(core)) return std::nullopt;
    // Of the dictionaries' first suggestions, the first that is the same letters swapped once and a word of the
    // program's ("lsit": slit, then list).
    for (const std::string& s : kept_english_words().get()->suggestions(core, 3)) {
      // Equal length and a typing distance of 1 would still let through one replaced letter.
      // Requiring the same letters leaves just a swap of neighbours, as from "snwo" to "snow".
      if (s.size() != core.size() || typing_distance(core, s) != 1 ||
          !std::is_permutation(s.begin(), s.end(), core.begin()))
        continue;
      if (in_table(s, kKnownWords) || in_table(s, kCommonWords) || in_table(s, kNeverCorrected) ||
          std::find(names.begin(), names.end(), s) != names.end())
        return s;
    }
    return std::nullopt;
  });
}

std::string correct_feature_words(std::string_view text, const std::vector<std::string>& names) {
  return fix_plain_words(text, 4, [&](std::string_view core) -> std::optional<std::string> {
    if (is_english_word(core)) return std::nullopt;
    std::string fixed = correct_word(core, names);
    // correct_word may also settle on one of the known words. Such a result is dropped unless a
    // feature name contains it, so this pass repairs feature names and leaves other misspellings
    // as typed.
    if (fixed == core || std::find(names.begin(), names.end(), fixed) == names.end()) return std::nullopt;
    return fixed;
  });
}

bool is_common_word(std::string_view w) { return in_table(w, kCommonWords); }

ParsedMessage interpret_clause(std::string_view clause, std::uint64_t& rng, const WallClock& clock,
                               const std::vector<std::string>& setup_names, const PlayCatalogues& catalogues,
                               std::optional<std::string>* corrected) {
  // Two letters typed the wrong way round ("teh", "snwo", "tmier") are read as the word of the program's own the
  // dictionaries give for them before anything else reads the clause: "catch teh stars" is the game, not ball play.
  // It is a correction like any other: a clause that does not ask in so many words is asked about.
  const std::string unswapped = correct_swapped_letters(clause, feature_name_words(catalogues));
  if (unswapped != clause) {
    // The clause is read again from the start with the swaps undone. The repaired words are now
    // spelled correctly, so the inner call finds nothing more to swap and goes on to the reading
    // itself.
    ParsedMessage m = interpret_clause(unswapped, rng, clock, setup_names, catalogues, corrected);
    // If the inner call corrected still more, its text already includes the undone swaps and is
    // kept; otherwise the text with the swaps undone is reported. `corrected` may be null, and
    // should be empty when passed in, because an existing value stays.
    if (corrected && !*corrected) *corrected = unswapped;
    return m;
  }
  // Window setups are read first, with the names of the saved ones.
  if (auto setup = parse_setup_phrases(clause, setup_names))
    return make_parsed_message("", cmd::WindowSetups{std::move(*setup)});
  // One number is drawn and shared by the readings below, so trying several forms of a clause
  // moves the generator on once. A clause taken as a window setup draws nothing.
  float r = next_random(rng);
  ParsedMessage first = interpret_message(clause, r, clock, setup_names, catalogues);
  if (first.command && is_pass_through_arm(*first.command)) return first;
  // A name may happen to be a stock phrase: without this stop, "call me ollie" would be rephrased
  // to "call me go skateboarding" and could set off that command.
  if (has_phrase(clause, "my name") || has_phrase(clause, "call me")) return first;
  // A rephrased reading replaces the first one only if it brings a command, and then it wins even
  // over a command the first reading had.
  if (auto n = normalise_clause(clause)) {
    ParsedMessage second = interpret_message(*n, r, clock, setup_names, catalogues);
    if (second.command) return second;
  }
  // Spelling is touched only when the clause as typed gave neither reply nor command, so a clause
  // that was understood is not altered by a guess.
  if (first.reply.empty() && !first.command) {
    std::string s = correct_spelling(clause, feature_name_words(catalogues));
    if (corrected && s != clause) *corrected = s;
    // The phrases are tried again on the corrected text, since a typo inside a phrase hides it
    // from the first attempt.
    if (auto n = normalise_clause(s)) {
      ParsedMessage m = interpret_message(*n, r, clock, setup_names, catalogues);
      if (m.command) return m;
    }
    // The last attempt is returned whatever it holds, so the caller may still get a message with
    // neither reply nor command.
    return interpret_message(s, r, clock, setup_names, catalogues);
  }
  return first;
}

// ---------------------------------------------------------------------------------------------------------------

std::string keep_word_characters(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // The start is remembered before decoding, so that a kept character is copied with all its
    // bytes.
    std::size_t at = i;
    char32_t c = base::next_code_point(text, i);
    if (c == '\'' || base::is_white_space(c) || is_letter_or_digit(c)) out.append(text.substr(at, i - at));
  }
  return out;
}

std::string keep_arithmetic_characters(std::string_view text) {
  std::string out;
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == ' ' || c == '*' || c == '+' || c == '-' || c == '.' || c == '/') out += c;
  return out;
}

std::optional<double> evaluate_arithmetic(std::string_view text) {
  std::string t(text);
  // Words become signs first, because the filter after this drops letters. The " x " needs its
  // blanks, so that an x inside a word is not taken for a multiplication.
  for (auto [from, to] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"plus", "+"}, {"minus", "-"}, {"times", "*"}, {"multiplied by", "*"}, {"divided by", "/"},
           {" x ", " * "}, {"\u00d7", "*"}, {"\u00f7", "/"}})
    t = replace_all(t, from, to);
  t = keep_arithmetic_characters(t);
  std::vector<std::string> tokens;
  std::string num;
  // Blanks are passed over without ending a number, so "1 000 + 5" is read as 1005. A sign ends
  // the number before it and becomes a token of its own.
  for (char c : t) {
    if ((c >= '0' && c <= '9') || c == '.') num += c;
    else if (c == '+' || c == '-' || c == '*' || c == '/') {
      if (!num.empty()) tokens.push_back(std::move(num));
      // A moved-from string has an unspecified value, so it is cleared before the next digits are
      // added.
      num.clear();
      tokens.emplace_back(1, c);
    }
  }
  if (!num.empty()) tokens.push_back(num);
  auto is_op = [](const std::string& s) { return s == "+" || s == "-" || s == "*" || s == "/"; };
  bool has_op = false;
  for (auto& tk : tokens) if (is_op(tk)) has_op = true;
  // The shortest sum is a number, a sign and a number. "-5" has two tokens and is not treated as a
  // calculation.
  if (tokens.size() <= 2 || !has_op) return std::nullopt;
  auto number = [](const std::string& s) -> std::optional<double> {
    if (s.empty() || s == ".") return std::nullopt;
    for (char c : s) if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
    if (std::count(s.begin(), s.end(), '.') > 1) return std::nullopt;
    return parse_decimal(s);
  };
  // Negative zero is the neutral start of a floating-point sum: adding a term to it gives exactly
  // that term.
  double total = -0.0;
  double sign = 1.0;
  std::size_t i = 0;
  while (true) {
    // A number is required here, at the start and after each sign, so a leading minus as in "-5 +
    // 3" gives no result.
    if (i >= tokens.size()) return std::nullopt;
    auto v = number(tokens[i]);
    if (!v) return std::nullopt;
    double term = *v;
    ++i;
    // Products and quotients are finished inside `term`, from left to right, before it joins the
    // total. For "2 + 3 * 4" the total is 2 first, then the term grows from 3 to 12 and the total
    // becomes 14.
    while (i + 1 < tokens.size() && (tokens[i] == "*" || tokens[i] == "/")) {
      auto n = number(tokens[i + 1]);
      if (!n) break;
      term = tokens[i] == "*" ? term * *n : term / *n;
      i += 2;
    }
    total += sign * term;
    if (i >= tokens.size()) break;
    // A * or / without a number after it also arrives here and counts as a plus for the moment.
    // The next round then finds no number in its place, so "2 + 3 *" ends without a result.
    sign = tokens[i] == "-" ? -1.0 : 1.0;
    ++i;
  }
  // Dividing by zero gives infinity, or NaN for 0 / 0, and neither can become finite again in the
  // later steps, so one check at the end is enough.
  if (!std::isfinite(total)) return std::nullopt;
  return total;
}

std::optional<std::string> fallback_reply(const Words& w) {
  if (w.empty()) return std::nullopt;
  // Politeness is noted before the lead words are skipped, because the last test needs it: "please
  // tidy up" gets the apology, while "tidy up" gets no reply from here.
  bool polite = word_in_list(w[0], {"pls", "plz", "please", "kindly"});
  std::size_t s = 0;
  while (s < w.size() && word_in_list(w[s], {"please", "kindly", "zeppik", "you", "u", "pls", "plz", "hey", "can", "ok",
                                             "okay", "will", "just", "could", "would"}))
    ++s;
  // A message made up of lead words, such as "can you please", asks for nothing that could be
  // refused.
  if (s >= w.size()) return std::nullopt;
  Words rest(w.begin() + static_cast<std::ptrdiff_t>(s), w.end());
  std::string_view first = rest[0];
  std::string rest_text;
  for (auto x : rest) {
    if (!rest_text.empty()) rest_text += ' ';
    rest_text += x;
  }
  // "do you", "show we" or "play with" opens a question or a remark, not an order, so no refusal
  // is given. This comes first because "do", "play", "show" and "make" are also in the verb list
  // at the end.
  if ((word_in_list(first, {"do", "play", "show"}) || (first == "make" && rest.size() > 1)) && rest.size() > 1 &&
      word_in_list(rest[1], {"u", "i", "we", "you", "they", "with"}))
    return std::nullopt;
  // The verb needs something after it, and it stays in rest_text so that the suggested sentence
  // works: "please call mom" offers "Remind me to call mom in 30 minutes".
  if (word_in_list(first, {"call", "ring", "dial", "phone", "facetime"}) && rest.size() >= 2)
    return "I can't make calls. I can remind you to, though: say \"Remind me to " + rest_text + " in 30 minutes\".";
  // "get" is too common to mean buying by itself, so it counts only together with one of the goods
  // somewhere in the message.
  bool purchase = (word_in_list(first, {"buy", "pay", "book", "order", "reserve", "purchase"}) && rest.size() >= 2) ||
                  (first == "get" && any_word_of(w, {"tickets", "ticket", "delivery", "groceries", "takeout", "takeaway"}));
  if (purchase)
    return "I can't buy, order or book things for you. I can put it on your list: say \"Add " + rest_text +
           " to my list\".";
  // "outside" alone says nothing about the weather; together with one of these words, as in "is it
  // cold outside", it is answered like a question about the forecast.
  const bool outside_now = word_in_list("outside", w) &&
                           any_word_of(w, {"cold", "hot", "warm", "sunny", "raining", "rainy", "snowing", "freezing",
                                           "chilly", "windy", "nice", "wet"});
  if (word_in_list("forecast", w) || outside_now ||
      (word_in_list("weather", w) &&
       any_word_of(w, {"today", "tomorrow", "outside", "tonight", "week", "what's", "whats", "going", "will", "is"})))
    return std::string(
        "I can't check the forecast: I don't go online for that. I can make it rain on your screen, though: say \"Make "
        "it rain\".");
  // Verbs such as "write" or "translate" are enough alone. "find", "open" or "show" also fit
  // things done on this computer, so they need a word like "online" or "pdf" beside them. Several
  // of them are in the general list below too, so this more precise answer has to be tested first.
  bool lookup = word_in_list(first, {"write", "draft", "search", "google", "browse", "compose", "research", "summarize",
                                     "summarise", "translate"}) ||
                (first == "look" && rest.size() > 1 && rest[1] == "up") ||
                (word_in_list(first, {"find", "look", "read", "open", "show", "check"}) &&
                 any_word_of(w, {"online", "internet", "web", "website", "pdf"}));
  if (lookup)
    return std::string(
        "I can't look things up, read documents or write for you: I work on this computer, offline, with a set list of "
        "things I understand. Say \"What can you do?\" to see them.");
  if (word_in_list(first, {"make", "create", "do", "give", "find", "show", "open", "close", "set", "turn", "start", "stop",
                           "play", "put", "change", "move", "delete", "remove", "cancel", "fix", "check", "read", "send",
                           "schedule", "share", "print", "save", "copy", "edit", "add", "take", "bring", "clean", "sort",
                           "organize", "organise", "plan", "calculate", "convert", "install", "download", "update",
                           "upload", "run", "launch", "erase", "empty", "mute", "unmute", "connect", "disconnect", "sync",
                           "backup", "restart", "shut"}) ||
      // Told to do something it has no reading for ("go right", "juggle", "pick a number"), the character says so
      // rather than chatting about the word.
      word_in_list(first, {"go", "walk", "head", "pick", "generate", "juggle", "liven", "entertain", "draw", "paint",
                           "build", "cook", "spin", "teach", "throw", "catch", "fetch", "grab", "push", "pull"}) ||
      (polite && rest.size() >= 2))
    return std::string(
        "Sorry, I don't know how to do that one: I understand a set list of things, all on this computer. Say \"What can "
        "you do?\", or open Help (the ? at the top) to see them and click one to try.");
  // The message does not look like an order, so there is no refusal and the caller decides what to
  // answer.
  return std::nullopt;
}

}  // namespace zeppik::chat

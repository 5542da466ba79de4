/*
 * Answers from fixed tables what an act is, whether a chat message asks for it, and which act
 * should come up unprompted. The identity table is built on first use, its visitor slots filled
 * from the visitor records. Message matching splits the text once and tries the acts in index
 * order, so the lowest matching index wins. The spontaneous pick multiplies each act's weight by a
 * factor for its category and the situation, drops the barred ones and draws by cumulative weight.
 * The tables do not change after they are built; the random number, the hour and the mode come
 * from the caller.
 */
#include "src/acts/registry.h"

#include <cmath>

#include "src/base/text.h"

namespace zeppik::acts {

namespace {

using chat::Words;
using KW = std::vector<std::string_view>;

constexpr std::string_view kDefaultLine = "Ooh, let's see!";
constexpr std::string_view kVisitLine = "Ooh, let's see who comes to visit!";

// Row order matters: row i becomes act first_visitor + i, and visitor_of indexes back the same
// way. A row with no keywords, such as friend or ball, cannot be asked for by message but can
// still be picked by its weight.
const std::array<VisitorAct, kVisitorCount> kVisitors = {{
    {"bird", {"bird", "birdie", "birds"}, {"why"}, {kVisitLine}, 3.0f, VisitorKind::bird, TimeOfDay::any},
    {"butterfly", {"butterfly", "butterflies"}, {}, {kVisitLine}, 3.0f, VisitorKind::butterfly, TimeOfDay::any},
    {"airplane", {"paper airplane", "paper plane", "airplane"}, {}, {kVisitLine}, 2.5f, VisitorKind::airplane,
     TimeOfDay::any},
    {"spider", {"spider", "spiders"}, {}, {"Wait, no, I don't like spiders..."}, 2.0f, VisitorKind::spider,
     TimeOfDay::any},
    {"phone", {"phone", "ring", "telephone"}, {}, {"Hold on, I think my phone's ringing!"}, 2.0f, VisitorKind::phone,
     TimeOfDay::any},
    {"friend", {}, {}, {kVisitLine}, 2.0f, VisitorKind::friend_max, TimeOfDay::any},
    {"ball", {}, {}, {kVisitLine}, 2.0f, VisitorKind::ball, TimeOfDay::any},
    {"sport", {}, {}, {kVisitLine}, 2.5f, VisitorKind::sport, TimeOfDay::any},
    {"toss", {}, {}, {kVisitLine}, 1.5f, VisitorKind::toss, TimeOfDay::any},
}};

// Builds an entry with a card and leaves exclusive at its default of true. A weight of 0 keeps the
// show out of the spontaneous pick, while a message can still ask for it.
ActIdentity show(std::string_view key, std::string_view title, std::string_view description, float weight,
                 bool games, std::vector<std::string_view> lines, bool watches = false, bool weather = false) {
  ActIdentity a;
  a.key = key;
  a.card = ActCard{title, description};
  a.category = ActCategory::show;
  a.weight = weight;
  a.stopped_with_games = games;
  a.watches = watches;
  a.weather_like = weather;
  a.chat_lines = std::move(lines);
  return a;
}

// Builds an entry without a card and with weight 0, so it is not picked by its table weight.
// Weather is the exception, because spontaneous_weight puts the caller's figure in place of that
// 0.
ActIdentity plain(std::string_view key, ActCategory category, bool exclusive, bool watches = false,
                  bool weather = false) {
  ActIdentity a;
  a.key = key;
  a.category = category;
  a.exclusive = exclusive;
  a.watches = watches;
  a.weather_like = weather;
  a.chat_lines = {kDefaultLine};
  return a;
}

// The slot numbers written here must agree with the act constants and with the case labels in
// matches_message; moving an entry means changing all three.
std::array<ActIdentity, kActCount> build_table() {
  std::array<ActIdentity, kActCount> t;
  t[0] = show("BMX Show", "BMX Show", "Ramps, funboxes and big tricks across your screens, with a score.", 0, true,
              {"BMX show! Ramps up, helmet on!", "Let's ride! Watch this..."});
  t[1] = show("tornado", "Tornado", "A tornado chases them down and pinballs them off your windows.", 0.5f, false,
              {"Uh oh... the wind's picking up!"}, true, true);
  t[2] = show("eagle", "Eagle", "An eagle swoops down and carries them off across the screens.", 0.7f, false,
              {"An eagle? Around here? Don't be silly..."}, true);
  t[3] = show("Bandit Chase (watch)", "Bandit Chase", "A bandit sneaks in, and the chase is on over your windows.", 1.2f,
              true, {"Wait... did you hear something?", "Hmm, something's not right around here..."}, true);
  t[4] = show("Diving Show", "Diving Show", "High dives off a springboard, scored 0 to 10 by three judges.", 0, true,
              {"To the high dive! Judges, get your cards ready.", "Diving show! Let me climb up there..."});
  t[5] = show("Tightrope Walk", "Tightrope Walk", "A high-wire act on a rope strung between your windows.", 0, true,
              {"The high wire! Nobody breathe...", "Fetch my balance pole!"});
  t[6] = show("Human Cannonball", "Human Cannonball", "BOOM! Fired across all your monitors at a net.", 0, true,
              {"Helmet? Check. Cannon? Check. Common sense? ...", "To the cannon!"});
  t[7] = show("Magic Show", "Magic Show",
              "The Great Zeppini: rabbits, doves, sawing Max in half, and a vanishing act.", 0, true,
              {"Abracadabra! Let me fetch my top hat.", "Prepare to be amazed!"});
  t[8] = show("Skydiving", "Skydiving", "Out of a plane, freefall, parachute, and a landing on the bullseye.", 0, true,
              {"Parachute packed! Probably.", "To the skies!"});
  t[9] = show("Rock Concert", "Rock Concert", "Guitar, drums, pyro, and a stage dive into the crowd.", 0, true,
              {"Are you ready to ROCK?", "Tuning up... let's go!"});
  t[10] = show("Rocket Launch", "Rocket Launch", "A homemade rocket, a countdown, liftoff, and a parachute home.", 0,
               true, {"To the moon! Fetch the cardboard.", "Mission control, we are go!"});
  t[11] = show("Kaiju Attack", "Kaiju Attack", "A giant monster stomps across your monitors. One brave cookie...", 0,
               true, {"Wait... what's that rumbling?", "Uh oh. I hear stomping."});
  t[12] = plain("trip", ActCategory::trip_or_sport_visitor, true);
  t[13] = show("stone", "Oops! The Stone", "A stone, a throw, a bounce... and a cracked screen (not really!).", 1.0f,
               false, {"A stone? Sure, what could possibly go wrong...", "Watch this throw!"});
  // Fills slots 14 to 22 from the visitor records: i = 0 gives 14 and i = 8 gives 22.
  for (std::size_t i = 0; i < kVisitorCount; ++i) {
    const VisitorAct& v = kVisitors[i];
    ActIdentity a;
    a.key = v.key;
    // Sport shares a category with the trip, so play mode doubles its weight instead of cutting it
    // to 0.7 like the other visitors.
    a.category = v.kind == VisitorKind::sport  ? ActCategory::trip_or_sport_visitor
                 : v.kind == VisitorKind::toss ? ActCategory::toss
                                               : ActCategory::visitor;
    // The toss throws a Dock icon; Linux has no Dock, so it never comes on its own.
    a.weight = v.kind == VisitorKind::toss ? 0.0f : v.weight;
    a.watches = true;
    a.chat_lines = v.lines;
    a.time_of_day = v.time_of_day;
    t[act::first_visitor + i] = a;
  }
  t[23] = plain("weather", ActCategory::weather_or_desk, false, true, true);
  t[24] = plain("Sharpshooter", ActCategory::tool, true);
  t[25] = plain("Window hand", ActCategory::tool, true);
  t[26] = plain("Gadgets", ActCategory::tool, true);
  t[27] = plain("Broom", ActCategory::tool, true);
  t[28] = plain("Desk items", ActCategory::weather_or_desk, false, true);
  t[29] = show("Zeppik Swing", "Zeppik Swing",
               "Zeppik suits up as a superhero and swings from window to window (and back across monitors), with "
               "twirls and flips, climbing a window's side, and hauling in another window or a desktop icon with the "
               "grapple line.",
               0.6f, true, {"Suit up! Zeppik Swing, on the job!", "Window to window... here I go!"});
  t[30] = show("Custom Show", "My Show", "Your own set, written in a few lines of text and kept in the Sets folder.", 0,
               true, {"Places, everyone!", "My big moment..."});
  return t;
}

// Built on the first call and kept for the rest of the program, so references given out by
// act_identity stay valid. The build reads kVisitors, which is itself filled at start-up, so the
// first call has to come after that.
const std::array<ActIdentity, kActCount>& table() {
  static const std::array<ActIdentity, kActCount> t = build_table();
  return t;
}

// Finds the phrase inside longer words too: "rocket" would be found in "rocketry". Single words
// therefore mostly go through word() or kw(), which compare whole words.
bool has(std::string_view text, std::string_view phrase) { return text.find(phrase) != std::string_view::npos; }
bool word(const Words& words, std::initializer_list<std::string_view> list) {
  for (auto w : words)
    for (auto l : list)
      if (w == l) return true;
  return false;
}
bool any_phrase(std::string_view text, std::initializer_list<std::string_view> list) {
  for (auto p : list)
    if (has(text, p)) return true;
  return false;
}
bool kw(std::string_view text, const Words& words, const KW& list) { return text_mentions_keyword(text, words, list); }

}  // namespace

const std::array<VisitorAct, kVisitorCount>& visitor_records() { return kVisitors; }

// An index outside 14 to 22 gives null here, whereas act_identity maps an index past the table to
// act 0.
const VisitorAct* visitor_of(std::size_t n) {
  if (n < act::first_visitor || n > act::last_visitor) return nullptr;
  return &kVisitors[n - act::first_visitor];
}

const ActIdentity& act_identity(std::size_t n) { return table()[act_index(n)]; }

float spontaneous_weight(std::size_t n, float weather_weight) {
  // The index is brought into range before the comparison, so 31 is weighed as act 0 and not as
  // the weather entry.
  n = act_index(n);
  return n == act::weather ? weather_weight : table()[n].weight;
}

// The comparison is case-sensitive and the keywords are lower case, so the text must be lowered
// first and words must be split from that same text. One match is enough; an empty keyword list
// gives false.
bool text_mentions_keyword(std::string_view text, const Words& words, const std::vector<std::string_view>& keywords) {
  for (std::string_view k : keywords) {
    if (k.find(' ') != std::string_view::npos) {
      if (has(text, k)) return true;
    } else {
      for (auto w : words)
        if (w == k) return true;
    }
  }
  return false;
}

Words act_message_words(std::string_view text) { return chat::split_alnum_words(text); }

// One rule per act, tried in index order by find_act_for_message, so a rule that overlaps a later
// act has to step aside by itself. Both forms of the message are needed: phrases are searched in
// text, single words in w. Acts with neither a case here nor a visitor record, such as the trip
// and the tools, reach the default and are not matched.
bool matches_message(std::size_t n, std::string_view text, const Words& w) {
  switch (act_index(n)) {
    case 0: {
      if (w.empty()) return false;
      if (word(w, {"bmx", "tailwhip", "wheelie", "wheelies"})) return true;
      // A bike alone is no request: "my bike is red" fails here or at the next test, while "do a
      // bike trick" passes because an action word comes with it.
      if (!word(w, {"bike", "bikes", "biking", "bicycle", "cycling"})) return false;
      return kw(text, w, {"ride", "riding", "show", "trick", "tricks", "stunt", "stunts", "exhibition", "go", "let's",
                          "lets", "do", "play"});
    }
    case 1: return word(w, {"tornado", "tornadoes", "cyclone", "whirlwind"});
    case 2: return kw(text, w, {"eagle", "eagles", "hawk", "falcon", "condor"});
    case 3:
      // "whack" or "bonk" vetoes the match, so "whack the burglar" does not start the chase.
      return kw(text, w, {"bandit", "bandits", "thief", "robber", "robbers", "burglar", "hacker", "crook", "villain"}) &&
             !kw(text, w, {"whack", "bonk"});
    case 4:
      // "sky diving" and "a sky dive" are the skydive's.
      if (kw(text, w, {"sky diving", "sky dive", "sky dives", "skydive", "skydiving"})) return false;
      if (kw(text, w, {"diving", "dives", "high dive", "diving board", "springboard", "belly flop"})) return true;
      // A plain "cannonball" is a dive. "human cannonball" falls through to case 6, where the
      // whole word "cannon" would not have matched it but the phrase does.
      if (kw(text, w, {"cannonball"}) && !kw(text, w, {"human cannonball"})) return true;
      // The bare word needs company: "dive" alone is refused, "do a dive" is taken.
      if (kw(text, w, {"dive"})) return kw(text, w, {"do", "show", "watch", "let's", "lets", "some", "a", "go"});
      return false;
    case 5:
      return word(w, {"tightrope"}) || has(text, "tight rope") || has(text, "high wire") || word(w, {"highwire"}) ||
             has(text, "rope walk") || word(w, {"funambulist"});
    case 6: return kw(text, w, {"human cannonball", "cannon", "circus cannon", "shoot me out", "fire the cannon"});
    case 7:
      return kw(text, w, {"magic", "magician", "magic trick", "magic tricks", "abracadabra", "card trick", "pull a rabbit"});
    case 8:
      return kw(text, w,
                {"skydive", "skydiving", "sky dive", "sky diving", "parachute", "parachuting", "jump out of a plane", "geronimo"});
    case 9:
      return word(w, {"concert"}) || any_phrase(text, {"rock out", "rock concert", "play guitar", "guitar solo",
                                                       "rock and roll", "rock n roll", "stage dive"});
    case 10:
      return word(w, {"rocket"}) || any_phrase(text, {"launch a rocket", "blast off"}) || word(w, {"liftoff"}) ||
             any_phrase(text, {"lift off", "to the moon", "space flight"}) || word(w, {"countdown"});
    case 11: return kw(text, w, {"kaiju", "monster attack", "giant monster", "send a monster", "dinosaur attack"});
    case 13:
      return kw(text, w, {"throw a stone", "throw a rock", "skip a stone", "crack the screen", "break the screen",
                          "cracked screen"});
    case 29:
      return kw(text, w, {"zeppik swing", "swing around", "swing on", "swing from", "swing to", "swing across",
                          "web swing", "grapple", "superhero", "super hero"});
    case 30: return kw(text, w, {"my show", "my set", "custom show", "my own show", "run my show"});
    default: {
      const VisitorAct* v = visitor_of(n);
      if (!v || !text_mentions_keyword(text, w, v->keywords)) return false;
      // Exclusions are searched as substrings after a keyword has matched: "why do birds sing"
      // contains "birds", but "why" turns it down.
      for (auto x : v->exclusion_words)
        if (has(text, x)) return false;
      return true;
    }
  }
}

// The text must already be lower case. Overlaps are settled by table order: "a spider on a rocket"
// gives the rocket, act 10, before the spider, act 17, is tried.
std::optional<std::size_t> find_act_for_message(std::string_view text) {
  const Words words = act_message_words(text);
  for (std::size_t n = 0; n < kActCount; ++n)
    if (matches_message(n, text, words)) return n;
  return std::nullopt;
}

std::string name_to_key(std::string_view name) {
  const std::string lower = base::to_lower(name);
  std::string key;
  for (auto w : chat::split_alnum_words(lower)) {
    // The separator goes in only between words, so a key neither starts nor ends with "_"; a name
    // without letters or digits gives an empty key.
    if (!key.empty()) key += '_';
    key += w;
  }
  return key;
}

namespace {

float mode_factor(PickMode mode, ActCategory c) {
  if (mode == PickMode::play) {
    if (c == ActCategory::visitor) return 0.7f;
    if (c == ActCategory::trip_or_sport_visitor || c == ActCategory::show) return 2.0f;
    return 1.0f;
  }
  if (c == ActCategory::show) return 0.35f;
  if (c == ActCategory::toss) return 0.5f;
  return 1.0f;
}

// Returns 0 for a category that may not come now, otherwise its mode factor. A requested pick
// ignores lively and calm_start, but a meeting or quiet time still bars everything except tools,
// and a toss still needs pranks.
float pick_factor(const PickContext& p, ActCategory c) {
  if (p.requested) {
    if (c != ActCategory::tool && (p.in_meeting || p.quiet_time)) return 0;
    if (c == ActCategory::toss && !p.pranks) return 0;
    return mode_factor(p.mode == PickMode::work ? PickMode::companion : p.mode, c);
  }
  // Without a request, any one of these three stops every category, tools included.
  if (p.mode == PickMode::work || p.in_meeting || p.quiet_time) return 0;
  bool allowed;
  // A calm start lets only tools through. The tools weigh 0 in the table, so an unrequested pick
  // then finds nothing.
  if (p.calm_start)
    allowed = c == ActCategory::tool && p.lively;
  else if (c == ActCategory::toss)
    allowed = p.lively && p.pranks;
  else
    allowed = p.lively;
  return allowed ? mode_factor(p.mode, c) : 0;
}

// The day is half open: hours 6 and 19 count as day, 5 and 20 as night.
bool time_allows(TimeOfDay t, int hour) {
  const bool day = hour >= 6 && hour < 20;
  return t == TimeOfDay::any || (t == TimeOfDay::day && day) || (t == TimeOfDay::night && !day);
}

}  // namespace

// Works in two passes: the first stores the weight of each act that may come and adds them up, the
// second walks the same weights to find where the random number falls. Barred acts keep weight 0
// and are skipped in the second pass.
std::optional<std::size_t> pick_spontaneous_act(const PickContext& p) {
  std::array<float, kActCount> weight{};
  std::optional<std::size_t> last;
  float sum = 0;
  for (std::size_t n = 0; n < kActCount; ++n) {
    const ActIdentity& a = table()[n];
    const float w = spontaneous_weight(n, p.weather_weight) * pick_factor(p, a.category);
    // Written as a negated test so that a NaN weight is dropped too; with w <= 0 it would pass and
    // spoil the sum.
    if (!(w > 0)) continue;
    if (p.weather_on && a.weather_like) continue;
    // The previous act is barred even when it is the only candidate, and then the result is none.
    if (p.previous && *p.previous == n) continue;
    if (!time_allows(a.time_of_day, p.local_hour)) continue;
    weight[n] = w;
    sum += w;
    last = n;
  }
  if (!last) return std::nullopt;
  // With weights 0.5, 0.7 and 1.2 the sum is 2.4; r = 0.6 gives t = 1.44, which drops to 0.94,
  // then 0.24, then below 0, so the third act is taken. An r of 0 takes the first weighted act.
  float t = p.r * sum;
  for (std::size_t n = 0; n < kActCount; ++n) {
    if (!(weight[n] > 0)) continue;
    t -= weight[n];
    if (t <= 0) return n;
  }
  // Rounding can leave t just above 0 after the last subtraction; the last weighted act is then
  // the right answer.
  return last;
}

}  // namespace zeppik::acts

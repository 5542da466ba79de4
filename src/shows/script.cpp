/*
 * Reads a show written one command to a line and turns it into a ShowScript, or gives back the
 * first fault found. parse_show_script checks the encoding and hands the text to a new Parser,
 * which cuts comments, splits off the command word and takes the arguments through Words. Timed
 * commands become steps in the innermost open block, and `end` copies a finished block into the
 * one below, so the result holds no loops. Marks become fractions of the width as lines are read,
 * so a mark must be set before its use. The summary and the list of spoken lines both parse the
 * text again.
 */
#include "src/shows/script.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "src/shows/number.h"
#include "src/shows/text.h"

namespace zeppik::shows {

namespace {

struct Word {
  std::string_view name;
  float value;
};

// Values are fractions of the display's width, so 0.15 is the same place as 15%. Both spellings of
// the middle are entries of their own: setting `mark centre 40%` moves "centre" and leaves
// "center" at 0.5.
constexpr std::array<Word, 4> kReadyMarks{{{"left", 0.15f}, {"centre", 0.5f}, {"center", 0.5f}, {"right", 0.85f}}};

// gesture_of casts a word's index here to Gesture, so the order must match that enum. Insert a
// word in the middle without changing the enum and the later gestures change meaning.
constexpr std::array<std::string_view, 13> kGestures{"wave",  "cheer", "bow",   "point", "think", "clap", "dance",
                                                     "curtsy", "tip",  "waltz", "faint", "sing",  "serve"};

struct Named {
  std::string_view name;
  int value;
};

// The numbers go into step::Hold as they stand and are looked up by name, so the order of the rows
// matters only for the list that hold_names shows.
constexpr std::array<Named, 16> kHold{{{"umbrella", 2},
                                       {"balloon", 4},
                                       {"flower", 16},
                                       {"mug", 19},
                                       {"book", 18},
                                       {"icecream", 17},
                                       {"skateboard", 7},
                                       {"surfboard", 8},
                                       {"snowboard", 5},
                                       {"skis", 6},
                                       {"basketball", 11},
                                       {"basket", 14},
                                       {"paper", 10},
                                       {"lifering", 3},
                                       {"watch", 1},
                                       {"phone", 9}}};

constexpr std::array<Named, 6> kMusic{{{"riff", 0}, {"slide", 1}, {"drums", 2}, {"guitar", 3}, {"encore", 7}, {"backing", 6}}};
constexpr std::array<Named, 5> kEffects{{{"confetti", 0}, {"sparks", 1}, {"smoke", 2}, {"dust", 3}, {"notes", 4}}};
constexpr std::array<Named, 4> kGuests{{{"odette", 0}, {"basil", 1}, {"valentina", 2}, {"ferdinand", 3}}};
constexpr std::array<Named, 4> kBackdrops{{{"night", 0}, {"dawn", 1}, {"sunset", 2}, {"neon", 3}}};
constexpr std::array<Named, 3> kProps{{{"podium", 0}, {"curtains", 1}, {"spotlight", 2}}};

// Compares exactly, so callers fold the word to lower case first. The pointer leads into one of
// the constant tables and stays good for the whole run; a word not in the table gives null.
template <std::size_t N>
const Named* find(const std::array<Named, N>& table, std::string_view w) {
  for (const auto& e : table) {
    if (e.name == w) return &e;
  }
  return nullptr;
}

std::optional<Gesture> gesture_of(std::string_view w) {
  for (std::size_t i = 0; i < kGestures.size(); ++i) {
    if (kGestures[i] == w) return static_cast<Gesture>(i);
  }
  return std::nullopt;
}

// Builds the comma-separated list from kHold on the first call and keeps it, so the message for an
// unknown thing to hold follows the table without a second list to maintain.
const std::string& hold_names() {
  static const std::string names = [] {
    std::string s;
    for (const auto& e : kHold) {
      if (!s.empty()) s += ", ";
      s += e.name;
    }
    return s;
  }();
  return names;
}

// The argument words of a line, taken one at a time.
class Words {
 public:
  // Keeps only a view, and the words handed out are views into the same text, so that text must
  // outlive both.
  explicit Words(std::string_view text) : text_(text) {}
  std::optional<std::string_view> next() {
    skip_space();
    if (pos_ >= text_.size()) return std::nullopt;
    const std::size_t begin = pos_;
    while (pos_ < text_.size()) {
      // The code point is read with a trial index, and pos_ moves only once it is known to belong
      // to the word. pos_ therefore stops on the white space itself, which is what lets `say` take
      // the rest of the line from pos().
      std::size_t i = pos_;
      if (base::is_white_space(base::next_code_point(text_, i))) break;
      pos_ = i;
    }
    return text_.substr(begin, pos_ - begin);
  }
  // Moves past white space before testing, so pos() may be larger afterwards. Code that needs the
  // position just after a word must read pos() before calling this.
  bool empty() {
    skip_space();
    return pos_ >= text_.size();
  }
  std::size_t pos() const { return pos_; }

 private:
  void skip_space() {
    while (pos_ < text_.size()) {
      std::size_t i = pos_;
      if (!base::is_white_space(base::next_code_point(text_, i))) break;
      pos_ = i;
    }
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

using Fault = std::optional<std::string>;

// The named places known so far, beginning with the ready ones, which therefore count toward the
// limit on marks. Names are kept in lower case, and a lookup has to pass lower case too.
struct Marks {
  std::vector<std::pair<std::string, float>> names;
  Marks() {
    for (const auto& m : kReadyMarks) names.emplace_back(std::string(m.name), m.value);
  }
  // The pointer leads into the vector and is good only until another mark is added, so read_place
  // copies the value at once.
  const float* find(const std::string& name) const {
    for (const auto& [n, v] : names) {
      if (n == name) return &v;
    }
    return nullptr;
  }
};

// The fallback stands in only for an absent word; a word that is there but is no number is still a
// fault. Both limits are allowed values. With 0.2 to 3 and a fallback of 0.6, no word gives 0.6,
// "3" gives 3 and "3.5" is refused.
Fault read_number_arg(Words& w, std::string_view name, float lo, float hi, std::optional<float> fallback, float& out) {
  const auto word = w.next();
  if (!word) {
    if (fallback) {
      out = *fallback;
      return std::nullopt;
    }
    return std::string(name) + " needs a number";
  }
  const auto v = read_number(*word);
  if (!v) return std::string(name) + " must be a number";
  // The finite test is needed for NaN, which compares false against both limits and would
  // otherwise pass.
  if (!std::isfinite(*v) || *v < lo || *v > hi) {
    return std::string(name) + " must be between " + shortest(lo) + " and " + shortest(hi);
  }
  out = *v;
  return std::nullopt;
}

// A place: a mark's name or a percentage of the display's width. `actor` picks the shorter
// message used inside friend and guest actions.
Fault read_place(Words& w, const Marks& marks, bool actor, float& out) {
  const auto word = w.next();
  if (!word) return std::string("needs a place (a mark, or a percentage like 40%)");
  // Words never hands out an empty word, so back() has a character to read. The percent sign is
  // tested before the marks, so "40%" becomes 0.4 without a lookup.
  if (word->back() == '%') {
    const auto v = read_number(word->substr(0, word->size() - 1));
    if (!v) return std::string("a percentage must be a number");
    if (!std::isfinite(*v) || *v < 0.0f || *v > 100.0f) return std::string("a percentage must be between 0 and 100");
    out = *v / 100.0f;
    return std::nullopt;
  }
  if (const float* v = marks.find(base::to_lower(*word))) {
    out = *v;
    return std::nullopt;
  }
  std::string typed(*word);
  if (actor) return "no mark called \"" + typed + "\"";
  return "no mark called \"" + typed + "\" (use `mark " + typed + " 40%` first)";
}

// Refuses the two ranges of control characters, U+0000 to U+001F and U+007F to U+009F. A tab is in
// the first, so a tab between two spoken words is refused as well.
bool printable(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = base::next_code_point(text, i);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  }
  return true;
}

// A direction mark or override (U+200E, U+200F, U+061C, U+202A to U+202E, U+2066 to U+2069): it would turn the
// text shown around, so what is said is not what the line reads.
bool has_direction_control(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = base::next_code_point(text, i);
    if (c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
      return true;
  }
  return false;
}

// What a `say` text may not be, besides its length: bytes that are not UTF-8, a control character, a direction
// control.
Fault say_text_fault(std::string_view text, std::string_view who) {
  if (!base::is_valid_utf8(text)) return std::string(who) + " has bytes that are not UTF-8 text";
  if (!printable(text)) return std::string(who) + " has a character it cannot show";
  if (has_direction_control(text)) return std::string(who) + " has a direction mark that would turn the text around";
  return std::nullopt;
}

constexpr std::string_view kFriendHelp =
    "friend needs come, go PLACE, stay, hop, free, leave, say TEXT or a gesture (wave, cheer, bow...)";
constexpr std::string_view kGuestHelp =
    "a guest needs come PLACE, go PLACE, stay, hop, free, leave, say TEXT or a gesture (wave, bow, curtsy, tip, waltz, "
    "faint...)";

// The action of the friend or a guest. `args` is the command's whole argument text and `w`
// stands just after the action word.
Fault read_actor_action(std::string_view word, Words& w, std::string_view args, const Marks& marks, bool guest,
                        GuestAction& out) {
  using K = GuestAction::Kind;
  // The friend comes without a place, while a guest must be given one; that is the reason for the
  // two kinds, Come and ComeTo.
  if (word == "come") {
    if (!guest) {
      out.kind = K::Come;
      return std::nullopt;
    }
    out.kind = K::ComeTo;
    return read_place(w, marks, true, out.x);
  }
  if (word == "go") {
    out.kind = K::Go;
    return read_place(w, marks, true, out.x);
  }
  const std::pair<std::string_view, K> plain[] = {{"stay", K::Stay}, {"hop", K::Hop}, {"free", K::Free}, {"leave", K::Leave}};
  for (const auto& [name, kind] : plain) {
    if (word == name) {
      out.kind = kind;
      return std::nullopt;
    }
  }
  if (const auto g = gesture_of(word)) {
    out.kind = K::Gesture;
    out.gesture = *g;
    // The seconds may be left out: a faint then lasts 3 seconds and the other gestures 2.
    return read_number_arg(w, "the seconds", 0.2f, 30.0f, *g == Gesture::Faint ? 3.0f : 2.0f, out.seconds);
  }
  if (word == "say") {
    // The text is everything after the action word itself, as typed.
    const std::string_view text = base::trim_unicode(args.substr(w.pos()));
    // The length is counted in code points, not bytes, so "é" stored as two bytes counts once,
    // while a letter followed by a separate combining accent counts as two.
    const std::size_t n = base::code_point_count(text);
    if (n < 1 || n > 90 || !printable(text)) return std::string("say needs 1 to 90 letters");
    if (auto f = say_text_fault(text, "say")) return f;
    out.kind = K::Say;
    out.text = std::string(text);
    return std::nullopt;
  }
  // An absent action word arrives here as an empty string, so a bare `friend` or `guest odette`
  // gets the list of what can be done.
  return std::string(guest ? kGuestHelp : kFriendHelp);
}

// A percent sign is not accepted in a name, which keeps marks apart from percentages: read_place
// would never look up a mark called "40%". An empty name would pass, but the caller takes its name
// from Words, which gives none.
bool is_mark_name(std::string_view name) {
  if (base::code_point_count(name) > 20) return false;
  for (std::size_t i = 0; i < name.size();) {
    const char32_t c = base::next_code_point(name, i);
    if (c != U'_' && !is_letter_or_digit(c)) return false;
  }
  return true;
}

// An empty name passes here, so the caller has to refuse it first, as `jump` does.
bool is_app_name(std::string_view name) {
  if (base::code_point_count(name) > 30) return false;
  for (std::size_t i = 0; i < name.size();) {
    const char32_t c = base::next_code_point(name, i);
    if (c != U' ' && c != U'-' && c != U'.' && !is_letter_or_digit(c)) return false;
  }
  return true;
}

// The steps gathered for one open `repeat` and how many times they are to be played. The bottom
// block of the stack is the show itself, with a count of 1.
struct Block {
  std::vector<ShowStep> steps;
  int count = 1;
};

// Holds the state of one reading: the script, the marks and the stack of open blocks. run moves
// the script out at its end, so a Parser serves for one text only.
class Parser {
 public:
  Result<ShowScript> run(std::string_view text) {
    std::size_t line_no = 0;
    std::size_t non_empty = 0;
    std::size_t start = 0;
    blocks_.push_back(Block{});
    // The comparison lets start equal the size, so an empty text is read as one empty line and
    // reaches the "nothing to do" fault, and a text ending in a line feed gets one last empty
    // line.
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      const bool last = end == std::string_view::npos;
      if (last) end = text.size();
      std::string_view line = text.substr(start, end - start);
      start = end + 1;
      ++line_no;
      if (!line.empty() && line.back() == '\r' && !last) line.remove_suffix(1);
      // The cut is made before the command is known, so a # ends spoken text and names too: `say
      // We are #1` says "We are".
      if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
      line = base::trim_unicode(line);
      if (!line.empty()) {
        // Blank lines and lines with only a comment do not count toward this limit, but they do
        // count in line_no, so the number in a message matches what an editor shows.
        if (++non_empty > kMaxLines) return err("too long: at most 150 lines");
        if (auto fault = command(line)) return err("line " + std::to_string(line_no) + ": " + *fault);
      }
      if (last) break;
    }
    // The bottom block is always on the stack, so more than one left means that a `repeat` is
    // still open.
    if (blocks_.size() > 1) return err("a `repeat` has no `end`");
    script_.steps = std::move(blocks_.front().steps);
    if (script_.steps.empty()) return err("nothing to do: add a command like `say Hello!`");
    // Measured after the repeats are written out, so a `wait 30` repeated 20 times counts as 600
    // seconds.
    const float seconds = estimate_show_seconds(script_.steps);
    if (seconds > kMaxSeconds) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "too long: about %.0f seconds, at most %.0f seconds", static_cast<double>(seconds),
                    static_cast<double>(kMaxSeconds));
      return err(buf);
    }
    return std::move(script_);
  }

 private:
  // A member rather than a local of command_words, because command still reads the leftover words
  // through a pointer after command_words has returned.
  std::optional<Words> words_;  // the argument words of the line being read
  bool rest_taken_ = false;     // its command took the whole rest of the line as its text

  // The limit here is for the innermost block alone; what repeating it adds up to is checked at
  // `end`.
  Fault add(ShowStep step) {
    auto& top = blocks_.back().steps;
    top.push_back(std::move(step));
    if (top.size() > kMaxSteps) return std::string("too many steps: at most 400");
    return std::nullopt;
  }

  // One line's command, then the words left over: a line with more words than its command takes is refused.
  Fault command(std::string_view line) {
    rest_taken_ = false;
    Words* left = nullptr;
    Fault f = command_words(line, left);
    // The leftover words are looked at only when the command succeeded, so its own fault is
    // reported first. `wait 2 3` has by then added its step, which does no harm since run gives up
    // the whole script at a fault.
    if (f || rest_taken_ || !left) return f;
    if (auto extra = left->next()) return "too many words: \"" + std::string(*extra) + "\" is not part of the command";
    return std::nullopt;
  }

  Fault command_words(std::string_view line, Words*& left) {
    std::size_t split = 0;
    while (split < line.size()) {
      std::size_t i = split;
      if (base::is_white_space(base::next_code_point(line, i))) break;
      split = i;
    }
    const std::string cmd = base::to_lower(line.substr(0, split));
    const std::string_view args = base::trim_unicode(line.substr(split));
    words_.emplace(args);
    Words& w = *words_;
    left = &w;

    if (cmd == "show") {
      // Set before the checks, and needed because the words of a name are never taken from w:
      // without it `show My Night` would be refused for having too many words.
      rest_taken_ = true;
      const std::size_t n = base::code_point_count(args);
      if (n < 1 || n > 40) return std::string("the name must be 1 to 40 letters");
      script_.name = std::string(args);
      return std::nullopt;
    }
    if (cmd == "mark") {
      const auto word = w.next();
      if (!word) return std::string("mark needs a name");
      std::string name = base::to_lower(*word);
      if (!is_mark_name(name)) return std::string("a mark's name is letters, digits or _ (20 at most)");
      float x = 0.0f;
      // The place may be another mark, so `mark door left` copies the 0.15 that "left" has at that
      // moment. Moving "left" later does not move "door".
      if (auto f = read_place(w, marks_, false, x)) return f;
      if (marks_.names.size() >= kMaxMarks) return std::string("at most 20 marks");
      for (auto& [n, v] : marks_.names) {
        if (n == name) {
          // Setting a name again, a ready one included, replaces its value for the lines that
          // follow. Steps already read hold the number they were given and do not move.
          v = x;
          return std::nullopt;
        }
      }
      marks_.names.emplace_back(std::move(name), x);
      return std::nullopt;
    }
    if (cmd == "walk" || cmd == "run" || cmd == "glide") {
      step::Move m;
      // The modes are 0 for walk, 1 for run and 2 for glide; only a glide takes its seconds from
      // the line, and estimate_show_seconds depends on the same numbers.
      m.mode = cmd == "walk" ? 0 : cmd == "run" ? 1 : 2;
      if (auto f = read_place(w, marks_, false, m.x)) return f;
      if (m.mode == 2) {
        if (auto f = read_number_arg(w, "glide's seconds", 0.2f, 30.0f, std::nullopt, m.seconds)) return f;
      }
      return add({m});
    }
    if (cmd == "hop" || cmd == "flip") {
      step::Hop h;
      h.flip = cmd == "flip";
      if (auto f = read_number_arg(w, "the height", 5.0f, 150.0f, std::nullopt, h.height)) return f;
      if (auto f = read_number_arg(w, "hop's seconds", 0.2f, 3.0f, 0.6f, h.seconds)) return f;
      return add({h});
    }
    if (cmd == "face") {
      const std::string d = base::to_lower(w.next().value_or(""));
      step::Face face;
      if (d == "left") face.direction = 0;
      else if (d == "right") face.direction = 1;
      else if (d == "front") face.direction = 2;
      else return std::string("face needs left, right or front");
      return add({face});
    }
    if (cmd == "wait") {
      step::Wait wait;
      if (auto f = read_number_arg(w, "wait", 0.1f, 30.0f, std::nullopt, wait.seconds)) return f;
      return add({wait});
    }
    if (cmd == "prop") {
      const std::string kind = base::to_lower(w.next().value_or(""));
      const Named* p = find(kProps, kind);
      if (!p) return "no prop called \"" + kind + "\" (podium, curtains or spotlight)";
      ShowProp prop{static_cast<uint8_t>(p->value), 0.5f};
      // Value 1 is the curtains in kProps; the other props must be given a place.
      if (p->value != 1) {
        if (auto f = read_place(w, marks_, false, prop.x)) return f;
      } else if (!w.empty()) {
        // The curtains are always in the middle: a place given is checked and has no effect.
        float ignored = 0.5f;
        if (auto f = read_place(w, marks_, false, ignored)) return f;
      }
      if (script_.props.size() >= kMaxProps) return std::string("at most 8 props");
      // Props belong to the whole show and are not steps, so a `prop` inside a `repeat` is added
      // once, and a set with nothing but props, marks and a backdrop still counts as having
      // nothing to do.
      script_.props.push_back(prop);
      return std::nullopt;
    }
    if (cmd == "backdrop") {
      const std::string name = base::to_lower(w.next().value_or(""));
      const Named* b = find(kBackdrops, name);
      if (!b) return "no backdrop called \"" + name + "\" (night, dawn, sunset or neon)";
      script_.backdrop = static_cast<uint8_t>(b->value);
      return std::nullopt;
    }
    if (cmd == "say") {
      rest_taken_ = true;
      const std::size_t n = base::code_point_count(args);
      if (n < 1 || n > 90) return std::string("say needs 1 to 90 letters");
      if (auto f = say_text_fault(args, "say")) return f;
      return add({step::Say{std::string(args)}});
    }
    if (cmd == "sfx") {
      const auto word = w.next();
      if (!word) return std::string("sfx needs a sound");
      const std::string folded = base::ascii_lower(*word);
      for (const auto name : show_sound_names()) {
        // The step gets the name from the table, so `sfx TADA` is stored as "tada".
        if (name == folded) return add({step::Sfx{std::string(name)}});
      }
      return "no sound called \"" + std::string(*word) + "\"";
    }
    if (cmd == "leap") {
      step::Leap l;
      float x = 0.0f;
      if (auto f = read_place(w, marks_, false, x)) return f;
      l.x = x;
      if (auto f = read_number_arg(w, "the height", 10.0f, 400.0f, 80.0f, l.height)) return f;
      return add({l});
    }
    if (cmd == "launch") {
      // A launch is a Leap with only its height set; x keeps its default because no place is read.
      step::Leap l;
      if (auto f = read_number_arg(w, "the height", 10.0f, 400.0f, std::nullopt, l.height)) return f;
      return add({l});
    }
    if (cmd == "friend") {
      const auto word = w.next();
      step::Friend fr;
      if (auto f = read_actor_action(base::to_lower(word.value_or("")), w, args, marks_, false, fr.action)) return f;
      // Spoken text is read through args and not through w, so its words still stand unread in w
      // and must not be taken for leftovers.
      rest_taken_ = fr.action.kind == GuestAction::Kind::Say;
      return add({std::move(fr)});
    }
    if (cmd == "guest") {
      const std::string name = base::to_lower(w.next().value_or(""));
      const Named* g = find(kGuests, name);
      if (!g) return "no guest called \"" + name + "\" (odette or basil or valentina or ferdinand)";
      step::Guest gs;
      gs.guest = static_cast<uint64_t>(g->value);
      const auto word = w.next();
      if (auto f = read_actor_action(base::to_lower(word.value_or("")), w, args, marks_, true, gs.action)) return f;
      rest_taken_ = gs.action.kind == GuestAction::Kind::Say;
      return add({std::move(gs)});
    }
    if (cmd == "jump") {
      rest_taken_ = true;
      // "onto" is dropped as a word of its own ("jump onto Safari"); an app whose name merely
      // begins with those letters keeps its name.
      std::string_view target = args;
      if (target.substr(0, 4) == "onto") {
        std::size_t after = 4;
        if (after == target.size() || base::is_white_space(base::next_code_point(target, after))) {
          target = base::trim_unicode(target.substr(4));
        }
      }
      // The name is lower-cased before it is compared and stored, so `jump onto Safari` keeps
      // "safari". A bare `jump onto` leaves nothing and is refused just below.
      const std::string t = base::to_lower(target);
      step::Jump j;
      if (t.empty()) return std::string("jump needs front, down or an app's name (jump onto Safari)");
      if (t == "off" || t == "down" || t == "floor") {
        j.target = step::Jump::Target::Floor;
      } else if (t == "front" || t == "window" || t == "front window") {
        j.target = step::Jump::Target::FrontWindow;
      } else {
        if (!is_app_name(t)) return std::string("an app's name is letters and digits (30 at most)");
        j.target = step::Jump::Target::App;
        j.app = t;
      }
      return add({std::move(j)});
    }
    if (cmd == "hold") {
      const std::string name = base::to_lower(w.next().value_or(""));
      for (const auto& e : kHold) {
        if (e.name == name) {
          step::Hold h;
          h.prop = e.value;
          if (name == "balloon") h.tint = {230, 60, 70, 255};
          return add({h});
        }
      }
      return "nothing called \"" + name + "\" to hold (" + hold_names() + ")";
    }
    // Letting go is the same step as holding, with its fields left at their defaults.
    if (cmd == "drop" || cmd == "putdown") return add({step::Hold{}});
    if (cmd == "effect") {
      const std::string name = base::to_lower(w.next().value_or(""));
      const Named* e = find(kEffects, name);
      if (!e) return "no effect called \"" + name + "\" (confetti, sparks, smoke, dust or notes)";
      step::Effect eff;
      eff.effect = static_cast<uint8_t>(e->value);
      // The place is optional; without one, eff.x is left as the step type sets it.
      if (!w.empty()) {
        float x = 0.0f;
        if (auto f = read_place(w, marks_, false, x)) return f;
        eff.x = x;
      }
      return add({eff});
    }
    if (cmd == "pet") {
      const std::string mode = base::to_lower(w.next().value_or(""));
      step::Pet p;
      if (mode == "stay" || mode == "sit") p.mode = 0;
      else if (mode == "hop") p.mode = 2;
      else if (mode == "trick") p.mode = 3;
      else if (mode == "free" || mode == "follow") p.mode = -1;
      else if (mode == "go") {
        p.mode = 1;
        if (auto f = read_place(w, marks_, false, p.x)) return f;
      } else {
        return std::string("pet needs stay, free, hop, trick or go PLACE");
      }
      return add({p});
    }
    if (cmd == "music") {
      const std::string name = base::to_lower(w.next().value_or(""));
      step::Music m;
      if (name == "off" || name == "stop") {
        m.cue = 255;
      } else if (const Named* c = find(kMusic, name)) {
        m.cue = static_cast<uint8_t>(c->value);
      } else {
        return "no music called \"" + name + "\" (riff, slide, drums, guitar, encore, backing, or off)";
      }
      return add({m});
    }
    // The gestures come after the commands tested above, so a gesture given the name of one of
    // those would never be reached as a command of its own.
    if (const auto g = gesture_of(cmd)) {
      step::Gesture gs;
      gs.gesture = *g;
      if (auto f = read_number_arg(w, "the seconds", 0.2f, 30.0f, 2.0f, gs.seconds)) return f;
      return add({gs});
    }
    if (cmd == "repeat") {
      float n = 0.0f;
      if (auto f = read_number_arg(w, "repeat", 1.0f, 20.0f, std::nullopt, n)) return f;
      // The bottom block is counted in size(), so the test is "more than", not "at least": with a
      // depth of three, three open repeats make a size of 4 and the next one is refused.
      if (blocks_.size() > static_cast<std::size_t>(kMaxDepth)) return std::string("repeats go three deep at most");
      Block b;
      // A fraction is dropped, so `repeat 2.9` plays twice. The lower limit of 1 is checked before
      // this, so the count is never 0.
      b.count = static_cast<int>(std::trunc(n));
      blocks_.push_back(std::move(b));
      return std::nullopt;
    }
    if (cmd == "end") {
      if (blocks_.size() <= 1) return std::string("`end` with no `repeat`");
      Block top = std::move(blocks_.back());
      blocks_.pop_back();
      auto& below = blocks_.back().steps;
      // Checked before copying: the same verdict as checking after, without the copies.
      if (below.size() + top.steps.size() * static_cast<std::size_t>(top.count) > kMaxSteps) {
        return std::string("too many steps: at most 400");
      }
      // Inner repeats are already written out when the outer one closes: two steps repeated twice
      // plus one more make 5, and an outer `repeat 3` turns them into 15.
      for (int k = 0; k < top.count; ++k) below.insert(below.end(), top.steps.begin(), top.steps.end());
      return std::nullopt;
    }
    return "don't know \"" + cmd + "\"";
  }

  ShowScript script_;
  Marks marks_;
  std::vector<Block> blocks_;
};

}  // namespace

Result<ShowScript> parse_show_script(std::string_view text) {
  if (!base::is_valid_utf8(text)) {
    // A line with bytes that are not UTF-8 is refused with its number, as any other bad line, so every result
    // holds well-formed text.
    std::size_t line_no = 1, start = 0;
    // A line feed byte is never part of a longer UTF-8 sequence, so cutting there splits no
    // character, and a text that fails as a whole has a line that fails by itself. Comments are
    // checked too, since they have not been cut yet.
    while (start <= text.size()) {
      const std::size_t nl = text.find('\n', start);
      const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
      if (!base::is_valid_utf8(text.substr(start, end - start)))
        return err("line " + std::to_string(line_no) + ": the line has bytes that are not UTF-8 text");
      if (nl == std::string_view::npos) break;
      start = nl + 1;
      ++line_no;
    }
  }
  return Parser().run(text);
}

// Walks and runs get a flat 18 and 8 seconds because the distance is not known here, and jumps and
// leaps get 3. Kinds not named below, such as Say and Sfx, add nothing. `walk right`, `wait 2` and
// `wave` come to 18 + 2 + 2 = 22.
float estimate_show_seconds(const std::vector<ShowStep>& steps) {
  float total = 0.0f;
  for (const auto& s : steps) {
    std::visit(
        [&](const auto& st) {
          using T = std::decay_t<decltype(st)>;
          if constexpr (std::is_same_v<T, step::Move>) {
            total += st.mode == 0 ? 18.0f : st.mode == 1 ? 8.0f : st.seconds;
          } else if constexpr (std::is_same_v<T, step::Hop> || std::is_same_v<T, step::Gesture> ||
                               std::is_same_v<T, step::Wait>) {
            total += st.seconds;
          } else if constexpr (std::is_same_v<T, step::Jump> || std::is_same_v<T, step::Leap>) {
            total += 3.0f;
          } else if constexpr (std::is_same_v<T, step::Friend> || std::is_same_v<T, step::Guest>) {
            // Of what the friend and the guests do, only gestures add time; their walking, talking
            // and hopping add none.
            if (st.action.kind == GuestAction::Kind::Gesture) total += st.action.seconds;
          }
        },
        s.v);
  }
  return total;
}

// Gives one line either way: the parser's message for a bad text, or the name, steps and time for
// a good one. Steps are counted after the repeats are written out, so one `hop 20` inside `repeat
// 4` counts as 4.
std::string set_summary_line(std::string_view text) {
  const auto r = parse_show_script(text);
  if (!r) return r.error();
  char secs[48];
  std::snprintf(secs, sizeof secs, "%.0f", static_cast<double>(estimate_show_seconds(r->steps)));
  return "\"" + r->name + "\": " + std::to_string(r->steps.size()) + " steps, up to about " + secs + " seconds";
}

// Takes only the show's own `say` steps, not what the friend or a guest says. A line inside a
// `repeat` comes once for each pass. A text that does not parse gives an empty list, the same as
// one with nothing said.
std::vector<std::string> say_lines_of_set(std::string_view text) {
  std::vector<std::string> out;
  const auto r = parse_show_script(text);
  if (!r) return out;
  for (const auto& s : r->steps) {
    if (const auto* say = s.get<step::Say>()) out.push_back(say->text);
  }
  return out;
}

// Written by hand and not built from the tables above, so a new command or table word has to be
// added here too.
std::string_view script_language_summary() {
  return "show NAME · mark NAME 40% · walk|run PLACE · glide PLACE SECONDS · hop|flip HEIGHT [SECONDS] · face "
         "left|right|front · wait SECONDS · prop podium|curtains|spotlight PLACE · backdrop night|dawn|sunset|neon · say "
         "TEXT · sfx NAME · leap PLACE [HEIGHT] · launch HEIGHT · friend come|go PLACE|stay|hop|wave|cheer|bow|point|"
         "think|clap|dance|say TEXT|free|leave · jump front|down|APP NAME · hold "
         "umbrella|balloon|flower|mug|book|icecream|skateboard|surfboard|snowboard|skis|basketball|basket|paper|"
         "lifering|watch|phone · drop · effect confetti|sparks|smoke|dust|notes [PLACE] · pet stay|free|hop|trick|go "
         "PLACE · music riff|slide|drums|guitar|encore|backing|off · wave|cheer|bow|point|think|clap|dance [SECONDS] · "
         "repeat N … end. A place is a mark (left, centre and right are ready) or a percentage of the screen's width. # "
         "starts a comment.";
}

// The views point at string literals and the vector is built once, so both the reference and the
// names stay good for the whole run. Names must be in lower case, because `sfx` folds the typed
// word before comparing.
const std::vector<std::string_view>& show_sound_names() {
  static const std::vector<std::string_view> names{
      "step",  "step2", "boing", "land",     "whoosh", "zip",   "poof",    "sparkle", "chime",   "tada",  "sad",
      "gasp",  "scared", "dizzy", "fall",    "grab",   "scramble", "yawn", "snore",   "bloop",   "card",  "click",
      "dismiss", "clap", "squeak", "sigh",   "laugh",  "growl", "unlock",  "thud",    "tick",    "thunder", "launch",
      "boom",  "meteor", "pop",   "bark",    "yip",    "meow",  "purr",    "whine"};
  return names;
}

}  // namespace zeppik::shows

#include "src/chat/phrases.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "src/chat/plain_answers.h"
#include "src/chat/talk_calendar.h"
#include "src/chat/talk_computer.h"
#include "src/chat/talk_day.h"
#include "src/chat/talk_modes.h"
#include "src/chat/talk_units.h"
#include "src/chat/time_words.h"
#include "src/chat/todos.h"

namespace zeppik::chat {

ParsedMessage make_parsed_message(std::string reply, std::optional<Command> command) {
  return ParsedMessage{std::move(reply), std::move(command)};
}

// ---------------------------------------------------------------------------------------------------------------
// Vault and sign-in.

std::optional<std::string> website_sign_in_request(std::string_view raw) {
  std::string lower = to_lower(trim(raw));
  std::string_view t = trim(strip_trailing(lower, "!.?"));
  for (auto p : {"please ", "can you ", "could you ", "would you ", "zeppik, ", "zeppik "})
    if (starts_with(t, p)) t.remove_prefix(std::string_view(p).size());
  std::optional<std::string_view> site;
  for (auto p : {"log me into ", "log me in to ", "log me in on ", "log me in at ", "sign me into ", "sign me in to ",
                 "sign me in on ", "sign me in at ", "log into ", "login to ", "log in to ", "log on to ", "sign in to ",
                 "sign into ", "signin to ", "get me into ", "get me in to "}) {
    if (starts_with(t, p)) { site = t.substr(std::string_view(p).size()); break; }
  }
  if (!site) {
    for (auto p : {"open ", "go to ", "take me to "}) {
      if (!starts_with(t, p)) continue;
      for (auto e : {"and log me in", "and log in", "and sign me in", "and sign in"}) {
        if (ends_with(t, e)) {
          std::string_view mid = t.substr(std::string_view(p).size());
          mid.remove_suffix(std::string_view(e).size());
          site = mid;
          break;
        }
      }
      break;
    }
  }
  if (!site) return std::nullopt;
  std::string_view s = *site;
  while (ends_with(s, " please")) s.remove_suffix(7);
  while (ends_with(s, " for me")) s.remove_suffix(7);
  s = trim(s);
  for (auto e : {" account", " website", " site", " page"})
    if (ends_with(s, e)) s.remove_suffix(std::string_view(e).size());
  if (starts_with(s, "my ")) s.remove_prefix(3);
  if (starts_with(s, "the ")) s.remove_prefix(4);
  if (s.empty() || s.size() > 60 ||
      word_in_list(s, {"my", "it", "this", "that", "here", "vault", "zeppik", "account", "my vault", "the vault"}))
    return std::nullopt;
  return std::string(s);
}

namespace {
constexpr std::string_view kSecretWords[] = {
    "password", "passcode", "passwd", "passphrase", "pin code", "pin is", "pin number", "api key", "apikey", "access key",
    "secret key", "private key", "token", "seed phrase", "recovery phrase", "recovery key", "security code", "cvv",
    "card number", "credit card", "social security", "ssn", "door code", "combination", "code", "pin"};

// "code" alone names many things ("the code review", "fix the code", "the code is 4 digits long"): it holds a
// secret only when its value has three digits or more in it ("the code is 4417").
bool needs_a_digit(std::string_view word) { return word == "code" || word == "pin"; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool has_code_digits(std::string_view s) {
  return std::count_if(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }) >= 3;
}

// Words that, standing where a secret's value would stand, show the text only speaks about the secret
// ("the wifi password is on the fridge", "my password expired").
bool is_mention_word(std::string_view w) {
  return word_in_list(w, {"on",      "in",      "under",    "at",      "by",     "behind",  "inside",   "near",
                          "next",    "beside",  "taped",    "written", "stuck",  "kept",    "stored",   "saved",
                          "somewhere", "there", "here",     "the",     "a",      "an",      "for",      "to",
                          "from",    "with",    "not",      "isn't",   "still",  "also",    "too",      "very",
                          "really",  "and",     "but",      "or",      "so",     "because", "expired",  "expires",
                          "changed", "wrong",   "broken",   "manager", "hint",   "reset",   "of",       "that",
                          "this",    "it",      "it's",     "which",   "who",    "when",    "where",    "why",
                          "how",     "what",    "same",     "different", "long", "short",   "strong",   "weak",
                          "easy",    "hard",    "forgotten", "lost",   "needs",  "need",    "has",      "have",
                          "had",     "should",  "must",     "will",    "would",  "can",     "could",    "again",
                          "now",     "today",   "tomorrow", "yesterday", "please", "thanks", "mine",    "yours",
                          "printed", "pinned",  "hidden",   "hanging", "posted", "listed",  "up",       "down"});
}

// True when some secret word in the (lower-case) text is followed by something that may be its value, or by
// nothing at all (the user is about to give it); false when every secret word is followed by words that only
// speak about it.
bool may_hold_secret_value(std::string_view t) {
  for (std::string_view word : kSecretWords) {
    for (std::size_t at = t.find(word); at != std::string_view::npos; at = t.find(word, at + 1)) {
      std::string_view rest = t.substr(at + word.size());
      // "pin" is a whole word ("my bank pin 4417"), never a piece of "spinach" or "pinned".
      if (word == "pin" && ((at > 0 && is_ascii_letter(t[at - 1])) || (!rest.empty() && is_ascii_letter(rest[0]))))
        continue;
      // The rest of a longer word ("passwords") belongs to the secret word.
      while (!rest.empty() && rest.front() != ' ' && rest.front() != ':' && rest.front() != '=') rest.remove_prefix(1);
      std::vector<std::string_view> after;
      for (auto piece : split_white(rest)) {
        piece = strip_trailing(piece, ",;!?.");
        while (!piece.empty() && (piece.front() == ':' || piece.front() == '=' || piece.front() == '-')) piece.remove_prefix(1);
        if (!piece.empty()) after.push_back(piece);
      }
      std::size_t i = 0;
      // "my password? it's hunter2": "it's" stands where "is" would.
      while (i < after.size() &&
             word_in_list(after[i], {"is", "was", "are", "were", "reads", "equals", "=", "-", "it's", "its"}))
        ++i;
      if (needs_a_digit(word)) {
        if (i < after.size() && has_code_digits(after[i])) return true;
        continue;
      }
      if (i == after.size() || !is_mention_word(after[i])) return true;
    }
  }
  return false;
}
}  // namespace

bool looks_like_secret(std::string_view text) {
  std::string t = to_lower(text);
  for (std::string_view w : kSecretWords)
    if (has_phrase(t, w)) return may_hold_secret_value(t);
  return false;
}

VaultAnswer vault_phrase_kind(std::string_view raw) {
  std::string lower = to_lower(trim(raw));
  std::string_view t = strip_trailing(lower, "!.?");
  // The vault by its everyday names, with the words people put around them ("can i see my passwords please",
  // "open up my logins", "unlock my passwords").
  {
    std::string_view n = t;
    for (std::string_view e : {" please", " pls", " for me", " now"})
      if (ends_with(n, e)) n = trim(n.substr(0, n.size() - e.size()));
    if (auto rest = strip_first_prefix(n, {"can i see ", "can i have a look at ", "let me see ", "i want to see ",
                                           "i need ", "show me ", "show ", "open up ", "open ", "unlock ", "get ",
                                           "take me to ", "go to ", "bring up ", "pull up "}))
      n = trim(*rest);
    if (word_in_list(n, {"my passwords", "my logins", "my log ins", "my saved passwords", "my saved logins",
                         "the password keeper", "my password keeper", "password keeper", "the vault", "my vault",
                         "the password manager", "my password manager", "my passwords and logins",
                         "my login details", "my password vault", "the password vault"}))
      return VaultAnswer::Vault;
  }
  for (auto p : {"open vault", "open my vault", "open the vault", "show my vault", "show the vault", "my vault", "vault",
                 "password manager", "my passwords", "save a password", "store a password", "add a password",
                 "save my password", "store my password", "save a login", "save an api key", "store an api key",
                 // The vault by the names people give it.
                 "the vault", "unlock vault", "unlock my vault", "unlock the vault", "open my password manager",
                 "open the password manager", "the password manager", "password keeper", "the password keeper",
                 "my password keeper", "open the password keeper", "open my password keeper", "password vault",
                 "my password vault", "show my passwords", "show me my passwords", "open my passwords",
                 "my saved passwords", "my logins", "show my logins", "show me my logins", "open my logins",
                 "my saved logins", "my log ins", "my login details", "where are my passwords",
                 "where are my logins", "where do i keep my passwords",
                 // A new password is made in the vault.
                 "new password", "a new password", "generate a password", "generate a new password",
                 "generate a strong password", "generate a secure password", "generate a random password",
                 "make a strong password", "make me a strong password", "create a strong password",
                 "a strong password", "strong password",
                 "make a password", "make me a password", "create a password", "make up a password",
                 "come up with a password"}) {
    std::string_view ph = p;
    if (t == ph || (starts_with(t, "please ") && t.substr(7) == ph)) return VaultAnswer::Vault;
    if (t.size() > ph.size() && starts_with(t, ph) && t[ph.size()] == ' ' && !has_phrase(t, " is "))
      return VaultAnswer::Vault;
  }
  // A question for one secret by its name ("what is the wifi password") holds no secret: the chat opens the vault
  // on a search for it.
  if (auto m = vault_request_phrase(t); m && m->command)
    if (const auto* v = m->command->as<cmd::OpenVault>(); v && v->action == 1) return VaultAnswer::Neither;
  if (looks_like_secret(t)) {
    for (auto p : {"remember", "note", "save", "store", "jot"})
      if (starts_with(t, p)) return VaultAnswer::Secret;
    if (has_any_phrase(t, {" is ", ":", " it's ", " its ", "="})) return VaultAnswer::Secret;
  }
  return VaultAnswer::Neither;
}

namespace {
std::string vault_words(std::string_view s) {
  s = trim(strip_trailing(trim(s), "!.?"));
  for (bool again = true; again;) {
    again = false;
    for (std::string_view p : {"the ", "my ", "our ", "a ", "for ", "to ", "of ", "on ", "at ", "into "})
      if (starts_with(s, p)) s = trim(s.substr(p.size())), again = true;
    for (std::string_view e : {" please", " again", " for me", " account", " website", " site", " app"})
      if (s.size() > e.size() && ends_with(s, e)) s = trim(s.substr(0, s.size() - e.size())), again = true;
  }
  return std::string(s);
}
}  // namespace

std::optional<ParsedMessage> vault_request_phrase(std::string_view text) {
  std::string_view t = without_courtesy(text);
  if (word_in_list(t, {"lock the vault", "lock my vault", "lock vault", "lock the password keeper",
                       "lock my passwords", "lock up the vault", "lock up my vault", "lock the password manager",
                       "lock my password manager"}))
    return make_parsed_message("", cmd::OpenVault{3, {}});
  // A new login for a site: "save my bank login", "add a new login for amazon".
  {
    std::optional<std::string> site;
    if (auto rest = strip_first_prefix(t, {"save a new login for ", "add a new login for ", "new login for ",
                                           "save a login for ", "add a login for ", "make a login for ",
                                           "create a login for ", "make a new login for ", "create a new login for ",
                                           "store a login for ", "store a new login for "}))
      site = vault_words(*rest);
    else if (auto mine = strip_first_prefix(t, {"save my ", "store my ", "add my ", "keep my "}))
      for (std::string_view e : {" login details", " log in details", " login", " log in", " logon", " sign in"})
        if (mine->size() > e.size() && ends_with(*mine, e)) {
          site = vault_words(mine->substr(0, mine->size() - e.size()));
          break;
        }
    if (site && !site->empty() && site->size() <= 60 && !word_in_list(*site, {"new", "a", "this", "that", "it"}))
      return make_parsed_message("", cmd::OpenVault{2, *site});
  }
  // One secret asked for: the vault opens on a search for it, and the chat never says it.
  if (auto rest = strip_first_prefix(t, {"what's ", "whats ", "what is ", "what was ", "tell me ", "give me ",
                                         "remind me of ", "show me ", "i need ", "i forgot ", "i've forgotten ",
                                         "ive forgotten ", "i forget ", "look up ", "find "})) {
    std::vector<std::string_view> kept;
    bool secret = false;
    // Only a question: a message that may hold a value (digits, "=", ":", "it's ..." after the secret's name, a
    // second sentence) is no search, and the secret test of the chat entry keeps it out of the chat.
    bool question = rest->find_first_of("0123456789=:") == std::string_view::npos;
    for (auto w : split_white(*rest)) {
      if (w.find_first_of("?.!") != std::string_view::npos && w.find_first_of("?.!") + 1 < w.size()) question = false;
      w = strip_trailing(w, "?!.,");
      if (word_in_list(w, {"password", "passwords", "passcode", "pin", "code", "login", "logins", "combination",
                           "passphrase", "username", "combo", "pw", "pwd"})) {
        secret = true;
        continue;
      }
      if (secret && word_in_list(w, {"is", "it's", "its", "was", "=", "reads"})) question = false;
      if (word_in_list(w, {"the", "my", "our", "for", "to", "of", "on", "at", "number", "details", "again", "please",
                           "secret", "is", "was", "s", "it", "a", "an", "what", "whats", "what's"}))
        continue;
      kept.push_back(w);
    }
    if (!question) kept.clear();
    if (secret && !kept.empty() && kept.size() <= 4 && !has_any_phrase(t, {"zip code", "post code", "postcode",
                                                                           "area code", "dress code", "code review",
                                                                           "source code", "the code do", "this code"})) {
      std::string search;
      for (auto w : kept) search += (search.empty() ? "" : " ") + std::string(w);
      return make_parsed_message("", cmd::OpenVault{1, search});
    }
  }
  return std::nullopt;
}

namespace {
// The note the keeping step would make of a clause (lower case, one leading "please " removed).
std::optional<std::string> note_text_of(std::string_view clause) {
  if (auto rest = strip_first_prefix(clause, {"make a note saying ", "take a note saying ", "write a note saying ",
                                              "leave a note saying ", "add a note saying ", "make a note to say ",
                                              "make a quick note: ", "make a quick note that ", "make a quick note ",
                                              "quick note: ", "jot a note: ", "jot a note that ", "jot down a note: ",
                                              "new note saying ", "note saying ", "note: ", "note that ", "take a note: ", "take a note that ",
                                              "take a note ", "make a note: ", "make a note that ", "make a note ",
                                              "note down that ", "jot down that ", "write down that ",
                                              "note down ", "jot down ", "write down ", "jot this down: ",
                                              "jot this down ", "write this down: ", "write this down ",
                                              "note this down: ", "note this down ", "note this: ", "jot down: ",
                                              "add a note: ", "add a note that ", "add a note ", "new note: ",
                                              "write a note: ", "write a note that ", "write a note to say ",
                                              "save a note saying ", "save a note: ", "save a note that ",
                                              "save a note to say ", "new note - ", "new note ", "note - ",
                                              "jot something down: ", "jot something down for me: ",
                                              "write something down: ", "write something down for me: ",
                                              "jot this down for me: ", "write this down for me: ",
                                              "note this down for me: ", "jot down for me: "})) {
    std::string_view r = trim(*rest);
    if (!r.empty()) return std::string(r);
  }
  if (auto r = text_after_first_phrase(clause, {"remember that ", "please remember ", "remember: "})) return r;
  if (starts_with(clause, "remember ")) {
    std::string_view r = clause.substr(9);
    if (!(r.size() > 1 && starts_with(r, "me")) && !trim(r).empty()) return std::string(r);
  }
  return std::nullopt;
}
}  // namespace

bool message_holds_secret(std::string_view text) {
  if (vault_phrase_kind(text) == VaultAnswer::Secret) return true;
  if (!looks_like_secret(text)) return false;
  std::string lower = to_lower(trim(text));
  std::string_view t = lower;
  if (starts_with(t, "please ")) t.remove_prefix(7);
  if (auto note = note_text_of(t); note && looks_like_secret(*note)) return true;
  // Things the chat keeps about the user: likes, favourites and names.
  return has_any_phrase(t, {"i really like ", "i really love ", "i like ", "i love ", "i enjoy ", "my favorite ",
                            "my favourite ", "my name is ", "call me ", "remember"});
}

// ---------------------------------------------------------------------------------------------------------------
// Timers and reminders.

std::optional<std::string> subject_before_in(std::string_view text) {
  std::string_view t = text;
  if (auto in = t.find(" in "); in != std::string_view::npos) t = t.substr(0, in);
  return std::string(strip_trailing(trim(t), "!.?"));
}

std::optional<std::string> drop_duration_target(std::optional<std::string> target) {
  if (!target || target->empty()) return std::nullopt;
  Words own = split_message_words(*target);
  if (duration_in_words(own)) return std::nullopt;
  return target;
}

std::string tidy_reminder_text(std::string_view text) {
  std::string_view t = trim(text);
  for (bool again = true; again;) {
    again = false;
    t = trim(strip_trailing(t, "!.?,;: "));
    for (std::string_view lead : {"to ", "about ", "that ", "please ", "- ", ": "})
      if (starts_with(t, lead)) t = trim(t.substr(lead.size())), again = true;
    for (std::string_view tail : {" please", " pls", " plz", " thanks", " thank you", " thankyou", " thx", " ty",
                                  " cheers", " for me", " ta"})
      if (ends_with(t, tail)) t = trim(t.substr(0, t.size() - tail.size())), again = true;
    if (word_in_list(t, {"to", "about", "that", "please", "pls", "thanks", "thank you", "thx"})) t = {}, again = false;
  }
  return std::string(t);
}

std::optional<BareMinutes> bare_minutes(const Words& words) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] != "in") continue;
    std::size_t used = 0;
    auto n = number_words_at(words, i + 1, &used);
    if (!n || *n == 0) continue;
    std::size_t after = i + 1 + used;
    // Only a number that ends the time: "in 5", "in 5 remind me", "in 5 to take the cake out", "in 5 please"
    // ("in 2 shops" counts no minutes).
    if (after < words.size() &&
        !word_in_list(words[after], {"to", "remind", "please", "pls", "thanks", "thank", "thx", "ok", "okay", "and",
                                     "about", "so", "then", "for", "i", "ill", "i'll"}))
      continue;
    if (after + 2 < words.size() && words[after] == "and" && words[after + 1] == "a" && words[after + 2] == "half")
      continue;
    // "in 5 to 10 minutes" and "in 5 to take the cake out" differ by what follows "to".
    if (after < words.size() && words[after] == "to" && after + 1 < words.size() &&
        number_words_at(words, after + 1))
      continue;
    if (static_cast<std::uint64_t>(*n) * 60 > 86400) continue;
    return BareMinutes{static_cast<float>(*n) * 60.0f, i, after};
  }
  return std::nullopt;
}

namespace {
// Which words name a time does not depend on the day it is said: the ranges are read against a fixed day.
const LocalNow kAnyDay{CalendarDate{2026, 1, 7}, TimeOfDay{0, 0}};

using Range = std::pair<std::size_t, std::size_t>;
std::size_t offset_in(std::string_view text, std::string_view piece) {
  return static_cast<std::size_t>(piece.data() - text.data());
}
// The "in", "for" or "after" said just before an amount goes with it.
std::size_t with_lead_word(std::string_view text, std::size_t begin) {
  std::string_view before = text.substr(0, begin);
  while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
  for (std::string_view lead : {"in", "for", "after", "within"})
    if (ends_with(before, lead) && (before.size() == lead.size() || before[before.size() - lead.size() - 1] == ' '))
      return before.size() - lead.size();
  return begin;
}

std::vector<Range> time_word_ranges(std::string_view text) {
  std::vector<Range> out;
  ClockFind c = find_clock_time(text);
  if (c.time || !c.fault.empty()) out.emplace_back(c.begin, c.end);
  Words words = split_words_keeping_decimals(text);
  if (auto d = find_duration(words); d && d->end > d->first) {
    std::size_t b = offset_in(text, words[d->first]);
    std::size_t e = offset_in(text, words[d->end - 1]) + words[d->end - 1].size();
    out.emplace_back(with_lead_word(text, b), e);
  } else if (auto m = bare_minutes(words)) {
    std::size_t b = offset_in(text, words[m->first]);
    std::size_t e = offset_in(text, words[m->end - 1]) + words[m->end - 1].size();
    out.emplace_back(b, e);
  }
  DueParse due = parse_due_date(text, kAnyDay);
  out.insert(out.end(), due.used.begin(), due.used.end());
  return out;
}
}  // namespace

namespace {
// Whether the word (a white-space slice of the text) names a time: its letters lie inside one of the ranges
// (trailing punctuation aside).
bool is_time_word(std::string_view text, std::string_view tok, const std::vector<Range>& ranges) {
  std::size_t b = offset_in(text, tok);
  std::size_t core_end = std::max(b + strip_trailing(tok, ",.!?;:").size(), b + 1);
  for (const Range& r : ranges)
    if (b < r.second && r.first < core_end) return true;
  return false;
}
}  // namespace

bool only_time_words(std::string_view text) {
  const std::vector<Range> ranges = time_word_ranges(text);
  bool any = false;
  for (std::string_view tok : split_white(text)) {
    if (!is_time_word(text, tok, ranges)) return false;
    any = true;
  }
  return any;
}

std::string reminder_subject(std::string_view text) {
  const std::vector<Range> ranges = time_word_ranges(text);
  std::vector<std::string_view> kept;
  for (std::string_view tok : split_white(text))
    if (!is_time_word(text, tok, ranges)) kept.push_back(tok);
  std::size_t to = kept.size();
  for (std::size_t k = 0; k < kept.size(); ++k)
    if (strip_trailing(kept[k], ",:") == "to") { to = k; break; }
  // "remind me about the meeting at 11": without a "to", what the reminder is about.
  if (to == kept.size())
    for (std::size_t k = 1; k < kept.size(); ++k)
      if (kept[k] == "about" && (kept[k - 1] == "me" || kept[k - 1] == "us")) { to = k; break; }
  // "set a reminder for 3pm call mom" (read as "remind me at 3pm call mom"), "reminder at 5 - pick up kids": what
  // follows the reminder and its time.
  if (to == kept.size())
    for (std::size_t k = 0; k < kept.size(); ++k)
      if (word_in_list(strip_trailing(kept[k], ",:"), {"reminder", "alarm"}) ||
          (k == 1 && kept[0] == "remind" && strip_trailing(kept[1], ",:") == "me")) {
        to = k;
        while (to + 1 < kept.size() &&
               word_in_list(strip_trailing(kept[to + 1], ",:"), {"for", "at", "on", "-", "–", "that", "saying", "to"}))
          ++to;
        break;
      }
  if (to == kept.size()) return {};
  std::string out;
  for (std::size_t k = to + 1; k < kept.size(); ++k) {
    if (!out.empty()) out += ' ';
    out += kept[k];
  }
  // Nothing but a word to round the sentence off ("remind me at 3 ok") is no subject.
  if (word_in_list(out, {"ok", "okay", "then", "again", "later", "sometime", "thanks", "ty"})) return {};
  return tidy_reminder_text(out);
}

std::optional<ParsedMessage> reminder_time_problem(std::string_view text, const Words& words, const WallClock& clock) {
  const bool remind = word_in_list("remind", words) || starts_with(text, "wake me");
  const bool timer = any_word_of(words, {"timer", "alarm"});
  if (!remind && !timer) return std::nullopt;
  if (any_word_of(words, {"cancel", "stop", "clear", "delete", "remove", "forget", "snooze", "don't", "dont", "never",
                          "reminders", "timers", "alarms"}))
    return std::nullopt;
  const std::string past = remind ? "I can't set a reminder in the past." : "I can't set a timer in the past.";
  if (amount_in_the_past(text)) return make_parsed_message(past, std::nullopt);
  ClockFind c = find_clock_time(text);
  DueParse due = parse_due_date(text, local_now(clock));
  const bool timed = c.time || duration_in_words(words) || bare_minutes(words) || due.has_day || due.todo.time;
  // "remind me yesterday": a day gone, with no other time said ("in 5 minutes about yesterday" is fine).
  for (std::size_t i = 0; i < words.size() && !timed; ++i) {
    if (words[i] == "yesterday") return make_parsed_message(past, std::nullopt);
    if (words[i] == "last" && i + 1 < words.size() &&
        (weekday_name_word(words[i + 1]) || word_in_list(words[i + 1], {"night", "week", "month", "year"})))
      return make_parsed_message(past, std::nullopt);
  }
  // "timer for 0:75" is hours and minutes of a timer, which the timer reader weighs itself.
  const bool timer_amount = timer && !remind && has_phrase(text, "timer for ");
  if (!c.fault.empty() && !timer_amount)
    return make_parsed_message("There's no " + c.fault + " on the clock!", std::nullopt);
  if (!due.fault.empty() && !timer_amount) return make_parsed_message(due.fault, std::nullopt);
  if (!remind) return std::nullopt;
  // An o'clock that names no hour ("at blurgh o'clock") leaves the time unread, whatever else is said.
  for (std::string_view tok : split_white(text)) {
    if (!word_in_list(strip_trailing(tok, ",.!?"), {"o'clock", "oclock"})) continue;
    const std::size_t at = static_cast<std::size_t>(tok.data() - text.data());
    if (!c.time || at < c.begin || at >= c.end) return make_parsed_message("When should I remind you?", std::nullopt);
  }
  // Time words that name no time: ask for it rather than guess.
  if (timed) return std::nullopt;
  bool vague = any_word_of(words, {"later", "soon", "sometime", "someday", "eventually", "whenever"}) ||
               has_any_phrase(text, {"at some point", "some time", "in a bit", "in a while", "in a little while",
                                     "in a little bit", "at some stage", "one of these days", "in a sec"});
  if (!vague) {
    auto tokens = split_white(text);
    for (std::size_t i = 0; i + 1 < tokens.size() && !vague; ++i) {
      if (!word_in_list(tokens[i], {"at", "in", "@", "by", "for"})) continue;
      std::string_view next = tokens[i + 1];
      if (std::any_of(next.begin(), next.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) vague = true;
    }
    if (!tokens.empty() && word_in_list(strip_trailing(tokens.back(), "!.?"), {"at", "in"})) vague = true;
    if (any_word_of(words, {"o'clock", "oclock"})) vague = true;
  }
  if (vague) return make_parsed_message("When should I remind you?", std::nullopt);
  return std::nullopt;
}

namespace {
bool is_stop_word_at(const Words& w, std::size_t f) {
  std::string_view a = w[f];
  std::string_view b = f + 1 < w.size() ? w[f + 1] : std::string_view();
  if (a == "no") return b == "more";
  if (a == "turn" || a == "shut" || a == "switch") return b == "off";
  if (a == "never") return b == "mind";
  return word_in_list(a, {"end", "stop", "kill", "clear", "scrap", "abort", "cancel", "delete", "remove", "forget",
                          "nevermind"});
}
}  // namespace

std::optional<ParsedMessage> parse_timer_phrases(std::string_view text, const Words& words) {
  bool work = has_any_phrase(text, {"work timer", "work and break timer", "work break timer", "work cycle",
                                    "work cycles", "work session timer"}) ||
              has_phrase(text, "pomodoro");
  const WordList kTimerWords = {"timer", "alarm", "remind", "timers", "alarms", "reminder", "pomodoro", "reminders"};
  std::optional<std::size_t> T;
  for (std::size_t i = 0; i < words.size(); ++i)
    if (word_in_list(words[i], kTimerWords)) { T = i; break; }
  std::optional<std::size_t> F;
  for (std::size_t i = 0; i < words.size(); ++i)
    if (!word_in_list(words[i], {"ok", "hey", "can", "you", "okay", "could", "please", "zeppik"})) { F = i; break; }
  // Stopping one kind of nudge by its name: "stop the water nudges", "cancel the stretch reminders", "stop
  // reminding me to stand up". Never all the reminders.
  if (F && is_stop_word_at(words, *F)) {
    bool nudge = false;
    for (std::size_t i = *F + 1; i < words.size(); ++i)
      nudge = nudge || word_in_list(words[i], {"nudge", "nudges", "nudging", "reminding", "reminders"});
    if (nudge && any_word_of(words, {"water", "drink", "drinking", "hydrate", "hydration"}))
      return make_parsed_message("Okay, no more of those reminders.", cmd::SetHealthNudge{0, false});
    if (nudge && any_word_of(words, {"stand", "standing", "stretch", "stretching", "stretches"}) &&
        !any_word_of(words, {"posture", "eye", "eyes", "break", "breaks"}))
      return make_parsed_message("Okay, no more of those reminders.", cmd::SetHealthNudge{1, false});
  }
  if (F && T && *F < *T) {
    bool wellbeing = false;
    for (std::size_t i = *F; i < *T; ++i)
      if (word_in_list(words[i], {"eye", "eyes", "mood", "break", "breaks", "health", "posture", "download", "downloads",
                                  "gratitude"}))
        wellbeing = true;
    if (!wellbeing && is_stop_word_at(words, *F)) {
      if (word_in_list("water", words) || word_in_list("drink", words))
        return make_parsed_message("Okay, no more of those reminders.", cmd::SetHealthNudge{0, false});
      if (word_in_list("stand", words))
        return make_parsed_message("Okay, no more of those reminders.", cmd::SetHealthNudge{1, false});
      if (work) return make_parsed_message("", cmd::CancelReminder{"work timer"});
      std::string after;
      for (std::size_t i = *T + 1; i < words.size(); ++i) {
        if (!after.empty()) after += ' ';
        after += words[i];
      }
      std::optional<std::string> target;
      if (auto rest = strip_first_prefix(after, {"to ", "for ", "about "})) target = subject_before_in(*rest);
      target = drop_duration_target(std::move(target));
      // "cancel the rent reminders" names which ones: only those go.
      if (!target && word_in_list(words[*T], {"reminder", "reminders"}) && !duration_in_words(words) &&
          !any_word_of(words, {"all", "every", "everything"})) {
        std::string subject;
        for (std::size_t i = *F + 1; i < *T; ++i) {
          if (word_in_list(words[i], {"the", "my", "those", "these", "your", "any", "our", "of", "off", "more", "a"})) continue;
          if (!subject.empty()) subject += ' ';
          subject += words[i];
        }
        if (!subject.empty()) target = subject;
      }
      bool plural = word_in_list(words[*T], {"timers", "alarms", "reminders"});
      bool all = any_word_of(words, {"all", "every", "everything"}) || (plural && !target);
      if (all) return make_parsed_message("", cmd::CancelAllReminders{});
      if (target) return make_parsed_message("", cmd::CancelReminder{*target});
      if (auto d = duration_in_words(words)) return make_parsed_message("", cmd::CancelTimer{*d});
      return make_parsed_message("", cmd::CancelReminder{""});
    }
  }
  if (work)
    return make_parsed_message("Work timer started: 25 minutes of focus. I'll tell you when it's break time!",
                               cmd::StartWorkTimer{});
  std::optional<float> duration = duration_in_words(words);
  if ((word_in_list("reminders", words) || word_in_list("timers", words)) && !duration &&
      any_word_of(words, {"what", "what's", "whats", "show", "list", "my", "any", "which"}))
    return make_parsed_message("Let me check...", cmd::ListReminders{});
  // "did you set my reminder", "is my reminder set": the list says.
  if (word_in_list("reminder", words) && !duration && words.size() <= 6 &&
      (has_any_phrase(text, {"did you set", "did u set", "did you save", "did you add", "did you get"}) ||
       (any_word_of(words, {"is", "was"}) && any_word_of(words, {"set", "saved", "on"}))) &&
      !any_word_of(words, {"remind", "to", "at", "in", "for"}))
    return make_parsed_message("Let me check...", cmd::ListReminders{});

  std::optional<float> amount;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] != "timer") continue;
    std::size_t j = i + 1;
    if (j < words.size() && words[j] == "for") ++j;
    if (j + 1 == words.size() && all_ascii_digits(words[j])) {
      if (auto n = parse_unsigned(words[j]); n && *n > 0 && static_cast<std::uint64_t>(*n) * 60 <= 86400)
        amount = static_cast<float>(*n) * 60.0f;
    }
    break;
  }
  if (word_in_list("timer", words) && !word_in_list("alarm", words)) {
    if (auto at = text.find("timer for "); at != std::string_view::npos) {
      auto tokens = split_white(text.substr(at + 10));
      if (!tokens.empty()) {
        std::string_view tok = strip_trailing(tokens[0], "!.?");
        if (auto colon = tok.find(':'); colon != std::string_view::npos) {
          auto h = parse_unsigned(tok.substr(0, colon));
          auto m = parse_unsigned(tok.substr(colon + 1));
          if (h && m && *m < 60 && !(*h == 0 && *m == 0) &&
              static_cast<std::uint64_t>(*h) * 3600 + static_cast<std::uint64_t>(*m) * 60 <= 86400)
            amount = static_cast<float>(*h) * 3600.0f + static_cast<float>(*m) * 60.0f;
        }
      }
    }
  }
  if (duration) amount = duration;
  // "in 5 remind me to take the cake out": a bare number after "in" counts minutes, for a reminder.
  if (!amount && word_in_list("remind", words)) {
    if (auto bare = bare_minutes(words)) amount = bare->seconds;
  }
  bool wake = starts_with(text, "wake me");
  // "countdown 3 minutes" is a timer too ("countdown to christmas" counts the days: see the plain answers).
  const bool countdown = word_in_list("countdown", words) && !word_in_list("to", words);
  if (amount && (word_in_list("remind", words) || word_in_list("timer", words) || word_in_list("alarm", words) || wake ||
                 countdown)) {
    // The subject is what follows "to" once the time words are out ("in 5 remind me to take the cake out").
    std::string subject = reminder_subject(text);
    std::string what = !subject.empty() ? subject : wake ? "wake up" : "Time's up!";
    return make_parsed_message("Got it! I'll remind you in " + duration_words(*amount) + ".",
                               cmd::AddReminder{std::move(what), *amount});
  }
  // A reminder at a clock time is one reminder ("remind me at 10am to drink some tea"), not the hourly nudge.
  if (word_in_list("remind", words) && !read_clock_time(text)) {
    // "water" after "to" is the verb (water the plants), not a drink.
    bool water = any_word_of(words, {"drink", "hydrate"});
    for (std::size_t i = 0; i < words.size(); ++i)
      if (words[i] == "water" && !(i > 0 && words[i - 1] == "to")) water = true;
    if (water)
      return make_parsed_message("I'll remind you to drink water every hour.", cmd::SetHealthNudge{0, true});
    if (any_word_of(words, {"stand", "move", "break"}))
      return make_parsed_message("I'll remind you to stand up and stretch every hour.", cmd::SetHealthNudge{1, true});
  }
  return std::nullopt;
}

namespace {
// Whole seconds until the local clock next shows H:MM:00.
float seconds_until(ClockTime t, const WallClock& clock) {
  std::int64_t now = clock.now_unix();
  std::tm base = clock.local(now);
  for (int day = 0; day < 2; ++day) {
    std::tm want = base;
    want.tm_mday += day;
    want.tm_hour = static_cast<int>(t.hour);
    want.tm_min = static_cast<int>(t.minute);
    want.tm_sec = 0;
    want.tm_isdst = -1;
    std::time_t at = std::mktime(&want);
    if (at == static_cast<std::time_t>(-1)) break;
    if (static_cast<std::int64_t>(at) > now) return static_cast<float>(static_cast<std::int64_t>(at) - now);
  }
  return 86400.0f;
}
}  // namespace

std::optional<ParsedMessage> clock_time_reminder(std::string_view text, const Words& words, const WallClock& clock) {
  if (!any_word_of(words, {"alarm", "wake", "remind", "timer"})) return std::nullopt;
  ClockFind found = find_clock_time(text);
  if (!found.time) return std::nullopt;
  ClockTime t = *found.time;
  // An hour of 7 to 11 said with nothing to place it in the day is the next one ahead: at 9:00, "at 8" is tonight.
  // An alarm is set for the morning it names.
  if (found.open_morning && !word_in_list("alarm", words)) {
    LocalNow now = local_now(clock);
    std::uint32_t at = t.hour * 3600 + t.minute * 60;
    if (at <= now.time.seconds && at + 43200 > now.time.seconds) t.hour += 12;
  }
  float delay = seconds_until(t, clock);
  std::string what = reminder_subject(text);
  if (what.empty()) what = "Time's up!";
  return make_parsed_message("Okay! I'll let you know at " + clock_words(t) + ".", cmd::AddReminder{what, delay, true});
}

// ---------------------------------------------------------------------------------------------------------------
// To-do list.

std::string clean_item(std::string_view text) {
  std::string_view t = trim(text);
  // An item in quotes ("add 'post the parcel' to my list") is the words inside them.
  for (auto [open, close] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"'", "'"}, {"\"", "\""}, {"\u2018", "\u2019"}, {"\u201c", "\u201d"}})
    if (t.size() > open.size() + close.size() && starts_with(t, open) && ends_with(t, close)) {
      t = trim(t.substr(open.size(), t.size() - open.size() - close.size()));
      break;
    }
  t = strip_leading_repeated(t, "the ");
  t = strip_leading_repeated(t, "my ");
  return std::string(strip_trailing(t, "!.?"));
}

namespace {
// True when the item makes a to-do (a title is left once the date words are taken out).
bool makes_todo(std::string_view item, const WallClock& clock) {
  std::string_view w = strip_trailing(trim(item), ".!");
  return !parse_due_date(w, local_now(clock)).todo.title.empty();
}
}  // namespace

std::string added_to_list_reply(std::string_view item, const WallClock& clock) {
  LocalNow now = local_now(clock);
  DueParse p = parse_due_date(item, now);
  return "Added to your list: " + todo_label(p.todo, now) + ".";
}

std::optional<ParsedMessage> todo_marker_phrase(std::string_view text, const WallClock& clock) {
  for (auto m : {"add task: ", "new task: ", "new todo: ", "new to-do: ", "add task ", "new task ", "to-do: ", "todo: ",
                 "to do: "}) {
    auto at = text.find(m);
    if (at == std::string_view::npos) continue;
    std::string_view rest = trim(text.substr(at + std::string_view(m).size()));
    if (rest.empty()) return std::nullopt;
    std::string item = clean_item(without_courtesy(rest));
    if (!makes_todo(item, clock)) return std::nullopt;
    return make_parsed_message(added_to_list_reply(item, clock), cmd::AddTodo{item});
  }
  // "todo buy stamps": the list's one-word name leading the message, then the item.
  for (auto m : {"todo ", "to-do "}) {
    if (!starts_with(text, m)) continue;
    std::string_view rest = trim(text.substr(std::string_view(m).size()));
    const Words rw = split_white(rest);
    if (rw.size() < 2 || word_in_list(rw[0], {"list", "lists", "item", "items", "is", "was", "app"})) return std::nullopt;
    std::string item = clean_item(without_courtesy(rest));
    if (!makes_todo(item, clock)) return std::nullopt;
    return make_parsed_message(added_to_list_reply(item, clock), cmd::AddTodo{item});
  }
  return std::nullopt;
}

std::optional<ParsedMessage> add_to_my_list_phrase(std::string_view text, const WallClock& clock) {
  // The list is named by its whole words ("to my todos" is the list, not "to my todo" and an "s"), with the
  // item before or after it, and no courtesy kept in the item.
  auto item = todo_add_words(text);
  if (!item || !makes_todo(*item, clock)) return std::nullopt;
  return make_parsed_message(added_to_list_reply(*item, clock), cmd::AddTodo{*item});
}

std::optional<ParsedMessage> remind_me_to_phrase(std::string_view text, const WallClock& clock) {
  if (!starts_with(text, "remind me to ")) return std::nullopt;
  std::string item = clean_item(without_courtesy(text.substr(13)));
  if (!makes_todo(item, clock)) return std::nullopt;
  return make_parsed_message("I'll put that on your list: " + item + ".", cmd::AddTodo{item});
}

// ---------------------------------------------------------------------------------------------------------------
// Day helpers.

std::optional<std::string> text_after_first_phrase(std::string_view text, WordList phrases) {
  for (auto p : phrases) {
    auto at = text.find(p);
    if (at == std::string_view::npos) continue;
    std::string_view rest = trim(text.substr(at + p.size()));
    if (rest.empty()) return std::nullopt;
    return std::string(rest);
  }
  return std::nullopt;
}

std::optional<std::string_view> strip_first_prefix_after_please(std::string_view text, WordList prefixes) {
  return strip_first_prefix(strip_leading_repeated(text, "please "), prefixes);
}

std::optional<std::string> tick_off_target(std::string_view rest) {
  if (rest.size() < 3) {
    std::string_view d = rest;
    while (!d.empty() && d[0] == '#') d.remove_prefix(1);
    if (!d.empty() && d[0] == '+') d.remove_prefix(1);
    if (!d.empty() && d.size() <= 2 && all_ascii_digits(d)) return std::string(rest);
    return std::nullopt;
  }
  if (word_in_list(rest, {"that", "this", "them", "it!"})) return std::nullopt;
  auto words = split_white(rest);
  if (!words.empty() && word_in_list(words[0], {"no", "not", "nothing"})) return std::nullopt;
  return std::string(rest);
}

std::optional<std::string> forget_target(std::string_view rest) {
  if (rest.size() <= 2 || word_in_list(rest, {"about that", "about it", "that", "this"})) return std::nullopt;
  return std::string(rest);
}

namespace {
using DayStep = std::optional<ParsedMessage>;

DayStep due_questions(std::string_view t) {
  if (has_any_phrase(t, {"what's due", "whats due", "what is due", "anything due", "due today", "due tomorrow",
                         "what's overdue", "whats overdue", "anything overdue"}))
    return make_parsed_message("Let me check...", cmd::DueSoon{});
  return std::nullopt;
}

DayStep list_questions(std::string_view t, const Words& w) {
  if (asks_for_todo_list(t) || has_any_phrase(t, {"to do list", "to-do list", "todo list", "my tasks", "what do i have to do"}) ||
      (word_in_list("list", w) && any_word_of(w, {"what's", "whats", "show", "my"}) && !word_in_list("add", w)))
    return make_parsed_message("Let me check...", cmd::ListTodos{});
  return std::nullopt;
}

DayStep tick_off_phrase(std::string_view t) {
  t = strip_leading_repeated(t, "ok ");
  t = strip_leading_repeated(t, "okay ");
  t = strip_leading_repeated(t, "please ");
  auto rest = strip_first_prefix(t, {"done with ", "i'm done with ", "im done with ", "i finished ", "finished ",
                                     "check off ", "tick off ", "i completed ", "completed ", "i did "});
  // The everyday verbs: "cross buy milk off", "strike it off my list", "mark the ironing as done".
  std::optional<std::string> said;
  if (!rest) said = todo_tick_words(t);
  if (!rest && !said) return std::nullopt;
  auto target = tick_off_target(rest ? trim(*rest) : std::string_view(*said));
  if (!target) return std::nullopt;
  return make_parsed_message("Let me tick that off...", cmd::TickOffTodo{clean_item(*target)});
}

DayStep note_questions(std::string_view t) {
  if (has_any_phrase(t, {"what did i ask you to remember", "what do you remember", "my notes", "show notes",
                         "show my notes", "what did i tell you to remember", "what notes", "which notes",
                         "any notes", "the notes i", "list notes", "read notes", "read out the notes"}))
    return make_parsed_message("Here's what I remember:", cmd::ListNotes{});
  return std::nullopt;
}

DayStep keep_note(std::string_view t) {
  for (std::string_view p : {"pls ", "plz ", "can you ", "could you ", "can u ", "could u ", "would you ", "please "})
    if (starts_with(t, p)) t = trim(t.substr(p.size()));
  auto note = note_text_of(t);
  // "jot this down - the plumber is called dave": the dash is no part of the note.
  if (note) {
    std::string_view n = trim(*note);
    while (!n.empty() && (n.front() == '-' || n.front() == ':' || n.front() == ',')) n = trim(n.substr(1));
    note = std::string(n);
  }
  if (!note) return std::nullopt;
  if (looks_like_secret(*note)) return make_parsed_message(std::string(kSecretLine), cmd::OpenVault{});
  std::string kept(strip_trailing(*note, ".!"));
  // Only claim to remember what the note list will really keep.
  if (strip_trailing(trim(kept), ".").empty()) return std::nullopt;
  return make_parsed_message("Got it, I'll remember that.", cmd::AddNote{kept});
}

// "bin the note about the boiler", "delete my note about jo", "get rid of the tulips note".
std::optional<std::string> note_removal_words(std::string_view text) {
  std::string_view t = without_courtesy(text);
  auto rest = strip_first_prefix(t, {"bin ", "delete ", "remove ", "get rid of ", "scrap ", "ditch ", "erase ",
                                     "throw away ", "throw out ", "lose ", "forget ", "drop ", "wipe "});
  if (!rest) return std::nullopt;
  std::string_view r = *rest;
  for (std::string_view owner : {"the ", "my ", "that ", "this "})
    if (starts_with(r, owner)) r = r.substr(owner.size());
  std::string_view what;
  if (auto about = strip_first_prefix(r, {"note about ", "note on ", "note saying ", "note that says ",
                                          "note which says ", "note for ", "note that ", "notes about ", "note re "}))
    what = *about;
  else if (ends_with(r, " note") && r.size() > 5)
    what = r.substr(0, r.size() - 5);
  else
    return std::nullopt;
  // The note is named outright here, so a two-letter name will do ("the note about jo").
  std::string target = clean_item(what);
  if (target.size() < 2 || word_in_list(target, {"it", "that", "this", "about it", "about that"})) return std::nullopt;
  return target;
}

DayStep forget_note_phrase(std::string_view t) {
  if (auto target = note_removal_words(t)) return make_parsed_message("Okay, forgetting that.", cmd::ForgetNote{*target});
  auto rest = strip_first_prefix_after_please(t, {"forget about ", "forget the ", "forget "});
  if (!rest) return std::nullopt;
  auto target = forget_target(clean_item(*rest));
  if (!target) return std::nullopt;
  return make_parsed_message("Okay, forgetting that.", cmd::ForgetNote{*target});
}

// The helper-switch, calendar, wellbeing, screen, file, stopwatch, conversion, chance and journal readers.
DayStep briefing_switches(std::string_view t, const Words& w, bool negated) { return briefing_switch_phrase(t, w, negated); }
DayStep briefing_request(std::string_view t, const Words& w) { return briefing_request_phrase(t, w); }
DayStep wrap_up_request(std::string_view t, const Words& w) { return wrap_up_request_phrase(t, w); }
DayStep meeting_link(std::string_view t, const Words& w) { return meeting_link_phrase(t, w); }
DayStep coming_up_and_calendar_watch(std::string_view t, const Words& w, bool negated) {
  return coming_up_and_calendar_watch_phrase(t, w, negated);
}
DayStep wellbeing_switches(std::string_view t, const Words& w, bool negated) { return wellbeing_switch_phrase(t, w, negated); }
DayStep work_summary(std::string_view t, const Words& w) { return work_summary_phrase(t, w); }
DayStep sound_and_appearance(std::string_view t, const Words& w, bool negated) {
  return sound_and_appearance_phrase(t, w, negated);
}
DayStep lock_or_sleep_screen(std::string_view t, const Words& w) { return lock_or_sleep_screen_phrase(t, w); }
DayStep open_search_result(std::string_view t, const Words& w) { return open_search_result_phrase(t, w); }
DayStep open_standard_folder(std::string_view t, const Words& w) { return open_standard_folder_phrase(t, w); }
DayStep file_search(std::string_view t, const Words& w) { return file_search_phrase(t, w); }
DayStep stopwatch(std::string_view t, const Words& w) { return stopwatch_phrase(t, w); }
// A conversion is answered in words only.
DayStep unit_conversion(std::string_view t) {
  if (auto line = convert_units(t)) return make_parsed_message(std::move(*line), std::nullopt);
  return std::nullopt;
}
DayStep coin_and_dice(std::string_view t, const Words& w, float r) { return coin_and_dice_phrase(t, w, r); }
DayStep decide_between(std::string_view t, const Words& w, float r) { return decide_between_phrase(t, w, r); }
DayStep water_mood_journal(std::string_view t, const Words& w) { return water_mood_journal_phrase(t, w); }
}  // namespace

std::optional<ParsedMessage> day_helper_phrases(std::string_view text, const Words& words, float r,
                                                const WallClock& clock) {
  std::string_view t = text;
  if (starts_with(t, "please ")) t.remove_prefix(7);
  bool negated = any_word_of(words, {"off", "stop", "disable", "no", "don't", "dont", "without"});
  if (auto m = clock_time_reminder(t, words, clock)) return m;
  // A question with a worked-out answer is answered in words, before any word of it can start something.
  if (auto a = worked_answer(t, clock)) return make_parsed_message(std::move(*a), std::nullopt);
  if (auto m = settings_words_step(t, words)) return m;
  if (auto m = todo_marker_phrase(t, clock)) return m;
  if (auto m = add_to_my_list_phrase(t, clock)) return m;
  if (auto m = remind_me_to_phrase(t, clock)) return m;
  if (auto m = due_questions(t)) return m;
  // A tick-off that names the list ("cross milk off my list") is no question about the list.
  if (auto m = tick_off_phrase(t)) return m;
  if (auto m = list_questions(t, words)) return m;
  if (auto m = note_questions(t)) return m;
  if (auto m = keep_note(t)) return m;
  if (auto m = forget_note_phrase(t)) return m;
  if (auto m = briefing_switches(t, words, negated)) return m;
  if (auto m = briefing_request(t, words)) return m;
  if (auto m = wrap_up_request(t, words)) return m;
  if (auto m = meeting_link(t, words)) return m;
  if (auto m = coming_up_and_calendar_watch(t, words, negated)) return m;
  if (auto m = wellbeing_switches(t, words, negated)) return m;
  if (auto m = work_summary(t, words)) return m;
  if (auto m = sound_and_appearance(t, words, negated)) return m;
  if (auto m = lock_or_sleep_screen(t, words)) return m;
  if (auto m = open_search_result(t, words)) return m;
  if (auto m = open_standard_folder(t, words)) return m;
  if (auto m = file_search(t, words)) return m;
  if (auto m = stopwatch(t, words)) return m;
  if (auto m = unit_conversion(t)) return m;
  if (auto m = coin_and_dice(t, words, r)) return m;
  if (auto m = decide_between(t, words, r)) return m;
  if (auto m = water_mood_journal(t, words)) return m;
  return std::nullopt;
}

}  // namespace zeppik::chat

#include "src/chat/clause_kind.h"

#include <algorithm>
#include <vector>

#include "src/chat/text.h"

namespace zeppik::chat {

namespace {

using Ws = std::vector<std::string>;
using List = std::initializer_list<std::string_view>;

bool in(std::string_view w, List list) {
  for (auto x : list)
    if (x == w) return true;
  return false;
}
template <std::size_t N>
bool in(std::string_view w, const std::string_view (&list)[N]) {
  for (auto x : list)
    if (x == w) return true;
  return false;
}

// The clause's words: lower-cased, curly apostrophes made straight, every character but letters, digits and the
// apostrophe a separator.
Ws words_of(std::string_view text) {
  std::string t = replace_all(to_lower(text), "\u2019", "'");
  t = replace_all(t, "\u2018", "'");
  Ws out;
  for (auto w : split_message_words(t)) {
    std::string_view v = w;
    while (!v.empty() && v.front() == '\'') v.remove_prefix(1);
    while (!v.empty() && v.back() == '\'') v.remove_suffix(1);
    if (!v.empty()) out.emplace_back(v);
  }
  return out;
}

// The words from i on start with the phrase's words.
bool at(const Ws& w, std::size_t i, std::string_view phrase) {
  std::size_t k = i;
  for (auto p : split_white(phrase)) {
    if (k >= w.size() || w[k] != p) return false;
    ++k;
  }
  return true;
}
std::size_t phrase_length(std::string_view phrase) { return split_white(phrase).size(); }

// The first of the phrases the words start with at i: its length in words, 0 for none.
std::size_t lead_at(const Ws& w, std::size_t i, List phrases) {
  std::size_t best = 0;
  for (auto p : phrases)
    if (at(w, i, p)) best = std::max(best, phrase_length(p));
  return best;
}

bool contains(const Ws& w, std::string_view phrase) {
  for (std::size_t i = 0; i < w.size(); ++i)
    if (at(w, i, phrase)) return true;
  return false;
}

std::string joined(const Ws& w, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < w.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += w[i];
  }
  return out;
}

// Words said before a clause that do not change what it is.
constexpr std::string_view kOpeners[] = {"hey", "hi", "hello", "zeppik", "ok", "okay", "oh", "ooh", "oooh", "ah", "so", "well",
                           "um", "umm", "uh", "er", "erm", "right", "alright", "actually", "honestly", "and",
                           "but", "yo", "please", "pls", "plz", "kindly", "just", "mate", "buddy", "then", "now"};

// Verbs a request starts with, the character's own actions and the program's.
constexpr std::string_view kImperatives[] = {
    "play", "do", "make", "start", "go", "show", "put", "turn", "switch", "open", "close", "set", "add", "remind",
    "take", "get", "bring", "give", "tell", "stop", "cancel", "let", "try", "watch", "launch", "throw", "kick",
    "jump", "run", "walk", "dance", "sing", "fly", "sit", "sleep", "wave", "climb", "hide", "look", "come", "lift",
    "push", "change", "wear", "pick", "flip", "roll", "call", "note", "jot", "write", "remember", "save", "list",
    "delete", "remove", "clear", "cross", "strike", "tick", "mark", "finish", "snooze", "mute", "unmute", "quit",
    "end", "pause", "resume", "skip", "find", "search", "check", "lock", "unlock", "ping", "nudge", "buzz", "wake",
    "move", "hop", "peek", "spy", "chase", "fetch", "juggle", "stretch", "think", "wander", "explore", "rest",
    "shoot", "lasso", "grab", "help", "teach", "send", "lower", "raise", "slow", "speed", "talk", "speak", "say",
    "use", "fix", "tidy", "sort", "organise", "organize", "plan", "schedule", "keep", "hold", "drop", "carry",
    "celebrate", "light", "shake", "spin", "twirl", "bounce", "hover", "float", "swim", "surf", "ski", "skate",
    "bowl", "dunk", "cheer", "clap", "nod", "salute", "shrug", "flex", "laugh", "smile", "wink", "blow", "hug",
    "kiss", "greet", "knock", "ring", "dim", "brighten", "darken", "unpin", "pin", "bin", "ditch", "scrap", "undo",
    "stick", "pop", "fire", "enable", "disable", "activate", "deactivate", "hit", "bake", "feed", "pet"};

// Finite verbs that, after a subject, make a statement of the clause ("the bill came", "my son plays golf").
constexpr std::string_view kFinite[] = {
    "is", "are", "was", "were", "isn't", "aren't", "wasn't", "weren't", "isnt", "arent", "wasnt", "werent", "am",
    "has", "had", "hasn't", "hadn't", "have", "haven't", "does", "did", "doesn't", "didn't", "doesnt", "didnt", "do",
    "don't", "dont", "can", "can't", "cant", "cannot", "could", "couldn't", "will", "won't", "wont", "would",
    "wouldn't", "should", "shouldn't", "must", "might", "may", "makes", "made", "scares", "scared", "keeps", "kept",
    "keep", "looks", "looked", "seems", "seemed", "sounds", "sounded", "came", "comes", "went", "goes", "got",
    "gets", "died", "dies", "broke", "breaks", "stopped", "stops", "started", "starts", "began", "sucks", "rocks",
    "loves", "love", "hates", "hate", "likes", "like", "plays", "played", "lives", "lived", "needs", "need",
    "wants", "want", "thinks", "think", "knows", "know", "says", "said", "saw", "sees", "seen", "took", "takes",
    "gave", "gives", "built", "bought", "flew", "lost", "won", "ate", "ran", "sat", "slept", "fell", "left", "met",
    "paid", "sold", "spent", "stood", "told", "thought", "wore", "wrote", "caught", "drove", "rode", "swam", "sang",
    "threw", "blew", "grew", "knew", "drew", "chose", "froze", "spoke", "stole", "stolen", "woke", "forgot", "hid",
    "shook", "danced", "dances", "jumped", "watched", "watches", "cancelled", "canceled", "snows", "snowed",
    "rains", "rained", "melted", "melting", "snores", "snored", "works", "worked", "enjoys", "enjoyed", "adores",
    "misses", "missed", "used", "happened", "happens", "feels", "felt", "became", "becomes", "turned", "tried",
    "finished", "arrived", "called", "rang", "cried", "laughed", "smells", "tastes", "costs", "cost", "hurts",
    "hurt", "moved", "helped", "visited", "stayed", "walked", "talked", "fought", "found", "heard", "hears",
    "keeps", "coming", "going", "doing", "getting", "being", "having", "playing", "raining", "snowing", "pouring",
    "falling", "blowing", "shining", "reminds", "tells", "asks", "brings", "sends", "buys", "reads", "writes",
    "sings", "helps", "wakes", "owns", "drives", "eats", "drinks", "sleeps", "cooks", "barks", "bites", "follows",
    "teaches", "'s", "'re", "'ve", "'d", "'ll"};

// Plain verbs and words of how often that, after a subject, make a statement.
constexpr std::string_view kAfterSubject[] = {
    "play", "dance", "watch", "go", "swim", "run", "walk", "sing", "eat", "drink", "sleep", "fly", "ride", "ski",
    "skate", "surf", "bowl", "beat", "win", "lose", "buy", "own", "use", "work", "live", "study", "read", "cook",
    "cry", "laugh", "fight", "forget", "forgets", "remember", "remembers", "always", "never", "often", "sometimes",
    "usually", "just", "really", "also", "still", "already", "mostly", "hardly", "rarely", "barely", "snore",
    "wear", "wears", "bring", "brings", "call", "calls", "come", "visit", "visits", "jump", "climb", "kick",
    "throw", "throws", "catch", "catches", "chase", "chases", "bark", "barks", "meow", "meows"};

// Nouns ending in "ed" that are not past tenses.
constexpr std::string_view kEdNouns[] = {"bed", "red", "shed", "sled", "speed", "need", "seed", "feed", "weed", "breed", "reed",
                           "hundred", "naked", "sacred", "wicked", "ted", "ned", "fred", "steed", "bred"};

bool finite(std::string_view w) {
  if (in(w, kFinite)) return true;
  // A past tense: "stopped", "cancelled" ("bed", "speed" are not).
  if (w.size() >= 5 && ends_with(w, "ed") && !in(w, kEdNouns)) return true;
  // A contraction of a verb ("bill's", "she's", "they're").
  for (std::string_view c : {"'s", "'re", "'ve", "'d", "'ll", "n't"})
    if (w.size() > c.size() + 1 && ends_with(w, c)) return true;
  return false;
}

constexpr std::string_view kPastMarks[] = {"yesterday", "last", "ago", "earlier", "once", "before", "used", "previously"};
constexpr std::string_view kFutureMarks[] = {"tomorrow", "tonight", "later", "next", "soon", "will", "gonna", "going",
                               "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday",
                               "weekend"};

// People a statement may be about.
constexpr std::string_view kPeople[] = {"my", "our", "his", "her", "their", "he", "she", "they", "he's", "she's", "they're",
                          "hes", "shes", "theyre", "mum", "mom", "dad", "everyone", "everybody", "nobody",
                          "someone", "somebody", "people", "folks", "mine", "ours", "theirs", "we", "we're",
                          "we've", "we'd", "were", "weve", "us"};

ClauseTime time_of(const Ws& w) {
  for (const auto& x : w)
    if (in(x, kPastMarks)) return ClauseTime::Past;
  for (std::size_t i = 1; i < w.size() && i < 5; ++i)
    if (in(w[i], {"was", "were", "had", "did", "went", "saw", "came", "got", "took", "flew", "lost", "won", "bought",
                  "built", "wasn't", "weren't", "didn't", "didnt"}) ||
        (w[i].size() >= 5 && ends_with(w[i], "ed") && !in(w[i], kEdNouns)))
      return ClauseTime::Past;
  for (const auto& x : w)
    if (in(x, kFutureMarks)) return ClauseTime::Future;
  return ClauseTime::Now;
}

// What a negation covers: the words after it, without the verbs of asking, articles and courtesies.
void set_negated(ClauseReading& r, const Ws& w, std::size_t from) {
  std::size_t i = from, end = w.size();
  while (end > i && in(w[end - 1], {"please", "thanks", "thank", "you", "again", "now", "tonight", "today", "today's",
                                    "ever", "anymore", "thx", "ta", "for", "me", "on", "either", "at", "all"})) {
    // "thank you": both words go; "for me", "on", "at all" trail a request.
    --end;
  }
  bool stripped = true;
  bool verb = false;
  while (stripped && i < end) {
    stripped = false;
    std::size_t n = lead_at(w, i, {"you to", "u to", "to", "make it", "make", "have", "do", "play", "start", "see",
                                   "watch", "put on", "put", "go", "bring", "turn on", "switch on", "turn", "get",
                                   "any", "the", "a", "an", "some", "more", "your", "that", "this", "those", "these",
                                   "need for", "need", "for", "want", "wanna", "like", "feel like", "be", "it",
                                   "ever", "really", "again", "another"});
    if (n) {
      i += n;
      stripped = true;
    }
  }
  if (i < end && end - i <= 4) {
    r.negated = joined(w, i, end);
    // A bare verb of the character's own ("dance", "jump") is an action: "I won't dance".
    verb = end - i == 1 && in(w[i], {"dance", "jump", "run", "walk", "sing", "fly", "sit", "sleep", "wave", "climb",
                                     "hide", "stop", "talk", "move", "shout", "spin", "wander", "peek", "kick",
                                     "stretch", "hop", "leave", "go", "do", "that", "it"});
  }
  r.negated_is_action = verb;
}

// "i've got to call the plumber": the to-do's words, when the clause is a first-person obligation.
std::optional<std::string> obligation_of(const Ws& w, std::size_t s) {
  std::size_t n = lead_at(w, s, {"i've got to", "ive got to", "i have got to", "i got to", "i've gotta", "ive gotta",
                                 "i gotta", "gotta", "i have to", "i've to", "i really have to", "i need to",
                                 "i really need to", "i should", "i really should", "i must", "i really must",
                                 "i ought to", "i'll have to", "ill have to", "i'm going to have to", "i need to remember to",
                                 "i must remember to", "i have to remember to", "need to", "must remember to",
                                 "i mustn't forget to", "i must not forget to"});
  if (!n) return std::nullopt;
  std::size_t i = s + n;
  // "i should really take a break": a word of how much is not the task's.
  while (i < w.size() && in(w[i], {"really", "definitely", "probably", "actually", "seriously", "honestly"})) ++i;
  // "i need to remember to ...": the task is after the second "to".
  if (at(w, i, "remember to")) i += 2;
  std::size_t end = w.size();
  while (end > i && in(w[end - 1], {"please", "thanks", "lol", "ugh", "sigh", "now", "soon", "bye", "sorry"})) --end;
  // "need to buy milk, add it to my list": the task is what comes before the words that put it on the list.
  for (std::size_t k = i + 1; k + 1 < end; ++k)
    if (in(w[k], {"add", "put", "stick", "pop", "write", "jot"}) && in(w[k + 1], {"it", "that", "this"})) {
      end = k;
      while (end > i && in(w[end - 1], {"so", "and", "pls", "please", "can", "could", "you", "u"})) --end;
      break;
    }
  if (end <= i) return std::nullopt;
  const std::string task = joined(w, i, end);
  // Going away, or a feeling, is no task ("i have to go", "i must say", "i should think so").
  if (in(task, {"go", "leave", "run", "dash", "head off", "be off", "get going", "split", "log off", "sign off",
                "go to bed", "go to sleep", "sleep", "pee", "wee", "go home", "get off", "say", "admit", "agree",
                "disagree", "think so", "ask", "laugh", "cry", "sneeze", "go out", "get back to work"}) ||
      in(w[i], {"say", "admit", "be", "know", "think", "agree", "disagree", "tell", "confess", "warn", "ask"}))
    return std::nullopt;
  return task;
}

}  // namespace

std::string_view clause_kind_name(ClauseKind k) {
  switch (k) {
    case ClauseKind::Request: return "request";
    case ClauseKind::Refusal: return "refusal";
    case ClauseKind::Question: return "question";
    case ClauseKind::Statement: return "statement";
  }
  return "request";
}

bool is_answer_only(const Command& c) {
  if (const auto* a = c.as<cmd::StartActivity>()) return a->kind == 26;  // a glance at the watch
  // Showing the recent files or where the pointer is.
  if (const auto* g = c.as<cmd::MacJob>())
    return g->job.kind == 6 || g->job.kind == 8;
  // Opening the program's own vault window, or opening it on a search for one secret, only shows what is kept
  // there (it never says a secret); locking it or starting a new login changes something.
  if (const auto* v = c.as<cmd::OpenVault>()) return v->action == 0 || v->action == 1;
  return c.is<cmd::ListHeldProps>() || c.is<cmd::ListReminders>() || c.is<cmd::DescribeMode>() ||
         c.is<cmd::ListTodos>() || c.is<cmd::ListNotes>() || c.is<cmd::DueSoon>() || c.is<cmd::ComingUp>() ||
         c.is<cmd::ScreenTime>() || c.is<cmd::WaterCount>() || c.is<cmd::MoodSummary>() ||
         c.is<cmd::GratitudeList>() || c.is<cmd::SoFarSummary>() || c.is<cmd::MorningBriefing>() ||
         c.is<cmd::WrapUp>();
}

namespace {
ClauseReading read_one(std::string_view text);

// The clauses of a message: split at commas, semicolons, sentence ends and "but", "so".
std::vector<std::string> clauses_of(std::string_view text) {
  std::string t = to_lower(text);
  // "my laptop is so slow", "i'm so tired", "so much snow": a "so" of how much joins nothing.
  for (std::string_view before : {" is", " are", " was", " were", " am", "'s", "'re", "'m", " im", " feel", " feels",
                                  " felt", " look", " looks", " seem", " seems", " get", " gets", " got", " be",
                                  " been", " not", " and", " or"})
    t = replace_all(t, std::string(before) + " so ", std::string(before) + " \x1e ");
  for (std::string_view after : {"much", "many", "very", "really", "far"})
    t = replace_all(t, " so " + std::string(after) + " ", " \x1e " + std::string(after) + " ");
  for (std::string_view sep : {", ", "; ", ". ", "! ", "? ", " but ", " so "}) t = replace_all(t, sep, "\x1f");
  t = replace_all(t, "\x1e", "so");
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos <= t.size()) {
    std::size_t at = t.find('\x1f', pos);
    std::string piece(trim(std::string_view(t).substr(pos, at == std::string::npos ? std::string::npos : at - pos)));
    if (!piece.empty()) out.push_back(std::move(piece));
    if (at == std::string::npos) break;
    pos = at + 1;
  }
  return out;
}
}  // namespace

namespace {
// "actually no don't", "wait no", "scratch that": a clause that takes back what the message asked before it.
bool takes_back(std::string_view clause) {
  const Ws w = words_of(clause);
  if (w.empty()) return false;
  bool back = false;
  for (const std::string& x : w) {
    if (!in(x, {"actually", "no", "nope", "nah", "dont", "don't", "wait", "never", "mind", "nevermind", "scratch",
                "that", "forget", "it", "hmm", "hm", "um", "on", "second", "thought", "thoughts", "cancel", "not",
                "do", "please", "pls", "oh", "sorry", "changed", "my", "i've", "ive", "i", "leave", "ignore"}))
      return false;
    back = back || in(x, {"no", "nope", "nah", "dont", "don't", "nevermind", "scratch", "forget", "cancel", "ignore"}) ||
           (x == "mind" && contains(w, "never mind")) || (x == "changed" && contains(w, "changed my mind"));
  }
  return back;
}
}  // namespace

ClauseReading read_clause(std::string_view text) {
  const std::vector<std::string> pieces = clauses_of(text);
  // "make it snow. actually no, don't": taken back in the same message, nothing is asked.
  if (pieces.size() >= 2 && takes_back(pieces.back())) {
    bool asked = false;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
      asked = asked || (words_of(pieces[i]).size() >= 2 && read_one(pieces[i]).kind == ClauseKind::Request);
    if (asked) {
      ClauseReading r;
      r.kind = ClauseKind::Refusal;
      return r;
    }
  }
  if (pieces.size() >= 2) {
    std::vector<ClauseReading> readings;
    for (const auto& p : pieces) readings.push_back(read_one(p));
    // The asking clause goes on alone after a clause that does not ask ("i'll putt, let's golf"), or beside a
    // refusal ("make it rain, no snow"). Words after a request ("make a note, the plumber is dave") are its own.
    bool asks = false, other = false;
    for (const auto& r : readings) {
      if (r.kind == ClauseKind::Request && (r.marked_request || r.obligation)) asks = true;
      else if (!asks && r.kind != ClauseKind::Request) other = true;
      if (r.kind == ClauseKind::Refusal) other = true;
    }
    if (asks && other) {
      // The negation or the statement covers its own clause only; the asking clauses go on.
      std::optional<ClauseReading> first;
      std::string part;
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (readings[i].kind != ClauseKind::Request) continue;
        if (!first && (readings[i].marked_request || readings[i].obligation)) first = readings[i];
        if (!part.empty()) part += ", ";
        part += pieces[i];
      }
      first->request_part = std::move(part);
      first->marked_request = true;
      return *first;
    }
  }
  ClauseReading one = read_one(text);
  // "im bored play a game with me": a word or two about the user, then a request, with nothing between them.
  if (one.kind == ClauseKind::Statement && one.subject == ClauseSubject::User) {
    const Ws w = words_of(text);
    for (std::size_t k = 2; k < w.size() && k <= 4; ++k) {
      if (!in(w[k], {"play", "lets", "let's", "show", "tell", "make", "sing", "entertain", "cheer"})) continue;
      if (in(w[k - 1], {"to", "i", "we", "you", "u", "can", "could", "will", "would", "should", "and", "or", "not",
                        "dont", "don't", "never", "cant", "can't", "they", "he", "she", "it", "who", "that"}))
        break;
      ClauseReading asked = read_one(joined(w, k, w.size()));
      if (asked.kind != ClauseKind::Request) break;
      asked.request_part = joined(w, k, w.size());
      asked.marked_request = true;
      return asked;
    }
  }
  return one;
}

namespace {
ClauseReading read_one(std::string_view text) {
  ClauseReading r;
  const Ws w = words_of(text);
  const bool asks = text.find('?') != std::string_view::npos;
  const bool courteous = std::any_of(w.begin(), w.end(), [](const std::string& x) {
    return x == "please" || x == "pls" || x == "plz";
  });
  std::size_t s = 0;
  while (s < w.size() && in(w[s], kOpeners) && s + 1 < w.size()) ++s;
  r.time = time_of(w);
  if (s >= w.size()) return r;
  const std::string& f = w[s];
  auto request = [&](ClauseSubject who = ClauseSubject::None) {
    r.kind = ClauseKind::Request;
    r.subject = who;
    r.marked_request = true;
    return r;
  };
  auto statement = [&](ClauseSubject who) {
    r.kind = ClauseKind::Statement;
    r.subject = who;
    if (asks) r.kind = ClauseKind::Question;
    return r;
  };

  // Stopping a running thing is a request, whatever its "no" or "off".
  if (lead_at(w, s, {"no more", "stop", "cancel", "enough", "enough of", "turn off", "switch off", "turn it off",
                     "that's enough", "thats enough", "that is enough",
                     "get rid of", "quit", "halt", "end", "pause", "undo", "scratch that", "never mind", "nevermind",
                     "forget it", "forget that"})) {
    r.stops = true;
    return request();
  }
  // "turn the disco off", "switch the fireworks off now", "kill the fog".
  {
    std::size_t e = w.size();
    while (e > s + 1 && in(w[e - 1], {"please", "pls", "plz", "now", "thanks", "already", "again"})) --e;
    // "snow off", "disco lights off": a thing's name and "off", the way a switch is labelled.
    const bool labelled_off = e >= s + 2 && e <= s + 3 && w[e - 1] == "off" && !in(f, kImperatives) &&
                              !in(f, {"i", "i'm", "im", "you", "we", "they", "he", "she", "it", "it's", "its", "my",
                                      "your", "our", "his", "her", "their", "the", "a", "an", "that", "this", "day",
                                      "time", "hands", "paws", "way", "far", "well", "better", "worse", "cross",
                                      "tick", "knock", "strike", "mark", "scratch", "log", "sign", "kick", "back"});
    if (labelled_off || (in(f, {"turn", "switch", "shut", "put", "knock"}) && e > s + 2 && w[e - 1] == "off") ||
        lead_at(w, s, {"kill the", "kill that", "kill all", "kill off"})) {
      r.stops = true;
      return request();
    }
  }
  // "make the fog go away", "send the rain away".
  if (w.size() >= s + 3 && (w.back() == "away" || at(w, w.size() - 2, "go away") || at(w, w.size() - 2, "stop")) &&
      in(f, {"make", "send", "get", "take", "blow"})) {
    r.stops = true;
    return request();
  }
  // "some bubbles would be nice", "a rainbow would be lovely": a wish for a thing, said of it, asks for it.
  if (w.size() >= s + 4 && w[w.size() - 3] == "would" && w[w.size() - 2] == "be" &&
      in(w.back(), {"nice", "lovely", "great", "good", "fun", "cool", "awesome"}) &&
      !in(w[s], {"it", "that", "this", "i", "you", "we", "they", "he", "she", "what", "how", "why", "when", "where",
                 "who", "which", "if", "never", "no", "not"})) {
    r.request_part = joined(w, s, w.size() - 3);
    return request();
  }
  // "nice rainbow", "love the disco", "ugh fog again", "haha the ufo": a word of praise, delight or complaint before a
  // thing says how it is, and asks for nothing ("love to see the magic show" asks).
  if (in(f, {"nice", "love", "loved", "loving", "lovely", "cool", "wow", "woah", "whoa", "haha", "hahaha", "lol",
             "lmao", "ugh", "urgh", "argh", "meh", "yuck", "eww", "ew", "boo", "great", "awesome", "amazing",
             "beautiful", "gorgeous", "brilliant", "pretty", "stunning", "terrible", "awful", "rubbish", "hate",
             "hated", "omg", "typical", "classic", "sweet", "neat", "fab", "fabulous"}) &&
      !courteous && !(s + 1 < w.size() && w[s + 1] == "to"))
    return statement(ClauseSubject::World);
  // A line headed as a list item or a note: "to do: ring the dentist", "note: the boiler man comes at 2".
  for (std::string_view head : {"to do:", "to-do:", "todo:", "note:", "new task:", "task:"})
    if (trim(text).substr(0, head.size()) == head) return request();
  // Asking not to forget is asking to be reminded.
  if (lead_at(w, s, {"don't let me forget", "dont let me forget", "do not let me forget", "don't forget",
                     "dont forget", "do not forget", "do not disturb", "don't disturb", "dont disturb",
                     "never forget"}))
    return request();
  // "don't let my computer sleep": keeping the computer awake is asked for.
  if (std::size_t n = lead_at(w, s, {"don't let my", "dont let my", "do not let my", "don't let the", "dont let the"});
      n && s + n < w.size() && in(w[s + n], {"mac", "computer", "laptop", "screen", "pc", "display", "monitor", "macbook"}))
    return request();
  // "where's your pet", "wheres the cat": asking to see the pet.
  if (in(f, {"where's", "wheres", "where"}) && s + 2 < w.size()) {
    std::size_t k = f == "where" && w[s + 1] == "is" ? s + 2 : s + 1;
    if (k + 1 < w.size() && in(w[k], {"the", "your", "ur"}) &&
        in(w[k + 1], {"pet", "cat", "dog", "puppy", "kitty", "kitten", "doggy", "doggo"}))
      return request();
  }

  // Refusals: "don't ...", "no ...", "never ...", "i don't want ...".
  {
    std::size_t n = lead_at(w, s, {"please don't", "please dont", "please do not", "don't", "dont", "do not",
                                   "never", "no", "not", "nope", "nah", "no thanks", "no thank you",
                                   "i don't want", "i dont want", "i do not want", "i don't wanna", "i dont wanna",
                                   "i really don't want", "i really dont want", "we don't want", "we dont want",
                                   "i'd rather not", "id rather not", "i would rather not", "rather not",
                                   "i don't need", "i dont need", "no need to", "no need for", "i don't feel like",
                                   "i dont feel like", "i'm not in the mood for", "im not in the mood for",
                                   "not in the mood for", "let's not", "lets not", "let us not", "you don't need to",
                                   "you dont need to", "there's no need to", "theres no need to", "i'd prefer not",
                                   "i'd prefer no", "i don't fancy", "i dont fancy"});
    // "no" alone, or "no" and a thanks, is an answer, not a refusal of anything.
    if (n && !(n == 1 && in(f, {"no", "nope", "nah", "not"}) && s + 1 >= w.size())) {
      if (in(f, {"no", "not", "nope", "nah", "never"}) && n == 1 && s + 1 < w.size() &&
          in(w[s + 1], {"way", "problem", "worries", "idea", "clue", "luck", "wonder", "kidding", "joke", "really",
                        "bad", "thanks", "thank", "sweat", "biggie", "rush", "one", "doubt", "matter", "mind"})) {
        return statement(ClauseSubject::None);
      }
      r.kind = ClauseKind::Refusal;
      r.subject = f == "i" || f == "i'd" || f == "id" || f == "i'm" || f == "im" ? ClauseSubject::User
                                                                              : ClauseSubject::None;
      set_negated(r, w, s + n);
      return r;
    }
  }

  // A first-person obligation is a to-do.
  if (auto todo = obligation_of(w, s)) {
    r.obligation = std::move(todo);
    return request(ClauseSubject::User);
  }

  // Requests in so many words.
  if (lead_at(w, s, {"let's", "lets", "let us", "let me", "can you", "could you", "will you", "would you", "can u",
                     "could u", "will u", "would u", "cn u", "can ya", "could ya", "you could", "can we", "could we",
                     "shall we", "should we", "can i", "could i", "may i", "shall i", "i want", "i wanna", "i'd like",
                     "id like", "i would like", "i'd love", "id love", "i would love", "i want you to",
                     "i need you to", "i'd like you to", "how about", "how bout", "what about", "time for",
                     "time to", "it's time for", "its time for", "it's time to", "its time to", "wanna", "want to",
                     "fancy", "up for", "why don't you", "why dont you", "why don't we", "why dont we", "why not",
                     "do you want to", "do you wanna", "d'you want to", "you should", "we should", "we could",
                     "maybe we could", "maybe you could", "would you mind", "i'd appreciate", "you're it",
                     "youre it", "tag you're it", "where's your", "wheres your", "where is your", "call me",
                     "my name is", "my name's", "i'm called", "im called", "i am called", "remind me",
                     "help me", "show me", "give me", "tell me", "get me", "take me", "bring me", "make me",
                     "i need help", "i need some help", "i need a break", "i need reminding", "i need a reminder",
                     "cna you", "cn you", "can yu", "coudl you",
                     "culd you", "wuld you", "woudl you", "cud you", "cld you",
                     "i'm in the mood for", "im in the mood for", "in the mood for", "i fancy", "i'd fancy",
                     "dare you to", "i dare you", "i challenge you", "surprise me", "entertain me",
                     "go on", "come on", "i'll have", "ill have", "lemme", "gimme", "i'd like to", "i could use",
                     "i could do with", "i need you", "quick note", "new note", "your home should be",
                     "your new home should be", "your home will be", "your new home will be", "your new home is",
                     "your home is going to be"}))
    return request();
  // "you can talk again", "you may go now": leave given for something is asking for it.
  if (lead_at(w, s, {"you can", "you may", "u can", "you're allowed to", "youre allowed to"}) && w.size() >= s + 4 &&
      in(w.back(), {"again", "now"}))
    return request();
  // "i feel like watching the rock concert": an -ing after "i feel like" asks for it.
  if (at(w, s, "i feel like") && s + 3 < w.size() && ends_with(w[s + 3], "ing")) return request();

  // Questions: a question word, or a helping verb before its subject ("will it rain", "is the music too loud").
  if (in(f, {"what", "what's", "whats", "wats", "wat", "why", "how", "how's", "hows", "when", "when's", "whens",
             "where", "where's", "wheres", "who", "who's", "whos", "which", "whose", "whom", "wht", "y"})) {
    r.kind = ClauseKind::Question;
    if (contains(w, "you") || contains(w, "your") || contains(w, "u")) r.subject = ClauseSubject::Character;
    else if (contains(w, "i") || contains(w, "my") || contains(w, "me")) r.subject = ClauseSubject::User;
    else r.subject = ClauseSubject::World;
    return r;
  }
  if (s + 1 < w.size()) {
    const std::string& next = w[s + 1];
    const bool pronoun = in(next, {"i", "you", "u", "we", "they", "he", "she", "it", "there", "people", "anyone",
                                   "anybody", "zeppik", "ya", "ye"});
    const bool determiner = in(next, {"the", "this", "that", "these", "those", "my", "your", "our", "his", "her",
                                      "their", "its", "a", "an", "any", "some", "it's"});
    // "can dogs swim", "will the snow settle": a helping verb first asks ("can you", "could we" asked above).
    if (in(f, {"is", "isn't", "isnt", "are", "aren't", "arent", "was", "were", "will", "won't", "wont", "would",
               "can", "could", "should", "shall", "has", "hasn't", "am", "r", "does", "doesn't", "doesnt", "did",
               "didn't", "didnt", "might", "may", "must"}) &&
        !in(next, {"please", "pls", "plz", "not"})) {
      // "can it rain please" asks for the rain.
      r.kind = courteous ? ClauseKind::Request : ClauseKind::Question;
      r.marked_request = courteous;
      r.subject = next == "you" || next == "u" ? ClauseSubject::Character
                  : next == "i"                ? ClauseSubject::User
                                               : ClauseSubject::World;
      return r;
    }
    // "do you like fireworks", "do they snow in london": "do" before a pronoun asks; "do the magic show" does not.
    // "do cats like the rain": "do", a noun and a verb after it ask too.
    const bool noun_then_verb = !determiner && !pronoun && s + 2 < w.size() &&
                                (finite(w[s + 2]) || (s + 3 < w.size() && finite(w[s + 3])));
    if ((in(f, {"do", "don't", "have"}) && pronoun) || (f == "do" && noun_then_verb)) {
      // "can it rain please" asks for the rain.
      r.kind = courteous ? ClauseKind::Request : ClauseKind::Question;
      r.marked_request = courteous;
      r.subject = next == "you" || next == "u" ? ClauseSubject::Character : ClauseSubject::World;
      return r;
    }
  }

  // Statements: a subject and a verb after it.
  if (in(f, {"i", "i'm", "im", "i've", "ive", "i'd", "i'll", "ill", "me", "myself"})) {
    // "i'm tired", "i can't stand fog", "i love snow", "i went fishing".
    return statement(ClauseSubject::User);
  }
  if (in(f, {"you", "you're", "youre", "ur", "your", "yours"})) {
    for (std::size_t i = s + 1; i < w.size() && i < s + 4; ++i)
      if (finite(w[i])) return statement(ClauseSubject::Character);
    if (in(f, {"you're", "youre", "ur"})) return statement(ClauseSubject::Character);
  }
  if (in(f, {"it", "it's", "its", "there", "there's", "theres", "there're", "that's", "thats", "this", "that",
             "these", "those", "the", "a", "an", "some", "one", "today", "yesterday", "last", "tonight"}) ||
      in(f, kPeople)) {
    const ClauseSubject who = in(f, kPeople) ? ClauseSubject::Others : ClauseSubject::World;
    if (in(f, {"it's", "its", "there's", "theres", "there're", "that's", "thats", "we're", "they're", "he's",
               "she's", "hes", "shes", "theyre", "yesterday", "last"}))
      return statement(who);
    if (in(f, {"we", "he", "she", "they", "it", "there", "everyone", "everybody", "nobody", "someone", "somebody",
               "people"}))
      return statement(who);
    // After a subject, a plain verb or a word of how often is a statement too ("my kids play soccer on
    // saturdays", "my mum always forgets").
    for (std::size_t i = s + 1; i < w.size() && i < s + 6; ++i)
      if (finite(w[i]) || in(w[i], kAfterSubject)) return statement(who);
    // A verb whose past looks like its present, with the past said ("my kids put on a show last night").
    if (who == ClauseSubject::Others && time_of(w) == ClauseTime::Past) return statement(who);
    // A bare noun phrase: "the magic show", "a rainbow please", "my list".
    return r;
  }
  // A noun and a verb after it ("golf is boring", "rain makes me sad", "fireworks scare my dog"); an imperative's
  // verb comes first and asks.
  // A verb's word said as a thing, with "is" after it ("sleep is important", "dancing is fun") asks nothing.
  if (s + 1 < w.size() && in(w[s + 1], {"is", "isn't", "isnt", "was", "wasn't", "wasnt", "are", "were", "seems",
                                        "sounds", "looks", "makes", "helps", "sucks", "rocks"}))
    return statement(ClauseSubject::World);
  if (in(f, kImperatives)) {
    r.marked_request = true;
    return r;
  }
  for (std::size_t i = s + 1; i < w.size() && i < s + 4; ++i)
    if (in(w[i - 1], {"and", "or", "&", "n"})) break;  // "friends and looks": two names, not a subject and a verb
    else if (finite(w[i]) || in(w[i], {"scare", "scares", "make", "sound", "look", "seem", "suck", "rock", "rule",
                                  "rules", "bore", "bores", "annoy", "annoys", "take", "cost", "use", "eat"}))
      return statement(ClauseSubject::World);
  // A single interjection asks for nothing.
  if (w.size() - s == 1 && in(f, {"hmm", "hmmm", "hm", "huh", "meh", "ugh", "lol", "haha", "hahaha", "lmao", "wow",
                                  "whoa", "oops", "welp", "yikes", "sigh", "hmph", "mhm", "uhh", "ummm"}))
    return statement(ClauseSubject::None);
  if (asks && in(f, {"really", "seriously"})) return statement(ClauseSubject::None);
  return r;
}

}  // namespace

std::string refusal_ack(const ClauseReading& r) {
  if (r.negated.empty() || r.negated == "it" || r.negated == "that" || r.negated == "do" || r.negated == "do that")
    return "Okay, I won't.";
  if (r.negated_is_action) return "Okay, I won't " + r.negated + ".";
  return "Okay, no " + r.negated + ".";
}

}  // namespace zeppik::chat

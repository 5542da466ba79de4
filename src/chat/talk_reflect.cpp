/*
 * Matches a message, already split into words, against fixed word lists and answers with canned
 * English. polite_edit_reply and refusal_line give nullopt when nothing fits, so a caller can go
 * on to something else, while reflection_line ends in a general line and thus has an answer for
 * whatever reaches it. Inside these functions the tests run from top to bottom and the first hit
 * returns, so moving a block changes which answer a message gets. reflection_line also works on
 * the chat state: it draws random lines through the context and may store a pending question
 * there.
 */
#include "src/chat/talk_reflect.h"

#include <array>

#include "src/chat/clause.h"

namespace zeppik::chat {
namespace {

const WordList kPoliteFillers = {"please", "can", "could", "would", "will", "you", "u", "pls", "hey", "ok", "okay",
                                 "zeppik"};
// The polite list with "kindly", "plz" and "just" added. "just email bob" is therefore read from
// "email" on, while polite_edit_reply would stop at "just" and give up.
const WordList kRefusalFillers = {"please", "zeppik", "kindly", "u",    "ok",   "pls",   "plz",  "hey",
                                  "can",    "you",    "okay",   "will", "just", "could", "would"};
// One of these must be the first word left once the fillers are gone; an edit verb deeper in the
// sentence does not count.
const WordList kEditVerbs = {"move",   "edit",   "push",   "mark",  "change",   "rename",    "update",
                             "delete", "remove", "untick", "uncheck", "postpone", "reschedule"};


// Stops at the first word that is no filler, so fillers further in stay: "can you rename it"
// becomes "rename it". A message made of nothing but fillers comes back empty, which callers must
// test before they read word 0.
Words skip_leading(const Words& w, WordList fillers) {
  std::size_t i = 0;
  while (i < w.size() && word_in_list(w[i], fillers)) ++i;
  return Words(w.begin() + static_cast<std::ptrdiff_t>(i), w.end());
}

std::string join_views(const Words& w) {
  std::string s;
  for (auto x : w) {
    if (!s.empty()) s.push_back(' ');
    s.append(x);
  }
  return s;
}

// Compares the whole list, not a prefix. The length test comes first, which keeps w[i++] in range.
bool sequence_is(const Words& w, std::initializer_list<std::string_view> seq) {
  if (w.size() != seq.size()) return false;
  std::size_t i = 0;
  for (auto s : seq)
    if (w[i++] != s) return false;
  return true;
}

// The line is drawn before it is filled, so the value has no say in which template is chosen.
std::string pick_into(ChatContext& cx, std::initializer_list<std::string_view> lines, std::string_view value) {
  return replace_all(pick_random(cx, lines), "{}", value);
}

}  // namespace

// Finds an item's title as whole words in a phrase. The phrase must be lower case with a space at
// both ends, or a title at its start or end is missed. With those spaces "Buy milk" is found in "
// my buy milk task ", while "milk" is not found in " milkshake ".
bool item_named_in(std::string_view padded_phrase, std::string_view item) {
  std::string lower = to_lower(item);
  // Titles under three bytes are ignored, since a word that short would turn up by chance in
  // unrelated requests.
  if (lower.size() < 3) return false;
  std::string needle = " " + std::string(trim(lower)) + " ";
  return padded_phrase.find(needle) != std::string_view::npos;
}

// True when the first n words are a list ending with no item in front of it. refusal_line passes
// what follows "add" with its full length: "add to my list" gives "to my list" and matches, "add
// milk to my list" has four words that fit no sequence.
bool add_to_list_tail(const Words& words, std::size_t n) {
  Words w(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(std::min(n, words.size())));
  // Fewer than n words is a failure, not a shorter match; the std::min above merely keeps the
  // iterator inside the list.
  if (w.size() != n) return false;
  return sequence_is(w, {"to", "list"}) || sequence_is(w, {"to", "the", "list"}) || sequence_is(w, {"to", "my", "list"}) ||
         sequence_is(w, {"something", "to", "my", "list"}) || sequence_is(w, {"to", "my", "todo", "list"}) ||
         sequence_is(w, {"to", "my", "to-do", "list"});
}

// Swaps the speaker for one lower-case word and returns unlisted words as they are. The first
// match returns at once, so "me" becomes "you" and is not turned back by the later "you" entry.
std::string swap_person(std::string_view w) {
  static constexpr std::pair<std::string_view, std::string_view> kSwap[] = {
      {"i", "you"},     {"me", "you"},    {"my", "your"},      {"am", "are"},         {"you", "me"},
      {"i'm", "you're"}, {"mine", "yours"}, {"your", "my"},      {"yours", "mine"},     {"myself", "yourself"},
      {"you're", "I'm"}, {"yourself", "myself"}};
  for (const auto& [from, to] : kSwap)
    if (w == from) return std::string(to);
  return std::string(w);
}

// Swaps word by word and joins with single spaces: "my cat hates me" becomes "your cat hates you".
std::string swap_persons(std::string_view text) {
  std::string out;
  for (auto piece : split_white(text)) {
    if (!out.empty()) out.push_back(' ');
    out += swap_person(piece);
  }
  // End punctuation goes because the templates bring their own: "Why do you feel {}?" must not end
  // in "!?".
  return std::string(strip_trailing(out, "!,.?"));
}

// Explains that a saved item can't be changed from the chat. For "can you move buy milk to
// friday", rest starts at "move", r is "buy milk to friday", and with an open to-do "Buy milk" the
// "to" selects the answer about days.
std::optional<std::string> polite_edit_reply(const PersistentBlock& block, const Words& w) {
  Words rest = skip_leading(w, kPoliteFillers);
  if (rest.empty() || !word_in_list(rest[0], kEditVerbs)) return std::nullopt;
  // Fillers are skipped a second time because they may also follow the verb, as in "move please
  // buy milk".
  Words r = skip_leading(Words(rest.begin() + 1, rest.end()), kPoliteFillers);
  std::string padded = " " + join_views(r) + " ";
  const Todo* named = nullptr;
  for (const auto& todo : block.todos)
    if (!todo.done && item_named_in(padded, todo.title)) {
      named = &todo;
      break;
    }
  bool note_named = false;
  for (const auto& note : block.notes)
    if (item_named_in(padded, note)) note_named = true;
  // Prepositions are looked for in r, after the verb, but the verbs in w, because r no longer
  // holds the leading verb.
  bool changes_date = any_word_of(r, {"to", "for", "until", "till"}) ||
                      any_word_of(w, {"reschedule", "postpone", "push", "move"});
  // "to do" written as two words can't match a single word, hence the search in the padded text.
  bool speaks_of_todos = any_word_of(r, {"task", "tasks", "todo", "to-do", "todos", "list"}) ||
                         padded.find(" to do ") != std::string::npos;
  // Comes before the to-do test so that "move the milk reminder" is answered as a reminder even
  // when a to-do called "milk" exists.
  if (!r.empty() && any_word_of(r, {"reminder", "reminders", "timer", "timers", "alarm"}))
    return std::string(
        "I can't change a reminder that's set, so it's still as it was. \"Cancel reminders\" and then a new one "
        "(\"remind me in 20 minutes to ...\") does it.");
  // "reschedule" and "postpone" are enough by themselves. "move" and "push" are not: "move the
  // window" names no item and falls through to nullopt.
  if (named || speaks_of_todos || any_word_of(w, {"reschedule", "postpone"})) {
    std::string item = named ? "\"" + named->title + "\"" : std::string("it");
    // With these verbs "to" introduces no day: "rename buy milk to buy bread" must get the general
    // answer below.
    if (changes_date && !any_word_of(w, {"rename", "edit", "delete", "remove"}))
      return "I can't change a to-do's day from the chat, so nothing's changed: " + item +
             " is as it was. In Tasks, delete it and add it again with the new day, like \"buy milk tomorrow\".";
    return "I can't change a to-do from the chat, so nothing's changed: " + item +
           " is as it was. In Tasks, Edit and Delete are beside it, and the tick box finishes it (or say \"done with "
           "...\").";
  }
  if (note_named || any_word_of(r, {"note", "notes"}))
    return std::string(
        "I can't change a note from the chat, so nothing's changed. In Tasks, under Notes, Edit and Delete are beside "
        "it (or say \"forget ...\").");
  return std::nullopt;
}

// Answers requests that are refused or half said. The words are read from the first non-filler on,
// and nullopt means that no rule here applies.
std::optional<std::string> refusal_line(const Words& w) {
  Words r = skip_leading(w, kRefusalFillers);
  if (r.empty()) return std::nullopt;
  std::string p = join_views(r);
  std::string_view f = r[0];
  std::size_t n = r.size();
  // A note asked for ("jot down that the wifi code is 1234") holds what it is about, whatever that names.
  if (word_in_list(f, {"jot", "note", "notes"}) || (n >= 2 && f == "write" && r[1] == "down") ||
      (n >= 3 && f == "make" && r[1] == "a" && r[2] == "note") || (n >= 2 && f == "remember" && r[1] == "that"))
    return std::nullopt;
  // Built ahead because several branches return it. It quotes the request back, so "email bob
  // about lunch" suggests "Remind me to email bob about lunch in 30 minutes".
  std::string messaging = "I can't send emails or messages: I don't go into your mail or chat apps. I can remind you to, "
                          "though: say \"Remind me to " + p + " in 30 minutes\".";
  if (word_in_list(f, {"dm", "sms", "email", "e-mail", "message", "imessage", "whatsapp"})) {
    // One of these words alone, such as "message", says too little to refuse; it leaves this chain
    // and goes on to the tests below.
    if (n >= 2) return messaging;
  } else if (f == "text") {
    if (n == 1) return messaging;
    // "text" may also mean the writing on the screen, so "text bigger" is not taken for a request
    // to send something.
    if (!any_word_of(Words(r.begin() + 1, r.end()), {"size", "bigger", "smaller", "larger", "colour", "color"}))
      return messaging;
  } else if (word_in_list(f, {"send", "write", "reply", "forward"})) {
    // These verbs need a medium beside them: "write a poem" passes, "send a text to bob" is
    // refused.
    if (any_word_of(r, {"email", "e-mail", "emails", "message", "text", "sms", "imessage", "whatsapp", "dm"}))
      return messaging;
  }
  if (any_word_of(r, {"translate", "translation"}))
    return std::string("I can't translate: I work on this computer, offline, with a set list of things I understand. "
                       "Say \"What can you do?\" to see them.");
  // "open spotify" alone opens the app, as any app is opened by its name.
  const bool opens_app = n == 2 && f == "open";
  // The exception covers exactly two words. "open spotify playlist" has three, so it still gets
  // the answer about music.
  if (!opens_app && any_word_of(r, {"spotify", "playlist", "youtube", "podcast"}) &&
      any_word_of(r, {"play", "put", "start", "open", "on", "music"}))
    return std::string("I can't play your music or videos. I can dance, though: say \"Dance\".");
  if (any_word_of(r, {"bluetooth", "airdrop", "hotspot", "wifi", "wi-fi"}))
    return std::string("I can't change settings like Bluetooth. What I can do on your computer is in Help, under "
                       "\"Desktop gadgets\" (the ? at the top).");
  // Whole-message matches, so "set a timer for 5 minutes" is left alone and a bare "can you set a
  // timer", its fillers gone, is asked for the length.
  if (sequence_is(r, {"timer"}) || sequence_is(r, {"start", "a", "timer"}) || sequence_is(r, {"set", "a", "timer"}) ||
      sequence_is(r, {"start", "timer"}) || sequence_is(r, {"set", "timer"}) || sequence_is(r, {"new", "timer"}) ||
      sequence_is(r, {"start", "the", "timer"}))
    return std::string("How long should it be? Say it all at once, like \"set a timer for 5 minutes\".");
  if (sequence_is(r, {"remind"}) || sequence_is(r, {"remind", "me"}) || sequence_is(r, {"remind", "me", "to"}) ||
      sequence_is(r, {"set", "a", "reminder"}))
    return std::string("What should I remind you of, and when? Say it all at once, like \"Remind me to stretch in 20 "
                       "minutes\".");
  // n - 1 is the number of words after "add", so the list ending must take up all the rest of the
  // message.
  if (f == "add" && add_to_list_tail(Words(r.begin() + 1, r.end()), n - 1))
    return std::string("What should I add? Say it all at once, like \"Add buy milk to my list\".");
  return std::nullopt;
}

namespace {
// A word of the punctuation-free copy that stands in the typed text as it is: "httpsexamplecomping" does not (it
// was an address), so it is never echoed.
bool stands_as_typed(std::string_view word, std::string_view typed) {
  for (std::string_view token : split_white(typed)) {
    // Peels ASCII punctuation off the ends, so "(cats!)" matches "cats". Bytes from 0x80 up stop
    // the loop, which keeps multi-byte letters whole. Apostrophes stay because the cleaned words
    // keep theirs. Punctuation inside a token is kept too, and that is what makes an address
    // differ from its cleaned form.
    while (!token.empty() && static_cast<unsigned char>(token.front()) < 0x80 &&
           !is_letter_or_digit(static_cast<unsigned char>(token.front())) && token.front() != '\'')
      token.remove_prefix(1);
    while (!token.empty() && static_cast<unsigned char>(token.back()) < 0x80 &&
           !is_letter_or_digit(static_cast<unsigned char>(token.back())) && token.back() != '\'')
      token.remove_suffix(1);
    if (token == word) return true;
  }
  return false;
}
// One word that fails is enough to reject the phrase. An empty phrase passes, so the caller tests
// for that itself.
bool phrase_as_typed(std::string_view phrase, std::string_view typed) {
  for (std::string_view word : split_white(phrase))
    if (!stands_as_typed(word, typed)) return false;
  return true;
}
}  // namespace

// With c standing in for the typed text, its words are found in it as they are, so the echo check
// holds nothing back.
std::string reflection_line(ChatContext& cx, std::string_view c, const Words& w, bool asks) {
  return reflection_line(cx, c, w, asks, c);
}

// Tries sentence patterns, then "because" and "why", then a topic word, and last a general line.
std::string reflection_line(ChatContext& cx, std::string_view c, const Words& w, bool asks, std::string_view typed) {
  struct Pattern {
    std::string_view prefix;
    std::initializer_list<std::string_view> lines;
  };
  // Static, so the arrays behind the initializer_list members live as long as the table does.
  static const Pattern kPatterns[] = {
      {"i feel ", {"Why do you feel {}?", "Do you often feel {}?", "What makes you feel {}?"}},
      {"i'm ", {"How long have you been {}?", "Why do you say you're {}?", "Do you like being {}?"}},
      {"i am ", {"How long have you been {}?", "Why do you say you're {}?", "Do you like being {}?"}},
      {"i want ", {"Why do you want {}?", "What would you do with {}?", "Ooh, {}! I hope you get it."}},
      {"i need ", {"Why do you need {}?", "Would {} really help?"}},
      {"i think ", {"Why do you think {}?", "Hmm, you might be right!"}},
      {"you are ", {"What makes you think I'm {}?", "I'm {}? Aww, maybe!"}},
      {"you're ", {"What makes you think I'm {}?", "I'm {}? Aww, maybe!"}},
      {"can you ",
       {"I can't {} yet: I only know a set list of things (\"What can you do?\" shows them). I can dance, though! Want "
        "to see?"}},
  };
  // Table order decides, not the place in the sentence: in "i think i'm lost" the "i'm " entry
  // comes first and picks up "lost".
  for (const auto& pat : kPatterns) {
    std::size_t at = c.find(pat.prefix);
    if (at == std::string_view::npos) continue;
    std::string x = swap_persons(trim(c.substr(at + pat.prefix.size())));
    // Nothing after the prefix, or nine words and more, moves on to the next pattern instead of
    // ending the search; eight words are still echoed.
    if (x.empty() || split_white(x).size() >= 9) continue;
    // Checked on the words before the swap, since "your" made from "my" need not stand in the
    // typed text.
    if (!phrase_as_typed(trim(c.substr(at + pat.prefix.size())), typed)) continue;
    // The line offers a dance, so it stores the same question kind as the dance offers in small
    // talk.
    if (pat.prefix == "can you ") cx.chat().question = PendingQuestion{6, {}, std::nullopt};
    return replace_all(pick_random(cx, pat.lines), "{}", x);
  }
  // Runs after the patterns, so "because i want a cat" is answered about the cat.
  if (c.size() >= 7 && starts_with(c, "because"))
    return pick_random(cx, {"Is that the real reason?", "Ah, that makes sense.", "Hmm, I see!"});
  if (c.size() >= 3 && starts_with(c, "why"))
    return pick_random(cx, {"Why do you think?", "Great question. What's your guess?", "Hmm, maybe because pixels?"});
  // The longest word that qualifies becomes the topic, and of two equally long ones the later,
  // because the comparison is >=. It is a view, copied or filled in before this function returns.
  std::optional<std::string_view> topic;
  // The topic is a thing talked of: not a word of how often or when, nor a verb ("my dad always tells jokes" is
  // about jokes, "rain makes me sad" about rain).
  for (auto word : w)
    if (word.size() >= 4 && !is_common_word(word) && stands_as_typed(word, typed) &&
        !word_in_list(word, {"always", "never", "often", "sometimes", "usually", "really", "already", "hopefully",
                             "probably", "tomorrow", "yesterday", "today", "tonight", "later", "everything",
                             "something", "anything", "makes", "takes", "tells", "wants", "needs", "likes", "loves",
                             "hates", "keeps", "gets", "goes", "comes", "came", "went", "looks", "seems", "does", "says",
                             "thinks", "knows", "taking", "making"}) &&
        !ends_with(word, "n't") && (!topic || word.size() >= topic->size()))
      topic = word;
  if (asks || (!w.empty() && word_in_list(w[0], {"what", "when", "does", "will", "do", "is", "where", "how", "who",
                                                 "are"}))) {
    // Stored before a line is chosen, because the lines with a topic and those without both offer
    // a joke.
    cx.chat().question = PendingQuestion{8, {}, std::nullopt};
    if (topic)
      return pick_into(cx,
                       {"Hmm, {}? You've got me stumped! Want a joke instead?",
                        "That's a tricky one about {}. I'll think about it on my walk. Want to hear a joke?"},
                       *topic);
    return pick_random(cx, {"Good question! I don't know. Want to hear a joke instead?",
                            "I'm not sure! Want a joke while I think?"});
  }
  if (topic) {
    // The line is needed before the topic is filled in: the topic gets a capital just when the
    // template starts with it.
    std::string line = pick_random(cx, {"Ooh, {}! Tell me more.", "{}? That sounds interesting!",
                                        "I've never thought much about {}. What's it like?", "{}, huh? Go on..."});
    std::string t(*topic);
    // Limited to ASCII a to z, so "robots" becomes "Robots, huh? Go on..." while a word that
    // starts with a multi-byte letter is left as it is.
    if (starts_with(line, "{}") && !t.empty() && static_cast<unsigned char>(t[0]) < 0x80 && t[0] >= 'a' && t[0] <= 'z')
      t[0] = static_cast<char>(t[0] - 'a' + 'A');
    return replace_all(line, "{}", t);
  }
  return pick_random(cx, {"Interesting!", "Tell me more!", "I'm listening while I walk.", "Oh really?", "Hehe, okay!"});
}

}  // namespace zeppik::chat

/*
 * Looks after the chat's to-dos and notes: adding, ticking off, listing, forgetting and undoing,
 * plus the reading of everyday wording such as "stick milk on my list". Adding or ticking off in
 * chat changes the lists in ChatContext's block and then adds a card, whose undo record lets
 * apply_card_undo take the change back later. The wording readers at the end only cut the item's
 * words out of a message and touch no list; they compare with lower-case phrases, so their text
 * must be lower case. Numbers spoken to the user count open to-dos in list order, and listing and
 * ticking off must keep to the same count.
 */
#include "src/chat/todos.h"

#include <algorithm>

#include "src/chat/phrases.h"
#include "src/chat/reminders.h"
#include "src/chat/text.h"

namespace zeppik::chat {

// The date parser splits the words into a title and a possible day and time. If no title is left,
// as when the words are empty, there is no to-do.
std::optional<Todo> todo_from_text(std::string_view words, const LocalNow& now) {
  std::string_view w = strip_trailing(trim(words), ".!");
  DueParse p = parse_due_date(w, now);
  if (p.todo.title.empty()) return std::nullopt;
  return p.todo;
}

// Appends at the end of the list, or does nothing when the words give no to-do. run_add_todo
// relies on both.
void add_todo(ChatContext& cx, std::string_view words) {
  if (auto t = todo_from_text(words, local_now(cx.clock))) cx.block.todos.push_back(std::move(*t));
}

// Adds the card for the to-do at index. An index past the end is ignored, which is how an add that
// produced nothing ends without a card.
void save_todo_from_chat(ChatContext& cx, std::size_t index) {
  if (index >= cx.block.todos.size()) return;
  const Todo& t = cx.block.todos[index];
  LocalNow now = local_now(cx.clock);
  std::string title, detail;
  std::uint8_t state = 4;
  // A to-do with both a day and a time gets its own title and state. A time without a day falls to
  // the last case and is worded as having no date.
  if (t.date && t.time) {
    title = "To-do scheduled";
    state = 5;
    detail = todo_label(t, now) + " · in Tasks";
  } else if (t.date) {
    title = "To-do saved";
    detail = todo_label(t, now) + " · in Tasks";
  } else {
    title = "To-do saved";
    detail = t.title + " · no date · in Tasks";
  }
  add_kept_card(cx.chat(), std::move(title), state, std::move(detail), UndoRemoveTodo{t.title});
}

// Accepts a number ("2", "#2", "number 2") or words from the title. Returns the title that was
// ticked off, or nothing when no open to-do fits, in which case the list is unchanged.
std::optional<std::string> tick_off_todo(ChatContext& cx, std::string_view words) {
  std::string_view target = trim(words);
  target = strip_leading_repeated(target, "number ");
  while (!target.empty() && target[0] == '#') target.remove_prefix(1);
  std::string lower = to_lower(target);
  // Holds the places of open to-dos in the full list. With the first of three to-dos done, it is
  // {1, 2}, so "2" picks place 2, the same item that list_todos_reply numbers as 2.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < cx.block.todos.size(); ++i)
    if (!cx.block.todos[i].done) open.push_back(i);
  std::optional<std::size_t> chosen;
  std::string_view digits = lower;
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  if (all_ascii_digits(digits)) {
    auto n = parse_unsigned(digits);
    // A number outside the open list ends the search; it is not tried as words from a title.
    if (n && *n >= 1 && *n <= open.size()) chosen = open[*n - 1];
    else return std::nullopt;
  } else {
    chosen = find_todo_by_words(open, cx.block.todos, lower);
  }
  if (!chosen) return std::nullopt;
  // Copies are taken before and after, because completing changes the entry in place. Undo finds
  // the entry by its "after" copy and puts "before" back. An entry that is still open afterwards
  // is worded as one that comes round again.
  Todo before = cx.block.todos[*chosen];
  complete_todo_with_cheer(cx, *chosen);
  Todo after = cx.block.todos[*chosen];
  std::string detail = "\"" + after.title + "\"" +
                       (after.done ? " · done, in Tasks" : " · done for now; it comes round again");
  add_kept_card(cx.chat(), "To-do ticked off", 4, std::move(detail), UndoRestoreTodo{before, after});
  return after.title;
}

// The index must be valid, as it is used without a check.
void complete_todo_with_cheer(ChatContext& cx, std::size_t index) {
  complete_todo(cx.block.todos[index], local_now(cx.clock).date);
  static constexpr std::string_view kCheers[] = {"Woohoo! One down!", "Nice work!", "Crushed it!", "Checked off!"};
  float r = cx.draw();
  std::size_t i = static_cast<std::size_t>(4.0f * r);
  // A draw of exactly 1 would give 4, one past the last cheer, so it is held at 3.
  if (i > 3) i = 3;
  cx.host.play_quirk(10);
  cx.host.say_casually(kCheers[i]);
}

// The wording says "three", so the callers' kListFirstItems has to agree with it.
std::string long_list_line(std::string_view count_words, const std::vector<std::string>& first_items) {
  return std::string(count_words) + "; the first three are " + join(first_items, "; ") +
         " \u2014 the Tasks page has them all.";
}

// Open to-dos are numbered from 1 in list order, and those numbers are what tick_off_todo accepts.
// Done entries are neither counted nor numbered.
std::string list_todos_reply(const std::vector<Todo>& todos, const LocalNow& now) {
  // Only the items said are labelled: the count is enough for the rest.
  std::vector<std::string> labels;
  std::size_t open = 0;
  for (auto& t : todos) {
    if (t.done) continue;
    if (++open <= kListSaidWhole) labels.push_back(todo_label(t, now));
  }
  if (open == 0) return "Your list is empty! Add something with \"add pay rent friday to my list\".";
  if (open == 1) return "Just one thing: " + labels[0] + ".";
  std::vector<std::string> items;
  for (std::size_t i = 0; i < labels.size(); ++i) items.push_back(std::to_string(i + 1) + ". " + labels[i]);
  if (open > kListSaidWhole) {
    // Cuts the labelled items down to the first few, which needs kListFirstItems to be no greater
    // than kListSaidWhole; otherwise resize would add empty items.
    items.resize(kListFirstItems);
    return long_list_line("You have " + count_with_commas(open) + " things on your list", items);
  }
  return "On your list: " + join(items, "; ") + ". (Say \"done with 2\" to tick one off.)";
}

std::string due_soon_reply(const std::vector<Todo>& todos, const LocalNow& now) {
  CalendarDate tomorrow = add_days(now.date, 1);
  std::vector<std::string> labels;
  std::size_t due = 0;
  for (auto& t : todos) {
    // Leaves out to-dos that are done, undated or later than tomorrow. There is no lower bound, so
    // an overdue to-do that is still open is counted as well.
    if (t.done || !t.date || date_before(tomorrow, *t.date)) continue;
    if (++due <= kListSaidWhole) labels.push_back(todo_label(t, now));
  }
  if (due == 0) return "Nothing due today or tomorrow!";
  if (due > kListSaidWhole) {
    labels.resize(kListFirstItems);
    return long_list_line("You have " + count_with_commas(due) + " things due soon", labels);
  }
  return "Due soon: " + join(labels, "; ") + ".";
}

// Returns false and leaves the list alone when nothing remains after trimming. On success the new
// note is the last one, which run_add_note reads back.
bool add_note(std::vector<std::string>& notes, std::string_view text) {
  std::string_view t = strip_trailing(trim(text), ".");
  if (t.empty()) return false;
  notes.emplace_back(t);
  return true;
}

std::string list_notes_reply(const std::vector<std::string>& notes) {
  if (notes.empty())
    return "You haven't asked me to remember anything yet. Try \"remember that the dentist is on Tuesday\" "
           "(passwords go in the vault: \"open my vault\")";
  if (notes.size() > kListSaidWhole) {
    // Taking the first items by iterator needs at least kListFirstItems notes. The test above
    // ensures this as long as that constant is not above kListSaidWhole.
    std::vector<std::string> first(notes.begin(), notes.begin() + kListFirstItems);
    return long_list_line("You asked me to remember " + count_with_commas(notes.size()) + " things", first);
  }
  return "You asked me to remember: " + join(notes, "; ") + ".";
}

// Removes the first note that holds the words, compared without regard to case, and leaves later
// matches in place. Fewer than two bytes are refused, since a single letter would match almost any
// note.
bool forget_note(std::vector<std::string>& notes, std::string_view words) {
  std::string w = to_lower(trim(words));
  if (w.size() < 2) return false;
  for (auto it = notes.begin(); it != notes.end(); ++it) {
    const std::string note = to_lower(*it);
    // A two-letter name ("jo") is a whole word of the note, never a piece of one.
    if (w.size() < 3 ? word_in_list(w, split_message_words(note)) : has_phrase(note, w)) {
      // The erase makes the iterator invalid, so the loop has to end here.
      notes.erase(it);
      return true;
    }
  }
  return false;
}

void run_add_todo(ChatContext& cx, std::string_view words) {
  // The size before the add is the index the new to-do will have. If nothing was added, that index
  // is past the end and no card is made.
  std::size_t before = cx.block.todos.size();
  add_todo(cx, words);
  save_todo_from_chat(cx, before);
}

void run_tick_off_todo(ChatContext& cx, std::string_view words) {
  if (auto title = tick_off_todo(cx, words)) cx.host.say_line("Ticked off: " + *title + "!");
  else cx.host.say_line("Hmm, I couldn't find that on your list.");
}

void run_add_note(ChatContext& cx, std::string_view text) {
  // An empty note stops here, so back() below is the note just added and not an older one.
  if (!add_note(cx.block.notes, text)) return;
  const std::string& note = cx.block.notes.back();
  add_kept_card(cx.chat(), "Note saved", 4, "\"" + note + "\" · in Tasks, under Notes", UndoRemoveNote{note});
}

void run_forget_note(ChatContext& cx, std::string_view words) {
  if (!forget_note(cx.block.notes, words)) cx.host.say_line("I don't think you asked me to remember that.");
}

// Takes back the change a card stands for. The entry is looked up by its content, not its place,
// as the list may have changed since; if it is no longer there, the list entries stay as they are.
void apply_card_undo(ChatContext& cx, const CardUndo& undo) {
  // Both lists are reported as changed before any edit, whichever kind of undo follows.
  note_list_changed(cx.block, SavedList::Todos);
  note_list_changed(cx.block, SavedList::Notes);
  auto& todos = cx.block.todos;
  if (auto* u = std::get_if<UndoRemoveTodo>(&undo)) {
    // Runs from the end, because titles can repeat and new to-dos are appended: the latest open
    // one with this title goes first. The test i-- > 0 lets an unsigned index count down to 0
    // without wrapping.
    for (std::size_t i = todos.size(); i-- > 0;) {
      if (!todos[i].done && todos[i].title == u->title) {
        todos.erase(todos.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  } else if (auto* u = std::get_if<UndoRestoreTodo>(&undo)) {
    for (auto& t : todos) {
      // The whole entry must still equal the state after ticking. If it has been changed since, it
      // is left as it is.
      if (t == u->after) {
        t = u->before;
        break;
      }
    }
  } else if (auto* u = std::get_if<UndoRemoveNote>(&undo)) {
    // The same note may be saved twice, so the search starts with the newest and removes just one.
    for (std::size_t i = cx.block.notes.size(); i-- > 0;) {
      if (cx.block.notes[i] == u->text) {
        cx.block.notes.erase(cx.block.notes.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  } else if (auto* u = std::get_if<UndoCancelReminder>(&undo)) {
    // Text and due time together pick the reminder, so another with the same text at a different
    // time stays.
    std::erase_if(cx.rem().reminders, [&](const Reminder& r) { return r.text == u->text && r.due == u->due; });
    save_reminders_if_changed(cx);
  } else if (auto* u = std::get_if<UndoRestoreReminders>(&undo)) {
    restore_cancelled_reminders(cx, u->reminders);
  }
}

// Counts characters, not bytes, so a UTF-8 character is not cut in the middle. Control characters
// are dropped and do not count towards n: "a", tab, "b" with n = 2 gives "ab".
std::string printable_prefix(std::string_view text, std::size_t n) {
  std::string out;
  std::size_t taken = 0, i = 0;
  while (i < text.size() && taken < n) {
    std::size_t at = i;
    char32_t c = base::next_code_point(text, i);
    if (c < 32 || (c >= 127 && c <= 159)) continue;
    out.append(text.substr(at, i - at));
    ++taken;
  }
  return out;
}

namespace {
std::string cleaned_what(std::string_view typed, std::string_view fallback) {
  std::string_view t = strip_trailing(trim(typed), ".!");
  std::string p = printable_prefix(t, 80);
  // The second trim is needed because the cut at 80 characters may fall right after a space. If
  // nothing is left, the fallback stands in for the typed words.
  std::string out(trim(p));
  return out.empty() ? std::string(fallback) : out;
}
}  // namespace

std::string suggest_add_to_list(std::string_view typed) { return "Add " + cleaned_what(typed, "buy milk") + " to my list"; }

std::string remind_me_text(std::string_view what, unsigned when_choice) {
  // Choices 0 and 1 have their own wording; any other number means "at 5pm".
  std::string_view when = when_choice == 0 ? "in 20 minutes" : when_choice == 1 ? "in 1 hour" : "at 5pm";
  return "Remind me to " + cleaned_what(what, "stretch") + " " + std::string(when);
}

// Indices past the end are skipped, so the result can be shorter than indices and positions in the
// two need not match.
std::vector<std::string> todo_labels(const std::vector<std::size_t>& indices, const std::vector<Todo>& todos,
                                     const LocalNow& now) {
  std::vector<std::string> out;
  for (auto i : indices)
    if (i < todos.size()) out.push_back(todo_label(todos[i], now));
  return out;
}

namespace {

bool is_word_byte(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Bytes from 0x80 up belong to UTF-8 characters beyond ASCII and count as part of a word, so
  // "caf" is not a whole word in "café". The apostrophe counts too: "mum" is not whole in "mum's".
  return u >= 0x80 || c == '\'' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The phrase occurs with no letter or digit right before or after it.
bool has_whole_phrase(std::string_view text, std::string_view phrase) {
  if (phrase.empty()) return false;
  // A hit inside a longer word does not end the search. In "steak tea" the "tea" at 1 is rejected
  // and the one at 6 is accepted.
  for (std::size_t at = text.find(phrase); at != std::string_view::npos; at = text.find(phrase, at + 1)) {
    const std::size_t end = at + phrase.size();
    if ((at == 0 || !is_word_byte(text[at - 1])) && (end == text.size() || !is_word_byte(text[end]))) return true;
  }
  return false;
}

}  // namespace

std::optional<std::size_t> find_todo_by_words(const std::vector<std::size_t>& indices, const std::vector<Todo>& todos,
                                              std::string_view words) {
  // A match of whole words wins over an earlier one inside a word ("tea" is not "steak").
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass wants whole words and the second takes any match. With "Buy steak" before
    // "Tea with Ann", the word "tea" skips the steak in the first pass and finds the second entry.
    const auto contains = pass == 0 ? has_whole_phrase : has_phrase;
    for (auto i : indices) {
      if (i >= todos.size()) continue;
      std::string title = to_lower(todos[i].title);
      // Either side may hold the other: a few words of the title, or a sentence with the full
      // title in it. The minimum lengths of 3 and 4 bytes keep tiny fragments from matching. Only
      // the title is lowered here, so words must come in lower case.
      if (words.size() >= 3 && contains(title, words)) return i;
      if (title.size() >= 4 && contains(words, title)) return i;
    }
  }
  return std::nullopt;
}

// Takes open to-dos dated exactly today; overdue and undated ones are left out.
std::vector<std::string> collect_upcoming_todos(const std::vector<Todo>& todos, const LocalNow& now) {
  std::vector<std::string> out;
  for (auto& t : todos)
    if (!t.done && t.date && *t.date == now.date) out.push_back(todo_label(t, now));
  return out;
}

void clear_done_todos(std::vector<Todo>& todos) { std::erase_if(todos, [](const Todo& t) { return t.done; }); }

std::string count_with_commas(std::uint64_t count) {
  std::string digits = std::to_string(count), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in when the digits still to come are a multiple of three: 1234567 gets one with
    // 6 left and one with 3 left, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Numbers start at first, so a later page can carry on the count. "/srv/music/old/" with first 4
// becomes "4. old (in music)"; the trailing slash is removed, as the name would otherwise be
// empty.
std::vector<std::string> numbered_item_lines(const std::vector<std::string>& paths, std::uint64_t first) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < paths.size(); ++k) {
    std::string_view p = paths[k];
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    std::string_view name, parent;
    auto slash = p.rfind('/');
    if (slash == std::string_view::npos) {
      name = p;
    } else {
      name = p.substr(slash + 1);
      std::string_view dir = p.substr(0, slash);
      auto s2 = dir.rfind('/');
      parent = s2 == std::string_view::npos ? dir : dir.substr(s2 + 1);
    }
    out.push_back(std::to_string(first + k) + ". " + std::string(name) + " (in " + std::string(parent) + ")");
  }
  return out;
}


// ---------------------------------------------------------------------------------------------------------------
// The list's everyday wording.

namespace {

// The list's names, longest first where one begins another ("to-do list" before "to-do").
constexpr std::string_view kListNames[] = {
    "list of things to do", "things to do list", "to-do list", "to do list", "todo list", "todos list", "task list",
    "tasks list",          "shopping list",     "to-do's",    "to-dos",     "to dos",    "todo's",     "todos",
    "to-do",               "to do",             "todo",       "tasks",      "task",      "list"};
// The space is part of the owner, so the empty owner joins the preposition to the list name with a
// single space.
constexpr std::string_view kListOwners[] = {"my ", "the ", "our ", "me ", ""};

// Where "<word> <owner> <list name>" stands in the text: the earliest, and of those the longest.
struct ListMention {
  // Byte offsets into the searched text: begin is at the preposition and end just after the list's
  // name, so a caller can cut the item from either side.
  std::size_t begin = 0;
  std::size_t end = 0;
};

bool whole_at(std::string_view text, std::size_t at, std::size_t size) {
  const std::size_t end = at + size;
  return (at == 0 || !is_word_byte(text[at - 1])) && (end == text.size() || !is_word_byte(text[end]));
}

// Tries the combinations of preposition, owner and list name. The longest match at the same place
// matters: in "to my to-do list" the shorter "to my to-do" also fits, and taking it would leave
// "list" behind as part of the item.
std::optional<ListMention> find_list_mention(std::string_view text, std::initializer_list<std::string_view> preps) {
  std::optional<ListMention> best;
  for (std::string_view prep : preps) {
    for (std::string_view owner : kListOwners) {
      for (std::string_view name : kListNames) {
        // Without an owner, only a name with "list" in it, or the list's own one-word name, names the list
        // ("to list", "to todo", not "to do").
        if (owner.empty() && name.find("list") == std::string_view::npos &&
            !word_in_list(name, {"todo", "todos", "to-do", "to-dos", "todo's", "to-do's", "tasks"}))
          continue;
        std::string phrase = std::string(prep) + " " + std::string(owner) + std::string(name);
        for (std::size_t at = text.find(phrase); at != std::string_view::npos; at = text.find(phrase, at + 1)) {
          if (!whole_at(text, at, phrase.size())) continue;
          const std::size_t end = at + phrase.size();
          if (!best || at < best->begin || (at == best->begin && end > best->end)) best = ListMention{at, end};
          // Later places of the same phrase cannot beat its first whole one, so the search for
          // this phrase ends.
          break;
        }
      }
    }
  }
  return best;
}

// The word must be followed by a space and more text, so "add" alone and "address" do not count as
// the verb "add". The first word of the list that fits decides, and the result is a view into
// text.
std::optional<std::string_view> after_word_prefix(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words)
    if (text.size() > w.size() && starts_with(text, w) && text[w.size()] == ' ') return trim(text.substr(w.size() + 1));
  return std::nullopt;
}

// Leading colons, dashes and commas that stand between a list's name and its item ("add to my list: milk").
std::string_view skip_marks(std::string_view s) {
  s = trim(s);
  while (!s.empty() && (s.front() == ':' || s.front() == '-' || s.front() == ',')) s = trim(s.substr(1));
  return s;
}

// Pronouns and fillers name no item by themselves. Refusing them keeps "add it to my list" from
// making a to-do called "it".
bool names_nothing(std::string_view item) {
  return item.empty() || word_in_list(item, {"it", "that", "this", "them", "something", "stuff", "things", "a thing",
                                             "something else", "one", "this one", "that one", "me", "us", "you",
                                             "him", "her", "everyone", "everything", "all"});
}

// The words of an item once the courtesy and the list's own words around it are gone.
std::optional<std::string> item_words(std::string_view words) {
  std::string item = clean_item(without_courtesy(skip_marks(words)));
  if (names_nothing(item)) return std::nullopt;
  return item;
}

}  // namespace

std::string_view without_courtesy(std::string_view text) {
  std::string_view s = trim(strip_trailing(trim(text), "!.?,"));
  // Courtesies stack in no fixed order, so the passes repeat until one removes nothing. "oh can
  // you please add milk" loses "oh", then "can you", then "please", one per pass. Each removal
  // shortens the text, so the loop ends.
  for (bool again = true; again;) {
    again = false;
    for (std::string_view p : {"please ", "pls ", "plz ", "can you ", "could you ", "would you ", "can u ", "could u ",
                               "would u ", "will you ", "will u ", "just ", "oh ", "and "})
      if (starts_with(s, p)) s = trim(s.substr(p.size())), again = true;
    for (std::string_view e : {" please", " pls", " plz", " thanks", " thank you", " ta", " cheers", " for me", " now",
                               " thx", " mate", " zeppik", " x"})
      if (s.size() > e.size() && ends_with(s, e))
        s = trim(strip_trailing(trim(s.substr(0, s.size() - e.size())), "!.?,")), again = true;
  }
  return s;
}

// Handles three orders: list first ("to my list add milk"), item first ("add milk to my list") and
// item last ("add to my list: milk"). Returns nothing when no list is named, so "put the kettle
// on" is not taken for a to-do.
std::optional<std::string> todo_add_words(std::string_view text) {
  std::string_view t = without_courtesy(text);
  const std::initializer_list<std::string_view> kVerbs = {"add", "ad", "stick", "put", "pop", "bung", "chuck",
                                                                     "write", "throw", "slap", "whack", "shove"};
  // "to my list add milk", "on my list put phone the bank".
  for (std::string_view lead : {"to", "on", "onto", "for"}) {
    auto m = find_list_mention(t, {lead});
    // The list has to open the sentence here. A mention further on belongs to the item-first order
    // below.
    if (!m || m->begin != 0) continue;
    std::string_view rest = skip_marks(t.substr(m->end));
    if (auto item = after_word_prefix(rest, kVerbs)) return item_words(*item);
  }
  auto body = after_word_prefix(t, kVerbs);
  if (!body) return std::nullopt;
  const bool add = starts_with(t, "add ") || starts_with(t, "ad ");
  auto m = add ? find_list_mention(*body, {"to", "on", "onto", "in", "into"})
               : find_list_mention(*body, {"on", "onto", "to", "in"});
  if (!m) return std::nullopt;
  std::string_view before = trim(body->substr(0, m->begin));
  std::string_view after = without_courtesy(skip_marks(body->substr(m->end)));
  // "add to my list: buy stamps": the item comes after the list's name.
  if (before.empty()) return item_words(after);
  // What stands before the list is the item, and words after the list follow it behind a full
  // stop: "add call mum to my list tomorrow" gives "call mum. tomorrow".
  auto item = item_words(before);
  if (!item) return std::nullopt;
  // Words after the list's name are its day or time ("add call mum to my list tomorrow").
  if (!after.empty()) *item += ". " + std::string(after);
  return item;
}

// Cuts the item out of a request to tick something off. Without one of the verbs, only the listed
// "i've finished" kinds of opening count.
std::optional<std::string> todo_tick_words(std::string_view text) {
  std::string_view t = without_courtesy(text);
  const std::initializer_list<std::string_view> kVerbs = {"cross", "strike", "tick", "check", "scratch",
                                                                     "knock", "mark"};
  auto body = after_word_prefix(t, kVerbs);
  if (!body) {
    // "i've finished the ironing", "i have done the ironing".
    if (auto rest = strip_first_prefix(t, {"i've finished ", "ive finished ", "i have finished ", "i've completed ",
                                           "ive completed ", "i have completed ", "i've done ", "ive done ",
                                           "i have done ", "just finished ", "i just finished "}))
      return item_words(*rest);
    return std::nullopt;
  }
  std::string_view b = *body;
  if (starts_with(t, "mark ")) {
    // "mark buy milk as done", "mark the ironing done".
    for (std::string_view e : {" as done", " as complete", " as completed", " as finished", " done", " complete",
                               " completed", " finished", " off", " as ticked off"})
      if (ends_with(b, e)) return item_words(b.substr(0, b.size() - e.size()));
    return std::nullopt;
  }
  // "cross off buy milk", "strike off the ironing", "cross out the ironing" ("check out" is no tick).
  const bool out_too = starts_with(t, "cross ") || starts_with(t, "strike ") || starts_with(t, "scratch ");
  // Here "off" or "out" comes before the item. "cross off buy milk from my list" gives "buy milk
  // from my list", and the mention of the list is then cut away, leaving "buy milk".
  if (auto rest = out_too ? after_word_prefix(b, {"off", "out"}) : after_word_prefix(b, {"off"})) {
    std::string_view r = *rest;
    if (auto m = find_list_mention(r, {"on", "from", "in", "off"})) r = r.substr(0, m->begin);
    return item_words(r);
  }
  // "cross buy milk off", "strike buy milk off my list".
  if (auto m = find_list_mention(b, {"off", "off of", "from", "out of"})) return item_words(b.substr(0, m->begin));
  // Last comes the form with no list named, as in "tick buy milk off". A closing "out" counts only
  // for the verbs that allow it.
  for (std::string_view e : {" off", " out"})
    if (ends_with(b, e) && (out_too || e == " off")) return item_words(b.substr(0, b.size() - e.size()));
  return std::nullopt;
}

// Needs both a removing verb and a mention of the list, so "delete the photo" gives nothing.
std::optional<std::string> todo_removal_words(std::string_view text) {
  std::string_view t = without_courtesy(text);
  auto body = after_word_prefix(t, {"remove", "delete", "get rid of", "take", "scrap", "bin", "drop", "erase", "ditch",
                                    "lose", "wipe", "cut", "clear"});
  if (!body) return std::nullopt;
  // After "take", the words "on" and "in" do not lead to the list: "take notes on my tasks" is not
  // a request to remove anything.
  auto m = starts_with(t, "take ") ? find_list_mention(*body, {"off", "off of", "out of", "from"})
                                   : find_list_mention(*body, {"from", "off", "off of", "on", "in", "out of"});
  if (!m) return std::nullopt;
  std::string_view item = trim(body->substr(0, m->begin));
  // "delete the milk one from my tasks".
  for (std::string_view e : {" one", " item", " task", " to-do", " todo", " thing"})
    if (item.size() > e.size() && ends_with(item, e)) item = trim(item.substr(0, item.size() - e.size()));
  return item_words(item);
}

// Cuts the subject out of a statement such as "the ironing is done". No list is consulted, so the
// words may name nothing on it; open_todo_named can tell.
std::optional<std::string> todo_done_statement_words(std::string_view text) {
  std::string_view t = without_courtesy(text);
  for (std::string_view e : {" is done", " is finished", " is complete", " is completed", "'s done", "'s finished",
                             " has been done", " is done now", " is sorted", " is all done", " are done"})
    if (t.size() > e.size() && ends_with(t, e)) return item_words(t.substr(0, t.size() - e.size()));
  return std::nullopt;
}

bool asks_for_todo_list(std::string_view text) {
  std::string_view t = without_courtesy(text);
  return has_any_phrase(t, {"left on my list", "left on the list", "left on my to", "left on my todo",
                            "left on my tasks", "what's left to do", "whats left to do", "what is left to do",
                            "what do i have on", "what have i got on", "what've i got on", "what have i got to do",
                            "what do i need to do", "what do i still have to do", "what have i still got to do",
                            "my todos", "my to-dos", "my to dos", "my todo's", "my to do's", "read me my list",
                            "read my list", "read out my list", "anything on my list", "what's on my plate",
                            "whats on my plate"});
}

// Returns a place in the full list, not a position among the open to-dos. The words are lowered
// here because find_todo_by_words lowers only the titles.
std::optional<std::size_t> open_todo_named(const std::vector<Todo>& todos, std::string_view words) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < todos.size(); ++i)
    if (!todos[i].done) open.push_back(i);
  return find_todo_by_words(open, todos, to_lower(clean_item(words)));
}

}  // namespace zeppik::chat

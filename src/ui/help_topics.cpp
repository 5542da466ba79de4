/*
 * Holds the fixed help texts and answers questions about them: which topics match a search, which
 * group a topic belongs to and how a clicked example is sent. A search splits the text into words,
 * tests them against each topic and returns indexes into the table, which the page then uses for
 * grouping and drawing. Titles and phrases also serve as keys, since help_topic_group and
 * example_sends_at_once compare them with literals of their own; rewording one in the table means
 * rewording it there too. Apart from constant tables built on first use, nothing is kept between
 * calls.
 */
#include "src/ui/help_topics.h"

#include <algorithm>
#include <array>

#include "src/base/text.h"

namespace zeppik::ui {

using base::split_white_space;
using base::to_lower;

// Built on the first call and never changed after, so references to entries and the indexes from
// search_help_topics stay good for the rest of the run. The order here is the order of the cards
// within a group, and moving an entry changes its index but nothing else, as no index is written
// down anywhere in this code.
const std::vector<CapabilityEntry>& capability_table() {
  // Each entry is filled by position: title, description, examples, permission, helper,
  // say_at_once. The last two are both bool, so swapping them still compiles. "true, false" is a
  // helper whose examples all go to the chat box first; "false, true" is a fun topic whose
  // examples may be said at once. An empty description, example list or permission simply leaves
  // that part off the card.
  static const std::vector<CapabilityEntry> table = {
      {"Modes", "", {"Work mode", "Play mode", "Companion mode", "What mode are you in?"}, "", true, true},
      {"Your day", "", {"Brief me", "Wrap up my day", "How long have I worked today?"}, "", true, true},
      {"Reminders and timers",
       "Parts of the day are set hours: morning 9:00, afternoon 15:00, evening 19:00, tonight 20:00.",
       {"Remind me to stretch in 20 minutes", "Remind me at twenty past three to ring the vet", "Wake me at 3pm",
        "Start a work timer", "Remind me to drink water"},
       "", true, true},
      {"To-dos", "",
       {"Add buy milk to my list", "Add pay rent friday to my list", "Remind me to send the invoice friday 3pm",
        "Add water the plants every monday to my list", "What's due?", "What's on my list?", "Done with buy milk"},
       "", true, true},
      {"Notes", "", {"Remember that the spare key is under the mat", "What do you remember?"}, "", true, true},
      {"Vault: passwords, kept encrypted",
       "\"Log me into github\" opens the login's website in your browser (Chromium, Chrome, Firefox, Brave, Edge, "
       "Vivaldi or GNOME Web) and fills in its username and password on that site only, once you turn it on in the "
       "vault's Settings. I read the page through the browser's accessibility tree, which browsers show when your "
       "desktop's assistive technologies are on; without it I type the login into the browser's window, stopping "
       "if you click away.",
       {"Open my vault", "Save a password", "Log me into github"}, "", true, true},
      {"Calendar and meetings",
       "I read the calendars of GNOME Calendar and Evolution, and any .ics file or calendar address (webcal:// or "
       "https://, one a line in addresses.txt) you put in ~/.local/share/Zeppik/Calendars.",
       {"Watch my calendar", "What's my next meeting?", "Join my meeting"}, "", true, true},
      {"Breaks and wellbeing", "", {"Eye breaks on", "I drank water", "How much water today?", "My mood"}, "", true,
       true},
      {"Focus", "", {"Focus for 45 minutes", "Work mode", "Companion mode"}, "", true, true},
      {"Close and quit apps",
       "Out comes a bow and arrow (or a slingshot or a rifle: pick one in Settings, or say \"use the slingshot\"): a "
       "shot at the window's X and it closes. Exiting closes every window, then quits the app. If it asks to save, "
       "I shoot the button you asked for, or ask you which (apps that show their buttons to the desktop's "
       "accessibility tree, as GTK and Qt apps do).",
       {"Close gedit", "Exit my gedit", "Exit and save my gedit", "Close gedit without saving",
        "Shoot the cancel button", "Use the slingshot", "Close Terminal with the rifle"}, "", true, false},
      {"Tidy your windows",
       "A fishing rod reels a window down to the taskbar, a shove snaps windows side by side, a foot pump makes one "
       "fill the screen, and a lasso yanks one to the front.",
       {"Minimize Firefox", "Clear my screen", "Hide everything but Firefox", "Tidy my windows",
        "Make Firefox the main window", "Put Firefox and Terminal side by side", "Snap Terminal to the left",
        "Make Firefox bigger", "Make Firefox smaller", "Bring Terminal to the front"},
       "", true, false},
      {"Desk setups",
       "Save the windows you have open under a name (a camera flash, rolled up into a blueprint), and get them all "
       "back later: the apps opened and every window waved into its spot, the rest reeled down to the taskbar.",
       {"Save my windows as coding", "Set up for coding", "Set up for coding but keep the rest", "My setups",
        "Delete my coding setup"},
       "", true, false},
      {"Desktop gadgets",
       "A camera for screenshots (saved in your Pictures), coffee to keep the computer awake, a flashlight to find "
       "the pointer, a filing cabinet of what you opened lately, a magnifying glass that copies a colour's hex code.",
       {"Take a screenshot", "Keep my computer awake for 2 hours", "Let my computer sleep", "Where's my cursor?",
        "I'm stepping away", "Lock the screen", "What was I working on?", "What colour is this?"},
       "", true, false},
      {"Tidy up and present",
       "A broom sweeps Desktop screenshots into a Screenshots folder, or month-old downloads into Old Downloads "
       "(moved, never deleted; \"put it back\" undoes it). Presenting hides the clutter till you're done; desktop "
       "icons I can't move on Linux.",
       {"Tidy my desktop", "Tidy my downloads", "Put it back", "Get ready to present", "Done presenting"}, "", true,
       false},
      {"Stickies, timers and the spotlight",
       "A sticky note slapped on the screen (it stays till you take it down), a timer, and a spotlight that dims "
       "everything but one window.",
       {"Stick a note: call the bank", "Remove sticky 1", "Clear the stickies", "Set a timer for 10 minutes",
        "Spotlight Firefox", "Spotlight whatever I'm using", "Spotlight off"},
       "", true, false},
      {"Your computer", "Volume with a big dial (or tape over a speaker to mute), dark mode, finding files and folders.",
       {"Volume down", "Set the volume to 30", "Mute my computer", "Dark mode on", "Find my resume",
        "Open my downloads folder"},
       "", true, true},
      {"API calls from tasks",
       "In Tasks, the bolt on a task with a time sets up a web call made when it's due (a webhook every Monday at 9, "
       "say): the method, the https address, headers and a body, with keys from your vault. Straight from this "
       "computer to that address; only the status comes back.",
       {}, "", true, true},
      {"API calls from the chat",
       "Call an API there and then and see what it answers: a task's call by its name, or one typed out (the method, "
       "the https address, a body; \"with key\" and a vault item's name for a key). The reply's shown in the chat, "
       "never kept.",
       {"Call the standup hook", "GET https://api.github.com/zen",
        "POST https://example.com/hook {\"text\": \"hi\"} with key Team API key"},
       "", true, false},
      {"Talk instead of typing",
       "Click the mic beside the message box, say it, and click the mic again: it's sent like a typed message. "
       "Speech recognition in US English, on this computer only; nothing is recorded or sent anywhere.",
       {}, "A microphone", true, true},
      {"Little tools", "", {"Start a stopwatch", "5 miles in km", "Flip a coin", "Should I have tea or coffee?"}, "",
       true, true},
      {"Again, or try now", "Repeat the last fun thing, or try your last request again.", {"Again", "Try it now"}, "",
       true, true},
      {"Moves", "", {"Dance!", "Show me your moves", "Do the backslide", "Thumbs up", "Fly", "Swing it!", "Go home"},
       "", false, true},
      {"Lasso (from home)",
       "From home they lasso a nearby window and pull it closer. Desktop icons are out of reach on Linux.",
       {"Throw your lasso", "Lasso Firefox", "Lasso an icon"}, "", false, true},
      {"From home: flashlight and telescope",
       "At home, the screens go dark and their flashlight beam sweeps over your monitors to find an animal (a "
       "jaguar? a squirrel?), or a round telescope lens drifts across your windows, showing their text twice the "
       "size.",
       {"Shine your flashlight", "Look through your telescope"}, "", false, true},
      {"Moments", "A trip (and a toot), a stone that bounces and cracks the screen (maybe the other one), a skydive "
                  "across your monitors.",
       {"Trip", "Throw a stone", "Skydive"}, "", false, true},
      {"Clicking the character",
       "Click once and they tell you what is next (a meeting soon, or what is due). Right-click for a menu: chat, "
       "tasks, a reminder, a timer, focus, quiet mode, the mode you are in, settings, hide and quit. Double-click to "
       "open the chat (again to close it). Hold the button down on them to pet them. Drag to pick them up (and throw "
       "them). Rub the pointer gently over them to pet them. Press Esc twice on them (within 5 seconds) to quit; "
       "everything is saved first.",
       {}, "", true, true},
      {"Your own show",
       "Write a set in a few lines of text and they perform it: walking, hopping, flipping, saying lines, with "
       "scenery, music and jumps onto your windows. Say a set's name with \"my show\" to play that one.",
       {"Run my show", "Play my show", "Run my show gala night", "Run my show fancy dinner",
        "Run my show surprise party", "Run my show haunted house", "Run my show talent night", "Run my show wedding",
        "Run my show road trip", "Run my show cereal heist"},
       "", false, true},
      {"Games", "", {"Play a game", "Hide and seek", "Play fetch"}, "", false, true},
      {"Weather", "", {"Make it snow", "Make it rain", "Stop the weather"}, "", false, true},
      {"Friends and looks", "", {"Get a dog", "Invite a friend", "Wear a top hat"}, "", false, true},
      {"Chat", "", {"Tell me a joke", "Tell me a riddle", "Tell me a story"}, "", false, true},
  };
  return table;
}

// The helper flag decides first, then the title. "Games" is no helper and gives 2, "To-dos" is on
// the list below and gives 0, and "Focus" is a helper that isn't on it and gives 1. The page runs
// through groups 0 to 2, so a value beyond 2 would keep a topic from being drawn.
std::uint8_t help_topic_group(const CapabilityEntry& e) {
  // These must equal the table's titles letter for letter. A title that is reworded in just one of
  // the two places moves its topic to group 1 without any error. The size is written out, so a
  // seventh title needs it raised.
  static const std::array<std::string_view, 6> everyday = {"Your day", "Modes", "Reminders and timers",
                                                           "To-dos", "Notes", "Breaks and wellbeing"};
  if (!e.helper) return 2;
  return std::find(everyday.begin(), everyday.end(), e.title) != everyday.end() ? 0 : 1;
}

// The default takes 2 and anything above it, so an out-of-range group still gets a title.
std::string_view help_group_title(std::uint8_t group) {
  switch (group) {
    case 0: return "Everyday";
    case 1: return "More helpers";
    default: return "Just for fun";
  }
}

// Two of these texts explain the mark that example_chip_label puts on a chip. If the rule in
// example_sends_at_once changes, the wording here has to follow. As with the titles, the default
// covers 2 and above.
std::string_view help_group_intro(std::uint8_t group) {
  switch (group) {
    case 0:
      return "Click an example to say it, or type your own way of putting it: when I understand, I stop and see to "
             "it. Ones ending in \u2026 change something of yours, so they go in the chat box first: check it, then "
             "press Return.";
    case 1:
      return "Your computer, apps and windows, the vault and more. Examples ending in \u2026 go in the chat box "
             "first, so you can change the app's name.";
    default: return "More on the Fun tab, under Games and Moves and Shows.";
  }
}

// "  Dark MODE " gives "dark" and "mode". Blank text gives an empty list, which help_topic_matches
// takes as a match for any topic.
std::vector<std::string> help_search_words(std::string_view text) {
  std::vector<std::string> out;
  // The words are views into the lowered text, which must outlive them.
  const std::string lower = to_lower(text);
  for (std::string_view w : split_white_space(lower)) {
    // Copies each word into a string of its own, so the result outlives the lowered text. An empty
    // word would be found in any topic and narrow nothing, so it is left out.
    if (!w.empty()) out.emplace_back(w);
  }
  return out;
}

// Words are looked for as plain pieces of text, not as whole words: "art" finds "Start a work
// timer". They may come in any order and from different fields, so "resume volume" finds "Your
// computer", with the first word in an example and the second in the description. With no words at
// all the answer is true.
bool help_topic_matches(const CapabilityEntry& e, const std::vector<std::string>& words) {
  // The blanks between the parts keep a match from running across a border. Without them "Work
  // mode" followed by "Play mode" would contain "modeplay"; as a search word has no white space in
  // it, it can't reach over a blank.
  std::string all = e.title + " " + e.description + " ";
  for (std::size_t i = 0; i < e.examples.size(); ++i) {
    if (i) all += ' ';
    all += e.examples[i];
  }
  all += " " + e.permission;
  // The words are expected in lower case already, as help_search_words returns them. A caller that
  // passes its own words must lower them first, or a capital letter would find nothing.
  const std::string lower = to_lower(all);
  return std::all_of(words.begin(), words.end(), [&](const std::string& w) { return lower.find(w) != std::string::npos; });
}

// The text is split once and the words are then tried on each topic. The page calls this on each
// frame it draws the Help pane, and every call joins and lowers the text of all topics again, so
// work added to the match is repeated that often. An empty result makes the page show
// kHelpNoMatchLine.
std::vector<std::size_t> search_help_topics(std::string_view text) {
  const std::vector<std::string> words = help_search_words(text);
  std::vector<std::size_t> out;
  const auto& table = capability_table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    // The position is stored rather than the entry, so the result is in rising order and the page
    // can look up each topic without copying it.
    if (help_topic_matches(table[i], words)) out.push_back(i);
  }
  return out;
}

// Three tests, each of which can send the example to the chat box: the topic's flag, the list of
// exact phrases, then the pieces of text that mark a key or a web call. "Dark mode on" passes all
// three and is said at once. "Log me into github" passes the first two, but its lowered form
// contains "log me into", so it goes to the box.
bool example_sends_at_once(const CapabilityEntry& e, std::string_view example) {
  // Compared whole and with case, unlike the pieces below. A phrase reworded in the table no
  // longer matches here and would be sent at once, unless its topic's flag or one of the pieces
  // stops it.
  static const std::array<std::string_view, 4> changes_data = {"I drank water", "Eye breaks on", "Done with buy milk",
                                                               "Remind me to drink water"};
  // Settles it for the whole topic, so a new example added to such a topic goes to the box without
  // being listed here.
  if (!e.say_at_once) return false;
  if (std::find(changes_data.begin(), changes_data.end(), example) != changes_data.end()) return false;
  // A phrase with a vault key or a web call goes to the box, where the user sees what would be sent.
  const std::string lower = to_lower(example);
  // Written in lower case because they are looked for in the lowered example, at any position in
  // it. The blank that ends "call the " keeps "call them" from counting.
  for (std::string_view risky : {"with key", "http://", "https://", "call the ", "log me into"}) {
    if (lower.find(risky) != std::string::npos) return false;
  }
  return true;
}

// Asks the same function that decides the click, so the mark on a chip and what a click does can't
// disagree. In "Close and quit apps", "Close gedit" becomes "Close gedit…", while "Dark mode on"
// in "Your computer" stays as it is. The mark is for display: the page puts the bare phrase into
// ExampleClick.
std::string example_chip_label(const CapabilityEntry& e, std::string_view example) {
  std::string s(example);
  if (!example_sends_at_once(e, example)) s += "\u2026";
  return s;
}

// Built once on first use, like the topic table. The search doesn't look in here, so a word found
// only in these bullets counts as no match, and the sections disappear as soon as the search holds
// a word. The bullet sign is added when the page draws them, so the texts go without one.
const std::vector<HelpListSection>& help_start_sections() {
  static const std::vector<HelpListSection> sections = {
      {"Modes and Mute",
       {"Companion: I wander your screen and keep you company, with a surprise now and then.",
        "Work: I sit at my desk and help, with no shows, games or surprises unless you ask. Switching to Work stops "
        "anything that's on.",
        "Play: shows, games and surprises come more often.",
        "Want me quiet? That's Work mode: no chatter, tricks or surprises (reminders still come). During focus time "
        "and meetings I'm quiet by myself, in any mode.",
        "Mute turns off only my voice and sounds. The speaker button at the top, Home, or Ctrl+Alt+M from any app.",
        "The mode's always at the top of this window. Home says what it means, with Mute in words."}},
      {"Something not working?",
       {"Closing apps or moving windows does nothing: that needs a window manager that keeps a window list (most "
        "desktops do).",
        "No sound: check Mute (the speaker at the top) and Settings \u203a Companion \u203a Sound; speech needs "
        "espeak-ng.",
        "On GNOME on Wayland I see only some windows until my GNOME Shell extension is on: gnome-extensions enable "
        "zeppik-windows@zeppik.quorvane.com, then log in again.",
        "Zeppik's gone from the screen: the tray icon \u203a Show companion, or Ctrl+Alt+W.",
        "I didn't understand something: I know a set list of things. Try an example below, or say \"what can you "
        "do?\"."}},
  };
  return sections;
}

}  // namespace zeppik::ui

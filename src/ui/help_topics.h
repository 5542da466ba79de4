#pragma once
// What the character understands, as the Help page lists it: the fixed table of topics with their example
// phrases, the three groups they are shown under, the word search over them, and how a clicked example is sent.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeppik::ui {

struct CapabilityEntry {
  std::string title;
  std::string description;
  std::vector<std::string> examples;
  std::string permission;  // what the desktop must allow first; empty when nothing
  bool helper = true;      // an everyday or desktop helper (false: the fun ones)
  bool say_at_once = true; // a click on an example may send it straight away
};

// The 31 topics, in the order the page shows them within their groups.
const std::vector<CapabilityEntry>& capability_table();

// 0 "Everyday", 1 "More helpers", 2 "Just for fun".
std::uint8_t help_topic_group(const CapabilityEntry& e);
std::string_view help_group_title(std::uint8_t group);
std::string_view help_group_intro(std::uint8_t group);

// The search words: the text lower-cased and split at white space.
std::vector<std::string> help_search_words(std::string_view text);
// Every word occurs in the topic's title, description, examples and permission (joined by blanks, lower-cased).
bool help_topic_matches(const CapabilityEntry& e, const std::vector<std::string>& words);
// Indexes into capability_table() of the matching topics, in table order; all of them for a blank text.
std::vector<std::size_t> search_help_topics(std::string_view text);

// A click on an example chip.
struct ExampleClick {
  std::string phrase;
  bool send_now = false;
  bool operator==(const ExampleClick&) const = default;
};
// Whether an example of this entry is sent at once: never for the examples that change the user's data or
// carry a vault key or a web call, which go into the chat box first.
bool example_sends_at_once(const CapabilityEntry& e, std::string_view example);
// The chip's label: the example, with "…" when it goes into the chat box first.
std::string example_chip_label(const CapabilityEntry& e, std::string_view example);

// The start material shown while the search is blank.
struct HelpListSection {
  std::string title;
  std::vector<std::string> bullets;
};
const std::vector<HelpListSection>& help_start_sections();

inline constexpr std::string_view kHelpNoMatchLine =
    "Nothing about that here yet. Try asking me anyway: I might know it!";

}  // namespace zeppik::ui

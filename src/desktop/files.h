#pragma once
// Files, apps and screenshots: which found paths could run, the order and filter of a file search's matches, the
// found-files list the user picks from by number, the screenshot names, and window matching by an application word.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace zeppik::desktop {

// At most this many found files are kept from one search.
inline constexpr std::size_t kMostFoundFiles = 5;

inline constexpr std::string_view kNoSuchFoundFileLine = "I don't have that one. Ask me to find something first!";
inline constexpr std::string_view kRevealedProgramLine =
    "That one is a program or a script, so I've shown it in your file manager instead of opening it. Open it "
    "yourself if it's yours.";
inline constexpr std::string_view kFoundHeading = "Here's what I found";
inline constexpr std::string_view kFoundNothingLine = "I couldn't find anything like that.";

// True when the path lies inside an application bundle (".app/") or its extension (the text after the last full
// stop of the file name, any capitals) names a program, a script, an installer or a launcher.
bool is_program_or_script(std::string_view path);

// True when opening the file could run something: is_program_or_script, or a regular file with an execute bit.
bool could_run(const std::filesystem::path& path);

// A search's matches as the user gets them: lines inside settings, hidden, node_modules or target folders dropped,
// the rest stably sorted by their number of path components (fewest first), the first five kept.
std::vector<std::string> rank_found_paths(std::vector<std::string> paths);

// The search's matches from the walker's output: the lines (a carriage return before a line feed removed), ranked.
std::vector<std::string> found_paths_from_lines(std::string_view lines);

// The line that lists found files: heading ": " then "n. name (in folder)" joined by "; " and the hint to open
// one; or the empty line when there are none.
std::string numbered_items_line(const std::vector<std::string>& paths, std::string_view heading,
                                std::string_view empty_line);

// What opening found file number n (counted from 1; 0 is the first too) comes to.
struct FoundFileOpening {
  enum Kind { missing, reveal, open } kind = missing;
  std::string path;    // the file (open), or the folder that holds it (reveal)
};
FoundFileOpening open_found_file_plan(const std::vector<std::string>& found, uint64_t number);

// One path per display for a screenshot of every display at once: "Zeppik Screenshot <date>.png", then
// "Zeppik Screenshot <date> (k).png" for display k >= 2, all in `folder`.
std::vector<std::filesystem::path> screenshot_paths(const std::filesystem::path& folder, std::string_view date_text,
                                                    std::size_t count);

// Every three bytes followed by 255.
std::vector<uint8_t> rgb_to_rgba(const std::vector<uint8_t>& rgb);

// The recent-files listing's lines without settings, hidden, node_modules, target or bundle paths, at most `most`.
std::vector<std::string> recent_path_lines(std::string_view output, std::size_t most);
// Pairs each path with the value at its place; missing values are `fallback`, "(null)" becomes empty.
std::vector<std::pair<std::string, std::string>> pair_paths_with_values(const std::vector<std::string>& paths,
                                                                        const std::vector<std::string>& values,
                                                                        std::string_view fallback);

// The first window (front to back) whose application matches the word: through the word's application kind
// (code editor, mail, browser, terminal) by exact name, or by the name containing the word, or by a name longer
// than two characters contained in the word. An empty word gives the first window.
std::optional<WindowInfo> match_app_window(const WindowList& windows, std::string_view word);

}  // namespace zeppik::desktop

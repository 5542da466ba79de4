#pragma once
// The broom's file work: screenshots from the Desktop into Desktop/Screenshots, month-old downloads into
// Downloads/Old Downloads, and putting the last tidy back. Nothing is ever deleted or overwritten: items are only
// renamed within their own folder tree, a clash gets a numbered name, and put-back touches only items inside those
// two folders. Presentation mode changes the desktop's icon setting. Runs on a worker thread.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/result.h"

namespace zeppik::tools {

struct TidyMove {
  std::filesystem::path from;
  std::filesystem::path to;
  friend bool operator==(const TidyMove&, const TidyMove&) = default;
};

enum class BroomJob : uint8_t { end_presentation = 0, start_presentation = 1, tidy_desktop = 2, tidy_downloads = 3,
                                put_back = 4 };

// The folders a tidy works in and the log of the last tidy.
struct TidyPlaces {
  std::filesystem::path desktop;
  std::filesystem::path downloads;
  std::filesystem::path log_file;  // last-tidy.txt in the data folder
};

struct BroomResult {
  BroomJob job = BroomJob::tidy_desktop;
  std::vector<TidyMove> moves;         // a tidy's moves
  std::optional<std::string> failure;  // a tidy that could not list or create its folder
  uint32_t put_back = 0;
  uint32_t failed = 0;
  // Presentation mode: the desktop's icon setting as it was before hiding them (a start that worked), and whether
  // a failure is the desktop having no icons to hide.
  std::optional<std::string> icons_kept;
  bool not_available = false;
};

inline constexpr const char* kScreenshotsFolder = "Screenshots";
inline constexpr const char* kOldDownloadsFolder = "Old Downloads";

bool is_screenshot_name(std::string_view name);
// The numbered name of a clash: "a.png" with 2 gives "a 2.png"; a leading dot is no extension.
std::string numbered_name(std::string_view name, int n);
// Moves each path into `destination` (made when missing) under its own name or the first free numbered one.
Result<std::vector<TidyMove>> move_into(const std::filesystem::path& destination,
                                        const std::vector<std::filesystem::path>& paths);

// The log: one line per move, "from<TAB>to<LF>", with backslash, tab, line feed and carriage return escaped.
std::string tidy_log_text(const std::vector<TidyMove>& moves);
std::vector<TidyMove> parse_tidy_log(std::string_view text);
std::vector<TidyMove> read_last_tidy(const std::filesystem::path& log_file);
Result<void> write_last_tidy(const std::filesystem::path& log_file, const std::vector<TidyMove>& moves);

// Whether a logged move lies inside the two tidy folders (and may be undone).
bool move_is_confined(const TidyMove& m, const TidyPlaces& places);

// The whole job; a tidy that moved something writes the log itself, so a stopped broom still leaves its record.
BroomResult broom_job(BroomJob job, const TidyPlaces& places, std::chrono::system_clock::time_point now);

// Presentation mode: starting reads the desktop's icon setting and hides the icons; ending puts `kept` back.
BroomResult presentation_job(Platform& platform, BroomJob job, const std::optional<std::string>& kept);

// What the character says about a finished job.
std::string broom_result_line(const BroomResult& r);

}  // namespace zeppik::tools

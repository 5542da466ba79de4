#pragma once
// The broom's file work: screenshots from the Desktop into Desktop/Screenshots, month-old downloads into
// Downloads/Old Downloads, and putting the last tidy back. Nothing is ever deleted or overwritten: items are only
// renamed within their own folder tree, a clash gets a numbered name, and put-back touches only items inside those
// two folders. Presentation mode changes the desktop's icon setting. Runs on a worker thread.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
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

// The folders a tidy works in and the log of the tidies not yet put back.
struct TidyPlaces {
  std::filesystem::path desktop;
  std::filesystem::path downloads;
  std::filesystem::path log_file;      // last-tidy.txt in the data folder
  std::filesystem::path journal_file;  // the running tidy's journal; empty: tidy-journal.txt beside the log
};

// Which folder a tidy swept.
enum class TidyPlace : uint8_t { desktop, downloads };

struct BroomResult {
  BroomJob job = BroomJob::tidy_desktop;
  std::vector<TidyMove> moves;         // a tidy's moves
  std::optional<std::string> failure;  // a tidy that could not list or create its folder
  uint32_t put_back = 0;
  uint32_t failed = 0;                 // a put-back's items that could not go back; a tidy's that could not move
  uint32_t denied = 0;                 // of a tidy's failed moves, those the system refused for permission
  std::optional<TidyPlace> undone;     // the folder of the tidy a put-back undid
  std::optional<TidyPlace> next;       // the folder of the tidy before it, still to be put back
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
// The log: one line per move, "from<TAB>to<LF>", with backslash, tab, line feed and carriage return escaped.
std::string tidy_log_text(const std::vector<TidyMove>& moves);
std::vector<TidyMove> parse_tidy_log(std::string_view text);
std::vector<TidyMove> read_last_tidy(const std::filesystem::path& log_file);
Result<void> write_last_tidy(const std::filesystem::path& log_file, const std::vector<TidyMove>& moves);

// The tidies not yet put back, oldest first, in one file: each tidy's log, the tidies parted by an empty line (a
// file of one tidy is that tidy's log as it stands).
using TidyStack = std::vector<std::vector<TidyMove>>;
std::string tidy_stack_text(const TidyStack& stack);
TidyStack parse_tidy_stack(std::string_view text);
TidyStack read_tidy_stack(const std::filesystem::path& log_file);
// Writes the stack whole (through a temporary file); an empty stack removes the file.
Result<void> write_tidy_stack(const std::filesystem::path& log_file, const TidyStack& stack);

// The journal of a running tidy: before each move its intended source and destination and the item's identity
// ("?<TAB>from<TAB>to<TAB>device:inode"), after it a line "+"; an unfinished last line is no line. The moves it
// shows done: those marked, and an unmarked last try whose destination holds that very item (a tidy ended between
// its move and its mark). A try followed by another of the same item (its name was taken) is not a move.
std::vector<TidyMove> journal_moves(std::string_view journal, const TidyPlaces& places);
std::filesystem::path journal_file_of(const TidyPlaces& places);
// A journal left by a tidy that was killed or ended: its done moves go onto the stack (once), and it is removed.
// Every broom job does this first. The number of moves recovered.
std::size_t recover_tidy_journal(const TidyPlaces& places);

// Whether a logged move lies inside the two tidy folders (and may be undone).
bool move_is_confined(const TidyMove& m, const TidyPlaces& places);

// The whole job. A tidy journals every move before making it and puts its log on the stack at the end, so a tidy
// cut short at any point can still be put back; a put-back undoes the latest tidy on the stack.
// A tidy asked to `stop` ends after the move it is making, its log on the stack.
BroomResult broom_job(BroomJob job, const TidyPlaces& places, std::chrono::system_clock::time_point now,
                      std::stop_token stop = {});

// Presentation mode: starting reads the desktop's icon setting and hides the icons; ending puts `kept` back.
BroomResult presentation_job(Platform& platform, BroomJob job, const std::optional<std::string>& kept);

// What the character says about a finished job.
std::string broom_result_line(const BroomResult& r);

}  // namespace zeppik::tools

#pragma once
// The watchers of the helper tick: finished downloads, a nearly full disk, low memory and a fast-draining battery.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "src/tasks/day/day_env.h"

namespace zeppik::day {

// The folder's entries by name (hidden names and entries that cannot be read are left out); none for a folder that
// does not exist, and no reading at all when it cannot be opened. Blocking: worker threads only.
std::optional<FolderReading> scan_folder_sizes(const std::filesystem::path& folder);

// The disk warning for the text of "df -k /" (second line: size in 1,024-byte blocks, field 4 available), when
// under 5 % or under 10 GB are free.
std::optional<std::string> disk_warning(std::string_view df_text);
// The free percentage of the first line that holds "percentage:"; nothing when it does not read.
std::optional<std::uint32_t> memory_free_percentage(std::string_view text);

void downloads_step(Day& d, float dt);

// The broom is at work in the folders: what it moves (a tidy's items, Old Downloads itself, a put-back's items) is
// never news. While held the folder is not read; on release the watch starts afresh, the next reading taken as it
// stands (its items known, none announced), so only downloads that finish after that are said.
void hold_download_news(DayState& s);
void release_download_news(DayState& s);
void health_step(Day& d, float dt);

}  // namespace zeppik::day

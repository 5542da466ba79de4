#pragma once
// The watchers of the helper tick: finished downloads, a nearly full disk, low memory and a fast-draining battery.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "src/tasks/day/day_state.h"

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
void health_step(Day& d, float dt);

}  // namespace zeppik::day

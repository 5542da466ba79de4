#pragma once
// Set files: every set the user writes is one small text file in the Sets folder. Each
// operation does its small file work at once and returns its result or one message.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "src/shows/script.h"

namespace zeppik::shows {

inline constexpr std::size_t kMaxSetBytes = 8192;
inline constexpr std::size_t kMaxSetFiles = 20;
inline constexpr std::size_t kMaxSetNameChars = 40;

struct SampleScene;

// "hello-stage.set" for "Hello Stage".
std::string set_file_name(std::string_view show_name);
// The text with its first show line set to "show NAME" (or such a line put first), ending with one line feed.
std::string set_header_line(std::string_view text, std::string_view name);
// A plain file name inside the Sets folder: "x.set", no "/", "\", NUL, leading "." or "..".
bool is_set_file_name(std::string_view name);

// The set file names in the folder, sorted by bytes, at most 20. Unreadable folder: empty.
std::vector<std::string> list_set_names(const std::string& folder);
// The paths of the folder's entries whose extension is "set", in the folder's own order.
std::vector<std::string> list_set_files(const std::string& folder);

Result<std::string> read_set(const std::string& folder, std::string_view file_name);
// Writes the text under the given file name, or under the name from its show line when none is
// given; a new set never replaces another one (it gets the next free name). Returns the file name.
Result<std::string> save_set(const std::string& folder, std::optional<std::string> file_name, std::string_view text);
Result<std::string> rename_set(const std::string& folder, std::string_view old_file_name, std::string_view new_name);
Result<std::string> duplicate_set(const std::string& folder, std::string_view text);
Result<void> delete_set(const std::string& folder, std::string_view file_name);

struct ImportedSet {
  std::string text;
  ShowScript script;
};
// A file dropped on the editor: read, cleaned (byte-order marks, CR LF) and parsed; not copied anywhere.
Result<ImportedSet> import_set_file(const std::string& path);

// The parsed sets of the folder for the Custom Show, at most 20, in path order; bad files skipped.
std::vector<ShowScript> load_user_sets(const std::string& folder);

// The set (or sample) whose lower-cased name occurs in the request: the longest, the later on a tie.
std::optional<std::size_t> pick_named_set(std::string_view request, const std::vector<ShowScript>& sets);
std::optional<std::size_t> pick_named_sample(std::string_view request, const std::vector<SampleScene>& samples);

}  // namespace zeppik::shows

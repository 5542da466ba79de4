#pragma once
// The sets editor's record and the handling of its controls: picking, saving, duplicating, renaming, deleting and
// importing sets, and the check line under the text. The page draws the controls and hands what was used here;
// the clipboard, the folder opening and the start of the show come back as requests.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/shows/script.h"

namespace zeppik::shows {

struct SetsEditorState {
  std::vector<std::string> set_names;
  bool set_names_loaded = false;
  std::string editor_text;
  std::string rename_text;
  std::optional<std::string> current_set;
  std::optional<std::string> set_status;
  bool set_status_ok = false;
};

// The controls used in one frame.
struct EditorControls {
  bool new_set = false;
  std::optional<std::string> picked_set;
  std::optional<std::size_t> picked_scene;
  bool play = false, save = false, duplicate = false, copy_to_share = false, open_folder = false, remove = false,
       rename = false;
  std::optional<std::string> dropped_file;  // the first file dropped this frame
};

// What the program is asked to do afterwards.
struct EditorRequests {
  std::optional<std::string> clipboard;
  bool open_folder = false;
  std::optional<ShowScript> play;
};

inline constexpr std::string_view kNewSetText = "show My Show\nsay Hello, everyone!\nwalk right\nwave 2\nwalk left\nbow 1.5\n";
inline constexpr std::string_view kEditorHint = "show My Show\nsay Hello, everyone!\nwalk right\nwave 2";

// The check line under the text box: blank text asks for New set; otherwise the summary or the parser's message.
struct CheckLine {
  std::string text;
  bool ok = false;
  bool blank = false;
  std::optional<int> failing_line;  // read from a message that begins with "line "
};
CheckLine editor_check_line(std::string_view text);

// Handles the controls in their fixed order against the Sets folder.
EditorRequests handle_editor_controls(SetsEditorState& e, const std::string& folder, const EditorControls& c);

}  // namespace zeppik::shows

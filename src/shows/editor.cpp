/*
 * Turns one frame's used controls into changes of the editor state, the Sets folder and a list of
 * requests for the caller. Each operation writes its result into `set_status`, so a later one in
 * the same frame overwrites the message of an earlier one. `current_set` names the file the text
 * belongs to and is empty for text that has none yet.
 */
#include "src/shows/editor.h"

#include <cctype>

#include "src/shows/samples.h"
#include "src/shows/set_files.h"

namespace zeppik::shows {

namespace {

bool blank(std::string_view s) {
  for (unsigned char c : s)
    if (!std::isspace(c)) return false;
  return true;
}

void ok(SetsEditorState& e, std::string text) {
  e.set_status = std::move(text);
  e.set_status_ok = true;
}
void fail(SetsEditorState& e, std::string text) {
  e.set_status = std::move(text);
  e.set_status_ok = false;
}
void reload(SetsEditorState& e, const std::string& folder) { e.set_names = list_set_names(folder); }

}  // namespace

CheckLine editor_check_line(std::string_view text) {
  CheckLine out;
  if (blank(text)) {
    out.blank = true;
    out.text = "Press New set to start from an example.";
    return out;
  }
  auto parsed = parse_show_script(text);
  out.ok = static_cast<bool>(parsed);
  out.text = out.ok ? "\xE2\x9C\x93 " + set_summary_line(text) : set_summary_line(text);
  if (!out.ok && out.text.rfind("line ", 0) == 0) {
    std::size_t i = 5;
    if (i < out.text.size() && out.text[i] == '+') ++i;
    int n = 0;
    bool digits = false;
    // The bound keeps `n` at 999999 or less. A longer number stops short of its colon and so gives
    // no failing line.
    while (i < out.text.size() && std::isdigit(static_cast<unsigned char>(out.text[i])) && n < 100000) {
      n = n * 10 + (out.text[i] - '0');
      ++i;
      digits = true;
    }
    if (digits && i < out.text.size() && out.text[i] == ':') out.failing_line = n;
  }
  return out;
}

// The branches are not exclusive. With `new_set` and `save` both set, the example text is loaded
// first and then saved.
EditorRequests handle_editor_controls(SetsEditorState& e, const std::string& folder, const EditorControls& c) {
  EditorRequests r;
  if (c.dropped_file) {
    auto imported = import_set_file(*c.dropped_file);
    if (!imported) {
      fail(e, "Could not import: " + imported.error());
    } else {
      e.editor_text = imported->text;
      // Imported text has no file in the folder yet, so it must not stay tied to the set that was
      // open before.
      e.current_set.reset();
      const std::size_t n = say_lines_of_set(e.editor_text).size();
      ok(e, "Imported \"" + imported->script.name + "\". It will say " + std::to_string(n) + " line" +
                (n == 1 ? "" : "s") + ": read it through, then Play or Save.");
    }
  }
  if (c.copy_to_share) {
    r.clipboard = e.editor_text;
    ok(e, "Copied: paste it to a friend.");
  }
  if (c.open_folder) r.open_folder = true;
  if (c.new_set) {
    e.current_set.reset();
    e.editor_text = std::string(kNewSetText);
    e.set_status.reset();
  }
  // An index past the list is ignored without a message.
  if (c.picked_scene && *c.picked_scene < sample_scenes().size()) {
    e.current_set.reset();
    e.editor_text = std::string(sample_scenes()[*c.picked_scene].text);
    e.set_status.reset();
  }
  if (c.picked_set) {
    // Read before anything changes, so a failed read keeps the old text and selection.
    auto text = read_set(folder, *c.picked_set);
    if (text) {
      e.current_set = *c.picked_set;
      e.editor_text = *text;
      e.set_status.reset();
    } else {
      fail(e, text.error());
    }
  }
  if (c.save) {
    auto saved = save_set(folder, e.current_set, e.editor_text);
    if (saved) {
      ok(e, "Saved as " + *saved);
      // Takes the name `save_set` reports, so the next save and rename refer to that file.
      e.current_set = *saved;
      reload(e, folder);
    } else {
      fail(e, saved.error());
    }
  }
  if (c.duplicate) {
    auto copy = duplicate_set(folder, e.editor_text);
    if (copy) {
      auto text = read_set(folder, *copy);
      e.editor_text = text ? *text : std::string();
      ok(e, "Copied to " + *copy);
      e.current_set = *copy;
      reload(e, folder);
    } else {
      fail(e, copy.error());
    }
  }
  if (c.rename && e.current_set) {
    auto renamed = rename_set(folder, *e.current_set, e.rename_text);
    if (renamed) {
      // The text in the box stays as it is: edits not saved yet are not lost by a rename.
      ok(e, "Renamed to " + *renamed);
      e.current_set = *renamed;
      e.rename_text.clear();
      reload(e, folder);
    } else {
      fail(e, renamed.error());
    }
  }
  if (c.remove && e.current_set) {
    // Copied because the status line needs the name after `current_set` has been reset.
    const std::string name = *e.current_set;
    auto gone = delete_set(folder, name);
    if (gone) {
      // The selection goes only once the file is gone.
      e.current_set.reset();
      ok(e, "Deleted " + name);
    } else {
      fail(e, gone.error());
    }
    // Runs after a failure too, so the list shows what the folder holds now.
    reload(e, folder);
  }
  if (c.play) {
    // Plays the text in the box, saved or not.
    auto parsed = parse_show_script(e.editor_text);
    if (parsed)
      r.play = std::move(*parsed);
    else
      fail(e, parsed.error());
  }
  return r;
}

}  // namespace zeppik::shows

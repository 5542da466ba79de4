/*
 * Builds the page's model anew from the app state and turns the page's results into chat input,
 * act starts and file work for the sets editor. Both directions work on one editor state in
 * app.acts: the model carries a pointer to it, and the controls are applied to that same object.
 * The editor takes part only when custom shows are on and a sets folder is there.
 */
#include "src/app/sets_pass.h"
#include "src/app/app_window_ops.h"

#include <filesystem>

#include "src/acts/registry.h"
#include "src/app/acts_ops.h"
#include "src/app/acts_state.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/tasks_ops.h"
#include "src/shows/set_files.h"

namespace zeppik {

ui::MovesShowsModel moves_shows_model(AppState& app) {
  ui::MovesShowsModel m;
  m.show_on = card_act_running(app);
  for (std::size_t n = 0; n < acts::kActCount; ++n) {
    const acts::ActIdentity& a = acts::act_identity(n);
    if (!a.card || !act_available(n)) continue;
    if (n == acts::act::custom_show && !app.block.custom_shows) continue;
    ui::TileEntry t;
    t.title = std::string(a.card->title);
    t.description = std::string(a.card->description);
    t.action = "Watch";
    m.shows.push_back(std::move(t));
    // Filled in step with shows, so a tile's index also finds its act number.
    m.show_acts.push_back(static_cast<std::uint8_t>(n));
  }
  const auto folder = sets_folder(app);
  m.editor = app.block.custom_shows && folder.has_value();
  if (m.editor) {
    shows::SetsEditorState& e = app.acts->sets_editor;
    // A flag, not an empty list, marks the listing as done, so a folder without sets is not listed
    // again each time.
    if (!e.set_names_loaded) {
      e.set_names = shows::list_set_names(*folder);
      e.set_names_loaded = true;
    }
    m.sets = &e;
  }
  return m;
}

void carry_out_moves_shows(AppState& app, const ui::MovesShowsResults& r) {
  if (r.move) {
    app.chat_side->engine.chat.input = *r.move;
    send_chat_input(app);
  }
  if (r.start_act) start_act_from_ui(app, *r.start_act);
  const auto folder = sets_folder(app);
  if (!folder || !app.block.custom_shows) return;
  shows::EditorControls c = r.controls;
  // One call takes the first dropped file; the clear below discards the others.
  if (!app.acts->dropped_set_files.empty()) c.dropped_file = app.acts->dropped_set_files.front();
  app.acts->dropped_set_files.clear();
  shows::EditorRequests q = shows::handle_editor_controls(app.acts->sets_editor, *folder, c);
  if (q.clipboard && app.platform) app.platform->set_clipboard_text(*q.clipboard);
  if (q.open_folder && app.platform) {
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
    (void)app.platform->open_path_or_url(std::filesystem::absolute(*folder).string());
  }
  if (q.play) {
    app.acts->pending_set = std::move(*q.play);
    start_act_from_ui(app, acts::act::custom_show);
  }
}

}  // namespace zeppik

#pragma once
// The pieces the Tasks page's rows are built from: the icon button, the round tick box, the text column of a
// to-do with its badges, the row buttons and a note's text. None changes a list: a click fills the page's action.
#include <cstddef>
#include <string_view>

#include "src/chat/dates.h"
#include "src/memory/todo.h"
#include "src/tasks/page.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

// A 26 by 26 button with a 15 by 15 icon; true when clicked.
bool icon_button(Ui& ui, std::string_view id, IconKind kind, std::string_view tooltip);
// The 22 by 22 tick circle; true when clicked.
bool todo_tick_box(Ui& ui, bool done, std::string_view title);
// The title (struck through when done) and the due line with its badges, or the "Done" line.
void todo_done_label(Ui& ui, float width, const Todo& todo, const chat::LocalNow& now);
// "Delete", and "Edit" and "API call" for an open to-do ("API call" alone for a done one).
void todo_row_menu(Ui& ui, tasks::TasksAction& action, std::size_t index, bool done);
void note_text_label(Ui& ui, float width, std::string_view text);
void note_row_buttons(Ui& ui, tasks::TasksAction& action, std::size_t index);
// The badge line under a to-do: its due phrase and its call.
void api_call_summary_badges(Ui& ui, const Todo& todo, const chat::LocalNow& now);
// While alive, text fields are framed in the button fill, as on the other pages' cards.
class FieldColours {
 public:
  FieldColours();
  ~FieldColours();
  FieldColours(const FieldColours&) = delete;
  FieldColours& operator=(const FieldColours&) = delete;
};
// The separator before every row after the first: 2 points, a 1-point line, 4 points.
void row_separator(Ui& ui);

}  // namespace zeppik::ui

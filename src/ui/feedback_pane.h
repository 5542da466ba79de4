#pragma once
// The Feedback pane of the Help page: the kind, the message, an optional reply address, the versions switch,
// the problem line, the outcome and Send.
#include "src/online/feedback.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

struct FeedbackPaneModel {
  online::FeedbackForm& form;
  bool with_account = false;  // a kept account with a non-empty id
};

// Draws the pane; true when Send was pressed.
bool show_feedback_pane(Ui& ui, FeedbackPaneModel& m);

}  // namespace zeppik::ui

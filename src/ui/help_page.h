#pragma once
// The Help page of the app window: the search field, the start material, and the topics in their groups with
// example chips to click; and the About pane.
#include <functional>
#include <optional>
#include <string>

#include "src/memory/block.h"
#include "src/ui/help_topics.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

struct HelpModel {
  std::string& search;
  std::uint8_t& pane;  // 0 Help, 1 Feedback, 2 About
  const Look& look;
  std::string version;
  std::function<void(Ui&)> feedback{};  // the Feedback pane; without it the pane is not offered
};

struct HelpRequests {
  bool show_me_around = false;         // the welcome steps again
  std::optional<ExampleClick> example; // an example chip was clicked
};

HelpRequests show_help_page(Ui& ui, HelpModel& m);

}  // namespace zeppik::ui

#include "src/app/app_window_ops.h"

#include "src/app/app_state.h"
#include "src/base/text.h"
#include "src/chat/clause.h"
#include "src/ui/app_window.h"
#include "src/ui/help_topics.h"

namespace zeppik {

bool app_window_page_built(uint8_t page) {
  return page == ui::kHomePage || page == ui::kChatPage || page == ui::kSettingsPage || page == ui::kHelpPage ||
         page == ui::kAccountPage || page == ui::kWhatsNewPage || page == ui::kTasksPage ||
         page == ui::kFunGamesPage || page == ui::kCustomizePage;
}

namespace {

std::string plain_name(std::string_view text) {
  std::string t = chat::normalise_words(base::to_lower(text));
  bool again = true;
  while (again) {
    again = false;
    for (std::string_view p : {"zeppik s ", "zeppiks ", "zeppik ", "your ", "my ", "the ", "open "})
      if (t.starts_with(p)) t = t.substr(p.size()), again = true;
    for (std::string_view s : {" page", " tab", " window", " screen", " please"})
      if (t.size() > s.size() && t.ends_with(s)) t.resize(t.size() - s.size()), again = true;
  }
  return t;
}

}  // namespace

std::vector<OwnPage> own_pages() {
  std::vector<OwnPage> out;
  for (std::size_t i = 0; i < std::size(ui::kTabs); ++i) {
    const std::uint8_t page = ui::tab_target(i, ui::kHomePage);
    if (app_window_page_built(page)) out.push_back({std::string(ui::kTabs[i].label), page});
  }
  const std::pair<std::string_view, std::uint8_t> links[] = {
      {"What's new", ui::kWhatsNewPage}, {"Help", ui::kHelpPage}, {"Settings", ui::kSettingsPage},
      {"Account", ui::kAccountPage}};
  for (const auto& [title, page] : links)
    if (app_window_page_built(page)) out.push_back({std::string(title), page});
  out.push_back({"Password vault", std::nullopt});
  out.push_back({"Vault", std::nullopt});
  if (app_window_page_built(ui::kHelpPage))
    for (const ui::CapabilityEntry& e : ui::capability_table()) out.push_back({e.title, ui::kHelpPage, e.title});
  return out;
}

std::optional<OwnPage> own_page_named(std::string_view name) {
  const std::string wanted = plain_name(name);
  if (wanted.empty()) return std::nullopt;
  for (OwnPage& p : own_pages())
    if (plain_name(p.title) == wanted) return p;
  return std::nullopt;
}

std::optional<std::string> sets_folder(const AppState& app) {
  if (!app.platform) return std::nullopt;
  const Folders f = app.platform->folders();
  if (f.data.empty() || !f.data.is_absolute()) return std::nullopt;
  return (f.data / "Sets").string();
}

}  // namespace zeppik

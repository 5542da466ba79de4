#include "src/app/state_file_hooks.h"
#include "src/app/app_state.h"

#include <filesystem>
#include <optional>

#include "src/memory/helpers.h"
#include "src/memory/store.h"
#include "src/app/chat_side.h"
#include "src/app/say.h"

namespace zeppik {

namespace {

std::optional<std::filesystem::path> folder_or_none(const std::filesystem::path& p) {
  if (p.empty()) return std::nullopt;
  return p;
}

}  // namespace

std::optional<std::string> load_state_file(AppState& app) {
  Folders folders;
  if (app.platform) folders = app.platform->folders();
  auto data = folder_or_none(folders.data);
  auto earlier = folder_or_none(folders.earlier_data);

  // The live block; an empty first-met date becomes today's.
  LoadOutcome live = load_memory_file(data, earlier);
  std::optional<std::string> notice = load_notice_line(live);
  // The last-saved snapshot: the block as the file gave it, so a filled-in first-met date is the one difference and
  // is written at the first timed check. (The file is read once: a damaged one is kept aside once, under the name
  // the character says.)
  PersistentBlock snapshot = live.block;
  app.block = std::move(live.block);
  if (app.block.first_met.empty()) app.block.first_met = today_date_key(SystemWallClock{});

  app.saving->store = std::make_shared<MemoryStore>(data);
  app.saving->save_checker = std::make_shared<SaveChecker>(*app.saving->store, std::move(snapshot));
  app.saving->save_countdown = app.saving->save_checker->countdown();
  app.saving->save_failing = app.saving->save_checker->failing();
  return notice;
}

void save_check(AppState& app, float dt) {
  if (!app.saving->save_checker) return;
  std::optional<std::string> line = app.saving->save_checker->tick(app.block, dt);
  app.saving->save_countdown = app.saving->save_checker->countdown();
  app.saving->save_failing = app.saving->save_checker->failing();
  // A card that says "Saved" is only right once the file holds it.
  chat::cards_follow_save(app.chat_side->engine.chat, app.saving->save_failing);
  if (line) say_line_str(app, *line);
}

void save_state_file_now(AppState& app) {
  if (app.saving->store) app.saving->store->save(app.block);
}

}  // namespace zeppik

#include "src/app/area_wiring.h"
#include "src/app/app_state.h"

#include "src/vault/jobs.h"
#include "src/app/vault_step.h"
#include "src/app/vault_system_linux.h"
#include "src/sound/wav.h"

namespace zeppik {

void wire_areas_at_start(AppState& app) {
  Folders folders;
  if (app.platform) folders = app.platform->folders();
  app.vault->window = new_vault_window_state(folders, std::make_shared<LinuxVaultSystem>(app.platform), app.platform);
  // Synthesized effects and speech files are kept in the private cache folder; without one, effects stay silent.
  if (app.platform) {
    auto cache = app.platform->private_cache_folder();
    if (cache.ok()) sound::set_sound_cache_root(cache.value());
  }
}

}  // namespace zeppik

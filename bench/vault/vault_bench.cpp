// Unlock at the default cost against Argon2id alone, and saving 10,000 items.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <argon2.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "src/vault/keys.h"

namespace {

using namespace zeppik::vault;
namespace fs = std::filesystem;

const char* kPass = "plum violet river lantern";

// mkdtemp replaces the X's in place, so the template is kept in a writable string, and that same
// string then holds the real folder's path. Each benchmark that calls this removes the folder
// itself after its loop.
fs::path temp_folder() {
  std::string tmpl = (fs::temp_directory_path() / "zeppik-vault-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

VaultId some_id() {
  VaultId id{};
  system_random().fill(id.data(), id.size());
  return id;
}

// The baseline for the unlock below: the same passphrase and cost figures, but no file and no
// vault code around the hash.
void BM_Argon2idDefaultCost(benchmark::State& state) {
  uint8_t salt[16] = {1}, out[32];
  for (auto _ : state) {
    argon2id_hash_raw(kDefaultCost.iterations, kDefaultCost.memory_kib, kDefaultCost.lanes, kPass,
                      std::strlen(kPass), salt, 16, out, 32);
    benchmark::DoNotOptimize(out);
  }
}
// Fixed at one pass, so the library does not repeat the hash to fill its usual minimum time.
BENCHMARK(BM_Argon2idDefaultCost)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UnlockDefaultCost(benchmark::State& state) {
  const fs::path dir = temp_folder();
  VaultStore store = vault_folder(dir / "Vault");
  // Made at kDefaultCost because the unlock must pay the cost stored here. The item list is empty,
  // and both creating and saving stay outside the timed loop.
  auto nv = create_vault_file(some_id(), 1, {}, kPass, kDefaultCost, std::nullopt, system_random());
  if (!nv || !save_new_vault(store, *nv)) std::abort();
  for (auto _ : state) {
    auto v = unlock_with_secret(store, SlotSecret::of_passphrase(kPass));
    if (!v) std::abort();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_UnlockDefaultCost)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Save10000Items(benchmark::State& state) {
  const fs::path dir = temp_folder();
  VaultStore store = vault_folder(dir / "Vault");
  std::vector<VaultItem> items(10000);
  for (std::size_t i = 0; i < items.size(); ++i) {
    system_random().fill(items[i].id.data(), 16);
    items[i].title.assign("Item " + std::to_string(i));
    items[i].username.assign("someone@example.com");
    items[i].password.assign("Zq7#mP2!xR9@kL4$wN8&");
    items[i].website.assign("https://example.com/login");
  }
  // kMinimumCost keeps the setup short, and this step is finished before timing starts.
  auto nv = create_vault_file(some_id(), 1, items, kPass, kMinimumCost, std::nullopt, system_random());
  if (!nv) std::abort();
  // The vault handed back here is the one each timed pass saves again, with its 10,000 items
  // unchanged between passes.
  auto v = save_new_vault(store, *nv);
  if (!v) std::abort();
  for (auto _ : state) {
    if (!save_items(store, *v, system_random())) std::abort();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_Save10000Items)->Unit(benchmark::kMillisecond);

}  // namespace

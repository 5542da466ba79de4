// libFuzzer target: the vault file reader, then the payload opener under a fixed key.
#include <cstddef>
#include <cstdint>

#include "src/vault/file_format.h"

using namespace zeppik::vault;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  auto h = parse_vault_file(in);
  if (h.ok()) {
    Key32 master;  // all zero: the MAC check must refuse, never crash
    auto items = open_vault_payload(*h, in, master);
    (void)items;
    RecoveryKey rk;
    auto m = unwrap_slot(*h, SlotSecret::of_recovery(rk));
    (void)m;
  }
  return 0;
}

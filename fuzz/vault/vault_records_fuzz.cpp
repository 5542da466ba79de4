// libFuzzer target: the strict payload record reader; what it accepts must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "src/vault/records.h"

using namespace zeppik::vault;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto items = read_vault_records({data, size});
  if (items.ok()) {
    auto again = write_vault_records(*items);
    if (!again.ok() || again->size() != size || !std::equal(again->begin(), again->end(), data)) std::abort();
  }
  return 0;
}

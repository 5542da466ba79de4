/*
 * Reads an act's category from the registry; the result is always set.
 */
#include "src/acts/acts_commands.h"

#include "src/acts/registry.h"

namespace zeppik::acts {

std::optional<std::uint8_t> act_category(std::uint8_t act) {
  return static_cast<std::uint8_t>(act_identity(act).category);
}

}  // namespace zeppik::acts

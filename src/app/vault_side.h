#pragma once
// The vault inside the app: its window, its care and the system's key store.
#include <memory>

namespace zeppik {

namespace vault {
struct VaultWindowState;
}

// The vault in the app: its window's state (absent in records built without the constructor).
struct VaultSide {
  std::shared_ptr<vault::VaultWindowState> window;
};

}  // namespace zeppik

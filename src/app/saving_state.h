#pragma once
// What the saving of memory.txt keeps between passes.
#include <memory>
#include <optional>
#include <string>
#include "src/memory/store.h"

namespace zeppik {

// Saving memory.txt: the one writer for this run and the save check over the last-saved snapshot (absent in
// records built without the constructor: then nothing is saved), the countdown and the failing flag.
struct SavingState {
  std::shared_ptr<MemoryStore> store;
  std::shared_ptr<SaveChecker> save_checker;
  float save_countdown = 15;
  bool save_failing = false;
};

}  // namespace zeppik

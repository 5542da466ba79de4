#pragma once
// A pass host that paints every window the pass declares into its own recording painter and keeps what it saw.
#include <vector>

#include "tests/app/fake_host.h"

namespace zeppik::testing {

class StageHost : public FakeHost {
 public:
  struct Shown {
    ViewportId id = 0;
    ViewportSettings settings;
    std::size_t shapes = 0;
  };
  std::vector<Shown> shown;
  void show_window(ViewportId id, const ViewportSettings& decl, const std::function<void(Painter&)>& paint) override {
    Painter p;
    paint(p);
    shown.push_back({id, decl, p.size()});
  }
};

}  // namespace zeppik::testing

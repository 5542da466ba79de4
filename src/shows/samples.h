#pragma once
// The ready-made sets that ship with the program.
#include <string_view>
#include <vector>

namespace zeppik::shows {

struct SampleScene {
  std::string_view title;  // shown on the editor's button and matched against requests
  std::string_view text;   // the whole set text, ending with a line feed
};

// The fixed table of 15 samples, in the editor's order; the first is the Custom Show's fallback.
const std::vector<SampleScene>& sample_scenes();

}  // namespace zeppik::shows

#pragma once
// Saved window setups: the windows of a task saved under a name (the `setup` lines of memory.txt), listed, deleted,
// and set up again: applications without a window are opened, every window goes back on its saved frame.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/tools/window_plan.h"

namespace zeppik::tools {

inline constexpr std::size_t kMostSetups = 9;
inline constexpr std::size_t kMostSetupWindows = 12;

// The setup a text names: a number 1..count, else the exact name, else a name containing it or contained in it.
std::optional<std::size_t> find_setup(const std::vector<WindowSetup>& setups, std::string_view text);
// The first 12 windows of at least 200 by 120, with their display's usable area and their program file.
WindowSetup build_setup(const WindowList& windows, const std::vector<ScreenRect>& displays, std::string name,
                        const std::function<std::optional<std::string>(int32_t)>& program_for_pid);
// Replaces the first setup of that name, or appends.
void store_setup(std::vector<WindowSetup>& setups, WindowSetup setup);

struct FittedFrame {
  Frame frame;
  bool moved = false;  // the saved display is gone: scaled onto the first display
};
FittedFrame fit_saved_frame(const SetupWindow& w, const std::vector<ScreenRect>& displays);
std::vector<std::string> distinct_app_names(const WindowSetup& s);

// The list line, and the delete (every setup of the found name goes; the answer says whether any did).
std::string setups_list_line(const std::vector<WindowSetup>& setups);
struct DeleteAnswer {
  std::string line;
  bool deleted = false;
};
DeleteAnswer delete_setup(std::vector<WindowSetup>& setups, std::string_view text);

// Save and apply planning (the setups kind of the window plan).
PlanAnswer plan_setup(const PlanInputs& in, const chat::SetupOrder& order);

// What the restoring job gets: frames grouped by application, and the applications to open first.
struct SetupGroup {
  std::string app;
  std::vector<Frame> frames;
  bool operator==(const SetupGroup&) const = default;
};
struct AppToOpen {
  std::string name;
  std::string program;  // the remembered program file, only a hint for finding its desktop entry
  bool operator==(const AppToOpen&) const = default;
};
struct ApplyPayload {
  std::vector<SetupGroup> groups;
  std::vector<AppToOpen> open;
};
std::vector<AppToOpen> setup_apps_to_open(const WindowSetup& s, const WindowList& windows);
// `open` lists every application of the setup: the restoring job leaves out those with a window in its fresh list.
ApplyPayload apply_payload(const WindowSetup& s, const std::vector<ScreenRect>& displays);

}  // namespace zeppik::tools

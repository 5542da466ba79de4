#pragma once
// One record per viewport: its settings, its native window, the commands waiting for it and what it last painted.
// The window is reached through NativeWindow, so all of this runs in tests without a display.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/result.h"
#include "shell/paint_decision.h"
#include "shell/shell.h"

namespace zeppik {

enum class ViewportClass : uint8_t { Root, Deferred, Immediate, Embedded };

struct ViewportIds {
  ViewportId self = kRootViewportId;
  ViewportId parent = kRootViewportId;
};

enum class ActionRequested : uint8_t { Screenshot, Cut, Copy, Paste, PaintWhileHidden };

// A texture upload or free waiting for the next paint of a window.
struct TextureChange {
  uint64_t texture = 0;
  bool free = false;
  std::shared_ptr<const std::vector<uint8_t>> rgba;  // uploads: straight-alpha RGBA rows
  uint32_t width = 0, height = 0;
};

// What the records need of a native window.
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  virtual uint64_t id() const = 0;
  // Physical pixels; nothing when the window cannot tell.
  virtual std::optional<std::pair<int, int>> outer_position_px() const = 0;
  virtual std::pair<uint32_t, uint32_t> inner_size_px() const = 0;
  virtual float scale_factor() const = 0;
  virtual bool visible() const = 0;
  virtual bool minimized() const = 0;
  virtual bool focused() const = 0;
  // Acts on the window (every command except Close, CancelClose and RequestPaintWhileHidden, which the record
  // handles itself).
  virtual void execute(const ViewportCommand& cmd) = 0;
};

// Per-window state of the toolkit (the window's ImGui context and its painters); opaque here.
struct InputState {
  virtual ~InputState() = default;
};

struct ViewportRecord {
  ViewportIds ids;
  ViewportClass cls = ViewportClass::Immediate;
  ViewportSettings settings;
  std::vector<ViewportCommand> deferred_commands;
  ViewportInfo info;
  std::vector<ActionRequested> actions_requested;
  std::shared_ptr<NativeWindow> window;
  std::shared_ptr<InputState> input_state;
  std::optional<PaintRecord> last_paint;
  std::vector<TextureChange> pending_textures;
  std::optional<bool> last_passthrough;
  bool shown_once = false;  // the window has been visible at least once

  // Showing unless minimised or occluded (unset flags count as false).
  bool showing() const { return !info.minimized.value_or(false) && !info.occluded.value_or(false); }
};

// Turns the old settings into the new: the commands that do it on a live window, and whether the window must be
// rebuilt (settings a live window cannot change). Unset new fields keep the old value.
struct SettingsPatch {
  std::vector<ViewportCommand> commands;
  bool rebuild = false;
};
SettingsPatch patch_settings(ViewportSettings& settings, const ViewportSettings& next);

// Drops the commands that would change nothing (see the rules in the implementation), keeping the order.
void drop_redundant_commands(std::vector<ViewportCommand>& commands, const NativeWindow& window,
                             float pixels_per_point, std::optional<bool>& last_passthrough);

enum class LogLevel : uint8_t { Trace, Debug, Warning, Error };
using LogSink = std::function<void(LogLevel, const std::string&)>;

class ViewportTable {
 public:
  using WindowFactory = std::function<Result<std::shared_ptr<NativeWindow>>(const ViewportRecord&)>;
  // Makes the per-window toolkit state for a new window.
  using InputFactory = std::function<std::shared_ptr<InputState>(const ViewportRecord&)>;

  ViewportTable(WindowFactory wf, InputFactory inf, LogSink log = {})
      : make_window_(std::move(wf)), make_input_(std::move(inf)), log_(std::move(log)) {}

  std::map<ViewportId, ViewportRecord>& viewports() { return viewports_; }
  const std::map<ViewportId, ViewportRecord>& viewports() const { return viewports_; }
  const std::map<uint64_t, ViewportId>& window_map() const { return window_map_; }
  ViewportRecord* find(ViewportId id);
  const ViewportRecord* find(ViewportId id) const;
  std::optional<ViewportId> viewport_of_window(uint64_t window_id) const;

  // Inserts a record that already has its window (the root at start).
  ViewportRecord& insert_with_window(ViewportRecord rec);

  void create_missing_windows();
  void create_viewport_window(ViewportRecord& rec);
  ViewportRecord& add_or_update_viewport(ViewportIds ids, ViewportClass cls, const ViewportSettings& settings);
  void apply_viewport_commands(ViewportRecord& rec, std::vector<ViewportCommand> commands);
  // Removes every record (and window-map entry) whose id is not live; returns the removed ids.
  std::vector<ViewportId> prune_viewports(const std::set<ViewportId>& live);
  bool any_descendant_showing(ViewportId id) const;
  // Refreshes the window-derived parts of `info` (position, size, focus, visibility, occlusion).
  void refresh_info(ViewportRecord& rec);

  // Called with every window that is dropped (pruned or rebuilt), before the record lets go of it.
  std::function<void(ViewportRecord&)> on_window_dropped;

 private:
  void log(LogLevel l, const std::string& s) const {
    if (log_) log_(l, s);
  }
  std::map<ViewportId, ViewportRecord> viewports_;
  std::map<uint64_t, ViewportId> window_map_;
  WindowFactory make_window_;
  InputFactory make_input_;
  LogSink log_;
};

}  // namespace zeppik

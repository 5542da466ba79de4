#pragma once
// Moving other programs' windows in steps, and finding a list entry's window among the server's records. Plain
// code over the Platform and the records; the X side is in platform/x11/window_actions.cpp.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/desktop_model.h"
#include "platform/platform.h"

namespace zeppik {

// Steps of an eased move: the distance over 30, kept within 6 to 24, whole steps.
int ease_out_steps(float dx, float dy);

// The frame positions of an eased move from `from` by (dx, dy): step i of n at 1 - (1 - i/n)^2 of the way, each
// rounded half away from zero. The last is the target.
std::vector<PointF> ease_out_path(PointF from, float dx, float dy);

// Whether `now` (a window as listed now) is the window the entry `wanted` names. An entry with a window id is the
// same X window, still of the same process and class (a window whose id was taken over by another program is not
// it); an entry without one needs its process (a pid of 0 names no one) and the same top-left within 2 points.
// Positions never decide between windows that have ids.
bool is_same_window(const WindowInfo& now, const WindowInfo& wanted);

// Whether the two entries are windows of one program: the same process where both name one, else the same client
// leader where both have one, else only the same window.
bool same_program(const WindowInfo& a, const WindowInfo& b);

// The record whose window the list entry shows (by is_same_window): a normal or dialog window, viewable, not of
// this program.
std::optional<std::size_t> find_window_record(const std::vector<XWindowRecord>& records, const WindowInfo& info,
                                              int32_t own_pid, PointF origin);

// Moves the window by (dx, dy) along ease_out_path, `pause` between steps, and confirms the last step: the
// window manager ignoring the move is a failure. Runs on the calling (worker) thread.
Result<void> ease_window_move(Platform& platform, const WindowInfo& info, float dx, float dy,
                              const std::function<void(std::chrono::milliseconds)>& pause);

}  // namespace zeppik

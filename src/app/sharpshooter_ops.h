#pragma once
// What the Sharpshooter offers the acts' registry: act 24 running, started, stopped, ticked, driving the character,
// showing its windows, its pose and the weapon in the character's hands.
#include <cstdint>
#include <optional>

namespace zeppik {

struct AppState;
class PassHost;
namespace figure {
struct Pose;
}

bool sharpshooter_running(AppState& app);
bool start_sharpshooter(AppState& app);
void sharpshooter_stop(AppState& app);
void sharpshooter_tick(AppState& app);
void drive_sharpshooter(AppState& app, float dt);
void sharpshooter_show_windows(AppState& app, PassHost& host);
figure::Pose sharpshooter_act_pose(AppState& app);
// The weapon in the character's hands while a run exists.
std::optional<int32_t> sharpshooter_held_prop(AppState& app);

}  // namespace zeppik

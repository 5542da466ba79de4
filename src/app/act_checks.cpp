#include "src/app/act_checks.h"

namespace zeppik {

bool activity_kind_equal(uint8_t kind, uint8_t sub, uint8_t other_kind, uint8_t other_sub) {
  if (kind != other_kind) return false;
  if (kind == 2 || kind == 31 || kind == 32 || kind == 33) return sub == other_sub;
  return true;
}

bool act_is(const CharacterMotion& a, const CharacterMotion& b) {
  if (a.state != b.state) return false;
  // Slot 1 of the tables is the first further value.
  auto slots = [&](int n) {
    for (int i = 0; i < n; ++i)
      if (!(a.f[static_cast<std::size_t>(i)] == b.f[static_cast<std::size_t>(i)])) return false;
    return true;
  };
  const bool t = a.timer == b.timer;
  switch (a.state) {
    case MotionState::Idle:
    case MotionState::Settling:
    case MotionState::Riding:
    case MotionState::Driving:
    case MotionState::AtDesk: return true;
    case MotionState::Falling:
    case MotionState::AtDockIcon:
    case MotionState::DriftingUp:
    case MotionState::PlayingSport:
    case MotionState::PlayingGame:
    case MotionState::IconTug:
    case MotionState::Pushing:
    case MotionState::AtHome: return t;
    case MotionState::Jumping:
    case MotionState::Held:
    case MotionState::UfoCarry: return t && slots(1);
    case MotionState::Hanging:
    case MotionState::Rising: return t && slots(2);
    case MotionState::Thrown: return t && slots(3);
    case MotionState::TwoStageMove: return t && slots(4);
    case MotionState::GoingHome: return t && a.kind == b.kind && slots(4);
    case MotionState::LeapAcross: return t && slots(5);
    case MotionState::Hopping: return t && slots(6);
    case MotionState::Activity: return t && activity_kind_equal(a.kind, a.sub, b.kind, b.sub);
    case MotionState::Kicking: return a.kind == b.kind && t;
    case MotionState::Lifting: return t && slots(1) && a.kind == b.kind;
    case MotionState::PerformingAct: return a.kind == b.kind;
    default: return t;
  }
}

bool motion_is(const CharacterMotion& m, uint8_t s) {
  CharacterMotion r;
  set_motion(r, s);
  return act_is(m, r);
}

bool is_character_free(const AppState& app) {
  if (app.focus_session || app.calendar_meeting || app.life_in.meeting_a || app.life_in.meeting_b) return false;
  if (!motion_is(app.motion, MotionState::Idle)) return false;
  if (app.drive_input) return false;
  if (app.lifted_window) return false;
  if (app.life.chase_game || app.life.perch) return false;
  return true;
}

bool is_lively(const AppState& app) {
  if (!app.block.quirks) return false;
  switch (app.block.motion) {
    case MotionChoice::Lively: return true;
    case MotionChoice::Follow: return !app.reduce_motion;
    case MotionChoice::Calm: return false;
  }
  return false;
}

bool is_quiet(const AppState& app) {
  return app.focus_session.has_value() || app.block.mode == AppMode::Work || app.calendar_meeting ||
         app.life_in.meeting_a || app.life_in.meeting_b;
}

bool quiet_check(const AppState& app, uint8_t k) {
  bool blocked = is_quiet(app);
  if (!blocked && app.block.calm_start) blocked = k != kQuietPlay && k != kQuietOffers;
  if (k == kQuietPranks) return !blocked && app.block.pranks && is_lively(app);
  if (k == kQuietOffers) return !blocked;
  return !blocked && is_lively(app);
}

}  // namespace zeppik

// The figure while an act holds the character: its pose, tilt, dress and what the act paints under it.
#include <utility>

#include "src/app/acts_detail.h"
#include "src/app/acts_drive_detail.h"
#include "src/app/acts_ops.h"
#include "src/app/acts_pass.h"
#include "src/app/desk_tools_ops.h"
#include "src/app/home_ops.h"
#include "src/app/sharpshooter_ops.h"
#include "src/app/window_tools_ops.h"
#include "src/figure/pose.h"

namespace zeppik {

using namespace acts_detail;

// ---- the figure ----

bool act_drawing(AppState& app, life::DrawInputs& in, Look& look_copy, Painter& under) {
  // The result says whether the figure itself is to be painted: false when the act hides it or
  // paints it on its own. In any other motion state the inputs stay untouched and the figure is
  // painted as usual.
  if (app.life.m.state != MotionState::performing_act) return true;
  const std::size_t n = acts::act_index(app.life.m.kind);
  const float now = app.life.m.clock, facing = app.life.m.facing, walk = app.life.m.walk_phase;
  auto dress = [&](auto edit) {
    // Starts from the look already chosen, or a default one, and edits a copy, so the character's
    // own look is never changed. in.look then points into the caller's look_copy, which must live
    // as long as in is used for painting.
    look_copy = in.look ? *in.look : Look{};
    edit(look_copy);
    in.look = &look_copy;
  };
  // The pose is captured by value because the function is called after this one has returned. It
  // ignores its argument, so the pose stays as worked out here.
  auto pose_of = [&](figure::Pose pose) { in.act_pose = [pose](float) { return pose; }; };
  switch (n) {
    case skydive:
      // The motion record can name an act whose slot is not running. The null test then leads to
      // the break, and the figure is painted with its pose, tilt and look unchanged. The other
      // shows with a state in a slot follow the same pattern.
      if (const auto* s = running_state<SkydiveState>(app, n)) {
        pose_of(acts::skydive_pose(*s, now));
        in.act_tilt = acts::skydive_tilt(*s, facing, now);
        dress(acts::skydive_look);
        return !acts::skydive_hides_figure(*s);
      }
      break;
    case kConcert:
      if (const auto* s = running_state<ConcertState>(app, n)) {
        pose_of(acts::concert_pose(*s, now, walk));
        in.act_tilt = acts::concert_tilt(*s, facing, now);
        dress(acts::concert_look);
        // Painted into under, and thus beneath the figure, at the painter's own origin rather than
        // at the character's place on the display.
        acts::paint_concert_guitar(*s, under, {0, 0}, facing);
      }
      break;
    case kMagic:
      if (const auto* s = running_state<MagicState>(app, n)) {
        pose_of(acts::magic_pose(*s, walk));
        dress(acts::magic_look);
        return !acts::magic_hides_figure(*s);
      }
      break;
    case act::trip:
      if (app.acts->slots.is_running<acts::TripState>(n)) return false;  // the trip paints the character itself
      break;
    case kDiving:
      if (const auto* s = running_state<DivingState>(app, n)) {
        pose_of(acts::diving_pose(*s, walk));
        in.act_tilt = acts::diving_tilt(*s);
        dress(acts::dress_for_diving);
        return !acts::diving_hides_figure(*s);
      }
      break;
    case kBmx:
      if (const auto* s = running_state<BmxState>(app, n)) {
        pose_of(acts::bmx_pose(*s, now));
        in.act_tilt = acts::bmx_tilt(*s);
        // Pose and tilt apply as long as the state runs, but the bike is added only while performs
        // agrees.
        if (performs(app, n)) acts::paint_bmx_bike(*s, under, {0, 0}, facing);
      }
      break;
    case kTornado:
      if (const auto* s = running_state<TornadoState>(app, n)) {
        pose_of(acts::tornado_pose(*s, now));
        in.act_tilt = acts::tornado_tilt(*s);
      }
      break;
    case kKaiju:
      if (const auto* s = running_state<KaijuState>(app, n)) {
        pose_of(acts::kaiju_pose(*s, now, walk));
        // The anchor comes from an earlier painting, because the pose set just above has not been
        // drawn yet.
        acts::paint_kaiju_cookie_in_hand(*s, under, app.life_pass.draw_memory.hand_anchor);
      }
      break;
    case kTightrope:
      if (const auto* s = running_state<TightropeState>(app, n)) {
        pose_of(acts::tightrope_pose(*s, now, walk));
        in.act_tilt = acts::tightrope_tilt(*s, now);
        acts::paint_pole_and_balls(*s, under, {0, 0}, facing, now);
      }
      break;
    case kSwing:
      if (const auto* s = running_state<SwingState>(app, n)) {
        pose_of(acts::swing_pose(*s, now, walk));
        in.act_tilt = acts::swing_tilt(*s);
        // Pose and tilt hold for the whole act, while the costume depends on the state, so outside
        // the suited part the usual look remains.
        if (acts::swing_suited(*s)) dress(acts::swing_look);
      }
      break;
    case kStone:
      if (const auto* s = running_state<StoneState>(app, n))
        pose_of(acts::stone_pose(*s, now, {app.life.m.x, app.life.m.y}));
      break;
    case kEagle:
      if (const auto* s = running_state<EagleState>(app, n)) {
        pose_of(acts::eagle_pose(now));
        in.act_tilt = acts::eagle_tilt(*s, now);
      }
      break;
    case kRocket:
      if (const auto* s = running_state<RocketState>(app, n)) {
        pose_of(acts::rocket_pose(*s, walk));
        // dress hands its editor nothing but the look, so the lambda brings the rocket state
        // along.
        dress([s](Look& l) { acts::dress_for_rocket(*s, l); });
        // The hand point the figure recorded on its last painting.
        acts::paint_moon_rock(*s, under, app.life_pass.draw_memory.hand_anchor);
        return !acts::rocket_hides_figure(*s);
      }
      break;
    case kCannon:
      if (const auto* s = running_state<CannonState>(app, n)) {
        pose_of(acts::cannon_pose(*s, walk, {app.life.m.x, app.life.m.y}));
        in.act_tilt = acts::cannon_tilt(*s, facing);
        dress(acts::cannon_look);
        return !acts::cannon_hides_figure(*s);
      }
      break;
    case kHand:
      // An empty answer leaves the usual pose in place.
      if (auto pose = window_hand_act_pose(app)) pose_of(*pose);
      break;
    case act::gadgets:
      // This act and the next two ask their own modules for the pose, with no slot state tested
      // here.
      pose_of(gadgets_act_pose(app));
      return !gadgets_hide_figure(app);
    case act::broom: pose_of(broom_act_pose(app)); break;
    case act::sharpshooter:
      pose_of(sharpshooter_act_pose(app));
      // Tests whether there is a prop, not its number, so prop 0 is shown too.
      if (auto prop = sharpshooter_held_prop(app)) in.game_prop = life::HeldPropValue{static_cast<uint32_t>(*prop), 0};
      break;
    case kCustom:
      if (const auto* s = running_state<CustomShowState>(app, n)) {
        pose_of(acts::custom_show_pose(*s, walk));
        in.act_tilt = acts::custom_show_tilt(*s, facing);
        // A negative index means empty hands and leaves the look alone; index 0 is a real prop and
        // is carried.
        if (s->held_prop_index >= 0) dress([s](Look& l) { l.carry = s->held_prop_index; });
      }
      break;
    // An act without a case here keeps the usual pose and look and is still painted.
    default: break;
  }
  return true;
}

}  // namespace zeppik

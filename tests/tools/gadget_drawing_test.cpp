// The gadgets' props and poses over the recording painter: where the camera, its flash and photo, the blinds, the
// flashlight's darkness and beam, the volume dial's needle, the filing cabinet and the colour swatch land at given
// moments, what stays undrawn without a pointer, and the poses the character holds meanwhile (and the broom's).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "src/tools/broom.h"
#include "src/tools/gadget_drawing.h"

namespace zeppik::tools {
namespace {

const ScreenRect kDisplay{0, 1024, 0, 25, 768, 730};

GadgetScene scene(float now = 10, float facing = 1) {
  GadgetScene s;
  s.origin = {0, 0};
  s.display = kDisplay;
  s.character = {400, 560};  // c = 475, feet at 725
  s.facing = facing;
  s.now = now;
  s.pointer = Vec2{700, 300};
  return s;
}

GadgetRun run_of(GadgetKind kind, float elapsed) {
  GadgetRun r;
  r.request.kind = kind;
  r.elapsed = elapsed;
  return r;
}

template <typename S>
std::vector<S> all(const Painter& p) {
  std::vector<S> out;
  for (const auto& s : p.shapes())
    if (s.is<S>()) out.push_back(s.as<S>());
  return out;
}

TEST(GadgetDrawing, CameraFlashAndPhoto) {
  // Before the shot: only the camera, beside the character's head on its facing side.
  {
    Painter p;
    paint_gadgets(p, run_of(GadgetKind::camera, 0.3f), scene());
    const auto rects = all<RectShape>(p);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].min, (Vec2{475 + 18 - 12, 606 - 8}));
    EXPECT_EQ(rects[0].fill, Color32::rgb(55, 55, 62));
    Painter left;
    paint_gadgets(left, run_of(GadgetKind::camera, 0.3f), scene(10, -1));
    EXPECT_EQ(all<RectShape>(left)[0].min, (Vec2{475 - 18 - 12, 606 - 8}));
  }
  // 0.1 s after the result: the flash covers the whole display frame, and the photo starts sliding out.
  GadgetRun r = run_of(GadgetKind::camera, 1.2f);
  r.result_in = true;
  r.result_at = 9.9f;
  {
    Painter p;
    paint_gadgets(p, r, scene(10));
    const auto rects = all<RectShape>(p);
    const auto flash = std::find_if(rects.begin(), rects.end(), [](const RectShape& s) {
      return s.min == Vec2{0, 0} && s.max == Vec2{1024, 768};
    });
    ASSERT_NE(flash, rects.end());
    EXPECT_NEAR(flash->fill.a, (1 - 0.1f / 0.35f) * 200, 1.5);
  }
  // Past 1.4 s the photo has faded and past 0.8 s the camera is put away: nothing is left.
  {
    Painter p;
    paint_gadgets(p, r, scene(9.9f + 1.5f));
    EXPECT_EQ(p.size(), 0u);
  }
  // At 1.0 s the photo has dropped to 20 points above the feet line and slid 30 points forward.
  {
    Painter p;
    paint_gadgets(p, r, scene(10.9f));
    const auto rects = all<RectShape>(p);
    ASSERT_FALSE(rects.empty());
    const RectShape& card = rects.front();
    EXPECT_NEAR((card.min.x + card.max.x) / 2, 475 + 12 + 10 + 30, 1e-3);
    EXPECT_NEAR((card.min.y + card.max.y) / 2, 560 + 46 + 8 + 99, 1e-3);
  }
}

TEST(GadgetDrawing, BlindsComeDownOverTheWholeFrame) {
  Painter early;
  paint_gadgets(early, run_of(GadgetKind::stepping_away, 0.5f), scene());
  EXPECT_EQ(early.size(), 0u);
  Painter down;
  paint_gadgets(down, run_of(GadgetKind::stepping_away, 2.0f), scene());
  const auto rects = all<RectShape>(down);
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects.front().min, (Vec2{0, 0}));  // from the very top, the panel area included
  const RectShape& rail = rects.back();
  EXPECT_EQ(rail.max, (Vec2{1024, 768}));
  EXPECT_EQ(rail.fill, Color32::rgb(170, 155, 125));
}

TEST(GadgetDrawing, FlashlightDarknessBeamAndNoPointer) {
  Painter p;
  paint_gadgets(p, run_of(GadgetKind::flashlight, 1.0f), scene());
  const auto meshes = all<MeshShape>(p);
  ASSERT_EQ(meshes.size(), 1u);
  const Mesh& m = *meshes[0].mesh;
  EXPECT_EQ(m.vertices.size(), 72u * 3);
  EXPECT_EQ(m.indices.size(), 72u * 12);
  EXPECT_EQ(m.vertices[0].color.a, 0);  // the clear circle round the pointer
  EXPECT_EQ(m.vertices[1].color, Color32::rgba_premultiplied(0, 0, 0, 170));
  EXPECT_NEAR(m.vertices[0].pos.x, 700 + 60, 1e-3);
  // The pointer mark sits on the pointer.
  const auto discs = all<CircleShape>(p);
  ASSERT_FALSE(discs.empty());
  EXPECT_EQ(discs.back().center, (Vec2{700, 300}));
  // Without a pointer: nothing at all, the screen is not darkened.
  GadgetScene none = scene();
  none.pointer.reset();
  Painter q;
  paint_gadgets(q, run_of(GadgetKind::flashlight, 1.0f), none);
  paint_gadgets(q, run_of(GadgetKind::magnifying_glass, 1.0f), none);
  EXPECT_EQ(q.size(), 0u);
}

TEST(GadgetDrawing, VolumeDialNeedleAndText) {
  struct Case {
    VolumeChange mode;
    uint8_t value;
    bool read;
    uint8_t read_level;
    const char* text;
  } cases[] = {
      {VolumeChange::up, 0, false, 0, "60%"},     // from 50, not yet read back
      {VolumeChange::down, 0, false, 0, "40%"},
      {VolumeChange::set, 250, false, 0, "100%"},  // a set is capped
      {VolumeChange::up, 0, true, 83, "83%"},      // the level read back wins
  };
  for (const auto& c : cases) {
    GadgetRun r = run_of(GadgetKind::volume, 2.0f);
    r.request.volume = c.mode;
    r.request.value = c.value;
    r.volume_read = c.read;
    r.volume.percent = c.read_level;
    Painter p;
    paint_gadgets(p, r, scene());
    const auto texts = all<TextShape>(p);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.text);
    EXPECT_EQ(texts[0].pos, (Vec2{475 + 48, 560 + 113 - 32}));
  }
  // Before 0.5 s the needle still shows the start level, pointing straight up at 50.
  GadgetRun r = run_of(GadgetKind::volume, 0.2f);
  Painter p;
  paint_gadgets(p, r, scene());
  const auto segs = all<LineSegmentShape>(p);
  const LineSegmentShape& needle = segs.back();
  EXPECT_NEAR(needle.points[1].x - needle.points[0].x, 0, 1e-3);
  EXPECT_NEAR(needle.points[1].y - needle.points[0].y, -12, 1e-3);
}

TEST(GadgetDrawing, MuteCrossAndUnmuteFlyAway) {
  GadgetRun mute = run_of(GadgetKind::volume, 1.2f);
  mute.request.volume = VolumeChange::mute;
  Painter p;
  paint_gadgets(p, mute, scene());
  EXPECT_EQ(all<PathShape>(p).size(), 0u);          // no sound waves once muted
  EXPECT_EQ(all<LineSegmentShape>(p).size(), 2u);   // the cross, fully shown
  GadgetRun unmute = run_of(GadgetKind::volume, 1.2f);
  unmute.request.volume = VolumeChange::unmute;
  Painter q;
  paint_gadgets(q, unmute, scene());
  EXPECT_EQ(all<PathShape>(q).size(), 3u);  // the waves are back
  const auto cross = all<LineSegmentShape>(q);
  ASSERT_EQ(cross.size(), 2u);
  EXPECT_LT(cross[0].points[0].y, 560 + 139 - 22);  // on its way up
  unmute.elapsed = 1.4f;
  Painter gone;
  paint_gadgets(gone, unmute, scene());
  EXPECT_EQ(all<LineSegmentShape>(gone).size(), 0u);
}

TEST(GadgetDrawing, CabinetDrawerAndPapers) {
  Painter shut;
  paint_gadgets(shut, run_of(GadgetKind::filing_cabinet, 0.1f), scene());
  // Body, three fronts with handles and the top drawer in place: no papers yet.
  EXPECT_EQ(all<RectShape>(shut).size(), 8u);
  Painter open;
  paint_gadgets(open, run_of(GadgetKind::filing_cabinet, 1.0f), scene());
  const auto rects = all<RectShape>(open);
  ASSERT_EQ(rects.size(), 11u);
  EXPECT_NEAR(rects[7].min.x, 475 + 52 - 26 - 19, 1e-3);  // slid out towards the character
}

TEST(GadgetDrawing, SwatchBesideThePickedPoint) {
  GadgetRun r = run_of(GadgetKind::magnifying_glass, 3.2f);
  r.colour_known = true;
  r.pick_point = {200, 150};
  r.colour[0] = 0x12, r.colour[1] = 0xAB, r.colour[2] = 0xEF;
  r.colour_at = 9.0f;
  Painter p;
  paint_gadgets(p, r, scene(10));
  const auto rects = all<RectShape>(p);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[1].min, (Vec2{218, 168}));  // next to where the colour was taken, not at the pointer
  EXPECT_EQ(rects[2].fill, Color32::rgb(0x12, 0xAB, 0xEF));
  const auto texts = all<TextShape>(p);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, colour_hex(0x12, 0xAB, 0xEF));
  // Still growing: no text yet.
  Painter growing;
  paint_gadgets(growing, r, scene(9.1f));
  EXPECT_TRUE(all<TextShape>(growing).empty());
}

TEST(GadgetPose, BlendsAndPointing) {
  EXPECT_EQ(gadgets_pose(nullptr, scene()), figure::neutral_pose);
  // The camera fully raised once half a second has passed.
  const GadgetRun camera = run_of(GadgetKind::camera, 0.6f);
  const figure::Pose cam = gadgets_pose(&camera, scene());
  EXPECT_NEAR(cam.arm1_shoulder, 2.2f, 1e-4);
  EXPECT_NEAR(cam.arm2_elbow, 2.4f, 1e-4);
  EXPECT_NEAR(cam.chest, 2, 1e-4);
  // Coffee: the sip peaks at 1.0 s, the cup is only held at 1.6 s.
  const GadgetRun sip = run_of(GadgetKind::coffee, 1.0f), hold = run_of(GadgetKind::coffee, 1.6f);
  EXPECT_NEAR(gadgets_pose(&sip, scene()).arm1_shoulder, 2.0f, 1e-4);
  EXPECT_NEAR(gadgets_pose(&sip, scene()).eyes_closed, 0.7f, 1e-4);
  EXPECT_NEAR(gadgets_pose(&hold, scene()).arm1_shoulder, 1.1f, 1e-4);
  // The gaze is added after a blend: the head looks ahead in the facing direction.
  EXPECT_NEAR(gadgets_pose(&hold, scene(10, 1)).head_x, 3 * 60.0f / 260, 1e-4);
  EXPECT_NEAR(gadgets_pose(&hold, scene(10, -1)).head_x, -3 * 60.0f / 260, 1e-4);
  // The flashlight's arm points at the pointer: straight out to the side at the shoulder's height.
  GadgetScene level = scene();
  level.pointer = Vec2{700, 560 + 62};
  const GadgetRun torch = run_of(GadgetKind::flashlight, 1.0f);
  EXPECT_NEAR(gadgets_pose(&torch, level).arm1_shoulder, std::numbers::pi_v<float> / 2, 1e-4);
  // Without a pointer it points up and ahead.
  GadgetScene none = scene();
  none.pointer.reset();
  const figure::Pose up = gadgets_pose(&torch, none);
  EXPECT_GT(up.arm1_shoulder, std::numbers::pi_v<float> / 2);
  EXPECT_GT(up.head_pitch, 0);
}

TEST(BroomPose, SweepsThenStands) {
  EXPECT_EQ(broom_pose(nullptr), figure::neutral_pose);
  BroomRun r;
  r.job = BroomJob::tidy_desktop;
  r.elapsed = 0;
  EXPECT_NEAR(broom_pose(&r).arm1_shoulder, 0.55f, 1e-5);
  EXPECT_NEAR(broom_pose(&r).lean, 0.3f, 1e-5);
  r.elapsed = broom_sweep_time(r.job) + 0.3f;
  const figure::Pose after = broom_pose(&r);
  EXPECT_NEAR(after.arm1_shoulder, figure::neutral_pose.arm1_shoulder, 1e-4);
  EXPECT_NEAR(after.lean, 0, 1e-4);
  EXPECT_NEAR(after.leg1_hip, 0, 1e-4);
}

}  // namespace
}  // namespace zeppik::tools

// Renders sheets of the figure through the real window shell under a private Xvfb, reads the pixels back from
// the GPU and keeps them as PNGs in the build folder, for a person to look at: figure_sheet.png (poses x looks x
// facings), figure_sheet_hats.png and figure_sheet_hair.png (every hat and hair style through the turn) and
// figure_sheet_props.png (every held prop) and figure_sheet_life.png (the character as desktop life draws it: the
// thought bubble, the perch-gag props, hearts and the other effect particles, the edge clip). The test checks only that each sheet rendered: the file was written
// and every cell holds a figure.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "shell/cpu_paint.h"
#include "shell/cpu_raster.h"
#include "shell/options.h"
#include "shell/shell.h"
#include "src/figure/figure.h"
#include "src/figure/pose.h"
#include "src/life/draw.h"
#include "src/life/edge_acts.h"
#include "src/life/life.h"
#include "src/memory/look.h"
#include "src/tools/broom.h"
#include "src/tools/gadget_drawing.h"
#include "src/tools/sharpshooter.h"
#include "tests/support/frame_capture.h"
#include "tests/support/png_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ---- a private X server --------------------------------------------------------------------------------------

std::optional<std::string> find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= p.size()) {
    const std::size_t end = p.find(':', start);
    const std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty()) {
      const std::string full = dir + "/" + name;
      if (::access(full.c_str(), X_OK) == 0) return full;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

// ---- the sheets ----------------------------------------------------------------------------------------------

// One figure of a sheet.
struct Figure {
  Look look;
  int32_t prop = -1;
  const figure::Pose* pose = &figure::neutral_pose;
  float facing = 1;
  std::string caption;  // under the figure; empty for none
  // Paints the cell itself with the figure box's top-left given, in place of the plain figure.
  std::function<void(Painter&, Vec2)> paint;
};

// A grid of figures with column and row labels; a cell without a figure stays empty.
struct Sheet {
  std::string file;  // the PNG's name
  std::vector<std::string> columns;
  std::vector<std::string> rows;
  std::vector<std::vector<std::optional<Figure>>> cells;  // [row][column]
};

struct NamedPose {
  const char* name;
  const figure::Pose* pose;
};

const NamedPose kPoses[] = {
    {"neutral", &figure::neutral_pose},
    {"wave up", &figure::wave_up_pose},
    {"crouch", &figure::crouch_pose},
    {"kick", &figure::kick_pose},
};
const float kFacings[] = {-1.0f, 0.0f, 1.0f};
// The turn: facings between the profiles blend the hair, face and hats.
const float kTurn[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};

std::string facing_text(float f) {
  char s[16];
  std::snprintf(s, sizeof s, "%+.1f", static_cast<double>(f));
  return s;
}

std::vector<std::pair<std::string, Look>> sheet_looks() {
  std::vector<std::pair<std::string, Look>> out;
  out.push_back({"default", default_look()});
  Look female = default_look();
  female.gender = Gender::Female;
  female.hair_style = HairStyle::Long;
  out.push_back({"default, female, long hair", female});

  // The wardrobe's "surprise me", from a fixed seed so the sheet is the same on every run.
  uint64_t rng = 0x5eedf1602e5ull;
  for (int i = 0; i < 4; ++i) {
    const Gender g = i % 2 ? Gender::Female : Gender::Male;
    out.push_back({std::string("surprise ") + std::to_string(i + 1) + (i % 2 ? ", female" : ", male"),
                   surprise_look(rng, g)});
  }

  Look busy = default_look();
  busy.hat = HatKind::TopHat;
  busy.glasses = true;
  busy.cape = look_colour(0xcd2d32);
  busy.carry = 2;  // umbrella
  busy.facial_hair = FacialHair::Beard;
  busy.jacket_kind = JacketKind::Leather;
  busy.jacket_colour = jacket_default_colour(JacketKind::Leather);
  busy.shoe_kind = ShoeKind::Boots;
  busy.glove = true;
  out.push_back({"top hat, sunglasses, cape, umbrella, beard, leather", busy});

  Look witch = default_look();
  witch.gender = Gender::Female;
  witch.hat = HatKind::Wizard;
  witch.specs = true;
  witch.scarf = look_colour(0xf0c832);
  witch.backpack = look_colour(0x3ca050);
  witch.carry = 4;  // balloon
  witch.bottom_kind = BottomKind::Skirt;
  witch.hair_style = HairStyle::Pigtails;
  witch.top_kind = TopKind::Hoodie;
  witch.eyes = EyeShape::Almond;
  out.push_back({"wizard hat, specs, scarf, backpack, balloon, skirt", witch});

  Look wet = default_look();
  wet.hat = HatKind::Cowboy;
  wet.mask = true;
  wet.hair_style = HairStyle::Mohawk;
  wet.bottom_kind = BottomKind::Shorts;
  wet.top_kind = TopKind::Striped;
  wet.carry = 19;  // mug
  wet.wet_level = 0.8f;
  wet.cold_level = 0.7f;
  wet.weather_level = 0.8f;
  out.push_back({"cowboy hat, mask, mug, wet and cold", wet});
  return out;
}

// Poses x facings down the columns, looks down the rows.
Sheet looks_sheet() {
  Sheet s;
  s.file = "figure_sheet.png";
  for (const auto& np : kPoses)
    for (float f : kFacings) s.columns.push_back(std::string(np.name) + " " + facing_text(f));
  for (const auto& [name, look] : sheet_looks()) {
    s.rows.push_back(name);
    auto& row = s.cells.emplace_back();
    for (const auto& np : kPoses)
      for (float f : kFacings) row.push_back(Figure{look, look.carry, np.pose, f, {}});
  }
  return s;
}

// Two blocks of the turn side by side, one wardrobe choice per row of a block.
template <typename Choice>
Sheet turn_sheet(std::string file, const std::vector<std::pair<std::string, Choice>>& choices,
                 void (*apply)(Look&, Choice)) {
  Sheet s;
  s.file = std::move(file);
  const std::size_t per_block = (choices.size() + 1) / 2;
  for (int block = 0; block < 2; ++block)
    for (float f : kTurn) s.columns.push_back(facing_text(f));
  for (std::size_t r = 0; r < per_block; ++r) {
    auto& row = s.cells.emplace_back();
    for (std::size_t block = 0; block < 2; ++block) {
      const std::size_t i = block * per_block + r;
      for (float f : kTurn) {
        if (i >= choices.size()) {
          row.push_back(std::nullopt);
          continue;
        }
        Look look = default_look();
        apply(look, choices[i].second);
        row.push_back(Figure{look, -1, &figure::neutral_pose, f, f == kTurn[0] ? choices[i].first : ""});
      }
    }
    s.rows.push_back("");
  }
  return s;
}

Sheet hats_sheet() {
  std::vector<std::pair<std::string, HatKind>> hats;
  for (HatKind h : kWardrobeHats)
    if (h != HatKind::None) hats.push_back({std::string(choice_name(h)), h});
  return turn_sheet<HatKind>("figure_sheet_hats.png", hats, [](Look& l, HatKind h) {
    l.hat = h;
    l.hair_style = HairStyle::Long;
    l.gender = Gender::Female;
  });
}

Sheet hair_sheet() {
  std::vector<std::pair<std::string, HairStyle>> styles;
  for (HairStyle h : kWardrobeHairStyles) styles.push_back({std::string(choice_name(h)), h});
  return turn_sheet<HairStyle>("figure_sheet_hair.png", styles, [](Look& l, HairStyle h) {
    l.hair_style = h;
    l.hair_colour = look_colour(0x964628);
  });
}

// Every held prop, held in the neutral pose, in both profiles and from the front.
Sheet props_sheet() {
  Sheet s;
  s.file = "figure_sheet_props.png";
  constexpr std::size_t kPerRow = 4;
  for (std::size_t b = 0; b < kPerRow; ++b)
    for (float f : kFacings) s.columns.push_back(facing_text(f));
  for (std::size_t r = 0; r * kPerRow < kCarryProps.size(); ++r) {
    auto& row = s.cells.emplace_back();
    for (std::size_t b = 0; b < kPerRow; ++b) {
      const std::size_t i = r * kPerRow + b;
      for (float f : kFacings) {
        if (i >= kCarryProps.size()) {
          row.push_back(std::nullopt);
          continue;
        }
        row.push_back(Figure{default_look(), static_cast<int32_t>(i), &figure::neutral_pose, f,
                             f == kFacings[0] ? std::string(kCarryProps[i].key) : ""});
      }
    }
    s.rows.push_back("");
  }
  return s;
}

// One frame of the character as desktop life draws it.
struct LifeCase {
  std::string caption;
  std::function<void(life::LifeState&, life::DrawInputs&)> set;
  bool overlay = false;  // also paint the perch gag's overlay props (the display's sky layer in the program)
};

void paint_life_case(Painter& p, Vec2 origin, const LifeCase& k) {
  life::LifeState s;
  s.m.x = 0;
  s.m.y = 0;
  s.m.clock = 12.3f;
  life::DrawInputs in;
  k.set(s, in);
  // Screen points are the box's own: particles are placed relative to the box.
  life::DrawMemory mem;
  Painter own;
  life::draw_character(s, in, mem, own, origin);
  const ClipRect clip = own.clip();
  const bool clipped = clip.min.x > ClipRect{}.min.x || clip.max.x < ClipRect{}.max.x;
  if (clipped)
    p.add(CallbackShape{[clip](void* dl) {
      static_cast<ImDrawList*>(dl)->PushClipRect({clip.min.x, -1e5f}, {clip.max.x, 1e5f}, true);
    }});
  for (auto& shape : own.shapes()) p.add(std::move(shape));
  if (clipped) p.add(CallbackShape{[](void* dl) { static_cast<ImDrawList*>(dl)->PopClipRect(); }});
  if (k.overlay) {
    // The character stands at screen (0, 0): its anchors are screen points, placed on the sheet at the box.
    life::paint_overlay_act(p, [origin](Vec2 q) { return q + origin; }, s.m.sub, s.m.timer, mem.hand_anchor,
                            mem.head_anchor, s.m.shown_facing);
  }
}

void activity(life::LifeState& s, uint8_t kind, uint8_t sub, float t, float facing = 1) {
  s.m.state = life::st::activity;
  s.m.kind = kind;
  s.m.sub = sub;
  s.m.timer = t;
  s.m.facing = facing;
  s.m.shown_facing = facing;
}

Sheet life_sheet() {
  using namespace life;
  std::vector<LifeCase> cases = {
      {"think, bubble", [](LifeState& s, DrawInputs&) { activity(s, think, 0, 3); }},
      {"think, facing left", [](LifeState& s, DrawInputs&) { activity(s, think, 0, 3, -1); }},
      {"think fading in (0.7)", [](LifeState& s, DrawInputs&) { activity(s, think, 0, 0.5f); }},
      {"juggle 2.0 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 0, 2.0f); }},
      {"juggle 5.3 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 0, 5.3f); }},
      {"juggle stars 6.3 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 0, 6.3f); }},
      {"paper fold 1.6 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 2, 1.6f); }},
      {"doze: z 1.2 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 3, 1.2f); }},
      {"doze: notes 7.5 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 3, 7.5f); }},
      {"spider: dots 3.0 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 4, 3.0f); }},
      {"spider: sweat 3.6 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 4, 3.6f); }},
      {"hearts",
       [](LifeState& s, DrawInputs&) {
         for (int i = 0; i < 3; ++i)
           s.particles.push_back(DustParticle{0, 55.0f + 20 * i, 40.0f - 8 * i, 0, 0, s.m.clock - 0.3f * i, 1.3f});
       }},
      {"!, drops, bits",
       [](LifeState& s, DrawInputs&) {
         s.particles.push_back(DustParticle{1, 75, 12, 0, 0, s.m.clock - 0.1f, 0.9f});
         for (int i = 0; i < 4; ++i) {
           s.particles.push_back(DustParticle{2, 30.0f + 8 * i, 120.0f + 5 * i, 0, 0, s.m.clock - 0.2f, 1});
           s.particles.push_back(
               DustParticle{3, 100.0f + 9 * i, 60.0f + 6 * i, 0, 0, s.m.clock - 0.2f, 1, 0xE04080u >> (i * 2)});
         }
       }},
      {"puffs, whiffs",
       [](LifeState& s, DrawInputs&) {
         s.particles.push_back(DustParticle{4, 40, 140, 0, 0, s.m.clock - 0.2f, 1});
         s.particles.push_back(DustParticle{4, 110, 130, 0, 0, s.m.clock - 0.6f, 1});
         s.particles.push_back(DustParticle{5, 105, 60, 0, 0, s.m.clock - 0.2f, 1});
         s.particles.push_back(DustParticle{5, 120, 70, 0, 0, s.m.clock - 0.5f, 1});
       }},
      {"edge clip, left kept",
       [](LifeState& s, DrawInputs& in) { in.edge_clip = DrawInputs::EdgeClip{s.m.x + 80, -1}; }},
      {"edge clip, right kept",
       [](LifeState& s, DrawInputs& in) { in.edge_clip = DrawInputs::EdgeClip{s.m.x + 80, 1}; }},
      {"yo-yo 1.6 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 1, 1.6f); }, true},
      {"yo-yo loop 3.6 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 1, 3.6f); }, true},
      {"yo-yo nose 5.75 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 1, 5.75f); }, true},
      {"plane 3.0 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 2, 3.0f); }, true},
      {"plane falls 5.7 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 2, 5.7f); }, true},
      {"spider 3.5 s", [](LifeState& s, DrawInputs&) { activity(s, perch_gag, 4, 3.5f); }, true},
  };
  Sheet sheet;
  sheet.file = "figure_sheet_life.png";
  constexpr std::size_t kPerRow = 6;
  for (std::size_t c = 0; c < kPerRow; ++c) sheet.columns.push_back("");
  for (std::size_t r = 0; r * kPerRow < cases.size(); ++r) {
    auto& row = sheet.cells.emplace_back();
    for (std::size_t c = 0; c < kPerRow; ++c) {
      const std::size_t i = r * kPerRow + c;
      if (i >= cases.size()) {
        row.push_back(std::nullopt);
        continue;
      }
      Figure f{default_look()};
      f.caption = cases[i].caption;
      f.paint = [k = cases[i]](Painter& p, Vec2 origin) { paint_life_case(p, origin, k); };
      row.push_back(std::move(f));
    }
    sheet.rows.push_back("");
  }
  return sheet;
}

// A few looks in a few poses and facings, drawn by both painters: figure_sheet_cpu.png puts the GL picture on the
// left and the CPU one on the right.
Sheet pair_sheet() {
  Sheet s;
  s.file = "figure_sheet_gl.png";
  const NamedPose poses[] = {kPoses[0], kPoses[1], kPoses[3]};
  for (const auto& np : poses)
    for (float f : {0.0f, 1.0f}) s.columns.push_back(std::string(np.name) + " " + facing_text(f));
  auto looks = sheet_looks();
  looks.resize(std::min<std::size_t>(looks.size(), 4));
  for (const auto& [name, look] : looks) {
    s.rows.push_back(name);
    auto& row = s.cells.emplace_back();
    for (const auto& np : poses)
      for (float f : {0.0f, 1.0f}) row.push_back(Figure{look, look.carry, np.pose, f, {}});
  }
  return s;
}

// The desk tools' poses: the Sharpshooter aiming each weapon (level, up and down), the gadgets at their telling
// moments and the broom mid-sweep (figure_sheet_tools.png).
Sheet tools_sheet() {
  Sheet s;
  s.file = "figure_sheet_tools.png";
  static std::vector<figure::Pose> poses;
  poses.clear();
  poses.reserve(32);
  auto keep = [](figure::Pose p) {
    poses.push_back(p);
    return &poses.back();
  };
  const std::pair<const char*, Vec2> aims[] = {{"aim level", {375, 62}}, {"aim up", {300, -200}}, {"aim down", {300, 165}}};
  for (const auto& a : aims) s.columns.push_back(a.first);
  for (auto [name, weapon] : {std::pair{"bow", tools::Weapon::bow}, {"slingshot", tools::Weapon::slingshot},
                              {"rifle", tools::Weapon::rifle}}) {
    s.rows.push_back(name);
    auto& row = s.cells.emplace_back();
    for (const auto& a : aims) {
      tools::ShotRun run;
      run.weapon = weapon;
      run.phase = tools::ShotPhase::firing;
      run.aim = a.second;
      row.push_back(Figure{default_look(), tools::weapon_spec(weapon).held_prop,
                           keep(tools::sharpshooter_pose(&run, {0, 0}, 0)), 1, {}});
    }
  }
  s.rows.push_back("gadgets");
  auto& g = s.cells.emplace_back();
  const std::pair<tools::GadgetKind, float> gadgets[] = {
      {tools::GadgetKind::camera, 0.6f}, {tools::GadgetKind::coffee, 1.0f}, {tools::GadgetKind::filing_cabinet, 1.0f}};
  for (auto [kind, e] : gadgets) {
    tools::GadgetRun run;
    run.request.kind = kind;
    run.elapsed = e;
    tools::GadgetScene sc;
    g.push_back(Figure{default_look(), -1, keep(tools::gadgets_pose(&run, sc)), 1, {}});
  }
  s.rows.push_back("dial, torch, broom");
  auto& h = s.cells.emplace_back();
  {
    tools::GadgetRun run;
    run.request.kind = tools::GadgetKind::volume;
    run.elapsed = 0.9f;
    h.push_back(Figure{default_look(), -1, keep(tools::gadgets_pose(&run, {})), 1, {}});
    run.request.kind = tools::GadgetKind::flashlight;
    tools::GadgetScene sc;
    sc.pointer = Vec2{300, -100};
    h.push_back(Figure{default_look(), -1, keep(tools::gadgets_pose(&run, sc)), 1, {}});
    tools::BroomRun broom;
    broom.elapsed = 0.3f;
    h.push_back(Figure{default_look(), -1, keep(tools::broom_pose(&broom)), 1, {}});
  }
  return s;
}

std::vector<Sheet> all_sheets() {
  return {looks_sheet(), hats_sheet(), hair_sheet(), props_sheet(), life_sheet(), pair_sheet(), tools_sheet()};
}

// Geometry of a sheet (window points).
constexpr float kLabelWidth = 170;
constexpr float kHeader = 34;
constexpr float kColumn = 150;
constexpr float kRow = 210;
constexpr float kBox = 150;   // the figure painter's box width
constexpr float kFeet = 165;  // the standing feet, below the box top

constexpr Color32 kInk = Color32::rgb(40, 40, 48);
constexpr std::array<float, 4> kBackground = {0.93f, 0.93f, 0.90f, 1.0f};

struct Cell {
  float x0, y0, x1, y1;  // window points
};

Cell cell_rect(std::size_t row, std::size_t col) {
  const float x = kLabelWidth + static_cast<float>(col) * kColumn;
  const float y = kHeader + static_cast<float>(row) * kRow;
  return {x, y, x + kColumn, y + kRow};
}

Vec2 window_size(const std::vector<Sheet>& sheets) {
  std::size_t cols = 0, rows = 0;
  for (const auto& s : sheets) {
    cols = std::max(cols, s.columns.size());
    rows = std::max(rows, s.cells.size());
  }
  const Cell last = cell_rect(rows - 1, cols - 1);
  return {last.x1 + 8, last.y1 + 8};
}

// Long labels wrap onto two lines at the comma nearest the middle.
void row_label(Painter& p, const std::string& name, float y) {
  std::size_t cut = std::string::npos;
  const long mid = static_cast<long>(name.size() / 2);
  if (name.size() > 20)
    for (std::size_t i = 0; i < name.size(); ++i)
      if (name[i] == ',' && (cut == std::string::npos ||
                             std::abs(static_cast<long>(i) - mid) < std::abs(static_cast<long>(cut) - mid)))
        cut = i;
  if (cut == std::string::npos) {
    p.text({8, y}, TextAlign::LeftCenter, name, 14, kInk);
  } else {
    p.text({8, y - 9}, TextAlign::LeftCenter, name.substr(0, cut + 1), 14, kInk);
    p.text({8, y + 9}, TextAlign::LeftCenter, name.substr(cut + 2), 14, kInk);
  }
}

void draw_sheet(Painter& p, const Sheet& s) {
  for (std::size_t c = 0; c < s.columns.size(); ++c) {
    const Cell cell = cell_rect(0, c);
    p.text({(cell.x0 + cell.x1) / 2, 8}, TextAlign::CenterTop, s.columns[c], 14, kInk);
  }
  for (std::size_t r = 0; r < s.cells.size(); ++r) {
    const Cell first = cell_rect(r, 0);
    if (r < s.rows.size()) row_label(p, s.rows[r], (first.y0 + first.y1) / 2);
    for (std::size_t c = 0; c < s.cells[r].size(); ++c) {
      if (!s.cells[r][c]) continue;
      const Figure& fig = *s.cells[r][c];
      const Cell cell = cell_rect(r, c);
      figure::FigureParams params{fig.look};
      params.prop = fig.prop;
      params.facing = fig.facing;
      params.time = 1.25f;
      params.ground_shadow = 1;
      // The box is placed so the standing feet land above the caption line.
      const Vec2 feet{(cell.x0 + cell.x1) / 2, cell.y1 - 24};
      if (fig.paint)
        fig.paint(p, {feet.x - kBox / 2, feet.y - kFeet});
      else
        figure::draw_figure(p, *fig.pose, params, feet.x - kBox / 2, feet.y - kFeet, kBox);
      if (!fig.caption.empty())
        p.text({cell.x0 + 4, cell.y1 - 18}, TextAlign::LeftTop, fig.caption, 14, kInk);
    }
  }
}

// ---- reading the frame back ----------------------------------------------------------------------------------

struct Capture {
  bool done = false;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom, as the framebuffer holds them (premultiplied)
  // The triangles drawn before the read-back and the glyph atlas they read, to draw them again on the CPU.
  std::vector<ImDrawVert> vertices;
  std::vector<ImDrawIdx> indices;
  std::vector<ImDrawCmd> commands;
  std::vector<uint8_t> atlas;
  int atlas_width = 0, atlas_height = 0;
  ImTextureID font{};
  ImVec2 white_uv{};
  bool keep = false;  // keep the triangles and the atlas too
};

// Runs inside the shell's render, after every earlier command of the draw list reached the back buffer.
void keep_triangles(const ImDrawList* dl, const ImDrawCmd* cmd, Capture& cap);

void read_back(const ImDrawList* dl, const ImDrawCmd* cmd) {
  auto* cap = static_cast<Capture*>(cmd->UserCallbackData);
  if (!cap || cap->done) return;
  if (!testing_support::read_viewport_pixels(cap->width, cap->height, cap->rgba)) return;
  // The painter's list up to this callback, and the atlas as GL holds it (its own copy is freed after upload).
  if (cap->keep) keep_triangles(dl, cmd, *cap);
  cap->done = true;
}

void keep_triangles(const ImDrawList* dl, const ImDrawCmd* cmd, Capture& cap) {
  cap.vertices.assign(dl->VtxBuffer.Data, dl->VtxBuffer.Data + dl->VtxBuffer.Size);
  cap.indices.assign(dl->IdxBuffer.Data, dl->IdxBuffer.Data + dl->IdxBuffer.Size);
  cap.commands.assign(static_cast<const ImDrawCmd*>(dl->CmdBuffer.Data), cmd);
  const ImGuiIO& io = ImGui::GetIO();
  cap.font = io.Fonts->TexID;
  cap.white_uv = io.Fonts->TexUvWhitePixel;
  GLint tex = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &tex);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cap.font)));
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &cap.atlas_width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &cap.atlas_height);
  cap.atlas.resize(static_cast<std::size_t>(cap.atlas_width) * static_cast<std::size_t>(cap.atlas_height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, cap.atlas.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex));
}

// ---- the app -------------------------------------------------------------------------------------------------

// Paints the sheets one after another, each until its frame was read back, then ends the run.
class SheetApp : public App {
 public:
  SheetApp(const std::vector<Sheet>& sheets, std::vector<Capture>& caps) : sheets_(sheets), caps_(caps) {}

  void ui_pass(Context& ctx, Frame&) override {
    ++passes_;
    while (current_ < sheets_.size() && caps_[current_].done) ++current_;
    if (current_ >= sheets_.size() || ctx.time() > 60) {
      // All read back (or given up on): end the run.
      ctx.send_viewport_command(kRootViewportId, ViewportCommand::close());
      return;
    }
    ctx.request_repaint_after(0.05);
    // A few empty frames first, so the window is mapped and sized when the first sheet is painted.
    const auto info = ctx.viewport_info();
    const bool ready = passes_ > 3 && ctx.time() > 0.3 && info && info->inner_size && info->inner_size->x > 0;
    if (!ready) return;
    Painter& p = ctx.painter();
    draw_sheet(p, sheets_[current_]);
    Capture* cap = &caps_[current_];
    p.add(CallbackShape{[cap](void* dl) { static_cast<ImDrawList*>(dl)->AddCallback(&read_back, cap); }});
  }

  std::array<float, 4> clear_color() const override { return kBackground; }
  bool persist_ui_memory() const override { return false; }

 private:
  const std::vector<Sheet>& sheets_;
  std::vector<Capture>& caps_;
  std::size_t current_ = 0;
  uint64_t passes_ = 0;
};

// ---- PNG -----------------------------------------------------------------------------------------------------

// Writes premultiplied RGBA rows as a straight-alpha PNG.
bool write_png(const fs::path& path, const Capture& cap) {
  std::vector<uint8_t> straight = cap.rgba;
  for (std::size_t i = 0; i + 3 < straight.size(); i += 4) {
    const unsigned a = straight[i + 3];
    if (a == 0 || a == 255) continue;
    for (int k = 0; k < 3; ++k)
      straight[i + k] = static_cast<uint8_t>(std::min(255u, (straight[i + k] * 255u + a / 2) / a));
  }
  return testing_support::write_png_file(path, cap.width, cap.height, std::move(straight));
}

// ---- the test ------------------------------------------------------------------------------------------------

// Pixels of a cell's figure area (the caption line left out) that differ clearly from the background.
std::size_t inked_pixels(const Capture& cap, const Cell& c) {
  const auto bg = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  std::size_t inked = 0;
  for (int y = static_cast<int>(c.y0); y < static_cast<int>(c.y1) - 20 && y < cap.height; ++y) {
    for (int x = static_cast<int>(c.x0); x < static_cast<int>(c.x1) && x < cap.width; ++x) {
      const uint8_t* px = cap.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(cap.width) +
                                             static_cast<std::size_t>(x)) * 4;
      const int d = std::abs(px[0] - bg(kBackground[0])) + std::abs(px[1] - bg(kBackground[1])) +
                    std::abs(px[2] - bg(kBackground[2]));
      inked += d > 30;
    }
  }
  return inked;
}

TEST(FigureSheet, RendersPosesLooksFacingsHatsHairAndPropsToPng) {
  const auto xvfb_binary = find_on_path("Xvfb");
  if (!xvfb_binary) GTEST_SKIP() << "Xvfb is not installed";

  // Nothing of this run reaches the real home, and the toolkit talks only to the private server.
  testing_support::PrivateScreen screen;
  ASSERT_FALSE(screen.root().empty());
  const auto display = screen.start(*xvfb_binary, "2048x2048x24");
  ASSERT_TRUE(display) << "Xvfb did not start";

  const std::vector<Sheet> sheets = all_sheets();
  const Vec2 size = window_size(sheets);
  std::vector<Capture> caps(sheets.size());
  for (std::size_t i = 0; i < sheets.size(); ++i) caps[i].keep = sheets[i].file == "figure_sheet_gl.png";
  NativeOptions options = testing_support::scene_window_options(size, "Figure sheet");
  const RunResult result = run_native("figure sheet", std::move(options), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<SheetApp>(sheets, caps));
  });
  ASSERT_TRUE(result.ok()) << (result.error ? result.error->text() : std::string("refused"));

  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const Sheet& sheet = sheets[i];
    const Capture& cap = caps[i];
    ASSERT_TRUE(cap.done) << sheet.file << ": the frame was never read back";
    ASSERT_EQ(cap.width, static_cast<int>(size.x)) << sheet.file;
    ASSERT_EQ(cap.height, static_cast<int>(size.y)) << sheet.file;

    const fs::path out = fs::path(FIGURE_SHEET_DIR) / sheet.file;
    std::error_code ec;
    fs::remove(out, ec);
    ASSERT_TRUE(write_png(out, cap)) << out;
    ASSERT_GT(fs::file_size(out, ec), 0u) << out;
    std::printf("figure sheet: %s\n", out.c_str());

    if (sheet.file == "figure_sheet_gl.png") {
      // The same sheet drawn on the CPU, beside the GL picture.
      Painter p;
      draw_sheet(p, sheet);
      CpuPainter cpu;
      ASSERT_TRUE(cpu.paint({&p}, cap.width, cap.height, kBackground));
      const CpuImage img = cpu.image();
      Capture cpu_cap;
      cpu_cap.width = cap.width;
      cpu_cap.height = cap.height;
      cpu_cap.rgba.resize(cap.rgba.size());
      for (std::size_t i = 0; i < img.argb.size(); ++i) {
        const Color32 c = color_of_argb(img.argb[i]);
        std::memcpy(cpu_cap.rgba.data() + 4 * i, &c, 4);
      }
      // Only the sheet's own part of the window, side by side.
      const Cell last = cell_rect(sheet.cells.size() - 1, sheet.columns.size() - 1);
      const int w = std::min(cap.width, static_cast<int>(last.x1) + 8), h = std::min(cap.height, static_cast<int>(last.y1) + 8);
      Capture both;
      both.width = 2 * w;
      both.height = h;
      both.rgba.resize(static_cast<std::size_t>(both.width) * static_cast<std::size_t>(h) * 4);
      for (int y = 0; y < h; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(cap.width) * 4;
        uint8_t* out = both.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(both.width) * 4;
        std::memcpy(out, cap.rgba.data() + row, static_cast<std::size_t>(w) * 4);
        std::memcpy(out + static_cast<std::size_t>(w) * 4, cpu_cap.rgba.data() + row, static_cast<std::size_t>(w) * 4);
      }
      const fs::path pair = fs::path(FIGURE_SHEET_DIR) / "figure_sheet_cpu.png";
      ASSERT_TRUE(write_png(pair, both)) << pair;
      std::printf("figure sheet: %s (GL left, CPU right)\n", pair.c_str());

      // The GL frame's own triangles rasterised on the CPU, as the shell draws a small window: the same picture.
      ASSERT_FALSE(cap.vertices.empty());
      ASSERT_GT(cap.atlas_width, 0);
      ImDrawList dl(nullptr);
      for (const ImDrawVert& v : cap.vertices) dl.VtxBuffer.push_back(v);
      for (ImDrawIdx i : cap.indices) dl.IdxBuffer.push_back(i);
      for (const ImDrawCmd& c : cap.commands) dl.CmdBuffer.push_back(c);
      const CoverageTexture atlas = CoverageTexture::whole(cap.font, cap.atlas.data(),
                                                           static_cast<uint32_t>(cap.atlas_width),
                                                           static_cast<uint32_t>(cap.atlas_height));
      ASSERT_TRUE(can_raster({&dl}, cap.font, cap.white_uv, &atlas));
      std::vector<uint32_t> raster(static_cast<std::size_t>(cap.width) * static_cast<std::size_t>(cap.height));
      const RasterTarget t{raster.data(), static_cast<uint32_t>(cap.width), static_cast<uint32_t>(cap.height),
                           static_cast<uint32_t>(cap.width)};
      raster_clear(t, kBackground);
      raster_lists(t, {&dl}, {0, 0}, ImVec2(size.x, size.y), cap.font, cap.white_uv, &atlas);
      Capture raster_cap = cpu_cap;
      std::size_t off = 0, far_off = 0;
      for (std::size_t i = 0; i < raster.size(); ++i) {
        const Color32 c = color_of_argb(raster[i]);
        std::memcpy(raster_cap.rgba.data() + 4 * i, &c, 4);
        int worst = 0;
        for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int{raster_cap.rgba[4 * i + k]} - int{cap.rgba[4 * i + k]}));
        off += worst > 2;
        far_off += worst > 40;
      }
      for (int y = 0; y < h; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(cap.width) * 4;
        uint8_t* out = both.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(both.width) * 4;
        std::memcpy(out + static_cast<std::size_t>(w) * 4, raster_cap.rgba.data() + row, static_cast<std::size_t>(w) * 4);
      }
      const fs::path raster_pair = fs::path(FIGURE_SHEET_DIR) / "figure_sheet_raster.png";
      ASSERT_TRUE(write_png(raster_pair, both)) << raster_pair;
      std::printf("figure sheet: %s (GL left, CPU triangles right): %zu of %zu pixels differ by more than 2, %zu by "
                  "more than 40\n", raster_pair.c_str(), off, raster.size(), far_off);
      // Only where an edge passes exactly through a pixel's centre may the two differ.
      EXPECT_LT(off, raster.size() / 200);
      EXPECT_LT(far_off, raster.size() / 2000);
      for (std::size_t r = 0; r < sheet.cells.size(); ++r)
        for (std::size_t c = 0; c < sheet.cells[r].size(); ++c)
          EXPECT_GT(inked_pixels(cpu_cap, cell_rect(r, c)), 300u) << "the CPU painter drew no figure in row " << r
                                                                  << ", column " << c;
    }

    // Every cell that should hold a figure does.
    for (std::size_t r = 0; r < sheet.cells.size(); ++r) {
      for (std::size_t c = 0; c < sheet.cells[r].size(); ++c) {
        if (!sheet.cells[r][c]) continue;
        EXPECT_GT(inked_pixels(cap, cell_rect(r, c)), 300u)
            << sheet.file << ": no figure in row " << r << " (" << (r < sheet.rows.size() ? sheet.rows[r] : "")
            << "), column " << c << " (" << sheet.columns[c] << ")";
      }
    }
  }
}

}  // namespace
}  // namespace zeppik

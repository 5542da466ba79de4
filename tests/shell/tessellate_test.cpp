#include "shell/tessellate.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <optional>
#include <string_view>
#include <numbers>

namespace zeppik {
namespace {

float area(const std::vector<Vec2>& poly) {
  float a = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) * 0.5f;
}

bool inside(const std::vector<Vec2>& poly, Vec2 q) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// A concave outline: a five-pointed star drawn as ten corners.
std::vector<Vec2> star_outline() {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 ? 20.0f : 50.0f;
    const float a = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
    pts.push_back({100 + r * std::cos(a), 100 + r * std::sin(a)});
  }
  return pts;
}

void expect_covers(const std::vector<Vec2>& poly) {
  const auto tris = triangulate_polygon(poly);
  ASSERT_EQ(tris.size() % 3, 0u);
  EXPECT_EQ(tris.size() / 3, poly.size() - 2);  // a simple polygon needs n - 2 triangles
  float sum = 0;
  for (std::size_t i = 0; i < tris.size(); i += 3) {
    const std::vector<Vec2> t{tris[i], tris[i + 1], tris[i + 2]};
    const Vec2 c{(t[0].x + t[1].x + t[2].x) / 3, (t[0].y + t[1].y + t[2].y) / 3};
    EXPECT_TRUE(inside(poly, c)) << "triangle " << i / 3 << " lies outside";
    sum += area(t);
  }
  EXPECT_NEAR(sum, area(poly), area(poly) * 1e-4);
}

TEST(Tessellation, ConcaveOutlinesAreCoveredExactly) {
  expect_covers(star_outline());
  expect_covers({{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}});  // an L
  expect_covers({{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}});  // a U
  expect_covers({{0, 0}, {10, 0}, {20, 0}, {20, 20}, {10, 10}, {0, 20}});  // a corner on a straight side
  // Outlines of every shape around a middle, wound either way, of up to a hundred and twenty corners.
  uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8 & 0xFFFF; };
  for (int shape = 0; shape < 40; ++shape) {
    const int n = 5 + static_cast<int>(next() % 116);
    std::vector<Vec2> poly;
    for (int i = 0; i < n; ++i) {
      const float a = (shape % 2 ? 1.0f : -1.0f) * 2 * std::numbers::pi_v<float> * (i + 0.3f * (next() % 100) / 100.0f) / n;
      const float r = 8 + 40.0f * (next() % 1000) / 1000.0f;
      poly.push_back({60.3f + r * std::cos(a), 55.7f + r * std::sin(a)});
    }
    SCOPED_TRACE(testing::Message() << "outline " << shape << " of " << n << " corners");
    expect_covers(poly);
  }
}

// Outlines filled again (the same picture drawn once more) give the triangles they gave the first time, and an
// outline differing in one point, or many outlines after it, never get another's: each is covered exactly.
TEST(Tessellation, OutlinesFilledAgainGiveTheirOwnTriangles) {
  std::vector<Vec2> wavy;
  for (int i = 0; i < 150; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 150;
    const float r = 40 + (i % 2 ? 6.0f : 0.0f);
    wavy.push_back({100 + r * std::cos(a), 100 + r * std::sin(a)});
  }
  const auto first = triangulate_polygon(wavy);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(triangulate_polygon(wavy), first);
  std::vector<Vec2> moved = wavy;
  moved[37].x += 3;
  const auto other = triangulate_polygon(moved);
  EXPECT_NE(other, first);
  expect_covers(moved);
  // More outlines than are kept, then the first again.
  for (int k = 0; k < 700; ++k) {
    std::vector<Vec2> shifted = wavy;
    for (Vec2& p : shifted) p.y += static_cast<float>(k);
    ASSERT_EQ(triangulate_polygon(shifted).size(), first.size()) << k;
  }
  EXPECT_EQ(triangulate_polygon(wavy), first);
  expect_covers(wavy);
}

TEST(Tessellation, AnOutlineThatMeetsItselfIsCoveredByItsWindings) {
  // A bow tie: its two halves, crossing at (10, 10), are each covered once.
  const auto tris = triangulate_polygon({{0, 0}, {20, 20}, {20, 0}, {0, 20}});
  ASSERT_EQ(tris.size() % 3, 0u);
  float sum = 0;
  for (std::size_t i = 0; i < tris.size(); i += 3) sum += area({tris[i], tris[i + 1], tris[i + 2]});
  EXPECT_NEAR(sum, 200.0f, 1e-3f);
  // Two squares touching at a corner, drawn in one stroke through it.
  const auto touching = triangulate_polygon({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}});
  sum = 0;
  for (std::size_t i = 0; i < touching.size(); i += 3) sum += area({touching[i], touching[i + 1], touching[i + 2]});
  EXPECT_NEAR(sum, 200.0f, 1e-3f);
}

TEST(Tessellation, DegenerateOutlinesGiveNothing) {
  EXPECT_TRUE(triangulate_polygon({}).empty());
  EXPECT_TRUE(triangulate_polygon({{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(triangulate_polygon({{0, 0}, {1, 1}, {NAN, 2}}).empty());
  EXPECT_TRUE(triangulate_polygon({{0, 0}, {1, 1}, {2, 2}}).empty());  // no area
}

TEST(Tessellation, ConvexTest) {
  EXPECT_TRUE(is_convex({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_TRUE(is_convex({{0, 0}, {0, 10}, {10, 10}, {10, 0}}));  // either turning direction
  EXPECT_FALSE(is_convex(star_outline()));
  EXPECT_TRUE(is_convex({{0, 0}, {10, 0}, {10, 10}}));
  // A pentagram in one stroke turns the same way at every corner but goes round twice.
  std::vector<Vec2> pentagram;
  for (int i = 0; i < 5; ++i) {
    const float a = i * 4 * std::numbers::pi_v<float> / 5;
    pentagram.push_back({std::cos(a) * 10, std::sin(a) * 10});
  }
  EXPECT_FALSE(is_convex(pentagram));
  EXPECT_FALSE(is_convex({{0, 0}, {1, 1}}));
}

TEST(Tessellation, PremultipliedToStraightAlpha) {
  EXPECT_EQ(to_straight_u32({0, 0, 0, 0}), 0u);
  EXPECT_EQ(to_straight_u32({10, 20, 30, 0}), 0u);
  EXPECT_EQ(to_straight_u32({255, 128, 0, 255}), IM_COL32(255, 128, 0, 255));
  EXPECT_EQ(to_straight_u32({64, 32, 0, 128}), IM_COL32(128, 64, 0, 128));
  EXPECT_EQ(to_straight_u32({200, 0, 0, 100}), IM_COL32(255, 0, 0, 100));  // out-of-range input saturates
}

TEST(Tessellation, CurvesKeepTheirEndsAndStayNearTheCurve) {
  const std::array<Vec2, 4> c{Vec2{0, 0}, Vec2{0, 100}, Vec2{100, 100}, Vec2{100, 0}};
  const auto pts = flatten_cubic(c, 0.25f);
  ASSERT_GE(pts.size(), 8u);
  EXPECT_EQ(pts.front(), c[0]);
  EXPECT_EQ(pts.back(), c[3]);
  // The curve's highest point is at t = 0.5, y = 75.
  float top = 0;
  for (auto p : pts) top = std::max(top, p.y);
  EXPECT_NEAR(top, 75.0f, 0.25f);
  const auto q = flatten_quadratic({Vec2{0, 0}, Vec2{50, 100}, Vec2{100, 0}}, 0.25f);
  EXPECT_EQ(q.back(), (Vec2{100, 0}));
  float qtop = 0;
  for (auto p : q) qtop = std::max(qtop, p.y);
  EXPECT_NEAR(qtop, 50.0f, 0.25f);
  const auto e = ellipse_outline({0, 0}, {20, 10}, std::numbers::pi_v<float> / 2, 0.25f);
  for (auto p : e) EXPECT_NEAR(p.x * p.x / 100 + p.y * p.y / 400, 1.0f, 1e-3);  // turned a quarter
}

// The painter's output in a real (window-less) ImGui frame.
struct DrawListTest : ::testing::Test {
  ImGuiContext* ctx = nullptr;
  void SetUp() override {
    ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(400, 300);
    io.DeltaTime = 1.0f / 60;
    unsigned char* px;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    ImGui::NewFrame();
  }
  void TearDown() override {
    ImGui::EndFrame();
    ImGui::DestroyContext(ctx);
  }
};

TEST_F(DrawListTest, ConcaveFillStaysInsideItsOutline) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  dl->Flags &= ~ImDrawListFlags_AntiAliasedLines;  // no soft edge: only the fill's own triangles
  Painter p;
  p.convex_polygon(star_outline(), Color32{0, 64, 0, 128}, Stroke{});
  const int before = dl->IdxBuffer.Size;
  tessellate_into(p, dl, nullptr, 1.0f);
  const int count = dl->IdxBuffer.Size - before;
  EXPECT_EQ(count, 8 * 3);
  const auto star = star_outline();
  for (int i = before; i < dl->IdxBuffer.Size; i += 3) {
    ImVec2 c(0, 0);
    for (int k = 0; k < 3; ++k) {
      const ImDrawVert& v = dl->VtxBuffer[dl->IdxBuffer[i + k]];
      c.x += v.pos.x / 3;
      c.y += v.pos.y / 3;
      EXPECT_EQ(v.col, IM_COL32(0, 128, 0, 128));
    }
    EXPECT_TRUE(inside(star, {c.x, c.y}));
  }
}

TEST_F(DrawListTest, RotatedTextTurnsAboutItsAnchor) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  Painter flat, turned;
  flat.add(TextShape{{100, 100}, "Hello", 13, Color32{0, 0, 0, 255}, 0, false, TextAlign::LeftTop});
  turned.add(TextShape{{100, 100}, "Hello", 13, Color32{0, 0, 0, 255}, std::numbers::pi_v<float> / 2, false,
                       TextAlign::LeftTop});
  const int a0 = dl->VtxBuffer.Size;
  tessellate_into(flat, dl, nullptr, 1.0f);
  const int a1 = dl->VtxBuffer.Size;
  tessellate_into(turned, dl, nullptr, 1.0f);
  const int a2 = dl->VtxBuffer.Size;
  ASSERT_GT(a1 - a0, 0);
  ASSERT_EQ(a2 - a1, a1 - a0);
  for (int i = 0; i < a1 - a0; ++i) {
    const ImVec2 f = dl->VtxBuffer[a0 + i].pos, t = dl->VtxBuffer[a1 + i].pos;
    // A quarter turn: (dx, dy) becomes (-dy, dx).
    EXPECT_NEAR(t.x - 100, -(f.y - 100), 1e-3);
    EXPECT_NEAR(t.y - 100, f.x - 100, 1e-3);
  }
}

TEST_F(DrawListTest, ShapesPaintInOrderAndBrokenMeshesPaintNothing) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  Painter p;
  auto bad = std::make_shared<Mesh>();
  bad->vertices.push_back({{0, 0}, {}, {255, 0, 0, 255}});
  bad->indices = {0, 0, 7};
  p.add(MeshShape{bad});
  const int before = dl->VtxBuffer.Size;
  tessellate_into(p, dl, nullptr, 1.0f);
  EXPECT_EQ(dl->VtxBuffer.Size, before);
  int called = 0;
  Painter q;
  q.circle_filled({50, 50}, 10, Color32{255, 0, 0, 255});
  q.add(CallbackShape{[&](void* target) {
    EXPECT_EQ(target, dl);
    ++called;
  }});
  q.rect_filled({0, 0}, {10, 10}, 2, Color32{0, 0, 255, 255});
  tessellate_into(q, dl, nullptr, 1.0f);
  EXPECT_EQ(called, 1);
  EXPECT_GT(dl->VtxBuffer.Size, before);
  // The last shape is the blue rectangle (its outermost vertices are the soft edge, with zero alpha).
  EXPECT_EQ(dl->VtxBuffer.back().col & ~IM_COL32_A_MASK, IM_COL32(0, 0, 255, 0));
}

// A picture tessellated again, with what stayed the same copied from the last time, gives the very vertices and
// indices of a tessellation from nothing: after one shape moved, after shapes came and went, across text (never
// copied), and with a list that starts at another vertex. Shapes whose vertices took a draw command of their own
// are made again.
TEST_F(DrawListTest, ATessellationAgainGivesWhatOneFromNothingGives) {
  auto frame = [](float shift, bool extra) {
    Painter p;
    p.circle_filled({40, 40}, 12, Color32{200, 30, 30, 255});
    p.convex_polygon(star_outline(), Color32{0, 64, 0, 128}, Stroke{1.5f, Color32{0, 0, 0, 255}});
    p.rect_filled({10 + shift, 200}, {90 + shift, 240}, 6, Color32{0, 0, 200, 255});
    p.add(TextShape{{150, 20}, "Zz", 13, Color32{0, 0, 0, 255}, 0, false, TextAlign::LeftTop});
    if (extra) p.line_segment({0, 0}, {300, 280}, Stroke{2.2f, Color32{90, 90, 90, 255}});
    p.line({{5, 5}, {60, 90}, {120, 30}}, Stroke{3, Color32{10, 120, 10, 200}});
    p.add(ListShape{{Shape{CircleShape{{300, 200}, 20, Color32{9, 9, 9, 255}, {}}},
                     Shape{EllipseShape{{250, 250}, {30, 10}, 0.3f, Color32{}, Stroke{1, Color32{1, 2, 3, 255}}}}}});
    return p;
  };
  auto fresh = [&](Painter& p) {
    ImDrawList dl(ImGui::GetDrawListSharedData());
    dl._ResetForNewFrame();
    dl.PushTextureID(ImGui::GetIO().Fonts->TexID);
    dl.PushClipRect(ImVec2(0, 0), ImVec2(400, 300), false);
    tessellate_into(p, &dl, nullptr, 1.0f);
    return std::pair{std::vector<ImDrawVert>(dl.VtxBuffer.begin(), dl.VtxBuffer.end()),
                     std::vector<ImDrawIdx>(dl.IdxBuffer.begin(), dl.IdxBuffer.end())};
  };
  auto bytes = [](const auto& v) {
    const auto* b = reinterpret_cast<const uint8_t*>(v.data());
    return std::vector<uint8_t>(b, b + v.size() * sizeof(v[0]));
  };
  ImDrawList lists[2] = {ImDrawList(ImGui::GetDrawListSharedData()), ImDrawList(ImGui::GetDrawListSharedData())};
  TessellationRecord record;
  const std::pair<float, bool> frames[] = {{0, false}, {0, false}, {25, false}, {25, true}, {25, true}, {0, false}};
  for (std::size_t n = 0; n < std::size(frames); ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    ImDrawList& dl = lists[n % 2];
    dl._ResetForNewFrame();
    dl.PushTextureID(ImGui::GetIO().Fonts->TexID);
    dl.PushClipRect(ImVec2(0, 0), ImVec2(400, 300), false);
    if (n == 4) dl.AddRectFilled({0, 0}, {5, 5}, IM_COL32(1, 1, 1, 255));  // the shapes begin further on
    const int start_vtx = dl.VtxBuffer.Size, start_idx = dl.IdxBuffer.Size;
    Painter p = frame(frames[n].first, frames[n].second);
    TessellationRecord next;
    tessellate_again(p, &dl, nullptr, 1.0f, n ? &record : nullptr, n ? &lists[(n + 1) % 2] : nullptr, next);
    record.spans = next.spans;
    record.made_with = next.made_with;
    record.shapes = p.shapes();
    Painter again = frame(frames[n].first, frames[n].second);
    const auto [vtx, idx] = fresh(again);
    const std::vector<ImDrawVert> got_vtx(dl.VtxBuffer.begin() + start_vtx, dl.VtxBuffer.end());
    std::vector<ImDrawIdx> got_idx(dl.IdxBuffer.begin() + start_idx, dl.IdxBuffer.end());
    for (ImDrawIdx& i : got_idx) i = static_cast<ImDrawIdx>(i - start_vtx);
    EXPECT_EQ(bytes(got_vtx), bytes(vtx));
    EXPECT_EQ(got_idx, idx);
    // Every shape but the text is recorded whole, ready to be copied next time.
    ASSERT_EQ(record.spans.size(), p.size());
    for (std::size_t i = 0; i < p.size(); ++i) EXPECT_EQ(record.spans[i].kept, !p.shapes()[i].is<TextShape>()) << i;
  }
}


// A picture tessellated again tells the box of the shapes that changed (where they were and where they are), and
// drawing just that box, from just the shapes that reach it, over the last picture gives the picture a whole
// drawing gives.
TEST_F(DrawListTest, OnlyTheBoxOfTheShapesThatChangedIsDrawnAgain) {
  constexpr uint32_t W = 120, H = 100;
  struct Frame {
    const char* what;
    float leg = 0, sway = 0;
    bool extra = false;
    const char* words = "Zz";
    bool none = false;  // nothing is drawn differently
  };
  // Shaded across the whole width behind the leg: its colours are stepped along each row from the left edge of its
  // triangles, which lies outside the box a moving leg gives.
  auto shaded = std::make_shared<Mesh>();
  shaded->vertices = {{{3, 62}, {}, Color32::rgb(255, 0, 0)}, {{117, 62}, {}, Color32::rgb(0, 0, 255)},
                      {{3, 84}, {}, Color32{0, 120, 0, 160}}, {{117, 84}, {}, Color32::rgb(0, 0, 255)}};
  shaded->indices = {0, 1, 2, 1, 3, 2};
  auto scene = [shaded](const Frame& f) {
    Painter p;
    p.rect_filled({2, 2}, {118, 98}, 4, Color32{20, 40, 90, 120});  // reaches every pixel
    p.add(MeshShape{shaded});
    p.circle_filled({60 + f.sway, 18}, 10, Color32{230, 180, 140, 255});
    p.convex_polygon({{50, 60 + f.leg}, {58, 60 + f.leg}, {62, 88 + f.leg}, {46, 88 + f.leg}}, Color32{30, 30, 90, 255},
                     Stroke{1, Color32{0, 0, 0, 255}});
    p.rect_filled({40, 70}, {80, 80}, 0, Color32{100, 20, 20, 128});  // over the leg: the order shows
    p.line({{10, 90}, {30, 75 + f.leg}, {50, 92}}, Stroke{2.5f, Color32{10, 120, 10, 200}});
    p.text({80, 30}, TextAlign::LeftTop, f.words, 13, Color32{0, 0, 0, 255});
    if (f.extra) p.circle_filled({100, 85}, 6, Color32{250, 250, 0, 200});
    return p;
  };
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* alpha = nullptr;
  int aw = 0, ah = 0;
  io.Fonts->GetTexDataAsAlpha8(&alpha, &aw, &ah);
  const CoverageTexture atlas =
      CoverageTexture::whole(io.Fonts->TexID, alpha, static_cast<uint32_t>(aw), static_cast<uint32_t>(ah));
  auto draw = [&](std::vector<uint32_t>& px, const ImDrawList& dl, const PixelBox& box,
                  const std::vector<ListRanges>* only) {
    raster_frame(RasterTarget{px.data(), W, H, W}, {&dl}, {0, 0}, {W, H}, io.Fonts->TexID, io.Fonts->TexUvWhitePixel,
                 &atlas, {0, 0, 0, 0}, box.y0, box.y1, only, box.x0, box.x1);
  };
  const Frame frames[] = {
      {"first"},
      {"the same again", 0, 0, false, "Zz", true},
      {"the leg moved", 3.5f},
      {"a shape more at the end", 3.5f, 0, true},
      {"the leg back, the shape gone", 0, 0, false},
      {"other words", 0, 0, false, "Zzz"},
      {"the head swayed", 0, 0.7f, false, "Zzz"},
      {"everything as at first", 0, 0, false, "Zz"},
  };
  ImDrawList lists[2] = {ImDrawList(ImGui::GetDrawListSharedData()), ImDrawList(ImGui::GetDrawListSharedData())};
  TessellationRecord record;
  std::vector<uint32_t> picture(std::size_t{W} * H);
  for (std::size_t n = 0; n < std::size(frames); ++n) {
    SCOPED_TRACE(frames[n].what);
    ImDrawList& dl = lists[n % 2];
    dl._ResetForNewFrame();
    dl.PushTextureID(io.Fonts->TexID);
    dl.PushClipRect(ImVec2(0, 0), ImVec2(W, H), false);
    Painter p = scene(frames[n]);
    TessellationRecord next;
    const ImDrawList* last_list = n ? &lists[(n + 1) % 2] : nullptr;
    tessellate_again(p, &dl, nullptr, 1.0f, n ? &record : nullptr, last_list, next);
    dl._PopUnusedDrawCmd();
    std::vector<uint32_t> whole(std::size_t{W} * H);
    draw(whole, dl, {0, 0, W, H}, nullptr);
    if (n > 0) {
      const std::optional<ChangedArea> change = changed_area(record, *last_list, next, dl);
      ASSERT_TRUE(change);
      EXPECT_EQ(change->any, !frames[n].none);
      PixelBox box;
      if (change->any) {
        ASSERT_TRUE(area_reached(*change, {0, 0}, {1, 1}, W, H, box));
        const Frame& was = frames[n - 1];
        const bool rest_same = frames[n].extra == was.extra && std::string_view(frames[n].words) == was.words;
        if (frames[n].leg != was.leg) {
          EXPECT_GT(box.y0, 40u) << "the head's rows are not drawn again";
          if (rest_same) EXPECT_LT(box.x1, 70u) << "nor, when only the leg moved, the columns right of it";
        }
        if (frames[n].sway != was.sway && frames[n].leg == was.leg && rest_same) {
          EXPECT_LT(box.y1, 35u) << "the head's rows alone";
          EXPECT_GT(box.x0, 40u) << "and the columns about it";
        }
        const std::vector<ListRanges> only{shapes_reaching(next, &dl, {0, 0}, {1, 1}, W, H, box)};
        EXPECT_LT(only[0].ranges.size() == 1 ? only[0].ranges[0].second - only[0].ranges[0].first : 0u,
                  static_cast<unsigned>(dl.IdxBuffer.Size))
            << "not every shape is looked at";
        draw(picture, dl, box, &only);
      }
      EXPECT_EQ(picture, whole) << "box " << box.x0 << "," << box.y0 << ".." << box.x1 << "," << box.y1;
    }
    picture = whole;
    record.spans = next.spans;
    record.made_with = next.made_with;
    record.clip = next.clip;
    record.shapes = p.shapes();
  }
}

// What the records cannot tell: another clip, or other settings the vertices are made from.
TEST_F(DrawListTest, ChangedAreasAreNotToldAcrossAnotherClipOrOtherSettings) {
  auto tessellate = [](ImDrawList& dl, const Painter& p, float ppp, TessellationRecord& record) {
    dl._ResetForNewFrame();
    dl.PushTextureID(ImGui::GetIO().Fonts->TexID);
    dl.PushClipRect(ImVec2(0, 0), ImVec2(400, 300), false);
    tessellate_again(p, &dl, nullptr, ppp, nullptr, nullptr, record);
    dl._PopUnusedDrawCmd();
  };
  Painter p;
  p.circle_filled({40, 40}, 12, Color32{200, 30, 30, 255});
  Painter clipped = p;
  clipped.set_clip(ClipRect{{0, 0}, {200, 100}});
  ImDrawList a(ImGui::GetDrawListSharedData()), b(ImGui::GetDrawListSharedData());
  TessellationRecord ra, rb;
  tessellate(a, p, 1.0f, ra);
  tessellate(b, p, 1.0f, rb);
  ASSERT_TRUE(changed_area(ra, a, rb, b));
  EXPECT_FALSE(changed_area(ra, a, rb, b)->any);
  tessellate(b, clipped, 1.0f, rb);
  EXPECT_FALSE(changed_area(ra, a, rb, b)) << "another clip";
  tessellate(b, p, 2.0f, rb);
  EXPECT_FALSE(changed_area(ra, a, rb, b)) << "another scale";
}

}  // namespace
}  // namespace zeppik

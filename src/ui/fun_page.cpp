/*
 * Draws the games page: grids of clickable cards whose colour and icon are worked out from their
 * titles. Games are sorted into an arcade and a casual list, turned into tiles and laid out in
 * rows; a click comes back as an index, which the page turns into the chosen game or sport. Sports
 * arrive as finished tiles and skip the sorting. Titles tie it together: the lists match them
 * exactly, the styles by lower-case substring, so renaming a game can change its section, colour
 * and icon. Nothing is remembered between frames.
 */
#include "src/ui/fun_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "shell/shapes.h"
#include "src/base/text.h"
#include "src/ui/app_window.h"

namespace zeppik::ui {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Each cast keeps the low byte of its shift, so 0x5478E6 becomes red 0x54, green 0x78 and blue
// 0xE6.
constexpr Color32 hex(std::uint32_t v) {
  return Color32::rgb(static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                      static_cast<std::uint8_t>(v));
}

struct KeyColour {
  std::string_view key;
  Color32 colour;
};
// Keys must be lower case, and the first one found in a title wins, so order matters: "Skydiving"
// contains both "skydiv" and "diving", and gets its own colour only because "skydiv" stands
// earlier.
constexpr std::array<KeyColour, 24> kTileKeys{{
    {"sky shooter", hex(0x5478E6)}, {"catch the stars", hex(0x6052C8)}, {"dogfight", hex(0x3C8CC8)},
    {"fishing", hex(0x2896AA)},     {"balloon", hex(0xE15A6E)},         {"whack", hex(0xC87832)},
    {"basketball", hex(0xDE6E28)},  {"soccer", hex(0x3C965A)},          {"golf", hex(0x46A064)},
    {"bowling", hex(0x785ABE)},     {"bandit", hex(0xAA783C)},          {"bmx", hex(0xE67828)},
    {"concert", hex(0xBE3C78)},     {"cannonball", hex(0xDC503C)},      {"skydiv", hex(0x46A0D2)},
    {"diving", hex(0x2882C8)},      {"eagle", hex(0x966E46)},           {"kaiju", hex(0x509650)},
    {"stone", hex(0x82828C)},       {"rocket", hex(0x5A5AC8)},          {"magic", hex(0x6E46AA)},
    {"tightrope", hex(0xC8465A)},   {"tornado", hex(0x6E8296)},         {"firework", hex(0x3C3C8C)},
}};

constexpr Color32 kIconWhite = Color32::rgb(255, 255, 255);

// Ten corners, 36 degrees apart, alternate between r and 0.42 r, starting at -90 degrees, which
// points up because y grows downwards. With r = 20 the inner corners lie 8.4 from the centre.
std::vector<Vec2> star_points(Vec2 c, float r) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) * kPi / 5 - kPi / 2;
    const float rr = i % 2 == 0 ? r : 0.42f * r;
    pts.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
  }
  return pts;
}

// Gives 21 points with both ends included, so two arcs that share an end angle join without a gap.
std::vector<Vec2> arc_points(Vec2 c, float r, float a0, float a1) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= 20; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / 20;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return pts;
}

bool in_list(std::string_view title, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), title) != list.end();
}

const std::initializer_list<std::string_view> kArcade = {"Sky Shooter", "Catch the Stars", "Dogfight"};
const std::initializer_list<std::string_view> kCasual = {"Fishing", "Balloon Pump", "Bandit Bonk"};
// Must hold every title of the two lists above. A casual title left out here would count as
// unknown and show under Arcade as well.
const std::initializer_list<std::string_view> kKnown = {"Sky Shooter",  "Catch the Stars", "Bandit Bonk",
                                                        "Balloon Pump", "Fishing",         "Dogfight"};

}  // namespace

// The best score is filled in only when has_best is set, so a real best of 0 still gets its badge.
TileEntry tile_from_game(const GameEntry& g) {
  TileEntry t;
  t.title = g.title;
  t.description = g.description;
  if (g.has_best) t.best = g.best;
  return t;
}

// The returned key picks the icon later; it views a literal in the table, not the lowered copy, so
// it outlives this call. With no match the key is empty and the tile is grey.
TileStyle tile_style(std::string_view title) {
  const std::string lower = base::to_lower(title);
  for (const KeyColour& k : kTileKeys)
    if (lower.find(k.key) != std::string::npos) return {k.colour, k.key};
  return {hex(0x78788C), {}};
}

int tile_columns(float width) { return width > 420 ? 2 : 1; }

// Icons are drawn in units of a band 74 high, measured from its centre. M scales them by height
// alone: a band 148 high doubles every size, and a wider one only moves the centre.
void paint_activity_icon(Painter& p, Rect r, std::string_view key) {
  const float M = r.height() / 74;
  const Vec2 c = r.centre();
  auto at = [&](float x, float y) { return Vec2{c.x + x * M, c.y + y * M}; };
  const Stroke line{3 * M, kIconWhite};
  // Premultiplied colours: equal channels and alpha make this white at about 63% (160 of 255), and
  // the next is black at about 55%.
  const Color32 soft = Color32::rgba_premultiplied(0xA0, 0xA0, 0xA0, 0xA0);
  const Color32 dark = Color32::rgba_premultiplied(0, 0, 0, 0x8C);
  auto filled = [&](std::initializer_list<Vec2> pts, Color32 fill) {
    std::vector<Vec2> v;
    for (Vec2 q : pts) v.push_back(at(q.x, q.y));
    p.add(PathShape{std::move(v), true, fill, {}});
  };
  if (key == "sky shooter") {
    for (float rad : {22.0f, 14.0f, 6.0f}) p.circle_stroke(c, rad * M, line);
    p.circle_filled(c, 2.5f * M, kIconWhite);
  } else if (key == "catch the stars") {
    for (auto [x, y, rad] : {std::array<float, 3>{0, 0, 20}, {26, -14, 7}, {-25, 12, 6}}) {
      std::vector<Vec2> pts = star_points(at(x, y), rad * M);
      p.add(PathShape{std::move(pts), true, kIconWhite, {}});
    }
  } else if (key == "dogfight") {
    filled({{-26, 0}, {22, -4}, {28, 0}, {22, 4}}, kIconWhite);
    filled({{-2, 0}, {8, -20}, {14, -20}, {10, 0}}, kIconWhite);
    filled({{-2, 0}, {10, 0}, {14, 20}, {8, 20}}, kIconWhite);
    filled({{-26, 0}, {-22, -11}, {-18, -11}, {-18, 0}}, kIconWhite);
  } else if (key == "fishing") {
    // The left half runs from bottom to top and the right half from top to bottom, so joined in
    // this order they trace one circle. Swapping them, or reversing one, would make the outline
    // cross itself.
    std::vector<Vec2> body = arc_points(at(-2, 0), 14 * M, kPi / 2, 3 * kPi / 2);
    std::vector<Vec2> right = arc_points(at(-2, 0), 14 * M, -kPi / 2, kPi / 2);
    body.insert(body.end(), right.begin(), right.end());
    p.add(PathShape{std::move(body), true, kIconWhite, {}});
    filled({{10, 0}, {24, -11}, {24, 11}}, kIconWhite);
    // The eye uses the fishing tile's own colour from kTileKeys so that it looks like a hole;
    // change the two together.
    p.circle_filled(at(-8, -3), 2.6f * M, hex(0x2896AA));
  } else if (key == "balloon") {
    p.ellipse(at(0, -6), {16 * M, 19 * M}, 0, kIconWhite, {});
    filled({{-3, 13}, {3, 13}, {0, 17}}, kIconWhite);
    std::vector<Vec2> string;
    for (int i = 0; i <= 10; ++i)
      string.push_back(at(3 * std::sin(0.9f * static_cast<float>(i)), 17 + 1.4f * static_cast<float>(i)));
    p.line(std::move(string), {1.6f * M, kIconWhite});
  } else if (key == "whack" || key == "bandit") {
    filled({{-26, -8}, {26, -8}, {22, 10}, {4, 8}, {0, 2}, {-4, 8}, {-22, 10}}, kIconWhite);
    p.ellipse(at(-11, 0), {6 * M, 3.5f * M}, 0, dark, {});
    p.ellipse(at(11, 0), {6 * M, 3.5f * M}, 0, dark, {});
  } else if (key == "basketball") {
    p.circle_stroke(c, 20 * M, line);
    p.line_segment(at(-20, 0), at(20, 0), {2.4f * M, kIconWhite});
    p.line_segment(at(0, -20), at(0, 20), {2.4f * M, kIconWhite});
    // The side seams are arcs of circles centred outside the ball: -26 + 18 puts the left one's
    // innermost point at x = -8, and the right one mirrors it. At 0.95 radians either way the ends
    // meet the ball's outline.
    p.line(arc_points(at(-26, 0), 18 * M, -0.95f, 0.95f), line);
    p.line(arc_points(at(26, 0), 18 * M, kPi - 0.95f, kPi + 0.95f), line);
  } else if (key == "soccer") {
    p.circle_stroke(c, 20 * M, line);
    std::vector<Vec2> pent;
    for (int i = 0; i < 5; ++i) {
      const float a = -kPi / 2 + static_cast<float>(i) * 0.4f * kPi;
      pent.push_back(at(7 * std::cos(a), 7 * std::sin(a)));
      p.line_segment(at(7 * std::cos(a), 7 * std::sin(a)), at(20 * std::cos(a), 20 * std::sin(a)),
                     {2 * M, kIconWhite});
    }
    p.convex_polygon(std::move(pent), kIconWhite, {});
  } else if (key == "golf") {
    p.line_segment(at(-4, 22), at(-4, -22), line);
    filled({{-4, -22}, {18, -14}, {-4, -6}}, kIconWhite);
    p.ellipse(at(0, 22), {20 * M, 4 * M}, 0, soft, {});
  } else if (key == "bowling") {
    p.circle_stroke(c, 20 * M, line);
    for (auto [x, y] : {std::array<float, 2>{-6, -8}, {5, -9}, {-1, -1}}) p.circle_filled(at(x, y), 3 * M, kIconWhite);
  } else {
    // The star serves the empty key and also keys that have a colour but no drawing here, such as
    // "concert" or "rocket".
    std::vector<Vec2> pts = star_points(c, 18 * M);
    p.add(PathShape{std::move(pts), true, kIconWhite, {}});
  }
}

bool activity_tile(Ui& ui, const TileEntry& tile, float width) {
  const TileStyle style = tile_style(tile.title);
  const bool dark = dark_mode_flag();
  CardFrame f;
  f.fill = dark ? hex(0x24272E) : hex(0xFFFFFF);
  f.stroke = Stroke{1, dark ? hex(0x343942) : Color32::from_rgba_unmultiplied(0xE3, 0xE7, 0xEF, 0xB3)};
  f.rounding = 12;
  f.margin_lt = {0, 0};
  f.margin_rb = {0, 0};
  f.shadow = true;
  f.max_width = width;
  ImGui::PushID(tile.title.c_str());
  const Rect r = framed(ui, f, [&] {
    const ImVec2 top = ImGui::GetCursorScreenPos();
    // Painting takes no room in the layout, so this reserves the band's height and the text starts
    // below it.
    ImGui::Dummy(ImVec2(width, 74));
    const Rect band{{top.x, top.y}, {top.x + width, top.y + 74}};
    Painter& p = ui.painter();
    p.add(PathShape{rounded_rect_points(band, 12, 12, 0, 0), true, style.colour, {}});
    p.circle_filled({band.max.x - 30, band.min.y + 18}, 46, Color32::rgba_premultiplied(28, 28, 28, 28));
    p.circle_filled({band.min.x + 26, band.max.y - 6}, 30, Color32::rgba_premultiplied(18, 18, 18, 18));
    paint_activity_icon(p, band, style.key);
    // The body.
    ImGui::Indent(12);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 3));
    space(8);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width - 26);
    label(ui, tile.title, 14.5f, pal(kText), true);
    ImGui::SameLine();
    // Pushes the action to the right edge of the text. The 6 is the item spacing SameLine has
    // already added, so it must follow the style pushed above. At width 300, with a title of 90
    // and an action of 40, the shift is 138 and the action ends at 274. When the two don't fit,
    // the shift is 0.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, width - 26 - text_size(ui, tile.title, 14.5f, true).x -
                                                                   text_size(ui, tile.action, 12.5f, true).x - 6));
    label(ui, tile.action, 12.5f, style.colour, true);
    label(ui, tile.description, 12.5f, pal(kMutedText), false, true);
    ImGui::PopTextWrapPos();
    if (tile.best) badge_pill(ui, "Best " + std::to_string(*tile.best), style.colour, pal(kHoverFill));
    ImGui::PopStyleVar();
    space(12);
    ImGui::Unindent(12);
  });
  // The whole card is the target, not a single item in it. The window test stops a click meant for
  // a popup or window lying over the card.
  const bool hovered = ImGui::IsMouseHoveringRect(im2(r.min), im2(r.max)) && ImGui::IsWindowHovered();
  if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  const bool clicked = hovered && ImGui::IsMouseClicked(0);
  ImGui::PopID();
  return clicked;
}

std::optional<std::size_t> tile_grid(Ui& ui, const std::vector<TileEntry>& tiles) {
  if (tiles.empty()) return std::nullopt;
  const float avail = ImGui::GetContentRegionAvail().x;
  const int columns = tile_columns(avail);
  const float w = (avail - 10 * static_cast<float>(columns - 1)) / static_cast<float>(columns);
  // Takes the style's item spacing off the 10 used between columns, then rounds to 1/32: a spacing
  // of 4 leaves 6.
  const float gap = std::round((10 - ImGui::GetStyle().ItemSpacing.y) * 32) / 32;
  std::optional<std::size_t> clicked;
  for (std::size_t row = 0; row * columns < tiles.size(); ++row) {
    ImGui::BeginGroup();
    for (int k = 0; k < columns; ++k) {
      const std::size_t i = row * static_cast<std::size_t>(columns) + static_cast<std::size_t>(k);
      if (i >= tiles.size()) break;
      if (k > 0) ImGui::SameLine(0, 10);
      // The group makes the whole tile one item, so SameLine puts the next tile beside it rather
      // than beside its last line of text.
      ImGui::BeginGroup();
      if (activity_tile(ui, tiles[i], w)) clicked = i;
      ImGui::EndGroup();
    }
    ImGui::EndGroup();
    space(gap);
  }
  return clicked;
}

// Titles in none of the lists land here too, so a newly added game shows up without a change to
// this code.
std::vector<GameEntry> arcade_games(const std::vector<GameEntry>& all) {
  std::vector<GameEntry> out;
  for (const GameEntry& g : all)
    if (in_list(g.title, kArcade) || !in_list(g.title, kKnown)) out.push_back(g);
  return out;
}

std::vector<GameEntry> casual_games(const std::vector<GameEntry>& all) {
  std::vector<GameEntry> out;
  for (const GameEntry& g : all)
    if (in_list(g.title, kCasual)) out.push_back(g);
  return out;
}

FunGamesResults show_fun_games_page(Ui& ui, const FunGamesModel& m) {
  FunGamesResults out;
  if (m.game_on) {
    CardFrame f;
    f.rounding = 8;
    f.shadow = false;
    f.fill = pal(kRedTint);
    f.margin_lt = {10, 4};
    f.margin_rb = {10, 4};
    framed(ui, f, [&] {
      ImGui::AlignTextToFramePadding();
      label(ui, "A game is on. Esc ends it too.", 12.5f, pal(kText));
      ImGui::SameLine();
      ButtonLook stop;
      stop.bold = true;
      stop.text = Color32::rgb(255, 255, 255);
      stop.fill = pal(kRed);
      stop.hover_fill = scale_channels(pal(kRed), 0.9f);
      stop.hover_fill.a = 255;
      if (styled_button(ui, "Stop game", stop)) out.stop_game = true;
    });
    space(6);
  }
  auto grid = [&](const std::vector<GameEntry>& list, std::string_view title, std::string_view note) {
    if (list.empty()) return;
    section_title(ui, title, note);
    std::vector<TileEntry> tiles;
    for (const GameEntry& g : list) tiles.push_back(tile_from_game(g));
    // There is one tile per game in the same order, so the tile's index is also the game's index
    // in list.
    if (auto i = tile_grid(ui, tiles)) out.game = list[*i].game;
    space(6);
  };
  grid(arcade_games(m.games), "Arcade", "Quick reflexes, with the mouse. He joins in.");
  grid(casual_games(m.games), "Casual", "Easy-going, one click at a time.");
  if (!m.sports.empty()) {
    section_title(ui, "Sports", "You aim, he shoots: drag back from anywhere and let go.");
    // The sport is reported as its position in m.sports, so the caller has to read it against the
    // same order.
    if (auto i = tile_grid(ui, m.sports)) out.sport = static_cast<std::uint8_t>(*i);
    space(8);
  }
  return out;
}

}  // namespace zeppik::ui

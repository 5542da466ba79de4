/*
 * Draws the page on which the user dresses the companion, and applies the edits to the model.
 * show_customize_page copies the saved look, lets the controls change that copy, and writes it
 * back when a control reports a change or a slider is being dragged. The small helpers each draw
 * one kind of control, and most return true when the user picked something different. The caller
 * learns through CustomizeResults whether a change is finished or a drag is still going on. The
 * name, pace and liveliness bypass the copy and are edited in the model's block directly.
 */
#include "src/ui/customize_page.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "src/base/text.h"
#include "src/figure/figure.h"
#include "src/life/holding.h"
#include "src/life/poses.h"

namespace zeppik::ui {

namespace {

// Pairs a colour with the name shown in a swatch's tooltip. Names may repeat for different shades,
// but the first entry with a given rgb wins in wardrobe_colour_name.
struct ColourName {
  std::uint32_t rgb;
  std::string_view name;
};
constexpr ColourName kColourNames[] = {
    {0xffe0c4, "Lightest skin"}, {0xf1c29e, "Light skin"}, {0xe0ac82, "Light medium skin"},
    {0xc6865a, "Medium skin"},   {0xa06e50, "Medium dark skin"}, {0x6e4832, "Dark skin"},
    {0x1e1919, "Black"},         {0x462d1e, "Dark brown"}, {0x78502d, "Brown"},
    {0x964628, "Auburn"},        {0xe1be5a, "Blond"},      {0xcd6e32, "Ginger"},
    {0xaaaaaf, "Silver grey"},   {0xf082b4, "Pink"},       {0x5078dc, "Blue"},
    {0x46aa6e, "Green"},         {0x3478c8, "Blue"},       {0xcd2d32, "Red"},
    {0x3ca050, "Green"},         {0xf0c832, "Yellow"},     {0xeb8228, "Orange"},
    {0x8246b4, "Purple"},        {0xeb78aa, "Pink"},       {0x232328, "Black"},
    {0xf0f0f0, "White"},         {0x828287, "Grey"},       {0x2d3246, "Navy"},
    {0x28a0a0, "Teal"},          {0x466496, "Denim blue"}, {0x1e1e1e, "Black"},
};

// The four colours sit side by side with one type and are filled by position, so their order here
// must match the table: shirt, pants, shoes, jacket. An empty scarf means that the preset takes
// the scarf off.
struct Preset {
  std::string_view name;
  std::uint32_t shirt, pants, shoes, jacket_colour;
  TopKind top;
  JacketKind jacket;
  BottomKind bottom;
  ShoeKind shoe;
  std::optional<std::uint32_t> scarf;
};
// The jacket colour is given even where the jacket is None, as apply_outfit_preset stores it
// regardless. Names must match those in kOutfitPresets, which supplies the buttons: a name not
// found here leaves the look as it was. The fixed size has to be raised along with a new entry.
constexpr Preset kPresets[6] = {
    {"Casual", 0x3478C8, 0x222C4E, 0x1E1E22, 0x466496, TopKind::TShirt, JacketKind::None, BottomKind::Long,
     ShoeKind::Sneakers, std::nullopt},
    {"Smart", 0xF5F5F8, 0x282C3C, 0x281C18, 0x2D3246, TopKind::LongSleeve, JacketKind::Blazer, BottomKind::Long,
     ShoeKind::Boots, std::nullopt},
    {"Sporty", 0xCD2D32, 0x1E222E, 0xF5F5F5, 0x466496, TopKind::Tank, JacketKind::None, BottomKind::Shorts,
     ShoeKind::Sneakers, std::nullopt},
    {"Winter", 0x787882, 0x222C4E, 0x3C281E, 0xEB8228, TopKind::Hoodie, JacketKind::Puffer, BottomKind::Long,
     ShoeKind::Boots, 0xCD2D32},
    {"Rainy", 0x3CA050, 0x222C4E, 0x1E1E22, 0xF0C832, TopKind::LongSleeve, JacketKind::Raincoat, BottomKind::Long,
     ShoeKind::Boots, std::nullopt},
    {"Cosy", 0xC878A0, 0x464650, 0xF0F0F0, 0x466496, TopKind::Hoodie, JacketKind::None, BottomKind::Long,
     ShoeKind::Sneakers, std::nullopt},
};

// One choice in a row of tiles. The label is a view and owns nothing, so its text must outlive the
// option; the tables below use literals, and carry_options keeps its strings in a static vector.
template <typename T>
struct Option {
  std::string_view label;
  T value;
};

// In this and the following tables the order is just the order on screen. The look stores the
// value and not the position, so tiles can be moved without changing an existing look.
constexpr Option<EyeShape> kEyes[] = {{"Round", EyeShape::Round}, {"Wide", EyeShape::Wide}, {"Dot", EyeShape::Dot},
                                      {"Sleepy", EyeShape::Sleepy}, {"Almond", EyeShape::Almond}};
constexpr Option<HairStyle> kHairStyles[] = {
    {"Short", HairStyle::Short}, {"Long", HairStyle::Long},     {"Ponytail", HairStyle::Ponytail},
    {"Pigtails", HairStyle::Pigtails}, {"Braids", HairStyle::Braids}, {"Bun", HairStyle::Bun},
    {"Bob", HairStyle::Bob},     {"Curly", HairStyle::Curly},   {"Afro", HairStyle::Afro},
    {"Spiky", HairStyle::Spiky}, {"Mohawk", HairStyle::Mohawk}, {"Buzz cut", HairStyle::Buzz},
    {"Bald", HairStyle::Bald}};
constexpr Option<FacialHair> kFacialHair[] = {{"None", FacialHair::None}, {"Stubble", FacialHair::Stubble},
                                              {"Moustache", FacialHair::Moustache}, {"Goatee", FacialHair::Goatee},
                                              {"Beard", FacialHair::Beard}};
constexpr Option<TopKind> kTops[] = {{"T-shirt", TopKind::TShirt}, {"Striped", TopKind::Striped},
                                     {"Long sleeves", TopKind::LongSleeve}, {"Tank top", TopKind::Tank},
                                     {"Hoodie", TopKind::Hoodie}, {"Dress", TopKind::Dress}};
constexpr Option<JacketKind> kJackets[] = {{"None", JacketKind::None},     {"Denim", JacketKind::Denim},
                                           {"Leather", JacketKind::Leather}, {"Blazer", JacketKind::Blazer},
                                           {"Puffer", JacketKind::Puffer},   {"Raincoat", JacketKind::Raincoat},
                                           {"Varsity", JacketKind::Varsity}};
constexpr Option<BottomKind> kBottoms[] = {{"Long pants", BottomKind::Long}, {"Shorts", BottomKind::Shorts},
                                           {"Skirt", BottomKind::Skirt}, {"Overalls", BottomKind::Overalls}};
constexpr Option<ShoeKind> kShoes[] = {{"Sneakers", ShoeKind::Sneakers}, {"Boots", ShoeKind::Boots}};
constexpr Option<HatKind> kHats[] = {
    {"None", HatKind::None},     {"Cap", HatKind::Cap},         {"Beanie", HatKind::Beanie},
    {"Bucket hat", HatKind::Bucket}, {"Cowboy", HatKind::Cowboy}, {"Fedora", HatKind::Fedora},
    {"Top hat", HatKind::TopHat}, {"Beret", HatKind::Beret},    {"Party hat", HatKind::Party},
    {"Crown", HatKind::Crown},   {"Chef's hat", HatKind::Chef}, {"Wizard hat", HatKind::Wizard},
    {"Bow", HatKind::Bow},       {"Headphones", HatKind::Headphones}};

// The colours an accessory starts with when its box is ticked; optional_item takes them as
// `first`.
constexpr Colour kScarfFirst = look_colour(0xcd2d32), kBackpackFirst = look_colour(0x3ca050),
                 kCapeFirst = look_colour(0xcd232d);

// The theme's colours the wardrobe uses beyond the shared palette.
Color32 warm_soft() { return dark_mode_flag() ? Color32::rgb(0x3e, 0x28, 0x1a) : Color32::rgb(0xff, 0xf1, 0xe6); }
// These are functions and not constants because the dark-mode flag is read on each call, so a
// theme switch shows the next time the page is drawn.
Color32 soft_accent() { return dark_mode_flag() ? Color32::rgb(0x27, 0x32, 0x56) : Color32::rgb(0xea, 0xf0, 0xff); }
Color32 surface() { return dark_mode_flag() ? Color32::rgb(0x24, 0x27, 0x2e) : Color32::rgb(0xff, 0xff, 0xff); }
Color32 border() { return dark_mode_flag() ? Color32::rgb(0x34, 0x39, 0x42) : Color32::rgb(0xe3, 0xe7, 0xef); }
Color32 strong_text() { return dark_mode_flag() ? Color32::rgb(0xec, 0xee, 0xf2) : Color32::rgb(0x1f, 0x25, 0x33); }
Color32 caption() { return dark_mode_flag() ? Color32::rgb(0x80, 0x88, 0x95) : Color32::rgb(0x80, 0x89, 0x99); }

// Starts the next item of a wrapped row: on the same line while it fits, else on a new one.
void wrap_item(float width, bool first, float right) {
  // The first item stays where the cursor is; SameLine would pull it up beside the label or
  // heading above.
  if (first) return;
  ImGui::SameLine(0, 6);
  // After SameLine the cursor stands where the item would start. With `right` at 300, a cursor at
  // 260 and a width of 60, the item would end at 320, so it moves to a new line. The width passed
  // in must therefore match what is drawn next.
  if (ImGui::GetCursorScreenPos().x + width > right) ImGui::NewLine();
}

void wardrobe_heading(Ui& ui, std::string_view text) {
  space(8);
  label(ui, text, 14, strong_text(), true);
}

// Extent lets one template take both the fixed tables, whose size is part of the span's type, and
// the carry list, whose size is known only at run time.
template <typename T, std::size_t Extent>
bool option_tiles(Ui& ui, std::string_view id, std::span<const Option<T>, Extent> options, T& value) {
  const std::size_t N = options.size();
  bool changed = false;
  // Measured once before the first tile, while the cursor is at the row's left edge. Later the
  // cursor has moved, and the same sum would no longer serve as a fixed limit.
  const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
  // The begin and end form is used because a string_view need not be terminated by a zero. This ID
  // and the index pushed per tile keep equal labels in different rows apart, such as the two
  // called "None".
  ImGui::PushID(id.data(), id.data() + id.size());
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 6));
  for (std::size_t i = 0; i < N; ++i) {
    const bool selected = options[i].value == value;
    ButtonLook look;
    look.text_size = 12.5f;
    look.min_height = 28;
    look.rounding = 14;
    look.text = selected ? pal(kAccent) : pal(kText);
    look.fill = selected ? soft_accent() : surface();
    look.hover_fill = selected ? soft_accent() : pal(kHoverFill);
    look.stroke = selected ? Stroke{1.5f, pal(kAccent)} : Stroke{1, border()};
    const ImVec2 ts = text_size(ui, options[i].label, 12.5f);
    // The 24 points stand for the room the button takes beyond its text when judging whether it
    // still fits.
    wrap_item(ts.x + 24, i == 0, right);
    ImGui::PushID(static_cast<int>(i));
    // The button call has to come first in this test, since it also draws the tile: with the order
    // reversed, the selected tile would vanish. A click on the selected tile is ignored, so it
    // does not count as a change.
    if (styled_button(ui, options[i].label, look) && !selected) {
      value = options[i].value;
      changed = true;
    }
    ImGui::PopID();
  }
  ImGui::PopStyleVar();
  ImGui::PopID();
  return changed;
}

// A labelled row of swatches; true when the colour changed.
template <std::size_t N>
bool colour_row(Ui& ui, std::string_view row_label, const std::array<Colour, N>& colours, Colour& value) {
  bool changed = false;
  label(ui, row_label, 12, pal(kMutedText));
  const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
  // The label doubles as the row's ID, so two rows shown together in the same ID scope need
  // different labels.
  ImGui::PushID(row_label.data(), row_label.data() + row_label.size());
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 6));
  for (std::size_t i = 0; i < N; ++i) {
    wrap_item(28, i == 0, right);
    ImGui::PushID(static_cast<int>(i));
    const bool clicked = ImGui::InvisibleButton("##swatch", ImVec2(28, 28));
    ImGui::PopID();
    // Reads the rectangle of the item just submitted, so it has to stay directly after the
    // swatch's button and before any other item. The button draws nothing; the circles below are
    // the visible swatch.
    const Rect r = item_rect();
    const Vec2 c = r.centre();
    const bool current = colours[i] == value;
    const bool hovered = ImGui::IsItemHovered();
    Painter& p = ui.painter();
    if (current) {
      p.circle_stroke(c, 13, Stroke{2, pal(kAccent)});
    } else if (hovered) {
      p.circle_stroke(c, 13, Stroke{1, border()});
    }
    p.circle_filled(c, 10, figure::to_color(colours[i]));
    // A thin, mostly transparent dark ring that keeps a pale swatch visible on a pale background.
    p.circle_stroke(c, 10, Stroke{1, Color32::rgba_premultiplied(0, 0, 0, 40)});
    hand_cursor_on_hover();
    if (hovered) {
      // A colour without a name is counted from one, so the third swatch of "Top colour" would
      // read "Top colour: colour 3".
      const auto name = wardrobe_colour_name(colours[i]);
      const std::string tip = std::string(row_label) + ": " +
                              (name ? std::string(*name) : "colour " + std::to_string(i + 1));
      ImGui::SetTooltip("%s", tip.c_str());
    }
    if (clicked && !current) {
      value = colours[i];
      changed = true;
    }
  }
  ImGui::PopStyleVar();
  ImGui::PopID();
  return changed;
}

// An optional item (scarf, backpack, cape): ticking gives its first colour, unticking removes it.
bool optional_item(Ui& ui, const char* name, std::optional<Colour>& item, Colour first) {
  bool on = item.has_value();
  bool changed = false;
  if (ImGui::Checkbox(name, &on)) {
    // The chosen colour is not remembered: unticking and ticking again brings back `first`.
    item = on ? std::optional<Colour>(first) : std::nullopt;
    changed = true;
  }
  // Tested after the checkbox has acted, so the swatches appear in the same frame as the tick.
  // colour_row needs a plain Colour to write to, hence the copy that is stored back only on a
  // change.
  if (item) {
    Colour c = *item;
    if (colour_row(ui, std::string(name) + " colour", kClothingPalette, c)) {
      item = c;
      changed = true;
    }
  }
  return changed;
}

// A slider that changes the look at once while dragged; its drag reports `dragging`, and its end `changed`.
void look_slider(const char* id, const char* text, float& value, float lo, float hi, CustomizeResults& out,
                 bool& changed) {
  ImGui::TextUnformatted(text);
  ImGui::SetNextItemWidth(std::min(260.0f, ImGui::GetContentRegionAvail().x));
  ImGui::SliderFloat(id, &value, lo, hi, "%.2f");
  // Reported in each frame the slider is held, which makes show_customize_page write the look back
  // each time. Without that the next frame would start from the stored look and the dragged value
  // would be lost.
  if (ImGui::IsItemActive()) out.dragging = true;
  // True once, on release, and only if the value was edited, so a whole drag counts as one change.
  if (ImGui::IsItemDeactivatedAfterEdit()) changed = true;
}

const std::vector<Option<std::int32_t>>& carry_options() {
  static const std::vector<Option<std::int32_t>> list = [] {
    // Static because the options hold views into these strings. The views are taken in the second
    // loop, after the last push_back, so growth of the vector cannot leave them dangling.
    static std::vector<std::string> names;
    names.reserve(kCarryProps.size());
    for (std::size_t i = 0; i < kCarryProps.size(); ++i) names.push_back(life::prop_display_name(static_cast<uint32_t>(i)));
    // Carrying nothing is -1 and each prop is its index in kCarryProps. paint_look_stage relies on
    // this when it tests for carry >= 0.
    std::vector<Option<std::int32_t>> out{{"Nothing", -1}};
    for (std::size_t i = 0; i < names.size(); ++i) out.push_back({names[i], static_cast<std::int32_t>(i)});
    return out;
  }();
  return list;
}

void show_tab(Ui& ui, CustomizeModel& m, Look& look, CustomizeResults& out, bool& changed) {
  // The case numbers follow the order of the tab names in show_customize_page, so the two must be
  // changed together. A number beyond them draws just the closing space.
  switch (m.tab) {
    case 0:
      wardrobe_heading(ui, "Skin");
      // The |= used all through this function evaluates its right side even when `changed` is
      // already true. A short-circuiting || would skip drawing the remaining controls in the frame
      // of a change.
      changed |= colour_row(ui, "Skin tone", kSkinTones, look.skin);
      wardrobe_heading(ui, "Height");
      look_slider("##height", "Shorter to taller", look.height, kLookHeightMin, kLookHeightMax, out, changed);
      wardrobe_heading(ui, "Eyes");
      changed |= option_tiles(ui, "eyes", std::span(kEyes), look.eyes);
      break;
    case 1:
      wardrobe_heading(ui, "Style");
      changed |= option_tiles(ui, "hair", std::span(kHairStyles), look.hair_style);
      wardrobe_heading(ui, "Facial hair");
      changed |= option_tiles(ui, "facial", std::span(kFacialHair), look.facial_hair);
      wardrobe_heading(ui, "Colour");
      changed |= colour_row(ui, "Hair colour", kHairColours, look.hair_colour);
      break;
    case 2:
      wardrobe_heading(ui, "Top");
      changed |= option_tiles(ui, "top", std::span(kTops), look.top_kind);
      changed |= colour_row(ui, "Top colour", kClothingPalette, look.top_colour);
      wardrobe_heading(ui, "Jacket");
      if (option_tiles(ui, "jacket", std::span(kJackets), look.jacket_kind)) {
        // A new kind of jacket starts in its own default colour, which replaces a colour picked
        // for the previous one. The colour row below then shows that default.
        look.jacket_colour = jacket_default_colour(look.jacket_kind);
        changed = true;
      }
      if (look.jacket_kind != JacketKind::None)
        changed |= colour_row(ui, "Jacket colour", kClothingPalette, look.jacket_colour);
      // A dress hides the bottoms section but leaves the stored kind and colour alone, so they are
      // back when another top is chosen.
      if (look.top_kind != TopKind::Dress) {
        wardrobe_heading(ui, "Bottoms");
        changed |= option_tiles(ui, "bottoms", std::span(kBottoms), look.bottom_kind);
        changed |= colour_row(ui, "Bottoms colour", kClothingPalette, look.bottom_colour);
      }
      wardrobe_heading(ui, "Shoes");
      changed |= option_tiles(ui, "shoes", std::span(kShoes), look.shoe_kind);
      changed |= colour_row(ui, "Shoe colour", kShoeColours, look.shoe_colour);
      break;
    case 3:
      wardrobe_heading(ui, "Glasses");
      // The field names are easy to mix up: `specs` is behind the box "Glasses", while `glasses`
      // is behind "Sunglasses". They are independent, and both may be ticked.
      changed |= ImGui::Checkbox("Glasses", &look.specs);
      ImGui::SameLine(0, 16);
      changed |= ImGui::Checkbox("Sunglasses", &look.glasses);
      wardrobe_heading(ui, "Hat");
      changed |= option_tiles(ui, "hat", std::span(kHats), look.hat);
      space(6);
      changed |= optional_item(ui, "Scarf", look.scarf, kScarfFirst);
      changed |= optional_item(ui, "Backpack", look.backpack, kBackpackFirst);
      changed |= optional_item(ui, "Cape", look.cape, kCapeFirst);
      wardrobe_heading(ui, "Outfit presets");
      {
        const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
        for (std::size_t i = 0; i < std::size(kOutfitPresets); ++i) {
          wrap_item(text_size(ui, kOutfitPresets[i], 13.5f).x + 24, i == 0, right);
          if (hint_box(ui, kOutfitPresets[i])) {
            // Starts from the working copy, so edits made earlier in this frame are kept where the
            // preset does not replace them.
            look = apply_outfit_preset(look, kOutfitPresets[i]);
            changed = true;
          }
        }
      }
      wardrobe_heading(ui, "More accessories");
      changed |= ImGui::Checkbox("A glove", &look.glove);
      ImGui::SameLine(0, 16);
      changed |= ImGui::Checkbox("Eye mask", &look.mask);
      wardrobe_heading(ui, "Personality");
      {
        // These two change the block itself and are saved by the regular save check.
        CustomizeResults ignore;
        bool none = false;
        // The slider writes straight into m.block, so nothing needs copying back at the end of the
        // page. The throwaway results keep these two from being reported as a change or a drag of
        // the look.
        look_slider("##pace", "Pace (a leisurely stroll to a brisk walk)", m.block.walk_pace, 0.7f, 1.3f, ignore, none);
        look_slider("##liveliness", "Liveliness (how much they fidget and get up to)", m.block.liveliness, 0.5f,
                    1.5f, ignore, none);
      }
      wardrobe_heading(ui, "Carrying");
      changed |= option_tiles(ui, "carry", std::span(carry_options()), look.carry);
      break;
    default: break;
  }
  space(8);
}

// The name, the body type, Surprise me and Reset, and the save status.
void look_name_section(Ui& ui, CustomizeModel& m, Look& look, bool& changed) {
  label(ui, "Name", 11.5f, caption());
  space(2);
  {
    FontScope fs(ui, 16);
    ImGui::SetNextItemWidth(std::min(200.0f, ImGui::GetContentRegionAvail().x));
    // Typing edits the stored name in place and does not set `changed`.
    ImGui::InputText("##companion_name", &m.block.companion);
    // Waits until the field is left, so the user can empty it while typing a new name. A name made
    // up only of white space counts as empty and is replaced by the default.
    if (ImGui::IsItemDeactivated() && base::trim_unicode(m.block.companion).empty()) m.block.companion = "Zeppik";
  }
  space(4);
  if (auto picked = segmented_choice(ui, {"Male", "Female"}, look.gender == Gender::Female ? 1 : 0)) {
    // The choice goes through with_body_type and not straight into `gender`, because the hair may
    // have to follow.
    look = with_body_type(look, *picked == 1 ? Gender::Female : Gender::Male);
    changed = true;
  }
  space(4);
  if (hint_box(ui, "Surprise me")) {
    // Replaces the working copy with a look made for the current body type, so the Male or Female
    // choice holds.
    look = surprise_look(m.rng, look.gender);
    changed = true;
  }
  ImGui::SameLine(0, 6);
  if (hint_box(ui, "Reset")) {
    look = reset_look(look);
    changed = true;
  }
  space(4);
  // The second test covers a clock that stands before the last save. With a save at 100, the
  // message shows at 101.5 and is gone at 102; at 5 the difference of -95 would pass the first
  // test alone.
  if (m.run_clock - m.last_save_at < 2 && m.run_clock >= m.last_save_at) {
    label(ui, "\xE2\x9C\x93 Saved", 11.5f, pal(kGreen));
  } else {
    label(ui, "Changes save automatically", 11.5f, caption());
  }
}

}  // namespace

// Works on its own copy and returns it. Skin, height, face, hair, clear glasses, eye mask,
// backpack and carried prop stay as they were, while the clothes and their colours are replaced.
Look apply_outfit_preset(Look look, std::string_view name) {
  for (const Preset& p : kPresets) {
    if (p.name != name) continue;
    look.top_colour = look_colour(p.shirt);
    look.bottom_colour = look_colour(p.pants);
    look.shoe_colour = look_colour(p.shoes);
    look.jacket_colour = look_colour(p.jacket_colour);
    look.top_kind = p.top;
    look.jacket_kind = p.jacket;
    look.bottom_kind = p.bottom;
    look.shoe_kind = p.shoe;
    look.scarf = p.scarf ? std::optional<Colour>(look_colour(*p.scarf)) : std::nullopt;
    // Presets also clear these items, which the table does not describe; otherwise a cape or hat
    // from the earlier outfit would stay on top of the new one.
    look.glove = false;
    look.cape.reset();
    look.glasses = false;
    look.hat = HatKind::None;
    return look;
  }
  return look;
}

// Starts from a default Look, so a field that has to survive a reset must be copied by hand here.
// The body type is kept, and the hair becomes the standard style for it.
Look reset_look(const Look& look) {
  Look out;
  out.gender = look.gender;
  out.hair_style = look.gender == Gender::Female ? HairStyle::Long : HairStyle::Short;
  // The weather's marks on the figure are not part of the outfit.
  out.wet_level = look.wet_level;
  out.cold_level = look.cold_level;
  out.heat_level = look.heat_level;
  out.weather_level = look.weather_level;
  out.shake_pulse = look.shake_pulse;
  return out;
}

// Searches the table for an exact match. A colour that is not fully opaque has no name, even if
// its red, green and blue are listed.
std::optional<std::string_view> wardrobe_colour_name(Colour c) {
  for (const ColourName& n : kColourNames)
    if (look_colour(n.rgb) == Colour{c.r, c.g, c.b, 255} && c.a == 255) return n.name;
  return std::nullopt;
}

Look with_body_type(Look look, Gender gender) {
  // Picking the current body type again must change nothing. Without this return, a Female look
  // whose hair was set to Short by hand would turn to Long.
  if (look.gender == gender) return look;
  look.gender = gender;
  // Only the standard style of the other body type is swapped. A ponytail or a bald head stays
  // through the switch.
  if (gender == Gender::Female && look.hair_style == HairStyle::Short) look.hair_style = HairStyle::Long;
  if (gender == Gender::Male && look.hair_style == HairStyle::Long) look.hair_style = HairStyle::Short;
  return look;
}

void paint_look_stage(Painter& painter, const Look& look, Vec2 at, float run_clock, bool pleased) {
  // The pose advances with the clock while the drawing position stays fixed, which gives the walk
  // in place.
  figure::Pose pose = life::locomotion_pose(0, run_clock * 5.6f, 0);
  // The holding pose builds on the walking one, so the order matters. The test comes before the
  // cast because -1 as an unsigned number would be a huge prop index.
  if (look.carry >= 0) pose = life::hold_pose(static_cast<uint32_t>(look.carry), pose, run_clock);
  figure::FigureParams params{.look = look};
  params.prop = look.carry;
  params.facing = 1;
  params.time = run_clock;
  params.flutter = 0.15f;
  params.ground_shadow = 1;
  params.expression = pleased ? 5 : 0;
  // Remembers how many shapes were there before the figure, so that the scaling by 1.2 below
  // covers the figure's own shapes and leaves the rest of the page alone. `at` is the fixed point
  // of that scaling.
  const std::size_t first = painter.size();
  figure::draw_figure(painter, pose, params, at.x, at.y, 150);
  painter.scale_range(first, painter.size(), at, 1.2f);
}

CustomizeResults show_customize_page(Ui& ui, CustomizeModel& m) {
  CustomizeResults out;
  Look look = m.block.look;  // the working copy
  // Asks for another frame on each call, since the figure would otherwise stand still until some
  // input arrives.
  if (ui.ctx()) ui.ctx()->request_repaint();  // the stage walks in place
  bool changed = false;

  CardFrame panel;
  panel.fill = warm_soft();
  panel.stroke = Stroke{1, dark_mode_flag() ? border() : Color32::from_rgba_unmultiplied(0x9f, 0xa2, 0xa7, 179)};
  panel.rounding = 12;
  panel.margin_lt = {14, 10};
  panel.margin_rb = {14, 10};
  framed(ui, panel, [&] {
    // Taken before Dummy, which reserves the stage's space in the layout and moves the cursor on.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(180, 204));
    // Draws the stored look and not the working copy, because the controls below have not run yet.
    // A pick made in this frame therefore shows on the stage in the next one.
    paint_look_stage(ui.painter(), m.block.look, {at.x, at.y}, m.run_clock, m.run_clock < m.reaction_until);
    ImGui::SameLine(0, 12);
    // The group keeps the lines of the name section in one column beside the stage. Without it,
    // the second line would start back at the left edge.
    ImGui::BeginGroup();
    look_name_section(ui, m, look, changed);
    ImGui::EndGroup();
  });

  space(8);
  const std::vector<std::string_view> tabs{"Identity", "Hair", "Clothes", "Extras"};
  // The new tab takes effect at once, as show_tab runs further down in the same frame.
  if (auto picked = segmented_choice(ui, tabs, m.tab)) m.tab = static_cast<std::uint8_t>(*picked);
  space(4);
  // ImGui reads a size of zero or less as relative to the space left, so the floor of 64 keeps
  // both sides positive when the page is nearly out of room.
  ImGui::BeginChild("##wardrobe", ImVec2(std::max(64.0f, ImGui::GetContentRegionAvail().x),
                                         std::max(64.0f, ImGui::GetContentRegionAvail().y)));
  {
    PaintLayer layer(ui);
    show_tab(ui, m, look, out, changed);
  }
  // Must be called whatever BeginChild returned. The block above makes sure that the paint layer
  // is gone before the child window ends.
  ImGui::EndChild();

  // A slider being dragged shows its value at once; the look is saved when the drag ends.
  if (changed || out.dragging) m.block.look = look;
  // Stays false while a slider is held, even though the look has been written back, so the caller
  // can tell a finished edit from a passing value.
  out.changed = changed;
  return out;
}

}  // namespace zeppik::ui

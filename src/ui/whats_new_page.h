#pragma once
// The What's new page of the app window: the signed news items as cards with their kind, date, title, text and
// an optional button that opens a web address.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/online/news.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

// The kind's word in capitals ("NEWS", "NEW PLUGIN", "TIP"), colour and icon.
std::string_view news_kind_word(online::NewsKind kind);
Color32 news_kind_colour(online::NewsKind kind);
IconKind news_kind_icon(online::NewsKind kind);
// "%b %-d" of the date in local time; empty when the date cannot be represented.
std::string news_date_text(std::int64_t unix_seconds);

// Draws the page; the link of a clicked item button, if any.
std::optional<std::string> show_whats_new_page(Ui& ui, const std::vector<online::NewsItem>& items,
                                               const std::vector<std::string>& snapshot);

}  // namespace zeppik::ui

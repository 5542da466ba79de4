/*
 * Decides when backup and recovery-key reminders are due, and prepares what the vault window shows
 * for its items. A VaultCare record belongs to one vault id and generation through its key string:
 * fold_vault_events moves the record forward, and the two functions that read it first compare
 * that key with the vault asked about. Times are Unix seconds passed in by the caller, so the
 * reminder logic reads no clock itself. Search, title order and avatar hue work on text from
 * lower_utf8 and so ignore case, while the unsaved-changes test compares texts exactly.
 */
#include "src/vault/care.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace zeppik::vault {

const char* const kVaultBetaText =
    "Beta: the vault hasn't been reviewed by an independent security firm, so using it is your choice. It's part of "
    "Zeppik's helping hand: when you allow it, Zeppik can open a website and fill in your login for you.";

// The generation is part of the key, so a record kept for generation 3 stops matching once the
// same vault reaches generation 4.
std::string vault_care_key(const VaultId& id, uint32_t generation) {
  return hex_string(id.data(), id.size()) + ":" + std::to_string(generation);
}

CareDue vault_care_due(const VaultCare& r, const VaultId& id, uint32_t generation, bool has_items, int64_t now) {
  CareDue d;
  if (vault_care_key(id, generation) != r.vault_key) return d;
  if (now < r.snoozed_until) return d;
  // For whole seconds this means "at least kBackupInterval", so the reminder starts at exactly 90
  // days (7776000 s). A last_backup of 0 stands for no backup and is due at once, unless the vault
  // has no items.
  d.backup = has_items && (r.last_backup == 0 || now - r.last_backup > kBackupInterval - 1);
  // Zero needs no special case here: whenever fold_vault_events gives the record a new key, it
  // also sets this time to now.
  d.recovery_check = now - r.last_recovery_check > kRecoveryCheckInterval - 1;
  return d;
}

std::string last_backup_line(const VaultCare& r, const std::optional<std::pair<VaultId, uint32_t>>& open,
                             int64_t now) {
  if (!open) return "";
  if (r.vault_key != vault_care_key(open->first, open->second) || r.last_backup == 0)
    return "No backup made with this vault's current keys yet.";
  // A clock set back after the backup would give a negative age; clamping makes it read as today.
  const int64_t diff = std::max<int64_t>(0, now - r.last_backup);
  const int64_t days = diff / 86400;
  if (days == 0) return "Last backup: today.";
  if (days == 1) return "Last backup: yesterday.";
  return "Last backup: " + std::to_string(days) + " days ago.";
}

bool fold_vault_events(VaultCare& r, const std::vector<VaultEvent>& events, int64_t now) {
  // The copy makes the result report a net change: events that end in the same values return
  // false.
  const VaultCare before = r;
  for (const auto& e : events) {
    const std::string key = vault_care_key(e.vault_id, e.generation);
    // The recovery key counts as checked at the start, so its first reminder comes 180 days later,
    // while the missing backup is due as soon as there are items.
    auto start_over = [&] {
      r.vault_key = key;
      r.last_backup = 0;
      r.last_recovery_check = now;
      r.snoozed_until = 0;
    };
    switch (e.kind) {
      case 0:
        if (key != r.vault_key) start_over();
        break;
      case 1: start_over(); break;
      case 2:
        // The new key drops the other vault's dates and snooze. last_backup is set below in both
        // cases, so it needs no reset here.
        if (key != r.vault_key) {
          r.vault_key = key;
          r.last_recovery_check = now;
          r.snoozed_until = 0;
        }
        r.last_backup = now;
        break;
      case 3:
        if (key != r.vault_key) {
          r.vault_key = key;
          r.last_backup = 0;
          r.snoozed_until = 0;
        }
        r.last_recovery_check = now;
        break;
      // A snooze doesn't compare keys: it postpones both reminders by 7 days for whichever vault
      // the record holds.
      default: r.snoozed_until = now + kSnooze; break;
    }
  }
  return !(r == before);
}

int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int avatar_hue(std::string_view name) {
  SecretText lower = lower_utf8(name);
  if (lower.empty()) return 341;
  // Unsigned wrap-around is harmless here. For "a" or "A": 5381 * 33 = 177573, xor 97 gives
  // 177604, and modulo 360 the hue is 124.
  uint32_t h = 5381;
  for (unsigned char b : lower.view()) h = (h * 33) ^ b;
  return static_cast<int>(h % 360);
}

AvatarColour avatar_colour(std::string_view name, bool dark) {
  const double hue = avatar_hue(name);
  const double s = dark ? 0.45 : 0.5, v = dark ? 0.62 : 0.78;
  // HSV to RGB: c is the strongest channel's share, x the second one's, and m below lifts all
  // three. In the light theme c and m are both 0.39, so hue 124 gives about (0.39, 0.78, 0.416).
  const double c = v * s;
  const double hp = hue / 60.0;
  const double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  if (hp < 1) r = c, g = x;
  else if (hp < 2) r = x, g = c;
  else if (hp < 3) g = c, b = x;
  else if (hp < 4) g = x, b = c;
  else if (hp < 5) r = x, b = c;
  else r = c, b = x;
  const double m = v - c;
  // The channels are treated as linear light and encoded with the sRGB curve, so 0.5 becomes byte
  // 188, not 128.
  auto to_srgb = [](double lin) {
    lin = std::clamp(lin, 0.0, 1.0);
    double e = lin <= 0.0031308 ? lin * 12.92 : 1.055 * std::pow(lin, 1.0 / 2.4) - 0.055;
    return static_cast<uint8_t>(std::lround(std::clamp(e, 0.0, 1.0) * 255.0));
  };
  return {to_srgb(r + m), to_srgb(g + m), to_srgb(b + m)};
}

std::string avatar_letter(std::string_view name) {
  const auto* p = reinterpret_cast<const uint8_t*>(name.data());
  const int32_t n = static_cast<int32_t>(name.size());
  int32_t i = 0;
  while (i < n) {
    const int32_t start = i;
    UChar32 c;
    // U8_NEXT moves i past the code point, so start to i spans its bytes. Malformed input gives a
    // negative c and is skipped.
    U8_NEXT(p, i, n, c);
    if (c < 0) continue;
    if (c < 0x80) {
      if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
      if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return std::string(1, static_cast<char>(c));
      continue;
    }
    if (u_isalpha(c) || u_isdigit(c)) return std::string(name.substr(start, i - start));
  }
  return "\xE2\x80\xA2";  // bullet
}

EditorFields editor_fields_of(const VaultItem& item) {
  EditorFields f;
  f.id = item.id;
  f.kind = item.kind;
  f.created = item.created;
  f.changed = item.changed;
  // Item fields count from 1 and the array from 0; item_has_unsaved_changes relies on the same
  // shift.
  for (int t = 1; t <= 6; ++t) f.texts[t - 1] = item.field(t);
  return f;
}

bool item_has_unsaved_changes(const EditorFields& f, const VaultItem* saved, bool new_item) {
  if (saved) {
    if (saved->id != f.id || saved->created != f.created || saved->changed != f.changed || saved->kind != f.kind)
      return true;
    for (int t = 1; t <= 6; ++t)
      if (saved->field(t) != f.texts[t - 1]) return true;
    return false;
  }
  if (!new_item) return false;
  for (const auto& t : f.texts)
    if (!t.empty()) return true;
  return false;
}

namespace {

// The search against one item, with the needle already trimmed and lower-cased.
bool item_matches_needle(const VaultItem& item, const SecretText& needle) {
  if (needle.empty()) return true;
  // Each field is searched separately, so a needle can't match across the end of one and the start
  // of the next.
  for (const SecretText* f : {&item.title, &item.username, &item.website, &item.tags}) {
    SecretText hay = lower_utf8(f->view());
    if (hay.view().find(needle.view()) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

bool item_matches_search(const VaultItem& item, std::string_view search) {
  return item_matches_needle(item, lower_utf8(base::trim_unicode(search)));
}

std::vector<ItemRow> filter_vault_items(const std::vector<VaultItem>& items, std::string_view search, int kind_filter) {
  std::vector<ItemRow> rows;
  const SecretText needle = lower_utf8(base::trim_unicode(search));
  for (const auto& it : items) {
    if (kind_filter != 0 && static_cast<int>(it.kind) != kind_filter) continue;
    if (!item_matches_needle(it, needle)) continue;
    rows.push_back(ItemRow{std::string(it.title.view()), std::string(it.username.view()), it.id, it.kind});
  }
  return rows;
}

void sort_items_by_title(std::vector<ItemRow>& rows) {
  // Each title is lower-cased once, not once per comparison; the order is name_before's.
  std::vector<SecretText> keys;
  keys.reserve(rows.size());
  for (const ItemRow& r : rows) keys.push_back(lower_utf8(r.title));
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting indices keeps keys and rows aligned. The stable sort leaves "Mail" and "mail" in their
  // earlier order.
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a].view() < keys[b].view(); });
  std::vector<ItemRow> sorted;
  sorted.reserve(rows.size());
  for (std::size_t i : order) sorted.push_back(std::move(rows[i]));
  rows = std::move(sorted);
}

std::string row_second_line(const ItemRow& row) {
  return row.username.empty() ? std::string(kind_display_name(row.kind)) : row.username;
}

}  // namespace zeppik::vault

/*
 * Kept pictures live in a list ordered by when they were last shown, with a map from key to list
 * position; both and the byte total must change together. A key that find misses goes to
 * seen_again, which has its own list and map of keys without pictures. Handles are only passed
 * through: keep and drop_window return those let go of, and nothing here frees them.
 */
#include "shell/picture_cache.h"

#include <cstring>
#include <string_view>

namespace zeppik {
namespace {

// A second hash, independent of the standard one: eight bytes at a time, each word mixed in.
uint64_t word_hash(std::string_view bytes) {
  // The length goes into the start value, so contents that differ only in trailing zero bytes
  // start from different states.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
  auto mix = [&h](uint64_t w) {
    w *= 0xBF58476D1CE4E5B9ull;
    w ^= w >> 31;
    h = (h ^ w) * 0x94D049BB133111EBull;
    h ^= h >> 29;
  };
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, bytes.data() + i, 8);
    mix(w);
  }
  uint64_t tail = 0;
  if (i < bytes.size()) {
    std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    mix(tail ^ 0xFF);
  }
  return h;
}

PictureKey key_of_bytes(uint64_t window, uint32_t width, uint32_t height, std::string_view bytes, bool named) {
  PictureKey k;
  k.window = window;
  k.width = width;
  k.height = height;
  k.length = bytes.size();
  k.hash_a = std::hash<std::string_view>{}(bytes);
  k.hash_b = word_hash(bytes);
  // Equality compares hashes and length, not the bytes, so this flag is what keeps a name apart
  // from frame content with the same bytes.
  k.named = named;
  return k;
}

}  // namespace

PictureKey picture_key(uint64_t window, uint32_t width, uint32_t height, const std::vector<uint8_t>& content) {
  return key_of_bytes(window, width, height,
                      std::string_view(reinterpret_cast<const char*>(content.data()), content.size()), false);
}

PictureKey named_picture_key(uint64_t window, uint32_t width, uint32_t height, std::string_view name) {
  return key_of_bytes(window, width, height, name, true);
}

PictureCache::PictureCache(std::size_t max_bytes, std::size_t max_seen, double hold)
    : max_bytes_(max_bytes), max_seen_(max_seen), hold_(hold) {}

uint64_t PictureCache::find(const PictureKey& key, double now) {
  auto it = by_key_.find(key);
  if (it == by_key_.end()) return 0;
  // Splicing moves the node without invalidating its iterator, so the map entry stays right.
  order_.splice(order_.begin(), order_, it->second);
  it->second->shown = now;
  return it->second->picture;
}

bool PictureCache::has_room(std::size_t bytes, double now) const {
  if (bytes > max_bytes_) return false;
  // This only counts what keep would let go of. With a bound of 100, 90 in use and 30 wanted,
  // dropping an old 25 leaves 65, and 95 fits.
  std::size_t left = bytes_;
  // The least recently shown first: once one was shown within the hold, so were all before it in the order.
  for (auto it = order_.rbegin(); it != order_.rend() && left + bytes > max_bytes_; ++it) {
    if (now - it->shown < hold_) return false;
    left -= it->bytes;
  }
  return left + bytes <= max_bytes_;
}

bool PictureCache::seen_again(const PictureKey& key) {
  // The first call for a key gives false and later ones true, until refuse is called. Looking a
  // key up does not renew its place, so the one first noted longest ago is forgotten first.
  if (auto it = seen_.find(key); it != seen_.end()) return !it->second;
  if (max_seen_ == 0) return false;
  while (seen_.size() >= max_seen_) {
    seen_.erase(seen_order_.back());
    seen_order_.pop_back();
  }
  seen_.emplace(key, false);
  seen_order_.push_front(key);
  return false;
}

void PictureCache::refuse(const PictureKey& key) {
  // A key that is not remembered is left alone, so seen_again has to note it before a refusal can
  // hold.
  if (auto it = seen_.find(key); it != seen_.end()) it->second = true;
}

bool PictureCache::refused(const PictureKey& key) const {
  auto it = seen_.find(key);
  return it != seen_.end() && it->second;
}

std::vector<uint64_t> PictureCache::keep(const PictureKey& key, uint64_t picture, std::size_t bytes, double now) {
  std::vector<uint64_t> gone;
  // 0 is how find says there is no picture, so it is not stored.
  if (!picture) return gone;
  if (bytes > max_bytes_) {
    gone.push_back(picture);
    return gone;
  }
  if (auto it = by_key_.find(key); it != by_key_.end()) {
    // Kept again under the same key: the new picture stands, the old one goes.
    gone.push_back(it->second->picture);
    bytes_ -= it->second->bytes;
    order_.erase(it->second);
    by_key_.erase(it);
  }
  // The hold is not looked at here; a caller that wants it respected asks has_room first.
  while (!order_.empty() && bytes_ + bytes > max_bytes_) {
    // `last` refers into the list node, so the node is popped only after its key and size are
    // used.
    const Entry& last = order_.back();
    gone.push_back(last.picture);
    bytes_ -= last.bytes;
    by_key_.erase(last.key);
    order_.pop_back();
  }
  order_.push_front(Entry{key, picture, bytes, now});
  by_key_[key] = order_.begin();
  bytes_ += bytes;
  return gone;
}

std::vector<uint64_t> PictureCache::drop_window(uint64_t window) {
  std::vector<uint64_t> gone;
  for (auto it = order_.begin(); it != order_.end();) {
    if (it->key.window != window) {
      ++it;
      continue;
    }
    gone.push_back(it->picture);
    bytes_ -= it->bytes;
    by_key_.erase(it->key);
    it = order_.erase(it);
  }
  // The noted keys go too, refusals included, so a window with the same id starts afresh.
  for (auto it = seen_order_.begin(); it != seen_order_.end();) {
    if (it->window != window) {
      ++it;
      continue;
    }
    seen_.erase(*it);
    it = seen_order_.erase(it);
  }
  return gone;
}

}  // namespace zeppik

#pragma once
// The pictures of the windows drawn on the CPU that are kept on the X server, by what they show: a frame whose
// shapes were seen before in the same window is shown again from the server, neither drawn nor sent again. The rest
// motion, the gait and the scenes' sway come back to the same pictures, so a few megabytes hold most of them.
// Plain code over keys and picture handles: the pictures themselves are the platform's (native::keep_picture).
#include <cstddef>
#include <cstdint>
#include <list>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zeppik {

// What a picture depends on: the window, its size, and the frame's shapes as bytes (shape_content: every shape,
// point, colour and clip, and the clear colour), by two independent hashes and the length. A picture the app names
// (`named`) is keyed instead by the bytes of the values the app makes it from, before anything is drawn: the same
// name in the same window at the same size is the same picture.
struct PictureKey {
  uint64_t window = 0;
  uint32_t width = 0, height = 0;
  uint64_t length = 0;
  uint64_t hash_a = 0, hash_b = 0;
  bool named = false;
  bool operator==(const PictureKey&) const = default;
};
PictureKey picture_key(uint64_t window, uint32_t width, uint32_t height, const std::vector<uint8_t>& content);
PictureKey named_picture_key(uint64_t window, uint32_t width, uint32_t height, std::string_view name);

struct PictureKeyHash {
  std::size_t operator()(const PictureKey& k) const { return static_cast<std::size_t>(k.hash_a ^ (k.hash_b << 1)); }
};

// A least-recently-shown set of kept pictures within `max_bytes`. A picture is kept only once its key comes back: the
// keys seen once are remembered (up to `max_seen` of them, the oldest forgotten first), so that frames which never
// come back (a figure striding at the full frame rate) cost no keeping.
// A picture shown within the last `hold` seconds is still coming round (a rest cycle's, a stride's): a new picture is
// not kept in its place (has_room). A round of pictures larger than the bound then keeps the part that fits and
// shows it from there every round, instead of letting each picture go just before it comes round again, to be drawn
// and kept anew. With no hold the least recently shown goes, however recently.
class PictureCache {
 public:
  explicit PictureCache(std::size_t max_bytes, std::size_t max_seen = 4096, double hold = 0);

  // The picture kept for the key, made the most recently shown (at `now`, in seconds); 0 when none is.
  uint64_t find(const PictureKey& key, double now = 0);
  // Notes a key without a kept picture: true when it was seen before (its picture is worth keeping now) and was not
  // refused since.
  bool seen_again(const PictureKey& key);
  // Notes that the key's picture cannot be kept (it is made from what other windows show): it is not tried again
  // while the key is remembered.
  void refuse(const PictureKey& key);
  // Whether the key's picture was refused (and is still remembered so).
  bool refused(const PictureKey& key) const;
  // Whether a picture of `bytes` may be kept at `now`: it fits within the bound beside the pictures shown within the
  // hold (letting go only of those shown longer ago).
  bool has_room(std::size_t bytes, double now) const;
  // Keeps `picture` (of `bytes` on the server) for the key, shown at `now`, and gives back the pictures let go of to
  // stay within the bound, the least recently shown first: the caller frees them. A picture larger than the bound is
  // not kept (it comes back at once in the list).
  std::vector<uint64_t> keep(const PictureKey& key, uint64_t picture, std::size_t bytes, double now = 0);
  // Lets go of every picture of one window (it closed, or its pictures can no longer be shown); gives them back.
  std::vector<uint64_t> drop_window(uint64_t window);

  std::size_t bytes() const { return bytes_; }
  std::size_t size() const { return order_.size(); }
  std::size_t max_bytes() const { return max_bytes_; }

 private:
  struct Entry {
    PictureKey key;
    uint64_t picture = 0;
    std::size_t bytes = 0;
    double shown = 0;  // when it was last kept or found
  };
  std::size_t max_bytes_, max_seen_;
  double hold_;
  std::size_t bytes_ = 0;
  std::list<Entry> order_;  // most recently shown first
  std::unordered_map<PictureKey, std::list<Entry>::iterator, PictureKeyHash> by_key_;
  std::list<PictureKey> seen_order_;  // oldest last
  std::unordered_map<PictureKey, bool, PictureKeyHash> seen_;  // key -> refused
};

}  // namespace zeppik

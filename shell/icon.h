#pragma once
// The application icon: checked conversion of an icon record, the built-in default icon, and the one-shot setter
// run by the frame passes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.h"
#include "shell/shell.h"

namespace zeppik {

struct RgbaImage {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// "Invalid IconData" when width x 4 x height overflows or exceeds the bytes held.
Result<RgbaImage> to_image(const IconData& icon);
// An icon record with width 0, height 0 and no bytes stands for no icon.
bool is_no_icon(const IconData& icon);
// The built-in 512 x 512 icon: the character's round face.
std::shared_ptr<const IconData> default_app_icon();

class AppTitleIconSetter {
 public:
  enum class Status : uint8_t { Pending, Set, Abandoned };
  AppTitleIconSetter(std::string title, std::shared_ptr<const IconData> icon)
      : title_(std::move(title)), icon_(std::move(icon)) {
    if (icon_ && is_no_icon(*icon_)) icon_.reset();
  }
  // Acts only while pending, so at most once: sets the icon (when there is one) and the title.
  void update(const std::function<void(const RgbaImage&)>& set_icon,
              const std::function<void(const std::string&)>& set_title);
  Status status() const { return status_; }

 private:
  std::string title_;
  std::shared_ptr<const IconData> icon_;
  Status status_ = Status::Pending;
};

}  // namespace zeppik

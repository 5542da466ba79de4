#pragma once
// The clipboard for a secret: the CLIPBOARD selection owned by a small unmapped window of the platform's own, on
// a connection of its own served by one owned thread. Besides the text (UTF8_STRING, TEXT, and STRING when it fits
// Latin-1) it offers the target `x-kde-passwordManagerHint` with the value "secret", which tells clipboard
// managers that honour it (Klipper, CopyQ, GPaste and others) to leave the entry out of their history. The text is
// served until another program takes the clipboard or it is withdrawn, and wiped then; it goes with the program.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zeppik::x11 {

class SecretSelection {
 public:
  explicit SecretSelection(std::string display_name);
  ~SecretSelection();
  SecretSelection(const SecretSelection&) = delete;
  SecretSelection& operator=(const SecretSelection&) = delete;

  // Takes the clipboard with the text: true when this window owns it now. False without a display, for an empty
  // text or one over 64 KiB, or when the X server did not hand the selection over.
  bool offer(const std::string& text);
  // Gives the clipboard up if it still holds the offered text (no other program took it since): true then.
  bool withdraw();
  // This window owns the clipboard now.
  bool owned();

 private:
  struct Shared;
  void run(std::stop_token stop);
  bool ask(int command, const std::string* text);
  std::string display_name_;
  std::mutex start_m_;
  Shared* shared_ = nullptr;
  std::jthread thread_;
};

}  // namespace zeppik::x11

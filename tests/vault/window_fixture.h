#pragma once
// The vault window over a temporary Vault folder in a headless toolkit, driven as a user would: the fixture the
// window's tests share. The frame itself is drawn in window_fixture.cpp, so the tests need not read the drawing
// helpers' header.
#include "src/vault/window/vault_window.h"

#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "src/base/text.h"
#include "src/ui/icons.h"
#include "src/vault/recovery.h"
#include "tests/vault/headless_toolkit.h"

// The toolkit's own call that lets go of the field holding the focus (declared as the toolkit's internal header does).
namespace ImGui {
IMGUI_API void ClearActiveID();
}

namespace zeppik::vault {

using namespace std::string_literals;
using testing::finish_job;
using testing::kKeyDown;
using testing::kKeyEnter;
using testing::kKeyEscape;
using testing::kKeyL;
using testing::kKeyN;
using testing::kKeyS;
using testing::kKeyUp;
using testing::kKeyW;
using testing::kPass;
using testing::kTestCost;
using testing::make_item;
using testing::make_vault_on_disk;
using testing::notice_text;
using testing::TempDir;
using testing::Toolkit;
using testing::ToolkitSystem;
using testing::toolkit_holds;

// The window over a temporary Vault folder, at the cheapest key-derivation cost.
struct VaultUi {
  TempDir dir;
  std::shared_ptr<ToolkitSystem> system = std::make_shared<ToolkitSystem>();
  VaultWindowState w{VaultContext{vault_folder(dir.path() / "Vault"), system, kTestCost, &system_random()}};
  Toolkit tk{ImVec2(600, 1500)};
  std::vector<std::string> notes;
  bool signin = false;
  int saves = 0;
  std::vector<std::pair<int, std::string>> cards;
  VaultAppSide side;
  bool closed = false;

  VaultUi() {
    side.notes = &notes;
    side.signin = &signin;
    side.save_state = [this] { ++saves; };
    side.signin_card = [this](int state, std::string_view t) { cards.push_back({state, std::string(t)}); };
    side.say = [](std::string_view) {};
    side.now = 1700000000;
    std::filesystem::create_directories(dir.path() / "Vault");
    w.window_open = true;
  }
  VaultStore store() const { return w.ctx.store; }

  void frame();
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  std::optional<ui::Rect> spot(std::string_view label);
  // Clicks the control labelled so (as drawn in the last frame); false when it is not on the page.
  bool click(std::string_view label) {
    frame();
    auto r = spot(label);
    if (!r) return false;
    const ImVec2 at((r->min.x + r->max.x) / 2, (r->min.y + r->max.y) / 2);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
    return true;
  }
  // Typing reaches the field that holds the focus (a field takes characters from the frame after it took it).
  void type(std::string_view s) {
    frame();
    ImGui::GetIO().AddInputCharactersUTF8(std::string(s).c_str());
    frame();
  }
  void key(int k, bool ctrl = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = ctrl;
    io.KeysDown[k] = true;
    frame();
    io.KeysDown[k] = false;
    io.KeyCtrl = false;
    frame();
  }
  void finish() {
    ASSERT_TRUE(finish_job(w));
    frame();
  }
  // Clears the remembered spots so a control that is gone cannot be clicked by its old place.
  void fresh_spots();
  bool shows(std::string_view label) {
    fresh_spots();
    return spot(label).has_value();
  }
  // Opens the vault on disk with its passphrase through the door.
  void unlock(std::string_view pass = kPass) {
    frames(2);
    type(pass);
    key(kKeyEnter);
    finish();
  }
};

// Another copy of the program replaced vault.zpk with another vault.
inline void replace_file_elsewhere(const VaultStore& store) {
  auto nv = create_vault_file(testing::random_id(), 1, {}, kPass, kTestCost, std::nullopt, system_random());
  ASSERT_TRUE(nv.ok());
  std::ofstream out(store.folder / "vault.zpk", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(nv->file.data()), static_cast<std::streamsize>(nv->file.size()));
}

inline std::vector<VaultItem> three_items() {
  std::vector<VaultItem> items;
  items.push_back(make_item("Bank", "bank-pw", VaultItemKind::Login, "ann", "https://bank.example"));
  items.push_back(make_item("Wifi code", "", VaultItemKind::SecureNote));
  items.back().notes.assign("router 1234");
  items.push_back(make_item("Maps key", "AIza-secret", VaultItemKind::ApiKey, "acct-7"));
  return items;
}

}  // namespace zeppik::vault

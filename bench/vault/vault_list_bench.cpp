// The vault window's item list page with 10,000 items, one frame at a time in a headless toolkit: a frame with
// nothing changed (the list is neither filtered nor sorted again), and a frame whose search text changed.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "src/ui/widgets.h"
#include "src/vault/window/vault_window.h"

namespace {

using namespace zeppik;
using namespace zeppik::vault;

// A desktop that does nothing: the list page asks it for nothing but the clock.
class QuietSystem : public VaultSystem {
 public:
  std::variant<Key32, KeychainError> read_device_key(const VaultId&, const SlotId&) override {
    return KeychainError::NotAvailable;
  }
  std::optional<KeychainError> store_device_key(const VaultId&, const SlotId&, const Key32&) override {
    return KeychainError::NotAvailable;
  }
  void delete_device_key(const VaultId&, const SlotId&) override {}
  bool copy_concealed(std::string_view) override { return false; }
  std::optional<SecretText> clipboard_text() override { return std::nullopt; }
  void clear_clipboard() override {}
  std::optional<SessionState> session_state() override { return std::nullopt; }
  std::optional<std::string> choose_backup_file(bool) override { return std::nullopt; }
  bool file_chooser_available() override { return false; }
  std::optional<std::string> print_text(std::string_view) override { return std::string("there's no printer here"); }
  // The clock stands still at 1000, so a span measured between two frames is zero and no delay can
  // run out during a run.
  double monotonic_seconds() override { return 1000; }
  int64_t wall_seconds() override { return 1700000000; }
  void forget_text_field_state(uint64_t) override {}
};

// The context is created by the first member's initializer, so it exists before the window state
// and before the constructor body asks for the IO. ImGui makes a new context current only when
// there is none, so one page should live at a time.
struct ListPage {
  ImGuiContext* ctx = ImGui::CreateContext();
  VaultWindowState w{VaultContext{vault_folder(std::filesystem::temp_directory_path() / "zeppik-no-vault"),
                                  std::make_shared<QuietSystem>()}};
  VaultAppSide side;

  ListPage() {
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither loads nor writes its settings file, which keeps runs
    // independent of each other.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(600, 580);
    io.DeltaTime = 1.0f / 60.0f;
    // Lets a draw list pass 65,536 vertices with 16-bit indices. Nothing is sent to a GPU here, so
    // no renderer has to honour the offsets.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* pixels = nullptr;
    int pw = 0, ph = 0;
    // Asking for the pixels builds the font atlas, a job a renderer backend would otherwise do;
    // the pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &pw, &ph);
    UnlockedVault v;
    for (int i = 0; i < 10000; ++i) {
      VaultItem it;
      // The low and high byte of i keep the ids distinct: 9999 is 0x270F, so it gives 0x0F and
      // 0x27.
      it.id[0] = static_cast<uint8_t>(i);
      it.id[1] = static_cast<uint8_t>(i >> 8);
      it.kind = static_cast<VaultItemKind>(1 + i % 3);
      // 7919 shares no factor with 10,000, so each number from 0 to 9999 turns up once but out of
      // order: 0, 7919, 5838, 3757. The list therefore has real sorting to do. The largest
      // product, about 79 million, fits an int.
      it.title.assign("Item " + std::to_string((i * 7919) % 10000));
      it.username.assign("user" + std::to_string(i) + "@example.com");
      it.website.assign("https://site" + std::to_string(i) + ".example");
      v.items.push_back(std::move(it));
    }
    w.vault = std::move(v);
    w.page = VaultPage::ItemList;
    w.window_open = true;
    side.now = 1700000000;
    // The first frame is drawn during setup, so the work of showing the list for the first time is
    // not timed.
    frame();
  }
  ~ListPage() { ImGui::DestroyContext(ctx); }

  void frame() {
    ImGui::NewFrame();
    ui::Ui ui(nullptr);
    vault_window_content(ui, false, w, side);
    ImGui::Render();
  }
};

void BM_ListPageFrameUnchanged(benchmark::State& state) {
  ListPage page;
  // Read after the constructor's frame, so the difference taken after the loop counts only
  // rebuilds during the timed frames; one is enough to fail the benchmark.
  const uint64_t rebuilds = page.w.rows_rebuilds;
  for (auto _ : state) page.frame();
  state.counters["rebuilds"] = static_cast<double>(page.w.rows_rebuilds - rebuilds);
  if (page.w.rows_rebuilds != rebuilds) state.SkipWithError("the list was rebuilt without a change");
}
BENCHMARK(BM_ListPageFrameUnchanged)->Unit(benchmark::kMicrosecond);

void BM_ListPageFrameSearchChanged(benchmark::State& state) {
  ListPage page;
  int n = 0;
  for (auto _ : state) {
    // The text runs through "0" to "99" and then starts over. Two frames in a row never have the
    // same text, even at the wrap from 99 to 0, so a result kept from the last frame cannot be
    // reused.
    page.w.search_text.assign(std::to_string(n++ % 100));
    page.frame();
  }
}
BENCHMARK(BM_ListPageFrameSearchChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

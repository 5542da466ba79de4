// The Account page driven through a headless toolkit context: what a click on each of its buttons does, and a
// notice that comes below the fold being scrolled into view.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <optional>
#include <string>

#include "src/ui/account_page.h"
#include "support/headless_toolkit.h"

namespace zeppik::ui {
namespace {

class AccountPageHeadless : public ::testing::Test {
 protected:
  // One frame of the page in a window of `size`, the pointer at `mouse`, pressed or not.
  AccountPageRequests frame(AccountPageModel& m, ImVec2 size, ImVec2 mouse = ImVec2(-100, -100), bool down = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = size;
    io.MousePos = mouse;
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(size);
    ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration);
    AccountPageRequests out;
    {
      Ui ui(nullptr);
      PaintLayer layer(ui);
      out = show_account_page(ui, m);
    }
    ImGui::End();
    ImGui::Render();
    return out;
  }

  // The page's own scroll area.
  static ImGuiWindow* page_area() {
    for (ImGuiWindow* w : GImGui->Windows)
      if (std::string(w->Name).find("/account_") != std::string::npos) return w;
    return nullptr;
  }

  testing_support::HeadlessToolkit toolkit_;
};

using Pick = std::function<bool(const AccountPageRequests&)>;

struct ButtonCase {
  const char* what;
  std::function<void(online::AccountPageState&, std::optional<Account>&)> set_up;
  Pick asked;
};

// A pointer pressed and released over every point of the page, each time on a fresh page: true when some press
// made the page ask for what `asked` looks for.
TEST_F(AccountPageHeadless, EachFormsButtonAsksForItsRequestWhenClicked) {
  const ButtonCase cases[] = {
      {"the sign-up form's Create account (named as the tab above it)",
       [](online::AccountPageState& p, std::optional<Account>&) {
         p.mode = online::AccountMode::CreateAccount;
         p.name = "Ana";
         p.email = "ana@example.com";
         p.password = p.confirm = "a long password";
       },
       [](const AccountPageRequests& r) { return r.submit_logged_out; }},
      {"the log-in form's Log in (named as the tab above it)",
       [](online::AccountPageState& p, std::optional<Account>&) {
         p.mode = online::AccountMode::LogIn;
         p.email = "ana@example.com";
         p.password = "a long password";
       },
       [](const AccountPageRequests& r) { return r.submit_logged_out; }},
      {"the confirmation card's Send a new code, with the change form's below",
       [](online::AccountPageState& p, std::optional<Account>& kept) {
         kept = Account{"acc_1", "Ana Lee", "ana@example.com", false};
         p.change_form = online::ChangeForm::ChangeEmailCode;
       },
       [](const AccountPageRequests& r) { return r.new_confirm_code; }},
      {"the change form's Send a new code, with the confirmation card's above",
       [](online::AccountPageState& p, std::optional<Account>& kept) {
         kept = Account{"acc_1", "Ana Lee", "ana@example.com", false};
         p.change_form = online::ChangeForm::ChangeEmailCode;
       },
       [](const AccountPageRequests& r) { return r.change_send_again; }},
  };
  const ImVec2 size(480, 760);
  for (const ButtonCase& c : cases) {
    bool asked = false;
    for (float y = 4; y < size.y && !asked; y += 6) {
      for (float x = 4; x < size.x && !asked; x += 12) {
        online::AccountPageState page;
        std::optional<Account> kept;
        c.set_up(page, kept);
        AccountPageModel m{page, kept ? &*kept : nullptr};
        frame(m, size);
        frame(m, size, ImVec2(x, y));
        frame(m, size, ImVec2(x, y), true);
        asked = c.asked(frame(m, size, ImVec2(x, y)));
      }
    }
    EXPECT_TRUE(asked) << c.what << ": no click anywhere on the page asks for it";
  }
}

TEST_F(AccountPageHeadless, WhileBusyNoClickAsksForAnything) {
  const ImVec2 size(480, 640);
  online::AccountPageState page;
  page.name = "Ana";
  page.email = "ana@example.com";
  page.password = page.confirm = "a long password";
  AccountPageModel m{page, nullptr, true};
  for (float y = 4; y < size.y; y += 6) {
    for (float x = 4; x < size.x; x += 12) {
      frame(m, size, ImVec2(x, y));
      frame(m, size, ImVec2(x, y), true);
      const AccountPageRequests r = frame(m, size, ImVec2(x, y));
      ASSERT_FALSE(r.submit_logged_out) << x << "," << y;
    }
  }
  EXPECT_EQ(page.mode, online::AccountMode::CreateAccount);  // the tabs are disabled too
}

// The sign-up form in a window too short for it: the request goes out with the form scrolled to its top, and its
// error comes back under the form.
TEST_F(AccountPageHeadless, AnErrorThatComesBelowTheFoldIsScrolledIntoView) {
  const ImVec2 size(480, 260);
  online::AccountPageState page;
  AccountPageModel m{page, nullptr, true};
  for (int i = 0; i < 3; ++i) frame(m, size);
  ImGuiWindow* area = page_area();
  ASSERT_NE(area, nullptr);
  ASSERT_GT(area->ScrollMax.y, 0) << "the form fits: the case shows nothing";
  EXPECT_EQ(area->Scroll.y, 0);

  page.notice = "Couldn't reach the Zeppik server. Check your internet connection and try again.";
  page.notice_ok = false;
  m.busy = false;
  for (int i = 0; i < 3; ++i) frame(m, size);
  // The notice is the line above the page's closing note: with the view at its end, all of it is in view.
  EXPECT_GT(area->Scroll.y, 0);
  const float view_bottom = area->Pos.y + area->Size.y;
  const float content_bottom = area->Pos.y - area->Scroll.y + area->ContentSize.y;
  EXPECT_LT(content_bottom - view_bottom, 60) << "the notice is still below the view";

  // Scrolled back up by the user, the same notice stays where the user put it.
  ImGui::SetScrollY(area, 0);
  for (int i = 0; i < 3; ++i) frame(m, size);
  EXPECT_EQ(area->Scroll.y, 0);

  // A new answer (the notice cleared while the request was out) is brought into view again.
  page.notice.reset();
  m.busy = true;
  frame(m, size);
  page.notice = "Couldn't reach the Zeppik server. Check your internet connection and try again.";
  m.busy = false;
  for (int i = 0; i < 3; ++i) frame(m, size);
  EXPECT_GT(area->Scroll.y, 0);
}

TEST_F(AccountPageHeadless, ANoticeAlreadyInViewMovesNothing) {
  const ImVec2 size(480, 900);
  online::AccountPageState page;
  page.notice = "That email already has a Zeppik account. Log in instead?";
  AccountPageModel m{page, nullptr};
  for (int i = 0; i < 3; ++i) frame(m, size);
  ImGuiWindow* area = page_area();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->Scroll.y, 0);
}

}  // namespace
}  // namespace zeppik::ui

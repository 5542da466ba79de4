#pragma once
// The Account page of the app window: the sign-up, log-in and password reset forms while logged out; who is
// logged in, the e-mail confirmation, the change and delete forms and Log out while logged in. The page switches
// between its own forms itself; what needs the session comes back as a request.
#include <functional>
#include <optional>

#include "src/memory/block.h"
#include "src/online/account.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

struct AccountPageModel {
  online::AccountPageState& page;
  const Account* kept = nullptr;  // the kept account (non-empty id), or none
  bool busy = false;              // an account request is in flight
  bool run_only = false;          // the session lasts only while the program runs
};

struct AccountPageRequests {
  bool submit_logged_out = false;  // the logged-out form's button, Return in its last field, or "Send a new code"
  bool confirm_code = false;
  bool new_confirm_code = false;
  bool submit_change = false;
  bool change_send_again = false;
  bool log_out = false;
};

// Colours of the page (error and success), light or dark.
Color32 account_error_colour();
Color32 account_success_colour();

AccountPageRequests show_account_page(Ui& ui, AccountPageModel& m);

// While alive, text fields are drawn on the button fill with a hairline frame, so that they show on the cards.
class FieldStyle {
 public:
  FieldStyle();
  ~FieldStyle();
  FieldStyle(const FieldStyle&) = delete;
  FieldStyle& operator=(const FieldStyle&) = delete;
};

// A turning spinner after the item before it, while a request is in flight.
void busy_spinner(Ui& ui);

// Lays out `content` as wide as the card it is in.
void full_width(const std::function<void()>& content);

}  // namespace zeppik::ui

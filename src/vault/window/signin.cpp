// Website sign-in's front end: choosing the login, the setting, waiting for the vault to open, the worker and its
// answer. The worker itself (src/vault/signin_worker.h) opens the site and fills the browser's page.
#include <algorithm>
#include <system_error>

#include "src/base/text.h"
#include "src/vault/signin_checks.h"
#include "src/vault/signin_worker.h"
#include "src/vault/window/vault_window.h"

namespace zeppik::vault {

namespace {

ChannelPtr<uint8_t> receiver_of(const RunningSignIn& s) { return std::static_pointer_cast<Channel<uint8_t>>(s.receiver); }

const VaultItem* find_item(const VaultWindowState& w, const ItemId& id) {
  if (!w.vault) return nullptr;
  for (const auto& it : w.vault->items)
    if (it.id == id) return &it;
  return nullptr;
}

std::string host_without_www(std::string h) {
  while (h.rfind("www.", 0) == 0) h.erase(0, 4);
  return h;
}

}  // namespace

std::optional<SignInTarget> sign_in_target_of(const VaultItem& item) {
  if (item.kind != VaultItemKind::Login || item.password.empty()) return std::nullopt;
  const std::string_view address = base::trim_unicode(item.website.view());
  auto host = https_host_of(address);
  if (!host) return std::nullopt;
  return SignInTarget{std::string(address), *host, item.username, item.password};
}

std::optional<int> login_match_level(const VaultItem& item, std::string_view q, std::string_view c) {
  auto target = sign_in_target_of(item);
  if (!target) return std::nullopt;
  const SecretText t = lower_utf8(base::trim_unicode(item.title.view()));
  const std::string h = host_without_www(target->host);
  if (t.view() == q) return 0;
  const std::size_t dot = h.find('.');
  if (h == q || (dot != std::string::npos && std::string_view(h).substr(0, dot) == q)) return 1;
  const SecretText tl = letters_and_digits(t.view());
  const SecretText hl = letters_and_digits(h);
  if (tl.view().find(c) != std::string_view::npos || hl.view().find(c) != std::string_view::npos) return 2;
  return std::nullopt;
}

std::vector<ItemId> find_logins_for(const std::vector<VaultItem>& items, std::string_view name) {
  const SecretText q = lower_utf8(base::trim_unicode(name));
  const SecretText c = letters_and_digits(q.view());
  std::vector<ItemId> out;
  if (c.empty()) return out;
  std::vector<std::pair<int, const VaultItem*>> graded;
  for (const auto& it : items)
    if (auto level = login_match_level(it, q.view(), c.view())) graded.push_back({*level, &it});
  if (graded.empty()) return out;
  int best = 3;
  for (const auto& g : graded) best = std::min(best, g.first);
  std::vector<const VaultItem*> kept;
  for (const auto& g : graded)
    if (g.first == best) kept.push_back(g.second);
  std::stable_sort(kept.begin(), kept.end(),
                   [](const VaultItem* a, const VaultItem* b) { return name_before(a->title.view(), b->title.view()); });
  for (const auto* it : kept) out.push_back(it->id);
  return out;
}

SignInShown sign_in_outcome_text(uint8_t outcome, bool copied) {
  switch (outcome) {
    case 2: return {2, "Signed in: the page moved on from its sign-in form.", "You're signed in."};
    case 3:
      return {2, "Filled in. The page had no sign-in button I could press: press it yourself.",
              "I've filled it in. Press the page's sign-in button."};
    case 0:
    case 4:
      return {3, "Filled in and Sign in pressed, but the page is still asking. The saved password may be out of date.",
              "The page is still asking. Have a look?"};
    case 5:
      return {3, "That page isn't the website saved with the login, so nothing was filled in.",
              "That's not the saved website, so I didn't fill anything in."};
    case 7:
      return {3,
              "Your browser doesn't show me its page (it has no accessibility tree here) and I can't type into it, "
              "so nothing was filled in. Turn on your desktop's assistive technologies, then ask again.",
              "I can't reach that browser's page."};
    case 8:
      return {3,
              "Signing in works in Chromium, Chrome, Firefox, Brave, Edge, Vivaldi or GNOME Web, and none opened the "
              "website. Set one of them as your web browser, then ask again.",
              "I couldn't open a browser I can sign in with."};
    case 10:
      return {0,
              "Typed in: your browser doesn't show me its page, so I typed your username, Tab and your password "
              "into its window. Check they went into the right boxes, then press the page's sign-in button.",
              "I've typed it in. Check it and press sign in."};
    case 11:
      return {3,
              "Stopped typing: the browser window lost the focus, so the rest wasn't typed. Click back into the "
              "page and ask again.",
              "You moved away, so I stopped typing."};
    case 9: return {3, "Stopped: the computer slept or the screen locked, so nothing more was filled in.", ""};
    case 1:
      if (copied)
        return {0,
                "The browser didn't pass the password to the page, so it's copied for you (this computer only, "
                "cleared in 30 seconds). Click the password box, paste it, and sign in.",
                "The browser didn't take the password, so I've copied it. Paste it in."};
      return {3, "The browser didn't pass the password to the page. Copy it from your vault and paste it in.",
              "The browser didn't take the password."};
    default:
      return {3,
              "No sign-in form on that page, so nothing was filled in. Check the login's address goes to its "
              "sign-in page.",
              "I couldn't find where to sign in on that page."};
  }
}

void sign_in_with_item(VaultWindowState& w, VaultAppSide& side, const ItemId& id) {
  if (w.sign_in) {
    if (side.say) side.say("Hang on, I'm still signing you in.");
    return;
  }
  const VaultItem* item = find_item(w, id);
  auto target = item ? sign_in_target_of(*item) : std::nullopt;
  if (!target) {
    set_notice(w, 0,
               "To sign in, a login needs its website's address (starting with https://) and its password.");
    return;
  }
  if (!side.signin || !*side.signin) {
    set_notice(w, 0, "Signing in to websites is off: turn it on in Settings.");
    return;
  }
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  auto channel = make_channel<uint8_t>(1);
  auto request = std::make_shared<SignInRequest>(
      SignInRequest{std::move(target->address), std::move(target->host), target->username, target->password});
  target->username.wipe();
  target->password.wipe();
  std::shared_ptr<Platform> desk = w.ctx.desk;
  try {
    spawn_job_thread(w, [request, cancel, channel, desk]() {
      // Without a desktop to reach there is no browser to open.
      const uint8_t out =
          desk ? run_website_sign_in(*desk, std::move(*request), *cancel) : uint8_t{kSignInNoBrowser};
      request->username.wipe();
      request->password.wipe();
      channel->send(out);
    });
  } catch (const std::system_error& e) {
    request->password.wipe();
    request->username.wipe();
    set_notice(w, 0, job_start_failure_text(e));
    return;
  }
  w.sign_in = RunningSignIn{cancel, channel, id};
  set_notice(w, 1, "Signing in: the website's opening in your browser.");
  if (side.signin_card) side.signin_card(1, "Opening the website and filling in your login.");
  if (side.say) side.say("Opening it and signing you in...");
}

void sign_in_by_name(VaultWindowState& w, VaultAppSide& side, std::string_view name) {
  if (!w.vault) return;
  const std::vector<ItemId> matches = find_logins_for(w.vault->items, name);
  if (matches.empty()) {
    if (side.signin_card)
      side.signin_card(3, "No login for that in your vault. A login needs its website's address (starting with "
                          "https://) and its password.");
    if (side.say) side.say("I couldn't find a login for that in your vault.");
    return;
  }
  if (matches.size() == 1) {
    sign_in_with_item(w, side, matches.front());
    return;
  }
  w.search_text.assign(name);
  w.page = VaultPage::ItemList;
  if (side.signin_card) side.signin_card(0, "More than one login matches. Pick one in the vault and press Sign in.");
  if (side.say) side.say("You've got more than one login for that. Pick one in the vault.");
}

void sign_in_from_chat(VaultWindowState& w, VaultAppSide& side, std::string_view name) {
  if (!side.signin || !*side.signin) {
    if (w.vault) w.page = VaultPage::Settings;
    const char* line = "Signing in to websites is off. You can turn it on in your vault's Settings.";
    if (side.signin_card) side.signin_card(3, line);
    if (side.say) side.say(line);
    return;
  }
  if (!w.vault) {
    w.pending_sign_in = std::string(name);
    w.pending_sign_in_until = w.clock() + 180;
    if (side.signin_card) side.signin_card(0, "Unlock your vault to carry on. It waits 3 minutes.");
    if (side.say) side.say("Unlock your vault and I'll sign you in.");
    return;
  }
  sign_in_by_name(w, side, name);
}

void sign_in_step(VaultWindowState& w, VaultAppSide& side, bool) {
  if (w.pending_new_login) {
    if (w.vault) new_login_from_chat(w, *w.pending_new_login);
    else if (w.clock() >= w.pending_new_login_until) w.pending_new_login.reset();
  }
  if (w.pending_sign_in) {
    std::string name = std::move(*w.pending_sign_in);
    w.pending_sign_in.reset();
    if (w.vault) sign_in_by_name(w, side, name);
    else if (w.clock() < w.pending_sign_in_until) w.pending_sign_in = std::move(name);
  }
  if (!w.sign_in) return;
  auto rx = receiver_of(*w.sign_in);
  std::optional<uint8_t> outcome = rx ? rx->try_recv() : std::optional<uint8_t>(uint8_t{6});
  if (!outcome) return;
  const ItemId id = w.sign_in->item;
  w.sign_in.reset();
  bool copied = false;
  if (*outcome == 1) {
    if (const VaultItem* it = find_item(w, id)) copied = copy_secret(w, it->password.view());
  }
  const SignInShown shown = sign_in_outcome_text(*outcome, copied);
  set_notice(w, shown.state == 3 ? 0 : 1, shown.text);
  if (side.signin_card) side.signin_card(shown.state, shown.text);
  if (side.say && !shown.line.empty()) side.say(shown.line);
}

}  // namespace zeppik::vault

// Generators, passphrase rules and strength; care reminders; name order; the window helpers and the item list;
// the sign-in page checks.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "src/vault/signin_checks.h"
#include "tests/vault/vault_test_util.h"

namespace zeppik::vault {
namespace {

using namespace testing;

// Lengths outside 8 to 128 are moved to the nearer limit, not refused: 4 gives 8 and 500 gives
// 128.
TEST(VaultGenerators, PasswordLengthsAndAlphabets) {
  struct Case {
    unsigned asked, got;
    bool digits, symbols;
  };
  for (auto c : {Case{4, 8, true, true}, Case{500, 128, true, true}, Case{20, 20, false, false},
                 Case{8, 8, true, false}, Case{8, 8, false, true}}) {
    // Output is random, so a single draw proves little; 200 draws make a missing class or a stray
    // character likely to show.
    for (int i = 0; i < 200; ++i) {
      auto pw = generate_password({c.asked, c.digits, c.symbols}, system_random());
      ASSERT_TRUE(pw.ok());
      std::string_view s = pw->view();
      ASSERT_EQ(s.size(), c.got);
      // Characters that are easily mistaken for one another are left out of the alphabets.
      EXPECT_EQ(s.find_first_of("lIO01"), std::string_view::npos);
      // One character of each requested class has to be guaranteed by the generator. At length 8,
      // chance alone would often leave out a digit, and this loop would fail.
      EXPECT_NE(s.find_first_of(kLowerClass), std::string_view::npos);
      EXPECT_NE(s.find_first_of(kUpperClass), std::string_view::npos);
      EXPECT_EQ(s.find_first_of(kDigitClass) != std::string_view::npos, c.digits);
      EXPECT_EQ(s.find_first_of(kSymbolClass) != std::string_view::npos, c.symbols);
    }
  }
  EXPECT_EQ(kLowerClass.size() + kUpperClass.size() + kDigitClass.size() + kSymbolClass.size(), 71u);
}

// Five groups of three consonant-vowel pairs joined by four dashes: 5 * 6 + 4 = 34 characters.
// With 16 consonants and 5 vowels a pair has 80 values, so 15 even choices give just under 95
// bits.
TEST(VaultGenerators, PassphraseShape) {
  const std::regex shape("([bdfghjklmnprstvz][aeiou]){3}(-([bdfghjklmnprstvz][aeiou]){3}){4}");
  for (int i = 0; i < 200; ++i) {
    auto p = generate_passphrase(system_random());
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p->size(), 34u);
    EXPECT_TRUE(std::regex_match(std::string(p->view()), shape));
  }
}

TEST(VaultGenerators, UniformChoiceRejectsTheTail) {
  // 65,535 is beyond the last whole block for n = 7 and must be drawn again.
  ScriptedRandom rng({0xFF, 0xFF, 0x00, 0x0A});
  // Draws are two bytes, high byte first. 7 * 9,362 = 65,534, so 65,534 and 65,535 fall outside
  // the whole blocks; keeping them would make 0 and 1 slightly likelier. The second draw is 0x000A
  // = 10, which gives 3.
  auto c = uniform_choice(7, rng);
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(*c, 10u % 7u);
  // With no random bytes to be had, both generators return an error instead of a shorter or
  // predictable result.
  FailingRandom broken(0);
  auto pw = generate_password({20, true, true}, broken);
  ASSERT_FALSE(pw.ok());
  EXPECT_EQ(pw.error().kind, VaultErrorKind::NoRandom);
  EXPECT_FALSE(generate_passphrase(broken).ok());
}

TEST(VaultPassphraseRules, Rules) {
  const char* short_text = "Use at least 12 characters (a few random words works well).";
  const char* too_long = "That passphrase is too long (1,024 bytes at most).";
  const char* control = "A passphrase can't contain tabs, line breaks or other control characters.";
  const char* repetitive = "That's too repetitive. Try a few random words.";
  const char* known = "That's a well-known password with little added. Try a few random words.";
  struct Case {
    std::string text;
    const char* message;  // nullptr: accepted
  };
  // A known word needs at least six more letters or digits: "zeppik!12345" adds five and is
  // refused, "zeppik-123456" adds six and passes. Punctuation and case don't count towards that.
  // "abcdeABCDEab" has only five different letters once case is ignored. The bytes C2 85 are one
  // control character in UTF-8, so the check must look at characters, not single bytes.
  std::vector<Case> cases = {
      {"plum violet", short_text},
      {"password12345", known},
      {"password-abcdef", nullptr},
      {"passwordpassword1", nullptr},
      {std::string(1025, 'a') + "bcdefg", too_long},
      {"plum\tviolet river", control},
      {"plum violet\x7f river", control},
      {"plum violet\xC2\x85 river", control},
      {"abcdeABCDEab", repetitive},
      {"a-b-c-d-e-f-g-h", known},
      {"hcafbgde1234", nullptr},
      {"zeppik123456", nullptr},
      {"zeppik12345", short_text},
      {"zeppik!12345", known},
      {"zeppik-123456", nullptr},
      {"(zeppik)!!1234", known},
      {"ZEPPIKabcdef", nullptr},
      {"zyxwvutsrqpo", known},
      {"987654321098", nullptr},
      {"plum violet river lantern", nullptr},
      {"éèêëēėęîïíīįì", nullptr},
  };
  for (const auto& c : cases) {
    // An empty result means the passphrase is accepted. Failures are labelled with the case's
    // index because some texts contain control characters.
    auto r = check_passphrase(c.text);
    if (!c.message) {
      EXPECT_FALSE(r.has_value()) << "case " << &c - cases.data() << ": " << (r ? r->detail : "");
    } else {
      ASSERT_TRUE(r.has_value()) << "case " << &c - cases.data();
      EXPECT_EQ(r->detail, c.message) << "case " << &c - cases.data();
    }
  }
  EXPECT_EQ(passphrase_deny_list().size(), 37u);
  // Entries must already be lower case and made of letters and digits only, the form in which the
  // cases above match despite dashes, brackets and capitals.
  for (auto w : passphrase_deny_list()) {
    EXPECT_GE(w.size(), 5u);
    EXPECT_LE(w.size(), 25u);
    EXPECT_EQ(std::string(letters_and_digits(w).view()), w);
    EXPECT_EQ(std::string(lower_utf8(w).view()), w);
  }
}

TEST(VaultPassphraseRules, Strength) {
  struct Case {
    std::string text;
    const char* label;
    float fraction;
  };
  // The fractions fit 0.7 * length / 16 plus 0.075 for each character class, with a floor of 0.12.
  // For "aB3!aB3!" that is 0.35 + 0.3 = 0.65; for "a" it is 0.11875, raised to 0.12. The seven-
  // and eight-character cases lie on either side of the step from Weak to Fair.
  for (const auto& c : std::vector<Case>{{"", "", 0.0f},
                                         {"abcdefghijklmnop", "Strong", 0.775f},
                                         {"aB3!aB3!", "Fair", 0.65f},
                                         {"aB3!aB3", "Weak", 0.60625f},
                                         {"a", "Weak", 0.12f}}) {
    auto s = password_strength(c.text);
    EXPECT_STREQ(s.label, c.label) << c.text;
    EXPECT_NEAR(s.fraction, c.fraction, 1e-4) << c.text;
  }
  EXPECT_EQ(password_strength("abcdefghijklmnop").light, (Rgba{30, 150, 105, 255}));
  EXPECT_EQ(password_strength("a").dark, (Rgba{240, 110, 110, 255}));
}

// A backup falls due after 7,776,000 seconds (90 days) and a recovery check after 15,552,000 (180
// days). The cases sit one second before and exactly on those limits.
TEST(VaultCare, DueTimes) {
  VaultId id{};
  for (int i = 0; i < 16; ++i) id[i] = static_cast<uint8_t>(i);
  // The record's key is the id in lower-case hex plus the generation, so new keys for the same
  // vault no longer match the old record.
  EXPECT_EQ(vault_care_key(id, 7), "000102030405060708090a0b0c0d0e0f:7");
  const int64_t t0 = 1700000000;
  VaultCare r{vault_care_key(id, 7), t0, t0, 0};
  struct Case {
    const char* name;
    VaultCare record;
    bool has_items;
    int64_t now;
    bool backup, check;
  };
  VaultCare never = r;
  // Zero means no backup was made. It makes one due at once if the vault has items, but an empty
  // vault has nothing to back up and is asked only for the recovery check.
  never.last_backup = 0;
  VaultCare snoozed = r;
  // One snooze holds back both reminders, and both return at the exact second it ends.
  snoozed.snoozed_until = t0 + 20000000;
  VaultCare other = r;
  // A record for generation 6 says nothing about generation 7, so no reminder is given however
  // much time has passed.
  other.vault_key = vault_care_key(id, 6);
  for (const auto& c : std::vector<Case>{
           {"just backed up", r, true, t0, false, false},
           {"7,775,999 s", r, true, t0 + 7775999, false, false},
           {"7,776,000 s", r, true, t0 + 7776000, true, false},
           {"no items never asks for a backup", never, false, t0 + 15552000, false, true},
           {"never backed up, has items", never, true, t0, true, false},
           {"15,551,999 s", r, true, t0 + 15551999, true, false},
           {"snoozed", snoozed, true, t0 + 15552000, false, false},
           {"after the snooze", snoozed, true, t0 + 20000000, true, true},
           {"another key", other, true, t0 + 99999999, false, false},
       }) {
    auto d = vault_care_due(c.record, id, 7, c.has_items, c.now);
    EXPECT_EQ(d.backup, c.backup) << c.name;
    EXPECT_EQ(d.recovery_check, c.check) << c.name;
  }
  std::optional<std::pair<VaultId, uint32_t>> open = std::make_pair(id, 7u);
  EXPECT_EQ(last_backup_line(r, std::nullopt, t0), "");
  EXPECT_EQ(last_backup_line(never, open, t0), "No backup made with this vault's current keys yet.");
  // A clock set back to before the backup still reads as today, not as a negative number of days.
  EXPECT_EQ(last_backup_line(r, open, t0 - 500), "Last backup: today.");
  EXPECT_EQ(last_backup_line(r, open, t0 + 86400), "Last backup: yesterday.");
  // The five spare seconds are dropped: only whole days are counted.
  EXPECT_EQ(last_backup_line(r, open, t0 + 3 * 86400 + 5), "Last backup: 3 days ago.");
}

// An event is a kind, a generation and the vault id. The result tells whether the record changed.
// Kind 2 stamps the backup time, kind 4 snoozes, and kinds 1 and 3 arrive here with a new
// generation and start the record afresh.
TEST(VaultCare, EventsFoldIntoTheRecord) {
  VaultId id = random_id();
  VaultCare r;
  const int64_t now = 1800000000;
  EXPECT_TRUE(fold_vault_events(r, {{0, 1, id}}, now));
  EXPECT_EQ(r, (VaultCare{vault_care_key(id, 1), 0, now, 0}));
  EXPECT_FALSE(fold_vault_events(r, {{0, 1, id}}, now + 5)) << "unlocking the same keys again changes nothing";
  fold_vault_events(r, {{2, 1, id}}, now + 10);
  EXPECT_EQ(r.last_backup, now + 10);
  fold_vault_events(r, {{4, 1, id}}, now + 20);
  // 604,800 seconds is seven days, counted from the event.
  EXPECT_EQ(r.snoozed_until, now + 20 + 604800);
  // New keys: the record starts over, so the backup reminder is due at once.
  fold_vault_events(r, {{1, 2, id}}, now + 30);
  EXPECT_EQ(r, (VaultCare{vault_care_key(id, 2), 0, now + 30, 0}));
  EXPECT_TRUE(vault_care_due(r, id, 2, true, now + 31).backup);
  fold_vault_events(r, {{3, 3, id}}, now + 40);
  EXPECT_EQ(r, (VaultCare{vault_care_key(id, 3), 0, now + 40, 0}));
}

TEST(VaultNameOrder, LowerCasedBytesPrefixFirst) {
  std::vector<std::string> names = {"banana2", "Éclair", "Banana", "eclair", "apple"};
  // Names that differ only in case are equal to name_before, so a stable sort is what keeps them
  // in their incoming order.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return name_before(a, b);
  });
  // Accented letters aren't folded: é begins with byte C3, above any ASCII letter, so "Éclair"
  // follows "eclair". "Banana" precedes "banana2" as its prefix.
  EXPECT_EQ(names, (std::vector<std::string>{"apple", "Banana", "banana2", "eclair", "Éclair"}));
  EXPECT_FALSE(name_before("Mail", "mail"));
  EXPECT_FALSE(name_before("mail", "Mail"));
  // Full lower-case mapping: İ becomes i followed by a combining dot.
  EXPECT_EQ(std::string(lower_utf8("İ").view()), "i\xCC\x87");
}

TEST(VaultWindowHelpers, LetterAvatar) {
  // With nothing to hash, the start value 5381 remains: 5381 % 360 = 341.
  EXPECT_EQ(avatar_hue(""), 341);
  EXPECT_EQ(avatar_hue("Bank"), avatar_hue("bANK"));
  EXPECT_EQ(avatar_colour("Bank", false), avatar_colour("BANK", false));
  EXPECT_NE(avatar_colour("Bank", false), avatar_colour("Bank", true));
  uint32_t h = 5381;
  // The expected hash is worked out independently on the lower-cased name. The cast to unsigned
  // char keeps bytes above 127 from being sign-extended. For "ab" h goes 5381, 177604, 5860902,
  // and the hue is 102.
  for (char c : std::string("ab")) h = (h * 33) ^ static_cast<unsigned char>(c);
  EXPECT_EQ(avatar_hue("AB"), static_cast<int>(h % 360));
  struct Case {
    const char* name;
    const char* letter;
  };
  // The avatar takes the first letter or digit and skips blanks and punctuation; a bullet stands
  // in when there is none. Only ASCII is raised to upper case, so "é" stays as it is.
  for (auto c : {Case{"bank", "B"}, Case{"  9lives", "9"}, Case{"...!", "\xE2\x80\xA2"}, Case{"", "\xE2\x80\xA2"},
                 Case{"éclair", "é"}, Case{"(x)", "X"}})
    EXPECT_EQ(avatar_letter(c.name), c.letter) << c.name;
}

TEST(VaultWindowHelpers, UnsavedChanges) {
  VaultItem saved = make_item("Bank", "pw");
  EditorFields f = editor_fields_of(saved);
  EXPECT_FALSE(item_has_unsaved_changes(f, &saved, false));
  f.texts[2].assign("pw2");
  EXPECT_TRUE(item_has_unsaved_changes(f, &saved, false));
  EditorFields blank;
  EXPECT_FALSE(item_has_unsaved_changes(blank, nullptr, true));
  blank.texts[4].assign("n");
  EXPECT_TRUE(item_has_unsaved_changes(blank, nullptr, true));
  // Without a saved item, typed text counts as a change only when the last argument is true; with
  // false there is nothing to compare against.
  EXPECT_FALSE(item_has_unsaved_changes(blank, nullptr, false));
  EditorFields other_kind = editor_fields_of(saved);
  // Changing the kind counts as a change even though the text fields are the same.
  other_kind.kind = VaultItemKind::ApiKey;
  EXPECT_TRUE(item_has_unsaved_changes(other_kind, &saved, false));
}

// Search ignores case and outer blanks and looks at titles, addresses and tags, but not at
// passwords or notes, so a hit can't give away hidden content. The last argument is the kind
// filter: 0 for no filter, 1 for logins, 2 for notes.
TEST(VaultItemList, SearchFilterAndOrder) {
  VaultItem login = make_item("Work", "secretword", VaultItemKind::Login, "", "https://bank.example.com");
  VaultItem note = make_item("Bank letters", "", VaultItemKind::SecureNote);
  note.notes.assign("hidden words");
  VaultItem note2 = make_item("Recipes", "", VaultItemKind::SecureNote);
  note2.tags.assign("BANK holiday");
  VaultItem api = make_item("API", "k", VaultItemKind::ApiKey, "key-id-1");
  std::vector<VaultItem> items = {login, note, note2, api};
  auto titles = [](const std::vector<ItemRow>& rows) {
    std::vector<std::string> t;
    for (const auto& r : rows) t.push_back(r.title);
    return t;
  };
  EXPECT_EQ(filter_vault_items(items, "   ", 0).size(), 4u);
  EXPECT_EQ(titles(filter_vault_items(items, "  BANK.EXAMPLE ", 1)), (std::vector<std::string>{"Work"}));
  EXPECT_TRUE(filter_vault_items(items, "secretword", 0).empty());
  EXPECT_TRUE(filter_vault_items(items, "hidden", 0).empty());
  // "Recipes" is found through its tag. The login's address also contains "bank", but the filter
  // drops it.
  EXPECT_EQ(titles(filter_vault_items(items, "bank", 2)), (std::vector<std::string>{"Bank letters", "Recipes"}));
  // Filtering keeps the incoming order; sorting is a separate step, and "Alpha" stays ahead of
  // "alpha" because the two compare as equal.
  std::vector<ItemRow> rows = filter_vault_items({make_item("beta"), make_item("Alpha"), make_item("alpha")}, "", 0);
  sort_items_by_title(rows);
  EXPECT_EQ(titles(rows), (std::vector<std::string>{"Alpha", "alpha", "beta"}));
  // A row without a user name or key id shows its kind instead.
  EXPECT_EQ(row_second_line(filter_vault_items({make_item("x")}, "", 0)[0]), "Login");
  EXPECT_EQ(row_second_line(filter_vault_items({api}, "", 0)[0]), "key-id-1");
}

TEST(VaultSignInChecks, Hosts) {
  struct Case {
    const char* address;
    std::optional<std::string> host;
  };
  // The host comes back in lower case without port, path, query or final dot. Refused are other
  // schemes, a user name before the host, a port that isn't all digits, a host of one label, an
  // empty label and an underscore.
  for (const auto& c : std::vector<Case>{{"HTTPS://Example.COM:8443/login", "example.com"},
                                         {" https://a.example.com?x#y ", "a.example.com"},
                                         {"https://user@example.com/", std::nullopt},
                                         {"https://example.com:80a/", std::nullopt},
                                         {"https://localhost/", std::nullopt},
                                         {"https://example.com./", "example.com"},
                                         {"http://example.com/", std::nullopt},
                                         {"https://exa_mple.com/", std::nullopt},
                                         {"https://a..b/", std::nullopt}})
    EXPECT_EQ(https_host_of(c.address), c.host) << c.address;
  struct Match {
    const char* login;
    const char* page;
    bool ok;
  };
  for (auto m : {Match{"www.example.com", "example.com", true}, Match{"www.example.com", "login.example.com", true},
                 Match{"example.com", "www.example.com", true}, Match{"example.com", "badexample.com", false},
                 Match{"www.intranet", "intranet", false}, Match{"www.intranet", "a.www.intranet", true},
                 Match{"example.com", "example.org", false}})
    EXPECT_EQ(host_matches_domain(m.login, m.page), m.ok) << m.login << " " << m.page;
}

TEST(VaultSignInChecks, BrowserChoice) {
  auto only = [](std::set<std::string> ids) {
    // The set is captured by value because the returned lambda outlives the parameter.
    return [ids](std::string_view id) { return ids.count(std::string(id)) > 0; };
  };
  // The preferred id is compared without regard to case, and the result uses the known spelling.
  // If the preferred browser isn't available, a known one is tried instead; with none available
  // the result is empty.
  EXPECT_EQ(browser_bundle_ids(std::string("COM.BRAVE.BROWSER"), only({"com.brave.Browser"})), "com.brave.Browser");
  EXPECT_EQ(browser_bundle_ids(std::string("org.mozilla.firefox"), only({"com.apple.Safari"})), "com.apple.Safari");
  EXPECT_EQ(browser_bundle_ids(std::nullopt, only({"com.google.Chrome", "com.apple.Safari"})), "com.google.Chrome");
  EXPECT_EQ(browser_bundle_ids(std::string("org.mozilla.firefox"), only({})), std::nullopt);
}

FormElement field(std::string label, bool secure = false, std::string frame = "https://example.com/") {
  return FormElement{FormElement::Kind::TextField, std::move(label), secure, std::move(frame)};
}
FormElement button(std::string label, std::string frame = "https://example.com/") {
  return FormElement{FormElement::Kind::Button, std::move(label), false, std::move(frame)};
}

TEST(VaultSignInChecks, FormSearch) {
  // Results are indexes into the list passed in. The search box is skipped as a user name, and the
  // two earlier buttons are passed over because their labels say more than a plain sign-in.
  auto f = find_sign_in_button({field("search"), field("email"), field("password", true),
                                button("sign in with google"), button("forgot password"), button("sign in")});
  EXPECT_EQ(f.username, 1u);
  EXPECT_EQ(f.password, 2u);
  EXPECT_EQ(f.button, 5u);
  auto first_page = find_sign_in_button({field("search the site"), field("email or phone"), button("next")});
  EXPECT_EQ(first_page.username, 1u);
  EXPECT_FALSE(first_page.password.has_value());
  EXPECT_EQ(first_page.button, 2u);
  // A button alone isn't enough: without a user name field it isn't reported either.
  auto nothing = find_sign_in_button({field("comment"), button("sign in")});
  EXPECT_FALSE(nothing.username.has_value());
  EXPECT_FALSE(nothing.button.has_value());
  struct Label {
    const char* text;
    bool ok;
  };
  // Outer blanks and a trailing arrow, dot or ellipsis are ignored, then the whole label has to
  // fit. A longer phrase that merely starts with "sign in" is refused.
  for (auto l : {Label{"log in \xE2\x86\x92", true}, Label{"continue.", true}, Label{" sign in ", true},
                 Label{"continue with apple", false}, Label{"sign in to your account now", false},
                 Label{"sign up", false}, Label{"cancel", false}, Label{"next\xE2\x80\xA6", true}})
    EXPECT_EQ(classify_button_label(button(l.text)), l.ok) << l.text;
  EXPECT_FALSE(classify_button_label(field("sign in")));
  // An element from another site's frame is replaced by a button without a label instead of being
  // removed, so the indexes of the others still match the original list.
  auto kept = keep_same_site_elements("example.com", {field("email"), field("password", true, "https://evil.test/")});
  EXPECT_EQ(kept[0].kind, FormElement::Kind::TextField);
  EXPECT_EQ(kept[1].kind, FormElement::Kind::Button);
  EXPECT_TRUE(kept[1].label.empty());
}

}  // namespace
}  // namespace zeppik::vault

// The recovery key's text form, its reader's three messages, and the recovery kit.
#include <gtest/gtest.h>

#include <regex>

#include "tests/vault/vault_test_util.h"

namespace zeppik::vault {
namespace {

using namespace testing;

// These tests check that a recovery key survives the trip from key to printed text and back, that
// bad input gets the right one of the three messages below, and that the kit prints a key as its
// owner will copy it. Most keys come fresh from the system's random source, are formatted, altered
// as a person might alter them, and parsed again. The messages are compared word for word, so
// changing the reader's wording means changing these strings too.
const char* kLength = "A recovery key is 55 characters (11 groups of five).";
const char* kLetters = "A recovery key has only letters and digits.";
const char* kTypo = "That recovery key has a typo. Check each group against your copy.";

// EXPECT, not ASSERT, because gtest's fatal checks need a function that returns void.
RecoveryKey some_key() {
  auto k = new_recovery_key(system_random());
  EXPECT_TRUE(k.ok());
  return *k;
}

std::string replace_all(std::string s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
  return s;
}

TEST(RecoveryKey, FormatShape) {
  for (int i = 0; i < 50; ++i) {
    RecoveryKey k = some_key();
    std::string text(format_recovery_key(k).view());
    ASSERT_EQ(text.size(), 65u);
    // 55 characters of 5 bits hold 275 bits, 3 more than 34 whole bytes. Those 3 low bits are
    // zero, so the last character has a value of 0, 8, 16 or 24: 0, 8, G or R.
    EXPECT_TRUE(std::regex_match(text, std::regex("([0-9A-HJKMNP-TV-Z]{5}-){10}[0-9A-HJKMNP-TV-Z]{4}[08GR]")))
        << "key text has the wrong shape";
  }
}

TEST(RecoveryKey, ReadsBackInEveryTypedForm) {
  RecoveryKey k = some_key();
  std::string text(format_recovery_key(k).view());
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string no_dashes;
  for (char c : text)
    if (c != '-') no_dashes.push_back(c);
  std::string lines = text;
  // Index 29 is the fifth dash (5, 11, 17, 23, 29), so a line break stands in for a separator and
  // no key character is lost.
  lines[29] = '\n';
  std::string confusable = replace_all(replace_all(text, '0', 'O'), '1', 'l');
  for (const std::string& typed :
       {text, lower, no_dashes, replace_all(text, '-', ' '), lines, confusable, "  " + text + "\t"}) {
    auto p = parse_recovery_key(typed);
    ASSERT_TRUE(p.ok) << p.message;
    EXPECT_TRUE(p.key.same_as(k));
  }
}

TEST(RecoveryKey, ReaderMessages) {
  std::string text(format_recovery_key(some_key()).view());
  std::string no_dashes;
  for (char c : text)
    if (c != '-') no_dashes.push_back(c);
  std::string changed = text;
  changed[7] = changed[7] == 'A' ? 'B' : 'A';
  std::string last = text;
  // A wrong last character fails whatever the 16-bit check says, so this case can't pass by
  // chance.
  last.back() = last.back() == '1' ? '2' : '1';  // never 0, 8, G or R after this
  struct Case {
    std::string typed;
    const char* message;
  };
  // A bad character outranks a wrong length: "+" makes 56 characters but gets the letters message.
  // U is refused although it is a letter.
  std::vector<Case> cases = {
      {"", kLength},
      {"   ", kLength},
      {no_dashes.substr(0, 54), kLength},
      {no_dashes + "0", kLength},
      {no_dashes.substr(0, 54) + "U", kLetters},
      {"+" + text, kLetters},
      {text + "\r", kLetters},
      {text.substr(0, 64) + "é", kLetters},
      {last, kTypo},
  };
  for (const auto& c : cases) {
    auto p = parse_recovery_key(c.typed);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.message, c.message) << "case " << &c - cases.data();
  }
  // One changed character: normally the typo message; if it still passes the 16-bit check it is another key.
  auto original = parse_recovery_key(text);
  ASSERT_TRUE(original.ok);
  auto p = parse_recovery_key(changed);
  if (p.ok) EXPECT_FALSE(p.key.same_as(original.key));
  else EXPECT_EQ(p.message, kTypo);
}

TEST(RecoveryKit, TextNamesTheVaultAndSplitsTheKey) {
  VaultId id{};
  id[0] = 0x0a;
  id[1] = 0x1b;
  id[2] = 0x2c;
  id[3] = 0x3d;
  std::string key = "AAAAA-BBBBB-CCCCC-DDDDD-EEEEE-FFFFF-GGGGG-HHHHH-JJJJJ-KKKKK-MMMM0";
  std::string kit(recovery_kit_text(key, id, "5 March 2026").view());
  EXPECT_NE(kit.find("Made 5 March 2026, for vault 0a1b2c3d.\n"), std::string::npos);
  // The line breaks after the sixth group and keeps its dash.
  EXPECT_NE(kit.find("Recovery key\n\nAAAAA-BBBBB-CCCCC-DDDDD-EEEEE-FFFFF-\nGGGGG-HHHHH-JJJJJ-KKKKK-MMMM0\n\nWhat it's for\n"),
            std::string::npos);
  EXPECT_EQ(kit.rfind("Zeppik Vault: recovery kit\n\n", 0), 0u);
  EXPECT_EQ(kit.back(), '\n');
  EXPECT_NE(kit.find("\"Forgot your passphrase?\""), std::string::npos);
}

TEST(RecoveryKey, NormaliseGroup) {
  EXPECT_EQ(normalise_group("  abc1o "), "ABC10");
  EXPECT_EQ(normalise_group("Il0O"), "1100");
}

TEST(RecoveryKey, FailingRandomSource) {
  FailingRandom rng(0);
  auto k = new_recovery_key(rng);
  ASSERT_FALSE(k.ok());
  EXPECT_EQ(k.error().kind, VaultErrorKind::NoRandom);
}

}  // namespace
}  // namespace zeppik::vault

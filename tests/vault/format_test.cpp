// The vault file: sizes, every reader error, tampering of every byte, and the key slots.
#include <gtest/gtest.h>

#include "tests/vault/vault_test_util.h"

namespace zeppik::vault {
namespace {

using namespace testing;

// What a test must remember about a vault it made: the sealed bytes and the random secrets behind
// them. The passphrase has no field because small_vault uses kPass each time.
struct SmallVault {
  Bytes file;
  Key32 master;
  RecoveryKey recovery;
  VaultId id{};
};

// Makes a fresh vault at generation 1: random id, master key and recovery key, then the key slots,
// then the sealed file. A device key adds a third slot; nullptr leaves just the passphrase and
// recovery slots. Failures are recorded with EXPECT because gtest's fatal ASSERT macros can't be
// used in a function that returns a value.
SmallVault small_vault(const std::vector<VaultItem>& items = {}, const DeviceKey* device = nullptr) {
  SmallVault v;
  v.id = random_id();
  system_random().fill(v.master.data(), 32);
  system_random().fill(v.recovery.data(), 32);
  auto slots = make_key_slots(v.id, 1, v.master, kPass, v.recovery, device, kTestCost, system_random());
  EXPECT_TRUE(slots.ok());
  auto file = seal_vault(v.id, 1, v.master, *slots, items, system_random());
  EXPECT_TRUE(file.ok());
  v.file = *file;
  return v;
}

// 355 is 34 fixed bytes, a 119-byte passphrase slot, a 122-byte recovery slot, the 24-byte payload
// nonce, the 4-byte length, the 32-byte MAC and 20 bytes of ciphertext. The header ends after the
// length, at 303, so the MAC lies outside it.
TEST(VaultFormat, EmptyVaultSizes) {
  SmallVault plain = small_vault();
  EXPECT_EQ(plain.file.size(), 355u);
  auto h = parse_vault_file(plain.file);
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(h->header_length, 303u);
  // The length field fills the last four header bytes, 303 - 4 = 299, and counts the ciphertext
  // without the MAC.
  EXPECT_EQ(get_u32(plain.file.data() + 299), 20u);  // the 4-byte count and the tag

  DeviceKey dk;
  system_random().fill(dk.id.data(), 16);
  system_random().fill(dk.secret.data(), 32);
  SmallVault with_device = small_vault({}, &dk);
  EXPECT_EQ(with_device.file.size(), 355u + 122u);
  auto opened = open_vault(with_device.file, SlotSecret::of_device(dk));
  ASSERT_TRUE(opened.ok());
  EXPECT_TRUE(opened->master.same_as(with_device.master));
}

TEST(VaultFormat, OpensWithEachSecretAndTwoWritesDiffer) {
  std::vector<VaultItem> items = {make_item("Bank", "s3cret"), make_item("Mail")};
  SmallVault v = small_vault(items);
  auto by_key = open_vault(v.file, SlotSecret::of_recovery(v.recovery));
  ASSERT_TRUE(by_key.ok());
  EXPECT_TRUE(same_items(by_key->items, items));
  auto by_pass = open_vault(v.file, SlotSecret::of_passphrase(kPass));
  ASSERT_TRUE(by_pass.ok());
  EXPECT_TRUE(by_pass->master.same_as(v.master));

  auto h = parse_vault_file(v.file);
  // The slots are reused as parsed, so saving again takes the master key but neither the
  // passphrase nor the recovery key. A fresh payload nonce makes the bytes differ although the
  // items are the same.
  auto again = seal_vault(v.id, 1, v.master, h->slots, items, system_random());
  ASSERT_TRUE(again.ok());
  EXPECT_NE(*again, v.file);
  auto reopened = open_vault(*again, SlotSecret::of_recovery(v.recovery));
  ASSERT_TRUE(reopened.ok());
  EXPECT_TRUE(same_items(reopened->items, items));
}

// Whichever kind of secret is offered, the error is the same WrongSecret, even when the vault has
// no slot of that kind.
TEST(VaultFormat, WrongSecretsFailCleanly) {
  SmallVault v = small_vault();
  struct Case {
    const char* name;
    SlotSecret secret;
  };
  RecoveryKey other;
  system_random().fill(other.data(), 32);
  DeviceKey dk;
  // The trailing-space case shows that a passphrase is used exactly as typed; if blanks were
  // trimmed, it would open the vault.
  std::vector<Case> cases = {
      {"wrong passphrase", SlotSecret::of_passphrase("correct horse battery staple")},
      {"passphrase with a trailing space", SlotSecret::of_passphrase(std::string(kPass) + " ")},
      {"wrong recovery key", SlotSecret::of_recovery(other)},
      {"device key without a device slot", SlotSecret::of_device(dk)},
  };
  for (const auto& c : cases) {
    auto o = open_vault(v.file, c.secret);
    ASSERT_FALSE(o.ok()) << c.name;
    EXPECT_EQ(o.error().kind, VaultErrorKind::WrongSecret) << c.name;
  }
}

TEST(VaultFormat, DeviceKeyWithAnotherIdIsRefused) {
  DeviceKey dk;
  system_random().fill(dk.id.data(), 16);
  system_random().fill(dk.secret.data(), 32);
  SmallVault v = small_vault({}, &dk);
  // The secret stays right and one bit of the id changes, so the refusal can only come from the
  // id.
  DeviceKey other_id = dk;
  other_id.id[0] ^= 1;
  auto o = open_vault(v.file, SlotSecret::of_device(other_id));
  ASSERT_FALSE(o.ok());
  EXPECT_EQ(o.error().kind, VaultErrorKind::WrongSecret);
}

// Builds a header by hand so each reader check can be reached.
Bytes header_with(uint16_t version, uint16_t suite, uint8_t layout, std::vector<Bytes> slots, bool tail = true) {
  // Offsets the tests below rely on: magic at 0, version at 8, vault id at 10, generation at 26,
  // suite at 30, layout at 32, slot count at 33, first slot at 34.
  Bytes b = {'Z', 'E', 'P', 'P', 'I', 'K', 'V', 'T'};
  put_u16(b, version);
  b.insert(b.end(), 16, 0xAB);
  put_u32(b, 1);
  put_u16(b, suite);
  b.push_back(layout);
  // The count is taken from the list, so a wrong number of slots is made by passing that many
  // slots and the count still agrees with the bytes.
  b.push_back(static_cast<uint8_t>(slots.size()));
  for (auto& s : slots) b.insert(b.end(), s.begin(), s.end());
  // The tail is a 24-byte nonce, the length 20, then 32 bytes in the MAC's place and 20 of
  // ciphertext. Filler will do, since parse_vault_file is given no secret and can't check the MAC.
  // Without the tail the file stops right after the slots.
  if (tail) {
    b.insert(b.end(), 24, 0);
    put_u32(b, 20);
    b.insert(b.end(), 32 + 20, 0);
  }
  return b;
}

// A 119-byte passphrase slot: kind at 0, slot id at 1, derivation code at 17, the three cost
// numbers at 18, 22 and 26, a 16-byte salt at 30, the form byte at 46, then 72 bytes for the nonce
// and wrapped key. The defaults pass the reader, so a case changes just the value it is about.
Bytes pass_slot(uint32_t mem = 19456, uint32_t it = 1, uint32_t lanes = 1, uint8_t form = 1, uint8_t code = 1) {
  Bytes b = {1};
  b.insert(b.end(), 16, 1);
  b.push_back(code);
  put_u32(b, mem);
  put_u32(b, it);
  put_u32(b, lanes);
  b.insert(b.end(), 16, 2);
  b.push_back(form);
  b.insert(b.end(), 72, 3);
  return b;
}

// A 122-byte slot for kind 2 (recovery) or 3 (device). It has no cost or form byte, and its salt
// is 32 bytes instead of 16. Code 2 is the one the reader accepts here; code 1 belongs to the
// passphrase slot.
Bytes hkdf_slot(uint8_t kind, uint8_t code = 2) {
  Bytes b = {kind};
  b.insert(b.end(), 16, 4);
  b.push_back(code);
  b.insert(b.end(), 32, 5);
  b.insert(b.end(), 72, 6);
  return b;
}

// Each case breaks one thing in an otherwise readable file and expects the exact error. The good
// file is parsed first, because otherwise a mistake in the builders could make the cases fail for
// the wrong reason.
TEST(VaultFormat, ReaderErrors) {
  const Bytes good = header_with(1, 1, 1, {pass_slot(), hkdf_slot(2)});
  ASSERT_TRUE(parse_vault_file(good).ok());
  auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + n); };
  auto with_byte = [&](std::size_t at, uint8_t v) {
    Bytes b = good;
    b[at] = v;
    return b;
  };
  const VaultError early = VaultError::damaged("the file ends early");
  const VaultError cost = VaultError::damaged("the passphrase slot asks for an unsupported cost");
  const VaultError set = VaultError::damaged("a vault needs one passphrase slot and one recovery slot");
  const VaultError length = VaultError::damaged("the file's length doesn't match");
  const VaultError unknown = VaultError::of(VaultErrorKind::UnknownFormat);
  // The length field still says 20, so the added byte belongs to nothing and the file is refused
  // instead of the byte being ignored.
  Bytes extra = good;
  extra.push_back(0);
  struct Case {
    const char* name;
    Bytes file;
    VaultError want;
  };
  // The cases also fix the order of checks. The oversized file is filled with zeros yet gives
  // TooLarge, so size comes before magic; versions 0 and 2 have no slots yet report the version,
  // so that comes before the slot count. In the length case, 52 is the MAC plus ciphertext, which
  // makes the changed byte the last one of the length field.
  std::vector<Case> cases = {
      {"seven bytes", Bytes(7, 'Z'), VaultError::of(VaultErrorKind::NotAVault)},
      {"other magic", with_byte(0, 'z'), VaultError::of(VaultErrorKind::NotAVault)},
      {"only the magic", cut(8), early},
      {"half a version", cut(9), early},
      {"version 0", header_with(0, 1, 1, {}), unknown},
      {"version 2", header_with(2, 1, 1, {}), VaultError::of(VaultErrorKind::NewerVersion)},
      {"version FFFF", header_with(0xFFFF, 1, 1, {}), VaultError::of(VaultErrorKind::NewerVersion)},
      {"ends in the id", cut(20), early},
      {"suite 2", header_with(1, 2, 1, {pass_slot(), hkdf_slot(2)}), unknown},
      {"no layout byte", cut(32), early},
      {"layout 2", header_with(1, 1, 2, {pass_slot(), hkdf_slot(2)}), unknown},
      {"no slot count", cut(33), early},
      {"one slot", header_with(1, 1, 1, {pass_slot()}), VaultError::damaged("wrong number of key slots")},
      {"four slots", header_with(1, 1, 1, {pass_slot(), hkdf_slot(2), hkdf_slot(3), hkdf_slot(3)}),
       VaultError::damaged("wrong number of key slots")},
      {"no slot bytes", cut(34), early},
      {"slot kind 4", header_with(1, 1, 1, {hkdf_slot(4), hkdf_slot(2)}), unknown},
      {"cut in a slot id", cut(40), early},
      {"passphrase slot with HKDF", header_with(1, 1, 1, {pass_slot(19456, 1, 1, 1, 2), hkdf_slot(2)}), unknown},
      {"cut in the cost", cut(34 + 18 + 10), early},
      {"memory 19,455 KiB", header_with(1, 1, 1, {pass_slot(19455), hkdf_slot(2)}), cost},
      {"memory 1,048,577 KiB", header_with(1, 1, 1, {pass_slot(1048577), hkdf_slot(2)}), cost},
      {"iterations 0", header_with(1, 1, 1, {pass_slot(19456, 0), hkdf_slot(2)}), cost},
      {"iterations 17", header_with(1, 1, 1, {pass_slot(19456, 17), hkdf_slot(2)}), cost},
      {"lanes 0", header_with(1, 1, 1, {pass_slot(19456, 1, 0), hkdf_slot(2)}), cost},
      {"lanes 9", header_with(1, 1, 1, {pass_slot(19456, 1, 9), hkdf_slot(2)}), cost},
      {"form byte 2", header_with(1, 1, 1, {pass_slot(19456, 1, 1, 2), hkdf_slot(2)}), unknown},
      {"device slot with Argon2id", header_with(1, 1, 1, {pass_slot(), hkdf_slot(2), hkdf_slot(3, 1)}), unknown},
      {"cut in the wrapped key", cut(34 + 119 + 100), early},
      {"two passphrase slots", header_with(1, 1, 1, {pass_slot(), pass_slot()}), set},
      {"two recovery slots", header_with(1, 1, 1, {pass_slot(), hkdf_slot(2), hkdf_slot(2)}), set},
      {"no payload nonce", header_with(1, 1, 1, {pass_slot(), hkdf_slot(2)}, false), early},
      {"one extra byte", extra, length},
      {"one byte short", cut(good.size() - 1), length},
      {"length below 16", with_byte(good.size() - 52 - 1, 15), length},
      {"too large", Bytes(kMaxFileBytes + 1, 0), VaultError::of(VaultErrorKind::TooLarge)},
  };
  for (const auto& c : cases) {
    auto r = parse_vault_file(c.file);
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error(), c.want) << c.name << ": " << vault_error_string(r.error());
  }
  // 19,456 and 1,048,576 KiB are both accepted by the reader.
  EXPECT_TRUE(parse_vault_file(header_with(1, 1, 1, {pass_slot(1048576, 16, 8), hkdf_slot(2)})).ok());
}

TEST(VaultFormat, EveryFlippedByteIsRefused) {
  SmallVault v = small_vault({make_item("Bank", "hunter22")});
  auto h = parse_vault_file(v.file);
  ASSERT_TRUE(h.ok());
  // These come to 153 and 275: where the recovery slot starts, and where the payload nonce follows
  // the slots.
  const std::size_t recovery_slot = 34 + 119, after_slots = 34 + 119 + 122;
  for (std::size_t i = 0; i < v.file.size(); ++i) {
    Bytes bad = v.file;
    bad[i] ^= 0x01;
    // Opening with the recovery key means the passphrase slot is not unwrapped, so damage there
    // has to be caught by the MAC over the header.
    auto o = open_vault(bad, SlotSecret::of_recovery(v.recovery));
    ASSERT_FALSE(o.ok()) << "byte " << i << " flipped still opened";
    const VaultError& e = o.error();
    // 18 skips the slot's kind, id and code, leaving salt, nonce and wrapped key. Damage there
    // loses the master key, and with it the means to check the MAC, hence WrongSecret. The next
    // branch leaves out offsets 34, 51, 52 to 63 and 80: the passphrase slot's kind, code, cost
    // and form, which the reader may refuse first with another error.
    if (i >= recovery_slot + 18 && i < after_slots) {
      EXPECT_EQ(e.kind, VaultErrorKind::WrongSecret) << "byte " << i;
    } else if ((i >= 34 && i < recovery_slot && i != 34 && i != 51 && !(i >= 52 && i < 64) && i != 80) ||
               (i >= after_slots && i < after_slots + 24) || i >= h->header_length) {
      // passphrase slot salt, nonce and wrapped key; payload nonce; MAC; ciphertext
      EXPECT_EQ(e, VaultError::damaged("the vault file has been changed or damaged")) << "byte " << i;
    }
  }
}

// The parsed header is edited in memory and handed straight to unwrap_slot, so neither the reader
// nor the MAC is involved: the slot itself has to notice the change.
TEST(VaultFormat, SlotBoundToItsContext) {
  SmallVault v = small_vault();
  auto h = parse_vault_file(v.file);
  ASSERT_TRUE(h.ok());
  // Changing the slot descriptor, the vault id or the generation makes the slot fail.
  VaultHeader other_id = *h;
  other_id.vault_id[3] ^= 1;
  VaultHeader other_gen = *h;
  // A slot made for generation 1 doesn't open under generation 2, so raising the generation means
  // wrapping the master key anew.
  other_gen.generation += 1;
  VaultHeader other_salt = *h;
  other_salt.slots[1].salt[0] ^= 1;
  VaultHeader other_slot_id = *h;
  other_slot_id.slots[1].id[0] ^= 1;
  for (const VaultHeader* x : {&other_id, &other_gen, &other_salt, &other_slot_id}) {
    auto m = unwrap_slot(*x, SlotSecret::of_recovery(v.recovery));
    ASSERT_FALSE(m.ok());
    EXPECT_EQ(m.error().kind, VaultErrorKind::WrongSecret);
  }
  // A tampered passphrase slot looks like a wrong passphrase.
  VaultHeader tampered = *h;
  tampered.slots[0].wrapped[5] ^= 1;
  auto m = unwrap_slot(tampered, SlotSecret::of_passphrase(kPass));
  ASSERT_FALSE(m.ok());
  EXPECT_EQ(m.error().kind, VaultErrorKind::WrongSecret);
}

// The cost limits hold on derivation as well as in the reader: at least 19,456 KiB, 1 to 16
// iterations, 1 to 8 lanes. A slot that didn't come through parse_vault_file is thus checked too.
TEST(VaultFormat, SlotCostChecksOnDerivation) {
  Key32 master;
  VaultId id = random_id();
  auto slot = wrap_slot(KeySlotKind::Passphrase, id, 1, master, SlotSecret::of_passphrase(kPass), kTestCost,
                        system_random(), std::nullopt);
  ASSERT_TRUE(slot.ok());
  struct Case {
    PassphraseCost cost;
    bool accepted;
  };
  for (auto c : {Case{{19455, 1, 1}, false}, Case{{19456, 0, 1}, false}, Case{{19456, 17, 1}, false},
                 Case{{19456, 1, 0}, false}, Case{{19456, 1, 9}, false}, Case{{19456, 1, 1}, true}}) {
    // Each case starts from a copy of the valid slot, so one bad cost can't carry over to the
    // next.
    KeySlot s = *slot;
    s.cost = c.cost;
    auto k = derive_slot_key(s, id, SlotSecret::of_passphrase(kPass));
    EXPECT_EQ(k.ok(), c.accepted) << c.cost.memory_kib << "/" << c.cost.iterations << "/" << c.cost.lanes;
    if (!c.accepted) {
      EXPECT_EQ(k.error(), VaultError::damaged("the passphrase slot asks for an unsupported cost"));
    }
  }
  KeySlot bad_form = *slot;
  bad_form.form = 2;
  auto k = derive_slot_key(bad_form, id, SlotSecret::of_passphrase(kPass));
  ASSERT_FALSE(k.ok());
  EXPECT_EQ(k.error().kind, VaultErrorKind::UnknownFormat);
  // A recovery key offered to a passphrase slot does not pair.
  RecoveryKey rk;
  auto wrong_pair = derive_slot_key(*slot, id, SlotSecret::of_recovery(rk));
  ASSERT_FALSE(wrong_pair.ok());
  EXPECT_EQ(wrong_pair.error().kind, VaultErrorKind::WrongSecret);
}

// The inputs are identical, so the differences come from the random source alone. A new salt also
// means a new wrapping key for the same secret.
TEST(VaultFormat, SlotsForTheSameSecretDiffer) {
  Key32 master;
  VaultId id = random_id();
  RecoveryKey rk;
  auto a = wrap_slot(KeySlotKind::Recovery, id, 1, master, SlotSecret::of_recovery(rk), kTestCost, system_random(),
                     std::nullopt);
  auto b = wrap_slot(KeySlotKind::Recovery, id, 1, master, SlotSecret::of_recovery(rk), kTestCost, system_random(),
                     std::nullopt);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_NE(a->salt, b->salt);
  EXPECT_NE(a->id, b->id);
  EXPECT_NE(a->nonce, b->nonce);
}

TEST(VaultFormat, FailingRandomSourceGivesNoSlotAndNoFile) {
  Key32 master;
  VaultId id = random_id();
  RecoveryKey rk;
  // The salt takes 32 bytes and the slot id 16, so 32 + 16 = 48 lets both through and fails at the
  // nonce. These budgets fit a recovery slot; a passphrase slot's salt is 16 bytes.
  for (std::size_t budget : {0u, 32u, 48u}) {  // before the salt, the slot id, the nonce
    FailingRandom rng(budget);
    auto s = wrap_slot(KeySlotKind::Recovery, id, 1, master, SlotSecret::of_recovery(rk), kTestCost, rng,
                       std::nullopt);
    ASSERT_FALSE(s.ok()) << budget;
    EXPECT_EQ(s.error().kind, VaultErrorKind::NoRandom);
  }
  SmallVault v = small_vault();
  auto h = parse_vault_file(v.file);
  // The vault above was made with the working source, so the failure here belongs to seal_vault,
  // which needs random bytes for the payload nonce.
  FailingRandom rng(0);
  auto sealed = seal_vault(v.id, 1, v.master, h->slots, {}, rng);
  ASSERT_FALSE(sealed.ok());
  EXPECT_EQ(sealed.error().kind, VaultErrorKind::NoRandom);
}

// Sealing applies the same slot rule as reading, with the same reason text, so a set the reader
// would refuse doesn't get written.
TEST(VaultFormat, SealRefusesABadSlotSet) {
  SmallVault v = small_vault();
  auto h = parse_vault_file(v.file);
  std::vector<KeySlot> only_pass = {h->slots[0]};
  auto r = seal_vault(v.id, 1, v.master, only_pass, {}, system_random());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), VaultError::damaged("a vault needs one passphrase slot and one recovery slot"));
  EXPECT_FALSE(seal_vault(v.id, 1, v.master, {}, {}, system_random()).ok());
}

TEST(VaultFormat, PayloadDamageAfterAValidMacIsReportedByTheRecordReader) {
  // A file sealed with a payload whose records are bad (made by hand) is refused with the record reason.
  SmallVault v = small_vault();
  auto h = parse_vault_file(v.file);
  // The keys and the associated data must be derived from this vault's own master key, id and
  // generation. With others, open_vault would stop at the MAC or the decryption and not reach the
  // records.
  Key32 pk = payload_key(v.master, v.id, 1);
  Bytes aad = payload_aad(v.id, 1);
  // Four zero bytes are a count of no records, so the fifth byte is left over.
  const uint8_t bad_plain[] = {0, 0, 0, 0, 9};
  auto sealed = aead_seal(pk, {aad.data(), aad.size()}, {bad_plain, 5}, system_random());
  ASSERT_TRUE(sealed.ok());
  // 34 + 119 + 122 = 275 bytes keep the fixed fields and both slots, so the recovery key still
  // unwraps the master key.
  Bytes file(v.file.begin(), v.file.begin() + 34 + 119 + 122);
  file.insert(file.end(), sealed->nonce.begin(), sealed->nonce.end());
  // The length must be in place before the MAC is computed, since the MAC covers it. Here it is 5
  // + 16 = 21, the plaintext plus the tag.
  put_u32(file, static_cast<uint32_t>(sealed->ciphertext.size()));
  Key32 mk = header_mac_key(v.master, v.id, 1);
  // The MAC runs over the header and then the ciphertext, although in the file it sits between
  // them. That is why it is computed before being appended.
  Hash32 mac = hmac_sha256(mk, {{file.data(), file.size()}, {sealed->ciphertext.data(), sealed->ciphertext.size()}});
  file.insert(file.end(), mac.begin(), mac.end());
  file.insert(file.end(), sealed->ciphertext.begin(), sealed->ciphertext.end());
  auto o = open_vault(file, SlotSecret::of_recovery(v.recovery));
  ASSERT_FALSE(o.ok());
  EXPECT_EQ(o.error(), VaultError::damaged("extra bytes after the records"));
}

TEST(VaultErrors, UserTexts) {
  struct Case {
    VaultError e;
    const char* text;
  };
  // The texts are compared in full because users read them. A damage reason appears in brackets,
  // system errors become plain words, and a message error is shown unchanged.
  std::vector<Case> cases = {
      {VaultError::of(VaultErrorKind::WrongSecret), "That doesn't unlock this vault."},
      {VaultError::of(VaultErrorKind::NotAVault), "That isn't a Zeppik vault file."},
      {VaultError::damaged("the file ends early"),
       "The vault file is damaged or was changed (the file ends early). It was left as it is: restore a backup if "
       "you have one."},
      {VaultError::of(VaultErrorKind::TooLarge), "That's more than a vault can hold."},
      {io_error(ENOENT), "Couldn't read or write the vault file: not found"},
      {io_error(EACCES), "Couldn't read or write the vault file: permission denied"},
      {io_error(EROFS), "Couldn't read or write the vault file: the disk is read-only"},
      {io_error(ENOSPC), "Couldn't read or write the vault file: the disk is full"},
      {VaultError::of(VaultErrorKind::AlreadyExists), "There's already a vault here. It wasn't touched."},
      {VaultError::of(VaultErrorKind::NoVault), "There's no vault yet."},
      {VaultError::message("Plain words."), "Plain words."},
  };
  for (const auto& c : cases) EXPECT_EQ(vault_error_string(c.e), c.text);
  // The number is pinned as well, so renumbering this kind shows up here.
  EXPECT_EQ(VaultError::of(VaultErrorKind::ChangedElsewhere).code(), 8);
}

}  // namespace
}  // namespace zeppik::vault

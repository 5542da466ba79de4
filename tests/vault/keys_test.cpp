// Creating, opening and re-keying a vault: the device slot, passphrase changes carried into snapshots.
#include <gtest/gtest.h>

#include "tests/vault/vault_test_util.h"

namespace zeppik::vault {
namespace {

using namespace testing;

// Calls the key functions directly on a vault folder, without jobs or a window. The vault's master
// key is wrapped once for each secret, in a slot of its own, so slots can be added, replaced or
// removed while the other secrets go on working. The tests change slots and then try to open the
// file, or its snapshots, with each secret in turn. Calls that change the vault update the
// UnlockedVault passed in along with the file, so the same object is used for the next call.
class VaultKeysTest : public ::testing::Test {
 protected:
  TempDir tmp;
  // Built from tmp, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  VaultStore store = vault_folder(tmp.path() / "Vault");
};

TEST_F(VaultKeysTest, UnlockErrors) {
  auto none = unlock_with_secret(store, SlotSecret::of_passphrase(kPass));
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().kind, VaultErrorKind::NoVault);
  RecoveryKey rk;
  make_vault_on_disk(store, {make_item("a")}, kPass, &rk);
  auto wrong = unlock_with_secret(store, SlotSecret::of_passphrase("not the passphrase"));
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error().kind, VaultErrorKind::WrongSecret);
  // No device slot exists yet, and that is reported as a wrong secret, not as an error of its own.
  DeviceKey dk;
  auto device = unlock_with_secret(store, SlotSecret::of_device(dk));
  ASSERT_FALSE(device.ok());
  EXPECT_EQ(device.error().kind, VaultErrorKind::WrongSecret);
  auto by_key = unlock_with_secret(store, SlotSecret::of_recovery(rk));
  ASSERT_TRUE(by_key.ok());
  EXPECT_EQ(by_key->items.size(), 1u);
}

TEST_F(VaultKeysTest, CreateWithFailingRandomSource) {
  // Fail at every draw in turn: master key, recovery key, salts, ids, nonces.
  for (std::size_t budget = 0; budget < 32 + 32 + 16 + 16 + 24 + 32 + 16 + 24 + 24; budget += 8) {
    // The budget runs 0, 8, 16 and so on up to 208 bytes. The draws listed in the loop add up to
    // 216, so each round runs dry somewhere before the end.
    FailingRandom rng(budget);
    // random_id() isn't given rng, so the vault id takes nothing from the budget.
    auto nv = create_vault_file(random_id(), 1, {}, kPass, kTestCost, std::nullopt, rng);
    ASSERT_FALSE(nv.ok()) << budget;
    EXPECT_EQ(nv.error().kind, VaultErrorKind::NoRandom) << budget;
  }
  EXPECT_FALSE(vault_exists(store));
}

TEST_F(VaultKeysTest, DefaultCostVaultOpens) {
  auto nv = create_vault_file(random_id(), 1, {make_item("x")}, kPass, kDefaultCost, std::nullopt, system_random());
  ASSERT_TRUE(nv.ok());
  // The memory is counted in KiB: 262144 KiB are 256 MiB.
  EXPECT_EQ(nv->header.slots[0].cost, (PassphraseCost{262144, 4, 4}));
  // Creation already opened the new file with the passphrase once, at this cost.
  auto v = open_vault(nv->file, SlotSecret::of_recovery(nv->recovery));
  ASSERT_TRUE(v.ok());
  // The recovery slot yields the same master key that creation returned, so both slots wrap one
  // key.
  EXPECT_TRUE(v->master.same_as(nv->master));
}

TEST_F(VaultKeysTest, DeviceSlotIsReplacedAndRemoved) {
  UnlockedVault v = make_vault_on_disk(store, {make_item("a")});
  DeviceKey first, second;
  system_random().fill(first.id.data(), 16);
  system_random().fill(first.secret.data(), 32);
  system_random().fill(second.id.data(), 16);
  system_random().fill(second.secret.data(), 32);
  ASSERT_TRUE(add_device_slot(store, v, first, system_random()).ok());
  ASSERT_TRUE(unlock_with_secret(store, SlotSecret::of_device(first)).ok());
  ASSERT_TRUE(add_device_slot(store, v, second, system_random()).ok());
  int devices = 0;
  // The comparison counts as 1 or 0. A vault has at most one device slot, so adding the second key
  // must have pushed out the first.
  for (const auto& s : v.header.slots) devices += s.kind == KeySlotKind::Device;
  EXPECT_EQ(devices, 1);
  EXPECT_FALSE(unlock_with_secret(store, SlotSecret::of_device(first)).ok());
  EXPECT_TRUE(unlock_with_secret(store, SlotSecret::of_device(second)).ok());
  ASSERT_TRUE(remove_device_slot(store, v, system_random()).ok());
  EXPECT_EQ(v.header.slots.size(), 2u);
  EXPECT_FALSE(unlock_with_secret(store, SlotSecret::of_device(second)).ok());
  EXPECT_TRUE(unlock_with_secret(store, SlotSecret::of_passphrase(kPass)).ok());
}

TEST_F(VaultKeysTest, NewPassphraseSlotIsCarriedIntoSnapshots) {
  RecoveryKey rk;
  UnlockedVault v = make_vault_on_disk(store, {}, kPass, &rk);
  // Each save keeps the version before it, so three saves leave three snapshots.
  for (int i = 0; i < 3; ++i) {
    v.items.push_back(make_item("i" + std::to_string(i)));
    ASSERT_TRUE(save_items(store, v, system_random()).ok());
  }
  // A snapshot of an earlier generation of the same vault, and one of another vault.
  auto older = create_vault_file(v.header.vault_id, 0, {}, kPass, kTestCost, std::nullopt, system_random());
  ASSERT_TRUE(older.ok());
  const fs::path old_gen = snapshots_folder(store) / "vault-20000101T000000.000000Z.zpk";
  ASSERT_FALSE(write_file_synced(std::nullopt, old_gen, older->file).has_value());
  auto foreign = create_vault_file(random_id(), 1, {}, kPass, kTestCost, std::nullopt, system_random());
  const fs::path other_vault = snapshots_folder(store) / "vault-20000101T000001.000000Z.zpk";
  ASSERT_FALSE(write_file_synced(std::nullopt, other_vault, foreign->file).has_value());

  const std::string fresh = "a brand new passphrase here";
  // Wraps the unchanged master key under the new passphrase. Because vault id, generation and
  // master key are those of the snapshots, this one slot fits all three of them.
  auto slot = wrap_slot(KeySlotKind::Passphrase, v.header.vault_id, v.header.generation, v.master,
                        SlotSecret::of_passphrase(fresh), kTestCost, system_random(), std::nullopt);
  ASSERT_TRUE(slot.ok());
  // Sorts the snapshots into three groups: those of this vault and generation get the new slot,
  // the one of an older generation is deleted, and the other vault's is left alone. Of the five
  // files, four remain.
  rewrap_snapshots(store, v, *slot, system_random());
  auto snaps = list_snapshots(store);
  EXPECT_EQ(snaps.size(), 4u);  // three of this generation and the other vault's
  EXPECT_FALSE(fs::exists(old_gen));
  EXPECT_TRUE(fs::exists(other_vault));
  for (const auto& s : snaps) {
    if (s == other_vault) continue;
    auto bytes = read_backup_file(s);
    ASSERT_TRUE(bytes.ok());
    EXPECT_TRUE(open_vault(*bytes, SlotSecret::of_passphrase(fresh)).ok()) << s;
    EXPECT_TRUE(open_vault(*bytes, SlotSecret::of_recovery(rk)).ok()) << s;
    // The old passphrase slot must be gone and not just joined by the new one, or the old
    // passphrase would still open earlier versions.
    EXPECT_FALSE(open_vault(*bytes, SlotSecret::of_passphrase(kPass)).ok()) << s;
  }
  // With no slot to carry over, this vault's snapshots are deleted and only the other vault's file
  // stays.
  rewrap_snapshots(store, v, std::nullopt, system_random());
  EXPECT_EQ(list_snapshots(store), (std::vector<fs::path>{other_vault}));
}

TEST_F(VaultKeysTest, PassphraseConfirmation) {
  UnlockedVault v = make_vault_on_disk(store);
  // The function returns an error or nothing, so an empty result means the passphrase was right.
  EXPECT_FALSE(read_and_unwrap(store, v, kPass).has_value());
  auto wrong = read_and_unwrap(store, v, "nope nope nope");
  ASSERT_TRUE(wrong.has_value());
  EXPECT_EQ(wrong->kind, VaultErrorKind::WrongSecret);
  auto hdr = read_vault_header(store);
  ASSERT_TRUE(hdr.ok() && hdr->has_value());
  EXPECT_EQ((*hdr)->vault_id, v.header.vault_id);
  auto hash = vault_file_hash(store);
  ASSERT_TRUE(hash.ok() && hash->has_value());
  EXPECT_EQ(**hash, v.hash);
}

TEST(VaultCosts, RestoreAndCarriedCosts) {
  struct Case {
    PassphraseCost backup;
    PassphraseCost want;
  };
  // A backup's cost is kept only if it is at least the default and within the limits: {524288, 6,
  // 8} stays, while too much memory (2000000), a second value of 17, or a cost below the default
  // ({131072, 2, 1}) each give {262144, 4, 4}.
  for (auto c : {Case{{2000000, 4, 4}, {262144, 4, 4}}, Case{{131072, 2, 1}, {262144, 4, 4}},
                 Case{{524288, 6, 8}, {524288, 6, 8}}, Case{{262144, 17, 4}, {262144, 4, 4}}}) {
    VaultHeader h;
    KeySlot s;
    s.kind = KeySlotKind::Passphrase;
    s.kdf = 1;
    s.cost = c.backup;
    h.slots = {s};
    EXPECT_EQ(restore_cost(h), c.want) << c.backup.memory_kib;
    // Reading the cost back reports it as stored, out of range or not; only restoring corrects it.
    EXPECT_EQ(cost_of_passphrase_slot(h), c.backup);
  }
  // A header without a passphrase slot has no cost to carry over, so the default is used.
  EXPECT_EQ(restore_cost(VaultHeader{}), kDefaultCost);
}

}  // namespace
}  // namespace zeppik::vault

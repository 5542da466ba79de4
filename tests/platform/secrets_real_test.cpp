// The secret store for real: secret-tool against a keyring daemon on a private session bus. Run by
// secret_store_session.sh, which starts the bus and an unlocked keyring and sets ZEPPIK_SECRET_SESSION; without it
// the tests skip.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/secrets.h"
#include "platform/x11/x11_platform.h"

namespace zeppik {
namespace {

class RealSecretStore : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("ZEPPIK_SECRET_SESSION")) GTEST_SKIP() << "no private keyring session";
    platform = make_x11_platform_for("", 1);
  }
  std::unique_ptr<Platform> platform;
};

TEST_F(RealSecretStore, WriteReadReplaceDelete) {
  const char* svc = "com.quorvane.zeppik.session";
  EXPECT_EQ(read_secret(*platform, svc, "install").kind, SecretRead::absent);
  EXPECT_TRUE(write_secret(*platform, svc, "install", "first token with spaces \"and\" \\ quotes"));
  auto r = read_secret(*platform, svc, "install");
  ASSERT_EQ(r.kind, SecretRead::found);
  EXPECT_EQ(r.text.view(), "first token with spaces \"and\" \\ quotes");
  EXPECT_TRUE(write_secret(*platform, svc, "install", "second"));
  EXPECT_EQ(read_secret(*platform, svc, "install").text.view(), "second");
  // Another account of the same service is its own item.
  EXPECT_FALSE(has_secret(*platform, svc, "other"));
  delete_secret(*platform, svc, "install");
  EXPECT_FALSE(has_secret(*platform, svc, "install"));
  delete_secret(*platform, svc, "install");  // a missing item is no error
  EXPECT_EQ(read_secret(*platform, svc, "install").kind, SecretRead::absent);
}

}  // namespace
}  // namespace zeppik

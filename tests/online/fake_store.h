/*
 * Keeps tokens in a map by id, in place of a real store, behind one mutex that each method takes.
 * The two switches are tested inside the lock, before the map is touched.
 */
#pragma once
// A secret store in memory, with a switch that makes writes fail and one that makes reads fail.
#include <map>
#include <mutex>
#include <string>

#include "src/online/account.h"

namespace zeppik::online::testing {

class FakeStore : public SessionStore {
 public:
  SecretRead read(std::string_view id) override {
    std::lock_guard<std::mutex> lock(m_);
    // Counted before the switch is looked at, so a read made to fail counts too.
    ++reads;
    SecretRead r;
    if (fail_reads) return r;
    auto it = items.find(std::string(id));
    if (it == items.end()) {
      r.kind = SecretRead::absent;
    } else {
      r.kind = SecretRead::found;
      r.text = SecretText(it->second);
    }
    return r;
  }
  bool write(std::string_view id, std::string_view token) override {
    std::lock_guard<std::mutex> lock(m_);
    // A refused write leaves the token kept before as it was.
    if (fail_writes) return false;
    items[std::string(id)] = std::string(token);
    return true;
  }
  void remove(std::string_view id) override {
    std::lock_guard<std::mutex> lock(m_);
    items.erase(std::string(id));
  }
  std::optional<std::string> item(const std::string& id) {
    std::lock_guard<std::mutex> lock(m_);
    auto it = items.find(id);
    return it == items.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void put(const std::string& id, const std::string& token) {
    std::lock_guard<std::mutex> lock(m_);
    items[id] = token;
  }

  // The tests set the switches directly, without the lock, so flip them while no other thread uses
  // the store.
  bool fail_writes = false;
  bool fail_reads = false;
  int reads = 0;

 private:
  std::mutex m_;
  std::map<std::string, std::string> items;
};

}  // namespace zeppik::online::testing

#pragma once
// The act state slots: one slot per act number, each empty or holding one owned state of the type its act uses,
// with that type's identity. Typed accessors get or create a state, so the list never knows the state types.
//
// A state type T is idle when `!t.running()`, or for a type without running(), when `t.idle()`. A freshly built T
// (T{}) is idle.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace zeppik::acts {

template <typename T>
bool act_state_idle(const T& t) {
  if constexpr (requires { t.running(); })
    return !t.running();
  else
    return t.idle();
}

class ActSlots {
 public:
  // The state of type T in slot i; a missing or differently typed slot gets a fresh (idle) T first.
  template <typename T>
  T& get_or_create(std::size_t i) {
    if (slots_.size() < i + 1) slots_.resize(i + 1);
    Slot& s = slots_[i];
    if (s.type != tag<T>() || !s.state) {
      s.state = std::shared_ptr<void>(new T{}, [](void* p) { delete static_cast<T*>(p); });
      s.type = tag<T>();
    }
    return *static_cast<T*>(s.state.get());
  }
  // The state of type T in slot i when the slot exists, holds a T and it is not idle; never creates.
  template <typename T>
  T* running(std::size_t i) {
    if (i >= slots_.size() || slots_[i].type != tag<T>() || !slots_[i].state) return nullptr;
    T* t = static_cast<T*>(slots_[i].state.get());
    return act_state_idle(*t) ? nullptr : t;
  }
  template <typename T>
  const T* running(std::size_t i) const {
    return const_cast<ActSlots*>(this)->running<T>(i);
  }
  template <typename T>
  bool is_running(std::size_t i) const {
    return running<T>(i) != nullptr;
  }
  // Takes the state out, leaving an idle T in the slot.
  template <typename T>
  T take(std::size_t i) {
    T& s = get_or_create<T>(i);
    T out = std::move(s);
    s = T{};
    return out;
  }
  // Puts a taken state back unless someone stored a running state meanwhile (then the taken one is dropped).
  template <typename T>
  void put_back(std::size_t i, T&& state) {
    T& s = get_or_create<T>(i);
    if (act_state_idle(s)) s = std::move(state);
  }
  // Drops every state; the list grows again on demand.
  void clear() { slots_.clear(); }
  std::size_t size() const { return slots_.size(); }
  bool empty_at(std::size_t i) const { return i >= slots_.size() || !slots_[i].state; }

 private:
  template <typename T>
  static const void* tag() {
    static const char id = 0;
    return &id;
  }
  struct Slot {
    const void* type = nullptr;
    std::shared_ptr<void> state;
  };
  std::vector<Slot> slots_;
};

}  // namespace zeppik::acts

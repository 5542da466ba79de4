#pragma once
// A record the app makes at its start and keeps to its end, held behind a pointer: the units that pass the app
// along need only its name, and only the units that read or change the record include its header. The record is
// made and let go of where the app state itself is (src/app/app_state.cpp), so `Held<T>` is never empty. A plain
// owning pointer (not std::unique_ptr) keeps the name cheap: naming `Held<T>` for a score of records instantiates
// nothing of the standard library.

namespace zeppik {

template <typename T>
class Held {
 public:
  Held() : p_(new T()) {}
  ~Held() { delete p_; }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  T* operator->() { return p_; }
  const T* operator->() const { return p_; }
  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }

 private:
  T* p_;
};

}  // namespace zeppik

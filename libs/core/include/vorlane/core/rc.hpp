#pragma once
// Rc<T>: a single-pointer, atomically reference-counted handle.
// Payloads are shared between copies; make_mut() gives write access, in place
// when this handle is the only one, otherwise on a private copy (copy-on-write).
#include <atomic>
#include <cassert>
#include <cstddef>
#include <utility>

namespace vorlane::core {

template <class T>
class Rc {
  struct Node {
    std::atomic<std::size_t> count;
    T value;
    template <class... A>
    explicit Node(A&&... a) : count(1), value(std::forward<A>(a)...) {}
  };
  Node* node_ = nullptr;

  explicit Rc(Node* n) noexcept : node_(n) {}
  void release() noexcept {
    if (node_ && node_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node_;
    node_ = nullptr;
  }

 public:
  Rc() noexcept = default;
  template <class... A>
  static Rc make(A&&... a) {
    return Rc(new Node(std::forward<A>(a)...));
  }
  Rc(const Rc& o) noexcept : node_(o.node_) {
    if (node_) node_->count.fetch_add(1, std::memory_order_relaxed);
  }
  Rc(Rc&& o) noexcept : node_(std::exchange(o.node_, nullptr)) {}
  Rc& operator=(const Rc& o) noexcept {
    if (this != &o) {
      Rc tmp(o);
      std::swap(node_, tmp.node_);
    }
    return *this;
  }
  Rc& operator=(Rc&& o) noexcept {
    if (this != &o) {
      release();
      node_ = std::exchange(o.node_, nullptr);
    }
    return *this;
  }
  ~Rc() { release(); }

  explicit operator bool() const noexcept { return node_ != nullptr; }
  const T& operator*() const noexcept { return node_->value; }
  const T* operator->() const noexcept { return &node_->value; }
  const T* get() const noexcept { return node_ ? &node_->value : nullptr; }

  std::size_t use_count() const noexcept {
    return node_ ? node_->count.load(std::memory_order_acquire) : 0;
  }
  bool unique() const noexcept { return use_count() == 1; }
  bool ptr_eq(const Rc& o) const noexcept { return node_ == o.node_; }
  friend bool ptr_eq(const Rc& a, const Rc& b) noexcept { return a.node_ == b.node_; }

  // Write access: in place when unique, else on a copy that this handle then owns.
  T& make_mut() {
    assert(node_);
    if (node_->count.load(std::memory_order_acquire) != 1) {
      Node* copy = new Node(node_->value);
      release();
      node_ = copy;
    }
    return node_->value;
  }
};

template <class T, class... A>
Rc<T> make_rc(A&&... a) {
  return Rc<T>::make(std::forward<A>(a)...);
}

}  // namespace vorlane::core

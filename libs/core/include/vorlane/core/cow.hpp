#pragma once
// Copy-on-write containers for the large side records of workbook snapshots.
// A copy shares the payload; reads never copy; the first write through a shared
// handle copies the payload once. Reads have only const overloads (so reading
// through a non-const object never copies by accident); writes go through the
// mutating members or mut().
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "vorlane/core/rc.hpp"

namespace vorlane::core {

template <class T>
class CowVec {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using const_iterator = typename std::vector<T>::const_iterator;
  using iterator = const_iterator;
  using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

  CowVec() = default;
  CowVec(std::vector<T> v) { assign(std::move(v)); }  // NOLINT: implicit on purpose
  CowVec(std::initializer_list<T> init) { assign(std::vector<T>(init)); }
  template <class It>
  CowVec(It first, It last) {
    assign(std::vector<T>(first, last));
  }
  CowVec& operator=(std::vector<T> v) {
    assign(std::move(v));
    return *this;
  }
  CowVec& operator=(std::initializer_list<T> init) {
    assign(std::vector<T>(init));
    return *this;
  }
  template <class It>
  void assign(It first, It last) {
    assign(std::vector<T>(first, last));
  }
  void assign(std::size_t n, const T& v) { assign(std::vector<T>(n, v)); }

  const std::vector<T>& vec() const noexcept { return p_ ? *p_ : empty_vec(); }
  operator const std::vector<T>&() const noexcept { return vec(); }  // NOLINT

  std::size_t size() const noexcept { return vec().size(); }
  bool empty() const noexcept { return vec().empty(); }
  const T& operator[](std::size_t i) const noexcept { return vec()[i]; }
  const T& at(std::size_t i) const { return vec().at(i); }
  const T& front() const { return vec().front(); }
  const T& back() const { return vec().back(); }
  const T* data() const noexcept { return vec().data(); }
  const_iterator begin() const noexcept { return vec().begin(); }
  const_iterator end() const noexcept { return vec().end(); }
  const_iterator cbegin() const noexcept { return vec().begin(); }
  const_iterator cend() const noexcept { return vec().end(); }
  const_reverse_iterator rbegin() const noexcept { return vec().rbegin(); }
  const_reverse_iterator rend() const noexcept { return vec().rend(); }

  // Write access; copies the payload first when it is shared.
  std::vector<T>& mut() {
    if (!p_) p_ = make_rc<std::vector<T>>();
    return p_.make_mut();
  }
  T& at_mut(std::size_t i) { return mut()[i]; }
  T& back_mut() { return mut().back(); }
  void push_back(T v) { mut().push_back(std::move(v)); }
  template <class... A>
  T& emplace_back(A&&... a) {
    return mut().emplace_back(std::forward<A>(a)...);
  }
  void pop_back() { mut().pop_back(); }
  void clear() noexcept { p_ = Rc<std::vector<T>>(); }
  void reserve(std::size_t n) { mut().reserve(n); }
  void resize(std::size_t n) { mut().resize(n); }
  void resize(std::size_t n, const T& v) { mut().resize(n, v); }
  // Positions are taken before the payload may be copied, so iterators from
  // the shared payload stay usable; the result points into the written payload.
  const_iterator erase(const_iterator pos) {
    const auto i = pos - begin();
    auto& v = mut();
    return v.erase(v.begin() + i);
  }
  const_iterator erase(const_iterator first, const_iterator last) {
    const auto i = first - begin(), j = last - begin();
    auto& v = mut();
    return v.erase(v.begin() + i, v.begin() + j);
  }
  void insert(const_iterator pos, T value) {
    const auto i = pos - begin();
    auto& v = mut();
    v.insert(v.begin() + i, std::move(value));
  }
  template <class It>
  void insert(const_iterator pos, It first, It last) {
    const auto i = pos - begin();
    std::vector<T> tmp(first, last);  // the source may live in this payload
    auto& v = mut();
    v.insert(v.begin() + i, std::make_move_iterator(tmp.begin()), std::make_move_iterator(tmp.end()));
  }

  bool shares_with(const CowVec& o) const noexcept { return p_.ptr_eq(o.p_); }

  friend bool operator==(const CowVec& a, const CowVec& b) { return a.p_.ptr_eq(b.p_) || a.vec() == b.vec(); }
  friend bool operator==(const CowVec& a, const std::vector<T>& b) { return a.vec() == b; }

 private:
  Rc<std::vector<T>> p_;
  static const std::vector<T>& empty_vec() noexcept {
    static const std::vector<T> e;
    return e;
  }
  void assign(std::vector<T>&& v) {
    if (v.empty()) p_ = Rc<std::vector<T>>();
    else p_ = make_rc<std::vector<T>>(std::move(v));
  }
};

template <class T, class Pred>
std::size_t erase_if(CowVec<T>& v, Pred pred) {
  if (std::none_of(v.begin(), v.end(), pred)) return 0;
  return std::erase_if(v.mut(), pred);
}

template <class K, class V>
class CowMap {
 public:
  using map_type = std::map<K, V>;
  using key_type = K;
  using mapped_type = V;
  using value_type = typename map_type::value_type;
  using size_type = std::size_t;
  using const_iterator = typename map_type::const_iterator;
  using iterator = const_iterator;
  using const_reverse_iterator = typename map_type::const_reverse_iterator;

  CowMap() = default;
  CowMap(map_type m) { assign(std::move(m)); }  // NOLINT: implicit on purpose
  CowMap(std::initializer_list<value_type> init) { assign(map_type(init)); }
  CowMap& operator=(map_type m) {
    assign(std::move(m));
    return *this;
  }
  CowMap& operator=(std::initializer_list<value_type> init) {
    assign(map_type(init));
    return *this;
  }

  const map_type& map() const noexcept { return p_ ? *p_ : empty_map(); }
  operator const map_type&() const noexcept { return map(); }  // NOLINT

  std::size_t size() const noexcept { return map().size(); }
  bool empty() const noexcept { return map().empty(); }
  const_iterator begin() const noexcept { return map().begin(); }
  const_iterator end() const noexcept { return map().end(); }
  const_iterator cbegin() const noexcept { return map().begin(); }
  const_iterator cend() const noexcept { return map().end(); }
  const_reverse_iterator rbegin() const noexcept { return map().rbegin(); }
  const_reverse_iterator rend() const noexcept { return map().rend(); }
  const_iterator find(const K& k) const { return map().find(k); }
  const_iterator lower_bound(const K& k) const { return map().lower_bound(k); }
  const_iterator upper_bound(const K& k) const { return map().upper_bound(k); }
  std::size_t count(const K& k) const { return map().count(k); }
  bool contains(const K& k) const { return map().contains(k); }
  const V& at(const K& k) const { return map().at(k); }

  // Write access; copies the payload first when it is shared.
  map_type& mut() {
    if (!p_) p_ = make_rc<map_type>();
    return p_.make_mut();
  }
  V& operator[](const K& k) { return mut()[k]; }
  V& at_mut(const K& k) { return mut().at(k); }
  template <class... A>
  auto emplace(A&&... a) {
    return mut().emplace(std::forward<A>(a)...);
  }
  template <class... A>
  auto try_emplace(const K& k, A&&... a) {
    return mut().try_emplace(k, std::forward<A>(a)...);
  }
  template <class M>
  auto insert_or_assign(const K& k, M&& m) {
    return mut().insert_or_assign(k, std::forward<M>(m));
  }
  auto insert(value_type v) { return mut().insert(std::move(v)); }
  std::size_t erase(const K& k) {
    if (!contains(k)) return 0;
    return mut().erase(k);
  }
  const_iterator erase(const_iterator pos) {
    const K k = pos->first;
    auto& m = mut();
    return m.erase(m.find(k));
  }
  void erase(const_iterator first, const_iterator last) {
    if (first == last) return;
    const K lo = first->first;
    const bool to_end = last == end();
    const K hi = to_end ? lo : last->first;
    auto& m = mut();
    m.erase(m.find(lo), to_end ? m.end() : m.find(hi));
  }
  void clear() noexcept { p_ = Rc<map_type>(); }

  bool shares_with(const CowMap& o) const noexcept { return p_.ptr_eq(o.p_); }

  friend bool operator==(const CowMap& a, const CowMap& b) { return a.p_.ptr_eq(b.p_) || a.map() == b.map(); }
  friend bool operator==(const CowMap& a, const map_type& b) { return a.map() == b; }

 private:
  Rc<map_type> p_;
  static const map_type& empty_map() noexcept {
    static const map_type e;
    return e;
  }
  void assign(map_type m) {
    if (m.empty()) p_ = Rc<map_type>();
    else p_ = make_rc<map_type>(std::move(m));
  }
};

template <class K, class V, class Pred>
std::size_t erase_if(CowMap<K, V>& m, Pred pred) {
  if (std::none_of(m.begin(), m.end(), pred)) return 0;
  return std::erase_if(m.mut(), pred);
}

}  // namespace vorlane::core

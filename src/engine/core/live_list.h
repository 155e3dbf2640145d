#pragma once
// The live components of one type, as the engine keeps them: read it, do not hold it across frames.
#include <cstddef>
#include <vector>

namespace fl {

class Component;

template <typename T>
class LiveList {
 public:
  explicit LiveList(const std::vector<Component*>& all) : all_(all) {}

  class iterator {
   public:
    explicit iterator(std::vector<Component*>::const_iterator it) : it_(it) {}
    T& operator*() const { return static_cast<T&>(**it_); }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const iterator&) const = default;

   private:
    std::vector<Component*>::const_iterator it_;
  };
  iterator begin() const { return iterator(all_.begin()); }
  iterator end() const { return iterator(all_.end()); }
  std::size_t size() const { return all_.size(); }
  bool empty() const { return all_.empty(); }

 private:
  const std::vector<Component*>& all_;
};

}  // namespace fl

// Keeps objects for reuse and hands out the most recently returned one first. T is a handle to the object, such as a
// shared pointer or a Ref. The pool only grows, and keeps no record of what it has handed out.
#pragma once

#include <functional>
#include <utility>
#include <vector>

template <class T>
class ObjectPool {
 public:
  explicit ObjectPool(std::function<T()> createFunc, std::function<void(T&)> resetFunc = {})
      : createFunc(std::move(createFunc)), resetFunc(std::move(resetFunc)) {}

  void Warm(int amount) {
    for (int i = 0; i < amount; ++i) pool.push_back(createFunc());
  }

  bool HasIdle() const { return !pool.empty(); }

  T Get() {
    if (pool.empty()) return createFunc();
    T object = std::move(pool.back());
    pool.pop_back();
    return object;
  }

  void Pool(T object) {
    if (resetFunc) resetFunc(object);
    pool.push_back(std::move(object));
  }

 private:
  std::vector<T> pool;
  std::function<T()> createFunc;
  std::function<void(T&)> resetFunc;
};

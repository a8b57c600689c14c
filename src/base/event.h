// Events and their handlers. Raising an event calls a snapshot of its handlers, so they may add and
// remove handlers, or destroy the event itself. A handler whose Tracked receiver is gone is skipped.
//
//   popup.closed.Add(this, &Shop::OnPopupClosed);      // and Remove with the same two arguments
//   popup.closed.Add(this, [this] { Refresh(); });     // ends with `this`, or with RemoveAll(this)
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/lifetime.h"

// Two handlers are equal when they call the same function on the same object. One made from a
// lambda equals only its own copies.
template <class... Args>
class Handler {
 public:
  template <class Receiver, class Function>
  Handler(Receiver* object, Function function) : receiver(Address(object)), life(Lifetime::Of(object)) {
    if constexpr (std::is_member_function_pointer_v<Function>) {
      Remember(function);
      call = std::make_shared<Call>([object, function](Args... args) { (object->*function)(args...); });
    } else {
      call = std::make_shared<Call>(std::move(function));
    }
  }

  template <class Function>
  requires(!std::is_same_v<Function, Handler> && std::is_invocable_v<Function&, Args...>) Handler(Function function) {
    if constexpr (std::is_pointer_v<Function>) Remember(function);
    call = std::make_shared<Call>(std::move(function));
  }

  void operator()(Args... args) const {
    if (life.IsAlive()) (*call)(args...);
  }
  bool IsAlive() const { return life.IsAlive(); }
  template <class Receiver>
  bool BelongsTo(const Receiver* object) const {
    return receiver == Address(object);
  }
  bool operator==(const Handler& other) const {
    return call == other.call || (identity != Identity{} && identity == other.identity && receiver == other.receiver);
  }

 private:
  using Call = std::function<void(Args...)>;
  using Identity = std::array<char, 2 * sizeof(void*)>;

  template <class Receiver>
  static const void* Address(const Receiver* object) {
    if constexpr (std::is_polymorphic_v<Receiver>) return dynamic_cast<const void*>(object);
    return object;
  }
  template <class Function>
  void Remember(Function function) {
    static_assert(sizeof function <= sizeof identity);
    std::memcpy(identity.data(), &function, sizeof function);
  }

  const void* receiver = nullptr;
  Lifetime life;
  Identity identity{};
  std::shared_ptr<Call> call;
};

template <class... Args>
class Event {
 public:
  using HandlerType = Handler<Args...>;

  // Returns the handler, which is how a lambda is removed again.
  HandlerType Add(HandlerType handler) {
    Edit().push_back(handler);
    return handler;
  }
  template <class Receiver, class Function>
  HandlerType Add(Receiver* object, Function function) {
    return Add(HandlerType(object, std::move(function)));
  }

  // Adds the handler unless it is there already.
  void AddUnique(const HandlerType& handler) {
    if (!Has(handler)) Add(handler);
  }
  template <class Receiver, class Function>
  void AddUnique(Receiver* object, Function function) {
    AddUnique(HandlerType(object, function));
  }

  // Removes the last equal handler, if any.
  void Remove(const HandlerType& handler) {
    if (!Has(handler)) return;
    List& list = Edit();
    list.erase(std::next(std::find(list.rbegin(), list.rend(), handler)).base());
  }
  template <class Receiver, class Function>
  void Remove(Receiver* object, Function function) {
    Remove(HandlerType(object, function));
  }
  template <class Receiver>
  void RemoveAll(const Receiver* object) {
    if (handlers) std::erase_if(Edit(), [object](const HandlerType& handler) { return handler.BelongsTo(object); });
  }
  void Clear() { handlers.reset(); }

  bool Has(const HandlerType& wanted) const {
    if (!handlers) return false;
    for (const HandlerType& handler : *handlers) {
      if (handler.IsAlive() && handler == wanted) return true;
    }
    return false;
  }
  bool IsEmpty() const { return !handlers || handlers->empty(); }

  void Raise(Args... args) const {
    const std::shared_ptr<const List> snapshot = handlers;
    if (!snapshot) return;
    for (const HandlerType& handler : *snapshot) handler(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  // For a caller that must shield the handlers from each other's errors.
  template <class Visit>
  void ForEachHandler(Visit visit) const {
    const std::shared_ptr<const List> snapshot = handlers;
    if (!snapshot) return;
    for (const HandlerType& handler : *snapshot) visit(handler);
  }

 private:
  using List = std::vector<HandlerType>;

  List& Edit() {
    if (handlers.use_count() != 1) handlers = handlers ? std::make_shared<List>(*handlers) : std::make_shared<List>();
    std::erase_if(*handlers, [](const HandlerType& handler) { return !handler.IsAlive(); });
    return *handlers;
  }

  std::shared_ptr<List> handlers;
};

// A completion callback, which may be absent.
using Callback = std::function<void()>;

inline void CallIfSet(const Callback& callback) {
  if (callback) callback();
}

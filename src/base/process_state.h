// Process-wide state that resets with the application, so that a test can start it twice. Nothing
// that changes at run time lives in a plain static. Main thread only.
#pragma once

#include <functional>

// Runs once at the next reset. Later registrations run first.
void OnProcessStateReset(std::function<void()> reset);
// Runs at every reset, after the above.
void OnEveryProcessStateReset(std::function<void()> reset);
void ResetProcessState();

// The one T of this run of the application: made on first use, destroyed at the reset.
template <class T>
T& ProcessState() {
  static T* instance = nullptr;
  if (!instance) {
    instance = new T();
    OnProcessStateReset([] {
      delete instance;
      instance = nullptr;
    });
  }
  return *instance;
}

// A static member of class type that returns to its default at the reset:
//   static inline ProcessStatic<Event<int>> OnLevelReached;
template <class T>
class ProcessStatic : public T {
 public:
  ProcessStatic() {
    OnEveryProcessStateReset([this] { static_cast<T&>(*this) = T(); });
  }
  ProcessStatic(const ProcessStatic&) = delete;
  using T::operator=;
};

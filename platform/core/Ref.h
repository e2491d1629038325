#pragma once
#include <memory>
#include <type_traits>

class Object;

namespace detail {
// Shared between an object and every reference to it; cleared when the object dies.
struct Life {
  Object* object = nullptr;
};
// While an object tree is being copied, references copied along with it are
// collected so that the ones pointing inside the original are redirected to the copy.
struct RefFixups;
void RegisterRefCopy(void* ref, void (*remap)(void*, const void*), const void* target);
}  // namespace detail

// A weak reference to an engine object: reads as null once the object is destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object);
  Ref(const Ref& other) : ptr_(other.ptr_), life_(other.life_) { NoteCopy(); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  Ref& operator=(const Ref& other) {
    ptr_ = other.ptr_;
    life_ = other.life_;
    return *this;
  }
  Ref& operator=(T* object) { return *this = Ref(object); }
  Ref& operator=(std::nullptr_t) {
    ptr_ = nullptr;
    life_.reset();
    return *this;
  }

  T* get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <typename U>
  friend class Ref;
  void NoteCopy();
  T* ptr_ = nullptr;
  std::shared_ptr<detail::Life> life_;
};

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The game-event bus: publish and subscribe by event type. Raise delivers to
// every subscriber of the type present at that moment, in subscription order,
// inside the raising call. A handler removed during a delivery is not called
// again; one added during a delivery hears from the next raise on.
class GameEvents {
 public:
  using Token = std::uint64_t;

  template <typename T>
  static Token Subscribe(std::function<void(const T&)> handler) {
    auto erased = std::make_shared<Handler>([h = std::move(handler)](const void* e) { h(*static_cast<const T*>(e)); });
    Token token = NextToken();
    List(typeid(T)).push_back({token, std::move(erased)});
    return token;
  }

  template <typename T>
  static void Unsubscribe(Token token) {
    Remove(typeid(T), token);
  }

  template <typename T>
  static void Raise(const T& e) {
    RaiseErased(typeid(T), &e);
  }

  template <typename T>
  static std::size_t Count() {
    return List(typeid(T)).size();
  }

 private:
  using Handler = std::function<void(const void*)>;
  struct Entry {
    Token token;
    std::shared_ptr<Handler> handler;
  };
  static std::vector<Entry>& List(std::type_index type);
  static void Remove(std::type_index type, Token token);
  static void RaiseErased(std::type_index type, const void* e);
  static Token NextToken();
};

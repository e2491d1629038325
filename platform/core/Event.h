#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// An ordered list of handlers, called synchronously in subscription order.
// Handlers added or removed during a call take effect from the next call
// (a removed handler is not called again in the running one).
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Token Subscribe(Handler handler) {
    Token token = ++lastToken_;
    handlers_.push_back({token, std::make_shared<Handler>(std::move(handler))});
    return token;
  }
  void Unsubscribe(Token token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->token == token) {
        *it->handler = nullptr;  // a running Invoke skips it
        handlers_.erase(it);
        return;
      }
    }
  }
  void Invoke(Args... args) const {
    auto snapshot = handlers_;
    for (auto& entry : snapshot)
      if (*entry.handler) (*entry.handler)(args...);
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }
  void Clear() {
    for (auto& h : handlers_) *h.handler = nullptr;
    handlers_.clear();
  }
  std::size_t Count() const { return handlers_.size(); }
  bool Empty() const { return handlers_.empty(); }

 private:
  struct Entry {
    Token token;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Entry> handlers_;
  Token lastToken_ = 0;
};

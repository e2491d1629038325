/*
 * Stores handlers in one list per event type, kept in engine state, and calls them from a copy of
 * the list. Copy and list share each handler object. Emptying that object, on removal or teardown,
 * therefore also silences it in a delivery already running.
 */
#include "platform/services/GameEvents.h"

#include <algorithm>

#include "platform/core/EngineState.h"

namespace {
template <typename Entry>
struct Subscriptions {
  std::unordered_map<std::type_index, std::vector<Entry>> lists;
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;
  // A delivery under way skips the handlers that go.
  ~Subscriptions() {
    for (auto& [type, list] : lists)
      for (auto& entry : list) *entry.handler = nullptr;
  }
};
template <typename Entry>
std::unordered_map<std::type_index, std::vector<Entry>>& Lists() {
  return EngineState::Get<Subscriptions<Entry>>().lists;
}
}  // namespace

std::vector<GameEvents::Entry>& GameEvents::List(std::type_index type) { return Lists<Entry>()[type]; }

GameEvents::Token GameEvents::NextToken() {
  // Counting starts at 1, so a zero Token can stand for "not subscribed".
  static Token last = 0;
  return ++last;
}

void GameEvents::Remove(std::type_index type, Token token) {
  auto& list = List(type);
  auto it = std::find_if(list.begin(), list.end(), [token](const Entry& e) { return e.token == token; });
  // An unknown or already removed token is ignored.
  if (it == list.end()) return;
  *it->handler = nullptr;  // a delivery under way skips it
  list.erase(it);
}

void GameEvents::RaiseErased(std::type_index type, const void* e) {
  // Copied because a handler may subscribe or unsubscribe, which changes the live list.
  auto snapshot = List(type);
  for (auto& entry : snapshot)
    if (*entry.handler) (*entry.handler)(e);
}

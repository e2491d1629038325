#include "platform/services/GameEvents.h"

#include <algorithm>

namespace {
template <typename Entry>
std::unordered_map<std::type_index, std::vector<Entry>>& Lists() {
  static std::unordered_map<std::type_index, std::vector<Entry>> lists;
  return lists;
}
}  // namespace

std::vector<GameEvents::Entry>& GameEvents::List(std::type_index type) { return Lists<Entry>()[type]; }

GameEvents::Token GameEvents::NextToken() {
  static Token last = 0;
  return ++last;
}

void GameEvents::Remove(std::type_index type, Token token) {
  auto& list = List(type);
  auto it = std::find_if(list.begin(), list.end(), [token](const Entry& e) { return e.token == token; });
  if (it == list.end()) return;
  *it->handler = nullptr;  // a delivery under way skips it
  list.erase(it);
}

void GameEvents::RaiseErased(std::type_index type, const void* e) {
  auto snapshot = List(type);
  for (auto& entry : snapshot)
    if (*entry.handler) (*entry.handler)(e);
}

void GameEvents::ResetForTests() {
  for (auto& [type, list] : Lists<Entry>()) {
    for (auto& entry : list) *entry.handler = nullptr;
    list.clear();
  }
}

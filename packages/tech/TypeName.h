/*
 * Derives a plain class name from the compiler's type information, for use in object names and log
 * texts.
 */
#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

// The bare class name of T ("UIManager" for ::UIManager or game::UIManager).
template <typename T>
std::string BareTypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
  // Cutting at '<' has to come first, or a "::" inside the arguments would be found instead:
  // a::Box<b::Item> gives Box.
  if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

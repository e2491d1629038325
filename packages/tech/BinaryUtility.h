#pragma once
// File-level helpers of the key store: where a key's file lives, how a value
// file is written (atomically) and read (as hostile input), and the registry of
// record types that may be stored with BinaryPrefs::SetClass.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "packages/tech/Nrbf.h"

// One stored value: an int, a string, a bool, a float, a double or a record.
using BinaryValue = nrbf::Value;

// A member of a registered record type: its saved name and the field it maps to.
template <typename T>
struct BinaryField {
  std::string name;
  nrbf::MemberType type;
  std::function<nrbf::MemberValue(const T&)> get;
  std::function<bool(T&, const nrbf::MemberValue&)> set;
};

class BinaryUtility {
 public:
  static constexpr std::string_view kExtension = ".kestrowsave";

  // directory + "/" + key + ".kestrowsave"
  static std::string GetFilePathFromKey(const std::string& key);
  // The inverse: the path without ".kestrowsave" and without the directory prefix.
  static std::string GetKeyFromPath(const std::string& path);

  // Keys become file names, so only plain names pass: letters, digits, '_',
  // '-' and '.', at most 200 bytes, no "..". Anything else (a path separator,
  // a NUL, a space, non-ASCII) is refused before it reaches the file system.
  static bool IsValidKey(std::string_view key);
  // Logs why `key` is refused (for `operation`) and returns false, or returns true.
  static bool CheckKey(std::string_view key, std::string_view operation);
  // The key in quotes with control bytes escaped, fit for a log line.
  static std::string QuoteKey(std::string_view key);

  // Serialises `value` into the key's file at once: a temporary file beside it
  // is written, flushed to disk and renamed over the old one, so the file holds
  // either its old or its new content whatever happens. False (logged) when the
  // key is refused or the file could not be written; the old file is then kept.
  static bool BinaryProcessSet(const std::string& key, const BinaryValue& value);
  // The value in the key's file; nothing (logged) when there is no such file or
  // the file is not a valid value.
  static std::optional<BinaryValue> BinaryProcessGet(const std::string& key);
  // Reads and decodes one value file; on failure logs `path` with the reason.
  // `bytesRead`, when given, receives the number of bytes read; `unreadable`
  // is set when the file could not be read at all (not a regular file, above
  // the limit, no permission), as opposed to read but not decoded.
  static std::optional<BinaryValue> ReadValueFile(const std::string& path, std::size_t* bytesRead = nullptr,
                                                  bool* unreadable = nullptr);
  // Makes the renames of the last writes durable (syncs the directory).
  static void SyncDirectory();

  // ---- record types

  // Names a field of a record type for RegisterClass; the field is an int
  // (32-bit), float, double, bool or std::string.
  template <typename T, typename F>
  static BinaryField<T> Field(std::string name, F T::*field) {
    using V = std::remove_cv_t<F>;
    static_assert(std::is_same_v<V, std::int32_t> || std::is_same_v<V, float> || std::is_same_v<V, double> ||
                      std::is_same_v<V, bool> || std::is_same_v<V, std::string>,
                  "a saved record's members are int, float, double, bool or std::string");
    BinaryField<T> f;
    f.name = std::move(name);
    f.type = nrbf::TypeOf(nrbf::MemberValue(V{}));
    f.get = [field](const T& obj) { return nrbf::MemberValue(obj.*field); };
    f.set = [field](T& obj, const nrbf::MemberValue& v) {
      const V* x = std::get_if<V>(&v);
      if (!x) return false;
      obj.*field = *x;
      return true;
    };
    return f;
  }

  // Makes T storable with BinaryPrefs::SetClass under the class name and
  // assembly name given, with the members listed (in this order in the file):
  //   BinaryUtility::RegisterClass<Slot>("Backspin.Slot", "Backspin",
  //       BinaryUtility::Field("name", &Slot::name), BinaryUtility::Field("level", &Slot::level));
  // Registering T again replaces its member list. Returns false (logged) for
  // empty or duplicate names or a class name that another type has already taken.
  template <typename T, typename... Fields>
  static bool RegisterClass(std::string className, std::string assemblyName, BinaryField<T> first, Fields... rest) {
    std::vector<BinaryField<T>> fields{std::move(first), std::move(rest)...};
    return RegisterFields<T>(std::move(className), std::move(assemblyName), std::move(fields));
  }
  template <typename T>
  static bool RegisterClass(std::string className, std::string assemblyName) {
    return RegisterFields<T>(std::move(className), std::move(assemblyName), {});
  }
  template <typename T>
  static bool IsRegistered() {
    return Find(typeid(T)) != nullptr;
  }

  // The record of a registered T; nothing when T is not registered.
  template <typename T>
  static std::optional<nrbf::Record> ToRecord(const T& value) {
    const Binding* b = Find(typeid(T));
    if (!b) return std::nullopt;
    return b->toRecord(&value);
  }
  // Fills `out` from a record of T's registered class; false when the record is of another class.
  template <typename T>
  static bool FromRecord(const nrbf::Record& record, T& out) {
    const Binding* b = Find(typeid(T));
    return b && b->fromRecord(record, &out);
  }

  // The layouts the reader accepts (the registered classes).
  static const nrbf::ClassLayout* FindLayout(std::string_view className, std::string_view assemblyName);

 private:
  struct Binding {
    std::type_index type{typeid(void)};
    nrbf::ClassLayout layout;
    std::function<nrbf::Record(const void*)> toRecord;
    std::function<bool(const nrbf::Record&, void*)> fromRecord;
  };
  static std::vector<Binding>& Bindings();
  static const Binding* Find(std::type_index type);
  static bool Register(Binding binding);

  template <typename T>
  static bool RegisterFields(std::string className, std::string assemblyName, std::vector<BinaryField<T>> fields) {
    Binding b;
    b.type = typeid(T);
    b.layout.className = std::move(className);
    b.layout.libraryName = std::move(assemblyName);
    for (const auto& f : fields) b.layout.members.emplace_back(f.name, f.type);
    auto shared = std::make_shared<std::vector<BinaryField<T>>>(std::move(fields));
    nrbf::ClassLayout layout = b.layout;
    b.toRecord = [shared, layout](const void* p) {
      const T& obj = *static_cast<const T*>(p);
      nrbf::Record r{layout.className, layout.libraryName, {}};
      for (const auto& f : *shared) r.members.push_back({f.name, f.get(obj)});
      return r;
    };
    b.fromRecord = [shared, layout](const nrbf::Record& r, void* p) {
      if (r.className != layout.className || r.libraryName != layout.libraryName) return false;
      if (r.members.size() != shared->size()) return false;
      T copy = *static_cast<T*>(p);
      for (std::size_t i = 0; i < shared->size(); ++i) {
        const auto& f = (*shared)[i];
        if (r.members[i].name != f.name || !f.set(copy, r.members[i].value)) return false;
      }
      *static_cast<T*>(p) = std::move(copy);
      return true;
    };
    return Register(std::move(b));
  }
};

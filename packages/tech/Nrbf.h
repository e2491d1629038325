#pragma once
// A writer and a strict reader for the .NET Remoting Binary Format (MS-NRBF),
// limited to what the key store saves: one root value per stream, which is a
// boxed Int32, Boolean, Single or Double, a string, or a flat record of such
// members. The reader treats its input as hostile: it knows only these record
// kinds and the classes it is told about, checks every length and count against
// the bytes left, never recurses and never allocates more than the input's size.
// This file depends on the standard library only (the fuzz target builds it alone).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nrbf {

// The value of a record member. The order of the alternatives is MemberType's.
using MemberValue = std::variant<std::int32_t, std::string, bool, float, double>;

enum class MemberType : std::uint8_t { Int32, String, Boolean, Single, Double };

inline MemberType TypeOf(const MemberValue& v) { return static_cast<MemberType>(v.index()); }
const char* TypeName(MemberType type);

struct Member {
  std::string name;
  MemberValue value;
  bool operator==(const Member&) const = default;
};

// An object of a (non-system) class: written as a BinaryLibrary record for its
// assembly followed by a ClassWithMembersAndTypes record and the member values.
struct Record {
  std::string className;
  std::string libraryName;  // the assembly, e.g. "Backspin, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
  std::vector<Member> members;
  bool operator==(const Record&) const = default;
};

// One stored value; the alternatives' order matches MemberValue's for the first five.
using Value = std::variant<std::int32_t, std::string, bool, float, double, Record>;

// What the reader accepts for a class: the exact member names and types, in order.
struct ClassLayout {
  std::string className;
  std::string libraryName;
  std::vector<std::pair<std::string, MemberType>> members;
};

// Returns the layout of an allowed class, or nullptr to refuse it.
using ClassLookup = std::function<const ClassLayout*(std::string_view className, std::string_view libraryName)>;

// Streams longer than this are refused unread; the writer's callers refuse to
// produce them. Stored values are a few bytes each.
inline constexpr std::size_t kMaxStreamBytes = 1u << 20;

// Serialises `value` as a complete stream: header, root record(s), message end.
std::vector<std::uint8_t> Encode(const Value& value);

struct DecodeResult {
  std::optional<Value> value;  // set on success
  std::string error;           // why the stream was refused, when value is empty
};

// Reads one complete stream. Records are accepted only for classes that
// `classes` knows (an empty lookup refuses every record).
DecodeResult Decode(std::span<const std::uint8_t> bytes, const ClassLookup& classes = {});

// The name the value's type is shown under in log lines ("System.Int32", a record's class, ...).
std::string DescribeType(const Value& value);

}  // namespace nrbf

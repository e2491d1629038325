/*
 * Turns one value into a byte stream and back. Encode puts the root's records between a stream
 * header and an end record, appending everything through one Writer. Decode turns down an
 * oversized input, then runs a Decoder whose header, root and end steps must go in that order,
 * because each takes up where the shared Reader stopped. A failed read leaves its message in the
 * Reader and false travels up through the callers, so a result holds either a value or that
 * message.
 */
#include "packages/tech/Nrbf.h"

#include <bit>
#include <type_traits>

namespace nrbf {
namespace {

// Record kinds (RecordTypeEnumeration) used here.
enum RecordType : std::uint8_t {
  kSerializedStreamHeader = 0,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
};

// BinaryTypeEnumeration.
enum BinaryType : std::uint8_t { kBinaryPrimitive = 0, kBinaryString = 1 };

// PrimitiveTypeEnumeration.
enum PrimitiveType : std::uint8_t {
  kPrimBoolean = 1,
  kPrimDouble = 6,
  kPrimInt32 = 8,
  kPrimSingle = 11,
};

// The ids this writer gives: the root object is 1, the library 2, the strings
// of a record's members 3, 4, ... (the order the .NET formatter uses).
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstMemberStringId = 3;

constexpr std::string_view kValueMember = "m_value";

// Ties a class name to its type code and MemberType: WriteBoxed searches the table by type, the
// Decoder's Boxed by name, so both directions agree on one list.
struct SystemClass {
  std::string_view name;
  PrimitiveType primitive;
  MemberType type;
};
// The boxed primitives: a system class with the single primitive member "m_value".
constexpr SystemClass kSystemClasses[] = {
    {"System.Int32", kPrimInt32, MemberType::Int32},
    {"System.Boolean", kPrimBoolean, MemberType::Boolean},
    {"System.Single", kPrimSingle, MemberType::Single},
    {"System.Double", kPrimDouble, MemberType::Double},
};

// Int32 and String both end in the default. Callers sort strings out beforehand, since a string
// member has no primitive code in the stream.
PrimitiveType PrimitiveOf(MemberType type) {
  switch (type) {
    case MemberType::Boolean:
      return kPrimBoolean;
    case MemberType::Single:
      return kPrimSingle;
    case MemberType::Double:
      return kPrimDouble;
    default:
      return kPrimInt32;
  }
}

// ---------------------------------------------------------------- writing

class Writer {
 public:
  void U8(std::uint8_t v) { out_.push_back(v); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void U32(std::uint32_t v) {
    // Shifting puts the low byte first whatever the host's byte order: 0x01020304 goes out as 04
    // 03 02 01.
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // LengthPrefixedString: the UTF-8 byte count in 7-bit groups, low group
  // first, the high bit set on every byte but the last; then the bytes.
  void String(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    // A length of 300 (0x12C) gives AC 02: the low byte of 300 | 0x80 is AC, and 300 >> 7 leaves
    // 2, which ends the loop. Length 0 skips the loop and writes a single 00.
    while (n >= 0x80) {
      U8(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<std::uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void Primitive(const MemberValue& v) {
    switch (TypeOf(v)) {
      case MemberType::Int32:
        I32(std::get<std::int32_t>(v));
        break;
      case MemberType::Boolean:
        U8(std::get<bool>(v) ? 1 : 0);
        break;
      case MemberType::Single:
        // The bit pattern is stored, not a rounded or converted number, so 1.0f becomes 0x3F800000
        // and goes out as 00 00 80 3F.
        U32(std::bit_cast<std::uint32_t>(std::get<float>(v)));
        break;
      case MemberType::Double:
        U64(std::bit_cast<std::uint64_t>(std::get<double>(v)));
        break;
      case MemberType::String:
        break;  // not a primitive
    }
  }
  // Moves the buffer out, so this is the last call on a Writer.
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

// The value must be of one of the four types in kSystemClasses, for cls is used without a test;
// Encode sends strings and records down its other branches.
void WriteBoxed(Writer& w, const MemberValue& v) {
  const SystemClass* cls = nullptr;
  for (const auto& c : kSystemClasses)
    if (c.type == TypeOf(v)) cls = &c;
  w.U8(kSystemClassWithMembersAndTypes);
  w.I32(kRootId);
  w.String(cls->name);
  w.I32(1);
  w.String(kValueMember);
  w.U8(kBinaryPrimitive);
  w.U8(cls->primitive);
  w.Primitive(v);
}

// The library record comes first because the class record points to it by id, and the Decoder
// turns down a class whose library it has not met.
void WriteRecord(Writer& w, const Record& r) {
  w.U8(kBinaryLibrary);
  w.I32(kLibraryId);
  w.String(r.libraryName);

  w.U8(kClassWithMembersAndTypes);
  w.I32(kRootId);
  w.String(r.className);
  w.I32(static_cast<std::int32_t>(r.members.size()));
  // Names, binary types and primitive codes lie in three separate runs, hence three passes. For an
  // Int32 and a String member the types are 00 01, and the codes are just 08 because the string
  // adds none.
  for (const auto& m : r.members) w.String(m.name);
  for (const auto& m : r.members) w.U8(TypeOf(m.value) == MemberType::String ? kBinaryString : kBinaryPrimitive);
  for (const auto& m : r.members)
    if (TypeOf(m.value) != MemberType::String) w.U8(PrimitiveOf(TypeOf(m.value)));
  w.I32(kLibraryId);

  // The counter moves for string members only: string, int, string get ids 3 and 4 for the two
  // strings. Equal strings are written out again under a new id, not as references.
  std::int32_t nextId = kFirstMemberStringId;
  for (const auto& m : r.members) {
    if (TypeOf(m.value) == MemberType::String) {
      w.U8(kBinaryObjectString);
      w.I32(nextId++);
      w.String(std::get<std::string>(m.value));
    } else {
      w.Primitive(m.value);
    }
  }
}

// ---------------------------------------------------------------- reading

class Reader {
 public:
  // Keeps a view of the bytes, so they must outlive the Reader.
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // Cannot wrap below zero: pos_ moves only after a check that the bytes are there.
  std::size_t left() const { return in_.size() - pos_; }

  // Records the first failure only; always returns false.
  bool Fail(const std::string& why) {
    if (error_.empty()) error_ = "at byte " + std::to_string(failPos_) + ": " + why;
    return false;
  }
  // Called before an item is read, so that a value found to be wrong is reported at its first byte
  // and not at the place where reading stopped.
  void Mark() { failPos_ = pos_; }

  bool U8(std::uint8_t& v) {
    if (!Need(1)) return false;
    v = in_[pos_++];
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (!Need(4)) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in_[pos_++]) << (8 * i);
    return true;
  }
  bool I32(std::int32_t& v) {
    std::uint32_t u;
    if (!U32(u)) return false;
    // The bits are kept as they are: FF FF FF FF reads as -1.
    v = static_cast<std::int32_t>(u);
    return true;
  }
  bool U64(std::uint64_t& v) {
    if (!Need(8)) return false;
    v = 0;
    // The byte must be widened before the shift; as a plain int it would make shifts of 32 and
    // more undefined.
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(in_[pos_++]) << (8 * i);
    return true;
  }
  bool Id(std::int32_t& v, const char* what) {
    Mark();
    if (!I32(v)) return false;
    if (v <= 0) return Fail(std::string(what) + " " + std::to_string(v) + " is not a positive id");
    return true;
  }
  bool String(std::string& s) {
    Mark();
    std::uint32_t n = 0;
    // The loop needs no bound of its own: at i == 4 a set high bit falls under the mask 0xF8 and
    // fails, so a sixth byte is never read. AC 02 gives 0x2C + (2 << 7) = 300.
    for (int i = 0;; ++i) {
      std::uint8_t b;
      if (!U8(b)) return false;
      // Five groups carry 31 bits: the fifth byte may use its low three bits only.
      if (i == 4 && (b & 0xF8) != 0) return Fail("string length prefix is longer than five bytes or above 2^31-1");
      n |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    // Tested before the copy, so a prefix that claims two gigabytes in a short stream allocates
    // nothing for the text.
    if (n > left())
      return Fail("string of " + std::to_string(n) + " bytes runs past the end (" + std::to_string(left()) + " left)");
    s.assign(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return true;
  }
  bool Primitive(MemberType type, MemberValue& v) {
    Mark();
    switch (type) {
      case MemberType::Int32: {
        std::int32_t x;
        if (!I32(x)) return false;
        v = x;
        return true;
      }
      case MemberType::Boolean: {
        std::uint8_t b;
        if (!U8(b)) return false;
        // Only the two bytes the Writer produces pass, so a decoded boolean encodes to the same
        // byte again.
        if (b > 1) return Fail("boolean byte " + std::to_string(b) + " is neither 0 nor 1");
        v = b == 1;
        return true;
      }
      case MemberType::Single: {
        std::uint32_t x;
        if (!U32(x)) return false;
        v = std::bit_cast<float>(x);
        return true;
      }
      case MemberType::Double: {
        std::uint64_t x;
        if (!U64(x)) return false;
        v = std::bit_cast<double>(x);
        return true;
      }
      // Not reached from the Decoder: Boxed takes its type from the table, which has no string,
      // and ClassRecord hands strings to MemberString.
      case MemberType::String:
        break;
    }
    return Fail("internal: string is not a primitive");
  }

 private:
  // The gate for every fixed-width read. A short read consumes nothing, and it moves the reported
  // position from the last mark to the point where the bytes ran out.
  bool Need(std::size_t n) {
    if (left() >= n) return true;
    failPos_ = pos_;
    return Fail("stream ends early (" + std::to_string(n) + " bytes needed, " + std::to_string(left()) + " left)");
  }

  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  std::size_t failPos_ = 0;
  std::string error_;
};

// Makes text from the stream fit for a one-line message: a line feed becomes \x0a, and quotes and
// backslashes are escaped too, so the closing quote is unambiguous. The cut counts input bytes, so
// 80 escaped ones give 320 characters. Bytes from 0x80 up pass unchanged, and the cut may split a
// UTF-8 character.
std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s.substr(0, 80)) {
    // Where char is signed, a byte such as 0xC3 would be negative, count as a control character
    // and give a bad index into hex.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '"' || c == '\\') {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  if (s.size() > 80) out += "...";
  return out + "\"";
}

// Good for one stream: the read position, the library and the strings met so far all belong to it.
// The lookup is held by reference and must live until Run returns.
class Decoder {
 public:
  Decoder(std::span<const std::uint8_t> bytes, const ClassLookup& classes) : r_(bytes), classes_(classes) {}

  DecodeResult Run() {
    DecodeResult result;
    std::optional<Value> root;
    // Root may already have filled the value when End fails; it is then dropped, so a stream with
    // a good root but no proper ending yields only an error.
    if (Header() && Root(root) && End())
      result.value = std::move(root);
    else
      result.error = r_.error();
    return result;
  }

 private:
  bool Header() {
    r_.Mark();
    std::uint8_t kind;
    std::int32_t headerId, major, minor;
    if (!r_.U8(kind)) return false;
    if (kind != kSerializedStreamHeader)
      return r_.Fail("not a serialization header (record " + std::to_string(kind) + ")");
    // The root id is kept for comparison with the root record and the string ids. The header id is
    // read only to step over it, and any value passes.
    if (!r_.Id(rootId_, "root id") || !r_.I32(headerId)) return false;
    r_.Mark();
    if (!r_.I32(major) || !r_.I32(minor)) return false;
    if (major != 1 || minor != 0)
      return r_.Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " (only 1.0 is known)");
    return true;
  }

  bool Root(std::optional<Value>& root) {
    // Goes round again only after a library record, and a second one is refused, so there are at
    // most two rounds.
    for (;;) {
      r_.Mark();
      std::uint8_t kind;
      if (!r_.U8(kind)) return false;
      switch (kind) {
        case kBinaryLibrary:
          if (library_) return r_.Fail("more than one library record");
          if (!Library()) return false;
          continue;
        case kBinaryObjectString: {
          std::int32_t id;
          std::string s;
          if (!RootId(id) || !r_.String(s)) return false;
          root = std::move(s);
          return true;
        }
        case kSystemClassWithMembersAndTypes:
          return Boxed(root);
        case kClassWithMembersAndTypes:
          return ClassRecord(root);
        default:
          return r_.Fail("record type " + std::to_string(kind) + " is not accepted here");
      }
    }
  }

  bool End() {
    r_.Mark();
    std::uint8_t kind;
    if (!r_.U8(kind)) return false;
    if (kind != kMessageEnd) return r_.Fail("expected the message end, found record " + std::to_string(kind));
    r_.Mark();
    if (r_.left() != 0) return r_.Fail(std::to_string(r_.left()) + " bytes follow the message end");
    return true;
  }

  bool Library() {
    Library_ lib;
    if (!r_.Id(lib.id, "library id") || !r_.String(lib.name)) return false;
    // Set only once both fields are read, because Root and ClassRecord take its presence to mean a
    // complete library.
    library_ = std::move(lib);
    return true;
  }

  bool RootId(std::int32_t& id) {
    if (!r_.Id(id, "object id")) return false;
    if (id != rootId_)
      return r_.Fail("root object id " + std::to_string(id) + " differs from the header's " + std::to_string(rootId_));
    return true;
  }

  // ClassInfo's member count: bounded by the expected layout before anything is allocated.
  bool MemberCount(std::size_t expected, const std::string& className) {
    r_.Mark();
    std::int32_t count;
    if (!r_.I32(count)) return false;
    // A count must equal the layout's, not merely stay below it, so the later passes can walk the
    // layout and need no count from the stream.
    if (count < 0 || static_cast<std::size_t>(count) != expected)
      return r_.Fail("class " + Quote(className) + " has " + std::to_string(count) + " members, " +
                     std::to_string(expected) + " expected");
    return true;
  }

  bool MemberName(std::string_view expected) {
    std::string name;
    if (!r_.String(name)) return false;
    if (name != expected) return r_.Fail("member " + Quote(name) + " where " + Quote(expected) + " was expected");
    return true;
  }

  bool MemberTypeInfo(MemberType type, std::string_view name) {
    r_.Mark();
    std::uint8_t binaryType;
    if (!r_.U8(binaryType)) return false;
    std::uint8_t want = type == MemberType::String ? kBinaryString : kBinaryPrimitive;
    if (binaryType != want)
      return r_.Fail("member " + Quote(name) + " has binary type " + std::to_string(binaryType) + ", " +
                     std::to_string(want) + " expected");
    return true;
  }

  bool AdditionalInfo(MemberType type, std::string_view name) {
    // Strings have no byte in this run; reading one here would take the next member's code and
    // shift everything after it.
    if (type == MemberType::String) return true;
    r_.Mark();
    std::uint8_t prim;
    if (!r_.U8(prim)) return false;
    if (prim != PrimitiveOf(type))
      return r_.Fail("member " + Quote(name) + " has primitive type " + std::to_string(prim) + ", " +
                     std::to_string(PrimitiveOf(type)) + " (" + TypeName(type) + ") expected");
    return true;
  }

  bool Boxed(std::optional<Value>& root) {
    std::int32_t id;
    std::string className;
    if (!RootId(id) || !r_.String(className)) return false;
    const SystemClass* cls = nullptr;
    for (const auto& c : kSystemClasses)
      if (c.name == className) cls = &c;
    if (!cls) return r_.Fail("system class " + Quote(className) + " is not accepted");
    MemberValue v;
    // The order of this chain is the order of the fields in the stream, matching WriteBoxed.
    if (!MemberCount(1, className) || !MemberName(kValueMember) || !MemberTypeInfo(cls->type, kValueMember) ||
        !AdditionalInfo(cls->type, kValueMember) || !r_.Primitive(cls->type, v))
      return false;
    // MemberValue and Value are different variants, so the held alternative is unpacked and
    // wrapped again under its own type.
    std::visit([&](auto&& x) { root = Value(x); }, v);
    return true;
  }

  bool ClassRecord(std::optional<Value>& root) {
    std::int32_t id;
    Record rec;
    if (!RootId(id) || !r_.String(rec.className)) return false;
    // Has to precede the lookup, which takes the library's name as well as the class's.
    if (!library_) return r_.Fail("class " + Quote(rec.className) + " comes without its library record");
    // Calling an empty std::function throws, so an empty lookup is turned into a refusal here.
    const ClassLayout* layout = classes_ ? classes_(rec.className, library_->name) : nullptr;
    if (!layout)
      return r_.Fail("class " + Quote(rec.className) + " of " + Quote(library_->name) + " is not a saved record type");
    const auto& members = layout->members;
    if (!MemberCount(members.size(), rec.className)) return false;
    // These three passes mirror those of WriteRecord. The layout drives them, so a renamed,
    // reordered or retyped member stops the read before any value is looked at.
    for (const auto& [name, type] : members)
      if (!MemberName(name)) return false;
    for (const auto& [name, type] : members)
      if (!MemberTypeInfo(type, name)) return false;
    for (const auto& [name, type] : members)
      if (!AdditionalInfo(type, name)) return false;
    r_.Mark();
    std::int32_t libraryId;
    if (!r_.I32(libraryId)) return false;
    if (libraryId != library_->id)
      return r_.Fail("class refers to library " + std::to_string(libraryId) + ", the stream has " +
                     std::to_string(library_->id));

    rec.libraryName = library_->name;
    rec.members.reserve(members.size());
    for (const auto& [name, type] : members) {
      MemberValue v;
      if (type == MemberType::String) {
        std::string s;
        if (!MemberString(s)) return false;
        v = std::move(s);
      } else if (!r_.Primitive(type, v)) {
        return false;
      }
      // The name is copied from the layout; MemberName has already found the stream's to be equal.
      rec.members.push_back({name, std::move(v)});
    }
    root = std::move(rec);
    return true;
  }

  // A string member: its own string record, a reference to a string record
  // met earlier in this stream (writers share equal strings), or null (read
  // as the empty string).
  bool MemberString(std::string& s) {
    r_.Mark();
    std::uint8_t kind;
    if (!r_.U8(kind)) return false;
    if (kind == kObjectNull) {
      s.clear();
      return true;
    }
    if (kind == kMemberReference) {
      std::int32_t ref;
      if (!r_.Id(ref, "reference")) return false;
      // Only strings read before this point are in the list, so forward references fail. After a
      // string "a" with id 3, the bytes 09 03 00 00 00 give "a" again.
      for (const auto& [id, text] : strings_)
        if (id == ref) {
          s = text;
          return true;
        }
      return r_.Fail("reference to object " + std::to_string(ref) + ", which is not an earlier string");
    }
    if (kind != kBinaryObjectString)
      return r_.Fail("record type " + std::to_string(kind) + " where a string member was expected");
    std::int32_t id;
    if (!r_.Id(id, "object id")) return false;
    // The root's id is taken from the start but is not in strings_, so the duplicate search below
    // would not notice it.
    if (id == rootId_) return r_.Fail("string reuses the root's object id " + std::to_string(id));
    for (const auto& known : strings_)
      if (known.first == id) return r_.Fail("object id " + std::to_string(id) + " is used twice");
    if (!r_.String(s)) return false;
    strings_.emplace_back(id, s);
    return true;
  }

  struct Library_ {
    std::int32_t id = 0;
    std::string name;
  };

  Reader r_;
  const ClassLookup& classes_;
  std::int32_t rootId_ = 0;
  std::optional<Library_> library_;
  std::vector<std::pair<std::int32_t, std::string>> strings_;
};

}  // namespace

const char* TypeName(MemberType type) {
  switch (type) {
    case MemberType::Int32:
      return "System.Int32";
    case MemberType::String:
      return "System.String";
    case MemberType::Boolean:
      return "System.Boolean";
    case MemberType::Single:
      return "System.Single";
    case MemberType::Double:
      return "System.Double";
  }
  // Reached only for a number outside the enumerators, which a cast can produce.
  return "?";
}

std::string DescribeType(const Value& value) {
  if (const auto* rec = std::get_if<Record>(&value)) return rec->className;
  // With records handled above, the index is 0 to 4 and lines up with MemberType: a float has
  // index 3, which is Single.
  return TypeName(static_cast<MemberType>(value.index()));
}

// The header takes 17 bytes and the end record 1. A root string "ab" adds 1 + 4 + 1 + 2 = 8
// between them, 26 in all.
std::vector<std::uint8_t> Encode(const Value& value) {
  Writer w;
  w.U8(kSerializedStreamHeader);
  w.I32(kRootId);
  w.I32(-1);  // header id: no remoting headers
  w.I32(1);   // major version
  w.I32(0);   // minor version
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The choice must be made at compile time, as MemberValue cannot be built from a Record.
        if constexpr (std::is_same_v<T, Record>) {
          WriteRecord(w, v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          w.U8(kBinaryObjectString);
          w.I32(kRootId);
          w.String(v);
        } else {
          WriteBoxed(w, MemberValue(v));
        }
      },
      value);
  w.U8(kMessageEnd);
  return w.Take();
}

DecodeResult Decode(std::span<const std::uint8_t> bytes, const ClassLookup& classes) {
  // The limit itself is allowed: 1048576 bytes are read, one more is refused before a Decoder
  // exists.
  if (bytes.size() > kMaxStreamBytes)
    return {std::nullopt, "stream of " + std::to_string(bytes.size()) + " bytes is above the " +
                              std::to_string(kMaxStreamBytes) + "-byte limit"};
  return Decoder(bytes, classes).Run();
}

}  // namespace nrbf

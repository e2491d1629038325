// The MS-NRBF writer and reader: exact bytes of every kind of stored value,
// and refusal of everything the store does not write.
#include "packages/tech/Nrbf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "packages/tech/BinaryTestSupport.h"

using namespace binary_test;
using nrbf::MemberType;

namespace {

// Member order, names and types mirror the hand-written bytes of kSaveSlot: the binary types 01 00
// 00 00 00 01 mark name and tag as strings, and 08 0B 01 06 type the four primitives between them.
// A change here has to be matched in kSaveSlot, SlotRecord and the registration of SaveSlot, or
// the record cases stop decoding.
const nrbf::ClassLayout kSlotLayout{"Backspin.SaveSlot",
                                    "Backspin",
                                    {{"name", MemberType::String},
                                     {"level", MemberType::Int32},
                                     {"best", MemberType::Single},
                                     {"vip", MemberType::Boolean},
                                     {"seconds", MemberType::Double},
                                     {"tag", MemberType::String}}};

// A class with no members at all. SlotOnly accepts it as well, despite its name.
const nrbf::ClassLayout kEmptyLayout{"Backspin.Empty", "Backspin", {}};

// The classes the fuzz target allows, too.
const nrbf::ClassLayout* SlotOnly(std::string_view cls, std::string_view lib) {
  // Class and library name must both match, so a known class name under a different library is
  // refused. The "class from another assembly" case depends on this.
  for (const auto* layout : {&kSlotLayout, &kEmptyLayout})
    if (cls == layout->className && lib == layout->libraryName) return layout;
  // Null means the class is not allowed; the reader then reports that it is not a saved record
  // type. The pointers returned above stay valid because the layouts live at namespace scope.
  return nullptr;
}

// Only the two strings vary, as they are what the shared and null string test changes. The fixed
// numbers equal those in kSaveSlot, and their exact C++ types select the alternative held by each
// member value.
nrbf::Record SlotRecord(std::string name, std::string tag) {
  return nrbf::Record{"Backspin.SaveSlot",
                      "Backspin",
                      {{"name", std::move(name)},
                       {"level", std::int32_t{7}},
                       {"best", 1.5f},
                       {"vip", true},
                       {"seconds", 0.1},
                       {"tag", std::move(tag)}}};
}

// Hex drops white space, so spacing inside the pieces matters to Replace but not to the decoded
// bytes.
nrbf::DecodeResult DecodeHex(const std::string& hex) { return nrbf::Decode(Hex(hex), SlotOnly); }

// Changes the first occurrence only, and works on the text, so `from` must be spelled with the
// same spaces and letter case as the stream. If it does not occur, find gives npos and
// std::string::replace throws, which fails the test instead of quietly checking an unchanged
// stream.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}

// One value and its expected stream, used in both directions by the golden test and as raw
// material for the cuts and flips.
struct Golden {
  const char* name;
  nrbf::Value value;
  std::string bytes;
};

// Numbers are little-endian: -123456 is 0xFFFE1DC0 and appears as C01DFEFF, and 1.5f is 0x3FC00000
// and appears as 0000C03F. The byte before each name is its length, such as 0C for the 12
// characters of System.Int32.
std::vector<Golden> Goldens() {
  return {
      {"int", std::int32_t{5}, kInt5},
      {"negative_int", std::int32_t{-123456},
       kHeader + "04 01000000 0C 53797374656D2E496E743332 01000000 07 6D5F76616C7565 00 08 C01DFEFF 0B"},
      {"empty_string", std::string(), kHeader + "06 01000000 00 0B"},
      // "é€" is five bytes of UTF-8; the prefix counts bytes, not characters.
      {"non_ascii_string", std::string("\xC3\xA9\xE2\x82\xAC"), kHeader + "06 01000000 05 C3A9E282AC 0B"},
      {"bool", true, kHeader + "04 01000000 0E 53797374656D2E426F6F6C65616E 01000000 07 6D5F76616C7565 00 01 01 0B"},
      {"float", 1.5f,
       kHeader + "04 01000000 0D 53797374656D2E53696E676C65 01000000 07 6D5F76616C7565 00 0B 0000C03F 0B"},
      {"double", 0.1,
       kHeader + "04 01000000 0D 53797374656D2E446F75626C65 01000000 07 6D5F76616C7565 00 06 9A9999999999B93F 0B"},
      {"record", SlotRecord("Ana", ""), kSaveSlot},
  };
}

TEST(NrbfGolden, EachKindIsWrittenInTheStandardFormAndReadBack) {
  for (const auto& g : Goldens()) {
    SCOPED_TRACE(g.name);
    // Both sides go through ToHex, so a failure prints readable bytes and the spacing of the
    // constants does not count.
    EXPECT_EQ(ToHex(nrbf::Encode(g.value)), ToHex(Hex(g.bytes)));
    // Decodes the hand-written bytes, not the writer's output, so an error shared by writer and
    // reader cannot cancel itself out.
    nrbf::DecodeResult back = DecodeHex(g.bytes);
    ASSERT_TRUE(back.value) << back.error;
    EXPECT_EQ(*back.value, g.value);
  }
}

// The length prefix takes 7 bits a byte, low group first: 128 bytes and more
// need a second byte, 16384 and more a third.
TEST(NrbfGolden, LongStringsCarryAMultiByteLengthPrefix) {
  struct Case {
    std::size_t length;
    std::string prefix;
  };
  // The lengths sit on both sides of each step. For 300 the low seven bits are 0x2C, written as AC
  // with the continuation bit set, and 300 >> 7 leaves 02.
  for (const Case& c :
       {Case{127, "7F"}, Case{128, "80 01"}, Case{300, "AC 02"}, Case{16383, "FF 7F"}, Case{16384, "80 80 01"}}) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'q');
    std::vector<std::uint8_t> bytes = nrbf::Encode(text);
    std::vector<std::uint8_t> expected = Hex(kHeader + "06 01000000" + c.prefix);
    expected.insert(expected.end(), text.begin(), text.end());
    expected.push_back(0x0B);
    EXPECT_EQ(bytes, expected);
    // No class lookup is passed, since a plain string stream names no class.
    nrbf::DecodeResult back = nrbf::Decode(bytes);
    ASSERT_TRUE(back.value) << back.error;
    EXPECT_EQ(std::get<std::string>(*back.value), text);
  }
}

TEST(NrbfGolden, ExtremeNumbersSurviveBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const nrbf::Value& v :
       {nrbf::Value(std::numeric_limits<std::int32_t>::min()), nrbf::Value(std::numeric_limits<std::int32_t>::max()),
        nrbf::Value(-0.0f), nrbf::Value(std::numeric_limits<float>::infinity()), nrbf::Value(nan),
        nrbf::Value(std::numeric_limits<double>::denorm_min()), nrbf::Value(false)}) {
    std::vector<std::uint8_t> bytes = nrbf::Encode(v);
    nrbf::DecodeResult back = nrbf::Decode(bytes);
    ASSERT_TRUE(back.value) << back.error;
    // Compares encodings, not values: NaN is unequal to itself, and -0.0f equals 0.0f, so == would
    // fail on the first and miss a lost sign on the second.
    EXPECT_EQ(nrbf::Encode(*back.value), bytes);
  }
}

// What another writer of the format may put in a record: a member string
// given as a reference to an equal string written before, or a null string.
TEST(NrbfReader, AcceptsSharedAndNullStringMembers) {
  // The tag's own empty string record (id 4) becomes a reference to id 3, the name, so tag must
  // read back as "Ana".
  nrbf::DecodeResult back = DecodeHex(Replace(kSaveSlot, "06 04000000 00", "09 03000000"));
  ASSERT_TRUE(back.value) << back.error;
  EXPECT_EQ(*back.value, nrbf::Value(SlotRecord("Ana", "Ana")));

  // A null name reads back as an empty string; the record keeps no difference between the two.
  back = DecodeHex(Replace(kSaveSlot, "06 03000000 03 416E61", "0A"));
  ASSERT_TRUE(back.value) << back.error;
  EXPECT_EQ(*back.value, nrbf::Value(SlotRecord("", "")));
}

// A boxed primitive with every part spelled out, to make near-valid lookalikes.
std::string Boxed(const std::string& classHex, const std::string& count, const std::string& member,
                  const std::string& binaryType, const std::string& primitive, const std::string& value) {
  // The pieces follow stream order, so a case can spoil one of them while the rest stays well
  // formed.
  return kHeader + "04 01000000 " + classHex + " " + count + " " + member + " " + binaryType + " " + primitive + " " +
         value + " 0B";
}
// Length prefix 12, then "System.Int32".
const std::string kInt32Name = "0C 53797374656D2E496E743332";
// Length prefix 7, then "m_value".
const std::string kValueName = "07 6D5F76616C7565";

TEST(NrbfReader, RefusesEverythingItDoesNotWrite) {
  // `error` is a fragment of the reader's message. Matching it shows that the stream was refused
  // for the intended reason and not for some earlier slip in the hex.
  struct Case {
    const char* what;
    std::string hex;
    const char* error;
  };
  // Must match the start of the class record in kSaveSlot character for character, because the
  // "second library" case searches for it and inserts another library record before it.
  const std::string slotClassHeader = "05 01000000 11 4261636B7370696E2E53617665536C6F74";
  // Most record cases alter one spot of kSaveSlot: "unknown class" turns the final t (74) into u
  // (75). In "string longer than the file" the prefix FFFFFFFF07 announces 2147483647 bytes while
  // a single one follows.
  const std::vector<Case> cases = {
      {"empty file", "", "ends early"},
      {"header only", kHeader, "ends early"},
      {"no header", "06 01000000 00 0B", "not a serialization header"},
      {"other version", "00 01000000 FFFFFFFF 02000000 00000000 06 01000000 00 0B", "format version 2.0"},
      {"root id zero", "00 00000000 FFFFFFFF 01000000 00000000 06 00000000 00 0B", "not a positive id"},
      {"root id differs", kHeader + "06 02000000 00 0B", "differs from the header"},
      {"array record", kHeader + "07 01000000 00 01000000 00000000 08 0B", "record type 7 is not accepted"},
      {"method call", kHeader + "15 00000000 0B", "record type 21 is not accepted"},
      {"class by id", kHeader + "01 01000000 02000000 05000000 0B", "record type 1 is not accepted"},
      {"other system class",
       Boxed("0C 53797374656D2E496E743634", "01000000", kValueName, "00", "09", "0500000000000000"),
       "\"System.Int64\" is not accepted"},
      {"two members", Boxed(kInt32Name, "02000000", kValueName, "00", "08", "05000000"), "has 2 members, 1 expected"},
      {"negative member count", Boxed(kInt32Name, "FFFFFFFF", kValueName, "00", "08", "05000000"), "has -1 members"},
      {"huge member count", Boxed(kInt32Name, "FFFFFF7F", kValueName, "00", "08", "05000000"),
       "has 2147483647 members"},
      {"other member name", Boxed(kInt32Name, "01000000", "05 76616C7565", "00", "08", "05000000"),
       "member \"value\" where \"m_value\""},
      {"member as object", Boxed(kInt32Name, "01000000", kValueName, "02", "08", "05000000"), "binary type 2"},
      {"primitive type differs", Boxed(kInt32Name, "01000000", kValueName, "00", "0B", "05000000"),
       "primitive type 11, 8 (System.Int32) expected"},
      {"bool neither 0 nor 1", Boxed("0E 53797374656D2E426F6F6C65616E", "01000000", kValueName, "00", "01", "02"),
       "neither 0 nor 1"},
      {"string longer than the file", kHeader + "06 01000000 FFFFFFFF07 61 0B", "runs past the end"},
      {"six-byte length prefix", kHeader + "06 01000000 8080808080 01 0B", "longer than five bytes"},
      {"value cut short", Boxed(kInt32Name, "01000000", kValueName, "00", "08", "0500"), "ends early"},
      {"no message end", kHeader + "06 01000000 00", "ends early"},
      {"other end record", kHeader + "06 01000000 00 0C", "expected the message end"},
      {"bytes after the end", kHeader + "06 01000000 00 0B 00", "1 bytes follow the message end"},
      {"record without library", Replace(kSaveSlot, "0C 02000000 08 4261636B7370696E ", ""),
       "comes without its library"},
      {"unknown class", Replace(kSaveSlot, "53617665536C6F74", "53617665536C6F75"),
       "\"Backspin.SaveSlou\" of \"Backspin\" is not a saved record type"},
      {"class from another assembly", Replace(kSaveSlot, "08 4261636B7370696E ", "08 4261636B7370696F "),
       "is not a saved record type"},
      {"member of another type", Replace(kSaveSlot, "01 00 00 00 00 01", "01 01 00 00 00 01"),
       "member \"level\" has binary type 1, 0 expected"},
      {"other library id", Replace(kSaveSlot, "08 0B 01 06 02000000", "08 0B 01 06 05000000"), "refers to library 5"},
      {"second library", Replace(kSaveSlot, slotClassHeader, "0C 05000000 00 " + slotClassHeader),
       "more than one library"},
      {"dangling reference", Replace(kSaveSlot, "06 04000000 00", "09 09000000"), "not an earlier string"},
      {"string id used twice", Replace(kSaveSlot, "06 04000000 00", "06 03000000 00"), "used twice"},
      {"string reuses the root id", Replace(kSaveSlot, "06 04000000 00", "06 01000000 00"), "reuses the root"},
      {"member string as a number", Replace(kSaveSlot, "06 04000000 00", "08 08 05000000"),
       "record type 8 where a string member"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nrbf::DecodeResult r = DecodeHex(c.hex);
    EXPECT_FALSE(r.value);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST(NrbfReader, RefusesRecordsWhenNoClassIsAllowedAndOversizedStreams) {
  // The stream is valid; it is refused only because no lookup was given to allow its class.
  nrbf::DecodeResult r = nrbf::Decode(Hex(kSaveSlot));
  EXPECT_FALSE(r.value);
  EXPECT_NE(r.error.find("not a saved record type"), std::string::npos) << r.error;

  // The text alone fills the limit, so the header, length prefix and end byte push the stream over
  // it.
  std::vector<std::uint8_t> big = nrbf::Encode(std::string(nrbf::kMaxStreamBytes, 'x'));
  r = nrbf::Decode(big);
  EXPECT_FALSE(r.value);
  EXPECT_NE(r.error.find("limit"), std::string::npos) << r.error;
}

// Every cut of a valid stream is refused; every single-byte change is either
// refused or read as a value that writes and reads back the same.
TEST(NrbfReader, CutsAndFlipsOfValidStreamsAreHandled) {
  for (const auto& g : Goldens()) {
    SCOPED_TRACE(g.name);
    const std::vector<std::uint8_t> bytes = Hex(g.bytes);
    // Stops one short of the full size, as the uncut stream is valid. The cut at 0 covers empty
    // input.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      std::span<const std::uint8_t> cut(bytes.data(), n);
      EXPECT_FALSE(nrbf::Decode(cut, SlotOnly).value) << "cut at " << n;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // The masks flip the lowest bit, the highest bit and all bits: 05 becomes 04, 85 or FA.
      for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
        std::vector<std::uint8_t> changed = bytes;
        changed[i] ^= mask;
        nrbf::DecodeResult r = nrbf::Decode(changed, SlotOnly);
        // A refusal has to carry a message. Acceptance is fine too: flipping the low bit of the
        // stored Int32 5 simply gives 4.
        if (!r.value) {
          EXPECT_FALSE(r.error.empty());
          continue;
        }
        // The changed stream is not compared with the new encoding. What must hold is that the
        // writer's output decodes and encodes to the same bytes again, compared as bytes because a
        // flipped float may be NaN.
        std::vector<std::uint8_t> again = nrbf::Encode(*r.value);
        nrbf::DecodeResult r2 = nrbf::Decode(again, SlotOnly);
        ASSERT_TRUE(r2.value) << r2.error;
        EXPECT_EQ(nrbf::Encode(*r2.value), again);
      }
    }
  }
}

// The fuzzer's seeds must stay valid streams, or it starts from noise.
TEST(NrbfReader, TheFuzzSeedCorpusIsValid) {
  // The corpus is found beside the assets directory: for assets at /src/assets this gives
  // /src/fuzz/corpus.
  const std::filesystem::path corpus = std::filesystem::path(BACKSPIN_SOURCE_ASSETS).parent_path() / "fuzz" / "corpus";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    // Uses the same allow list as the other tests, so a seed holding any class besides the two
    // layouts above fails here. ReadFile gives no bytes for a file it cannot open, which is
    // refused as well.
    nrbf::DecodeResult r = nrbf::Decode(ReadFile(entry.path()), SlotOnly);
    EXPECT_TRUE(r.value) << r.error;
    ++seeds;
  }
  // An empty directory would pass the loop without checking anything.
  EXPECT_GT(seeds, 0);
}

}  // namespace

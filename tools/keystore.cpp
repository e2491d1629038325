// Reads and writes single values of the level variant's key store in a data
// directory, the way the game does (same files, same atomic writes). For
// setting up a moment to look at, e.g. an offline time two hours back:
//
//   ago=$(( ($(date +%s) - 7200) * 10000000 + 116444736000000000 ))
//   keystore --data-dir D set OFFLINETIME_PREF string $ago
//   keystore --data-dir D get CURRENTLEVEL_PREF int
//   keystore --data-dir D delete OFFLINETIME_PREF
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "packages/tech/BinaryPrefs.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace {
// The command line accepts just these names. Set and Get treat whatever they do not test for as a
// double, so a new name here also needs a branch in both.
const std::vector<std::string> kTypes{"int", "string", "bool", "float", "double"};

// The whole text must be a number: "12abc" stops at the a and fails, while "1e3" passes. Empty
// text is tested separately, because there the end pointer also rests on the terminator.
bool Number(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}

// The number is parsed inside the chain of conditions, after string and bool are dealt with, so
// the branches below it can rely on n. Bad input returns 2 before anything is stored.
int Set(const std::string& key, const std::string& type, const std::string& value) {
  double n = 0;
  if (type == "string") {
    BinaryPrefs::SetString(key, value);
  } else if (type == "bool") {
    if (value != "true" && value != "false") {
      std::fprintf(stderr, "keystore: a bool is true or false, got '%s'\n", value.c_str());
      return 2;
    }
    BinaryPrefs::SetBool(key, value == "true");
  } else if (!Number(value, n)) {
    std::fprintf(stderr, "keystore: '%s' is not a number\n", value.c_str());
    return 2;
  } else if (type == "int") {
    // The range is tested before the cast, since converting a double too large for long long is
    // undefined. The last test turns away fractions: 2.5 becomes 2 and differs.
    if (n < -2147483648.0 || n > 2147483647.0 || n != static_cast<double>(static_cast<long long>(n))) {
      std::fprintf(stderr, "keystore: '%s' is not a 32-bit integer\n", value.c_str());
      return 2;
    }
    BinaryPrefs::SetInt(key, static_cast<int>(n));
  } else if (type == "float") {
    BinaryPrefs::SetFloat(key, static_cast<float>(n));
  } else {
    BinaryPrefs::SetDouble(key, n);
  }
  // Saves now, because the process ends right after; the lookup that follows decides the exit
  // code.
  BinaryPrefs::ForceSave();
  return BinaryPrefs::HasKey(key, true) ? 0 : 1;
}

// Messages go to stderr and the value alone to stdout, so a script can capture it. Nine and
// seventeen significant digits are enough to read a float or a double back unchanged.
int Get(const std::string& key, const std::string& type) {
  if (!BinaryPrefs::HasKey(key, true)) {
    std::fprintf(stderr, "keystore: no value saved on '%s'\n", key.c_str());
    return 1;
  }
  if (type == "string")
    std::printf("%s\n", BinaryPrefs::GetString(key).c_str());
  else if (type == "int")
    std::printf("%d\n", BinaryPrefs::GetInt(key));
  else if (type == "bool")
    std::printf("%s\n", BinaryPrefs::GetBool(key) ? "true" : "false");
  else if (type == "float")
    std::printf("%.9g\n", static_cast<double>(BinaryPrefs::GetFloat(key)));
  else
    std::printf("%.17g\n", BinaryPrefs::GetDouble(key));
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Reads and writes values of the key store in a data directory."};
  std::string dataDir, key, type, value;
  cli.add_option("--data-dir", dataDir, "Directory of the saved data")->required();
  // Exactly one subcommand is parsed, which is why all three can share the same key, type and
  // value variables.
  cli.require_subcommand(1);
  auto* set = cli.add_subcommand("set", "Store KEY as TYPE VALUE");
  set->add_option("key", key)->required();
  set->add_option("type", type)->required()->check(CLI::IsMember(kTypes));
  set->add_option("value", value)->required();
  auto* get = cli.add_subcommand("get", "Print the value of KEY read as TYPE");
  get->add_option("key", key)->required();
  get->add_option("type", type)->required()->check(CLI::IsMember(kTypes));
  auto* del = cli.add_subcommand("delete", "Remove KEY");
  del->add_option("key", key)->required();
  CLI11_PARSE(cli, argc, argv);

  Log::SetVerbose(false);
  // Has to come before the first access to the store, which would otherwise look in another
  // directory.
  Application::SetPersistentDataPath(dataDir);
  if (*set) return Set(key, type, value);
  if (*get) return Get(key, type);
  BinaryPrefs::DeleteKey(key);
  return 0;
}

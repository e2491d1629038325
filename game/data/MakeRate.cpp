/*
 * Collects shots from classic match reports and shows how often they go in by accuracy. Add takes
 * one JSON report and files its shots into fixed bands, which Table prints; Range counts again
 * from the stored shots, so its limits need not match the bands.
 */
#include "game/data/MakeRate.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

MakeRate::MakeRate() {
  // Bands include their low edge but not the high one, so the last edge lies just above 1 to take
  // in an accuracy of exactly 1.0.
  const float edges[] = {0.0f, 0.5f, 0.7f, 0.8f, 0.9f, 0.95f, 0.99f, 1.0001f};
  for (std::size_t i = 0; i + 1 < std::size(edges); ++i) bands.push_back({edges[i], edges[i + 1], 0, 0});
}

bool MakeRate::Add(const std::string& line) {
  nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object() || j.value("variant", "") != "classic" || !j.contains("balls") ||
      !j["balls"].is_array()) {
    Log::Warning("MakeRate: not a classic match report: " + line.substr(0, 80));
    return false;
  }
  ++matches;
  totalScore += j.value("score", 0);
  for (const auto& b : j["balls"]) {
    if (!b.is_object()) continue;
    // A ball without these fields counts as a miss at accuracy 0, in the first band.
    Shot s{b.value("accuracy", 0.0f), b.value("made", false)};
    shots_.push_back(s);
    for (auto& band : bands)
      if (s.accuracy >= band.low && s.accuracy < band.high) {
        ++band.shots;
        band.makes += s.made ? 1 : 0;
      }
  }
  return true;
}

MakeRate::Band MakeRate::Range(float low, float high) const {
  Band out{low, high, 0, 0};
  for (const Shot& s : shots_)
    if (s.accuracy >= low && s.accuracy < high) {
      ++out.shots;
      out.makes += s.made ? 1 : 0;
    }
  return out;
}

std::string MakeRate::Table() const {
  std::string out;
  char line[160];
  std::snprintf(line, sizeof line, "matches %d, mean score %.2f\n", matches, static_cast<double>(meanScore()));
  out += line;
  out += "accuracy      shots  makes  rate\n";
  for (const auto& b : bands) {
    // The last band's edge is printed as 1.00.
    std::snprintf(line, sizeof line, "%.2f - %.2f  %6d %6d  %5.1f%%\n", static_cast<double>(b.low),
                  static_cast<double>(std::min(b.high, 1.0f)), b.shots, b.makes, static_cast<double>(b.rate()) * 100.0);
    out += line;
  }
  return out;
}

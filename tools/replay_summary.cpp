// Reads a replay file without running it and says what is in it: who recorded
// it with which choices, the saved data it starts from, how many frames,
// presses and shots, how the run ended, and the report lines it printed.
//
//   replay_summary FILE            the summary
//   replay_summary FILE --events   and every press, release and note by frame and time
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "platform/replay/ReplayFile.h"

// Loads one recording and prints a summary in a single forward pass, without running the game.
// Header details come straight from the loaded recording, then the frame loop builds the totals,
// and the output stored after the last frame is added before the totals are printed. The frame
// loop and the output counter share the running time, so frames must be visited in order. With the
// events flag, lines are printed during the pass and so appear above the totals. A failed load
// returns 2.
int main(int argc, char** argv) {
  std::string path;
  bool events = false;
  CLI::App cli{"Summary of a backspin replay file"};
  cli.add_option("file", path, "The replay file")->required();
  cli.add_flag("--events", events, "List every press, release and note with its frame and run time");
  // The macro returns from main on bad arguments or a help request, so nothing below runs without
  // a path.
  CLI11_PARSE(cli, argc, argv);

  std::string error;
  auto rec = Recording::Load(path, error);
  if (!rec) {
    std::fprintf(stderr, "replay_summary: %s: %s\n", path.c_str(), error.c_str());
    return 2;
  }
  std::printf("%s: replay version %d, recorded by %s\n", path.c_str(), Recording::kVersion, rec->game.c_str());
  std::printf("choices:");
  for (const auto& [k, v] : rec->choices)
    if (!v.empty()) std::printf(" %s=%s", k.c_str(), v.c_str());
  std::printf("\nscreen: %dx%d\n", rec->screen.first, rec->screen.second);
  std::printf("saved data: %zu file(s)", rec->files.size());
  for (const auto& f : rec->files) std::printf(" %s (%zu bytes)", f.name.c_str(), f.bytes.size());
  std::printf("\n");

  double seconds = 0;
  long presses = 0, releases = 0, moves = 0, focus = 0, scrolls = 0, checksums = 0, clock = 0;
  long shots = 0, refused = 0;
  std::vector<std::string> reports;
  // Captures the running time by reference, so each printed line carries the time reached when
  // this is called. Report texts are held back and printed last.
  auto count = [&](const std::vector<ReplayOutput>& out, std::int64_t frame) {
    for (const auto& o : out) {
      if (o.kind == "report") reports.push_back(o.text);
      shots += o.kind == "shot";
      refused += o.kind == "refused";
      if (events && o.kind != "report")
        std::printf("  frame %lld  %8.3f s  %s %s\n", static_cast<long long>(frame), seconds, o.kind.c_str(),
                    o.text.c_str());
    }
  };
  if (events) std::printf("events:\n");
  for (const auto& f : rec->frames) {
    clock += static_cast<long>(f.clock.size());
    // Anything that isn't a focus event counts as a scroll, so a new kind would need its own case
    // here.
    for (const auto& e : f.pre) (e.kind == ReplayPreEvent::Kind::Focus ? focus : scrolls)++;
    // Advances before this entry's events print, so they show the time at its end. A dt of 0.02
    // with repeat 3 adds 0.06 s; index 0 adds nothing.
    if (f.index > 0) seconds += static_cast<double>(f.dt) * static_cast<double>(f.repeat);
    for (const auto& e : f.input) {
      if (e.kind == ReplayPointer::Kind::Press) ++presses;
      if (e.kind == ReplayPointer::Kind::Release) ++releases;
      if (e.kind == ReplayPointer::Kind::Move) ++moves;
      if (events && e.kind != ReplayPointer::Kind::Move)
        std::printf("  frame %lld  %8.3f s  %s at %.1f, %.1f\n", static_cast<long long>(f.index), seconds,
                    e.kind == ReplayPointer::Kind::Press ? "press" : "release", e.x, e.y);
    }
    count(f.out, f.index);
    checksums += f.checksum ? 1 : 0;
  }
  // Output and clock readings from the end sit outside the frames and would otherwise be missing
  // from the totals.
  count(rec->endOut, rec->frameCount());
  clock += static_cast<long>(rec->endClock.size());
  std::printf("frames: %lld (%.1f s of run time), ended: %s\n", static_cast<long long>(rec->frameCount()), seconds,
              rec->end.c_str());
  std::printf("input: %ld presses, %ld releases, %ld moves, %ld focus changes, %ld scrolls\n", presses, releases, moves,
              focus, scrolls);
  std::printf("shots: %ld counted, %ld refused\n", shots, refused);
  std::printf("checks: %ld state checksums, %ld clock readings\n", checksums, clock);
  std::printf("report: %zu line(s)\n", reports.size());
  for (const auto& r : reports) std::printf("%s\n", r.c_str());
  return 0;
}

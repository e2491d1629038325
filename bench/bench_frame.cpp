// One frame of the RenderTest scene at 540 × 960:
//   BM_BuildFrame      the CPU half alone (culling, sorting, particle and widget quads)
//   BM_BuildAndSubmit  CPU time to build the frame and issue its GL calls
//   BM_PlayedFrame     CPU time of a whole game-loop frame of the running scene
//   BM_SoftwareFrame   the whole frame drawn by the GL driver (glFinish), which
//                      here is Mesa's software rasteriser
// Runs inside an offscreen SDL/EGL context: no X server needed.
// `bench_frame --scene Classic` (or Levels) measures a scene of the game.
// `--software-frames N` draws N full-size frames and no benchmark, for counting
// instructions (valgrind --tool=callgrind, two values of N).
// With GALLIUM_NOOP=1 Mesa draws nothing: BM_BuildAndSubmit is then the cost of
// building the frame and handing it to a driver, without the software
// rasteriser's geometry stage that otherwise runs on this thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "game/scenes/GameScenes.h"
#include "platform/app/Runtime.h"
#include "platform/app/WindowedRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/GL.h"
#include "platform/render/Renderer.h"
#include "support/RenderTestScene.h"

namespace {
FrameData frame;

void BM_BuildFrame(benchmark::State& state) {
  for (auto _ : state) {
    Renderer::BuildFrame(frame);
    benchmark::DoNotOptimize(frame.ui.vertices.data());
  }
  state.counters["draws"] = static_cast<double>(frame.drawCount());
  state.counters["ui_quads"] = frame.ui.quadCount();
  state.counters["ui_batches"] = static_cast<double>(frame.ui.batches.size());
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Timed by this thread's CPU clock: the software driver's worker threads
// (the GPU here) and waiting for them are not the frame's CPU cost.
// Argument: the 3D pass's size in percent of the window (50 is what a window
// on a software rasteriser uses).
void BM_BuildAndSubmit(benchmark::State& state) {
  Renderer::set_renderScale(static_cast<float>(state.range(0)) / 100.0f);
  for (auto _ : state) {
    double start = ThreadSeconds();
    Renderer::BuildFrame(frame);
    Renderer::Submit(frame);
    gl::Flush();
    state.SetIterationTime(ThreadSeconds() - start);
    gl::Finish();
  }
  state.counters["gl_draw_calls"] = Renderer::stats().drawCalls;
  state.counters["triangles"] = Renderer::stats().triangles;
}
BENCHMARK(BM_BuildAndSubmit)
    ->ArgName("scale")
    ->Arg(100)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A whole frame of the running scene as the game loop makes it: game
// logic, physics, animation, then the frame built and submitted (the engine
// renders in its own frame stage), on this thread's CPU clock. The scene keeps
// playing from one iteration to the next, so shooters animate and balls fly.
void BM_PlayedFrame(benchmark::State& state) {
  Renderer::set_renderScale(0.5f);
  for (auto _ : state) {
    double start = ThreadSeconds();
    Engine::Tick(1.0f / 60.0f);
    gl::Flush();
    state.SetIterationTime(ThreadSeconds() - start);
    gl::Finish();
  }
  state.counters["gl_draw_calls"] = Renderer::stats().drawCalls;
}
BENCHMARK(BM_PlayedFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SoftwareFrame(benchmark::State& state) {
  Renderer::set_renderScale(static_cast<float>(state.range(0)) / 100.0f);
  for (auto _ : state) {
    Renderer::BuildFrame(frame);
    Renderer::Submit(frame);
    gl::Finish();
  }
}
BENCHMARK(BM_SoftwareFrame)
    ->ArgName("scale")
    ->Arg(100)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // --scene NAME measures a scene of the game instead of the test scene.
  std::string sceneName = RenderTestScene::kName;
  // --software-frames N draws N whole frames at full size after the warm-up
  // instead of the benchmarks: two counts under callgrind give a frame's
  // instructions (their difference over the frames between).
  int softwareFrames = -1;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--scene") sceneName = argv[i + 1];
    if (std::string(argv[i]) == "--software-frames") softwareFrames = std::max(0, std::atoi(argv[i + 1]));
  }
  Log::SetVerbose(false);
  Runtime::Init();
  RenderTestScene::Register();
  GameScenes::RegisterAll();
  if (!SceneManager::LoadSceneNow(sceneName)) return 1;
  WindowOptions o;
  o.offscreen = true;
  o.audio = false;
  o.vsync = false;
  o.maxFrames = 30;  // particles in flight, text atlas filled
  int frames = 0;
  int rc = RunWindowed(o, [&] {
    if (++frames != o.maxFrames) return;
    if (softwareFrames < 0) {
      benchmark::RunSpecifiedBenchmarks();
      return;
    }
    Renderer::set_renderScale(1.0f);
    for (int i = 0; i < softwareFrames; ++i) {
      Renderer::BuildFrame(frame);
      Renderer::Submit(frame);
      gl::Finish();
    }
  });
  if (rc != 0) std::fprintf(stderr, "bench_frame: no offscreen GL context\n");
  benchmark::Shutdown();
  return rc;
}

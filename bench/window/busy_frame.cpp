// The CPU cost of one busy frame of the windowed game: the real scene drawn by the game's window renderer
// (in software, on SDL's offscreen video driver, 540 x 960 unless told otherwise), with a full grid
// of twelve plants of mixed levels, thirty zombies walking, about a hundred bullets in the air and a coin
// fly-in always under way. Times update + draw + present per frame in process CPU and wall time, then the
// same frames with drawing off, so the draw's share shows.
// Usage: sproutwall_busy_frame [--frames N] [--warmup N] [--size WxH] [--screenshot FILE.png] [--display]
// (--display: a real window on $DISPLAY instead of SDL's offscreen driver.)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "art/skeleton_art_layer.h"
#include "art/sprite_art.h"
#include "battlefield/bullet.h"
#include "battlefield/enemy_controller.h"
#include "battlefield/gameplay_controller.h"
#include "battlefield/plant_controller.h"
#include "battlefield/spawnable_item.h"
#include "bench/play_until_gameplay.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/game_prefs.h"
#include "engine/input/event_system.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/platform_sdl/sdl_renderer.h"
#include "engine/platform_sdl/sdl_window.h"
#include "engine/render/render_system.h"
#include "engine/time.h"
#include "engine/virtual_wall_clock.h"
#include "player/data_manager.h"
#include "player/format_constants.h"
#include "player/game_data_json.h"
#include "scenes/game_scenes.h"
#include "shell/smart_pool.h"
#include "tables/balance_documents.h"
#include "ui/ui_controller.h"

namespace {

double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
double WallMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Pooled objects wait inactive; only the ones in play count.
template <class T>
size_t CountActive(Engine& engine) {
  size_t n = 0;
  for (T* c : engine.FindObjectsOfType<T>())
    if (c->gameObject().activeInHierarchy()) ++n;
  return n;
}

struct Summary {
  double mean = 0, median = 0, p95 = 0;
};
Summary Summarise(std::vector<double> v) {
  Summary s;
  if (v.empty()) return s;
  for (double x : v) s.mean += x;
  s.mean /= static_cast<double>(v.size());
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  s.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
  return s;
}

// A veteran past the tutorial with every slot open, so no guide or lock covers the grid.
void SeedVeteran() {
  GameData gd;
  gd.Gold = 1e6;
  gd.DoneHardTut = true;
  gd.SlotUnlockedCount = 12;
  gd.CurrentStage = 24;  // zombies of many looks
  gd.LastOnlineDay = DateTime::Now().DayOfYear();
  for (int id : {0, 1, 8, 2, 3}) gd.DailyMission.emplace_back(id);
  GamePrefs::SetString(Constants::PP_PLAYER_DATA,
                       WriteGameData(gd, BuiltinBalanceDocuments().DailyMissionData));
  GamePrefs::SetInt(Constants::PP_NEW_USER_LAB, 1);
}

class BusyField {
 public:
  explicit BusyField(GameplayController& field) : field_(field) {}

  void Populate() {
    field_.CSpawnEnemy.Stop();
    field_.didShowGameOver = true;  // a zombie at the gate ends nothing here
    // One plant from each band and a few steps within them; slowish bullets keep about a hundred in the air.
    constexpr int kLevels[12] = {0, 7, 12, 19, 24, 33, 38, 45, 51, 58, 63, 69};
    for (int i = 0; i < 12; ++i)
      if (PlantController* plant = field_.AddPlant(PlantShowUpType::Straight, kLevels[i], i, false))
        plant->SpeedBullet = 1.4f;
  }
  // Zombies that reached the end of the path go back to the pool; new ones come every half second
  // until thirty are on the way, so they spread along the path as they would in play.
  void TopUp(int frame) {
    auto& live = field_.CurrentEnemySpawned;
    for (size_t i = 0; i < live.size();) {
      if (!live[i]->TMove.IsActive()) {
        Quorvane::Tools::SmartPool::Instance()->Despawn(&live[i]->gameObject());
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    if (live.size() < 30 && frame % 30 == 0) {
      field_.SpawnEnemy(spawned_++ % 10 == 9 ? EnemyType::MiniBoss : EnemyType::Enemy);
      live.back()->HP = 1e300;  // never dies while measured
    }
  }
  // Gold as a kill pays it, with the coins flying to the counter.
  void Coins(int frame) {
    auto* ui = UIController::Instance();
    const auto& live = field_.CurrentEnemySpawned;
    if (!ui || live.empty()) return;
    const Vector3 at = live[static_cast<size_t>(frame) % live.size()]->transform().position();
    ui->AddGold(25, at, true, true, at);
  }

 private:
  GameplayController& field_;
  int spawned_ = 0;
};

int Fail(const char* what) {
  std::fprintf(stderr, "busy_frame: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600, warmup = 900, width = 540, height = 960;
  std::string screenshot;
  bool display = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--display") {
      display = true;
    } else if (arg == "--frames" && value) {
      frames = std::max(1, std::atoi(value)), ++i;
    } else if (arg == "--warmup" && value) {
      warmup = std::max(0, std::atoi(value)), ++i;
    } else if (arg == "--size" && value) {
      std::sscanf(value, "%dx%d", &width, &height), ++i;
    } else if (arg == "--screenshot" && value) {
      screenshot = value, ++i;
    } else {
      return Fail(
          "usage: sproutwall_busy_frame [--frames N] [--warmup N] [--size WxH] [--screenshot FILE] "
          "[--display]");
    }
  }
  Logging::SetStderr(false);

  SdlWindowOptions windowOptions;
  // On a display the frame goes out through the X server like the game's; software all the same.
  windowOptions.offscreen = !display;
  if (display) setenv("SPROUTWALL_RENDERER", "software", 0);
  windowOptions.audio = false;
  windowOptions.width = width;
  windowOptions.height = height;
  std::unique_ptr<SdlWindow> window;
  try {
    window = std::make_unique<SdlWindow>(windowOptions);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  EngineOptions engineOptions;
  engineOptions.clock = std::make_unique<VirtualClock>(1.0 / 60.0);
  Engine engine(std::move(engineOptions));
  ScopedVirtualWallClock calendar(DateTime(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc));
  try {
    window->Attach(engine);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // The window trembles on a vibration for a stretch of wall time: off, so runs draw the same frames.
  Platform::SetVibrationHandler([](int) {});
  // As the window runner starts the game.
  window->renderer()->SetTexturePainter(&Art::DrawSprite);
  InstallGame(engine);
  SeedVeteran();
  engine.GetService<EventSystem>();
  if (!engine.Scenes().LoadSceneNow(kFirstScene)) return Fail("the first scene did not load");
  InstallSkeletonArt(engine);
  if (!PlayUntilGameplay(engine)) return Fail("the gameplay scene never loaded");
  for (int i = 0; i < 60; ++i) engine.RunFrame();  // the stage is under way
  GameplayController* field = GameplayController::Instance();
  if (!field || field->GridPlants.size() != 12) return Fail("no battlefield with twelve slots");

  BusyField busy(*field);
  busy.Populate();
  auto step = [&](int frame) {
    busy.TopUp(frame);
    if (frame % 40 == 0) busy.Coins(frame);
  };
  const long rssBefore = ResidentKb();
  for (int i = 0; i < warmup; ++i) {
    step(i);
    window->PumpEvents(engine);
    engine.RunFrame();
  }

  RenderSystem& render = engine.GetService<RenderSystem>();
  size_t bulletSum = 0, coinSum = 0, zombieSum = 0, samples = 0;
  auto measure = [&](bool draw, int first, std::vector<double>& cpu, std::vector<double>& wall) {
    render.enabled = draw;
    for (int i = 0; i < frames; ++i) {
      step(first + i);
      const double c0 = CpuMs(), w0 = WallMs();
      window->PumpEvents(engine);
      engine.RunFrame();
      cpu.push_back(CpuMs() - c0);
      wall.push_back(WallMs() - w0);
      if (draw && i % 30 == 0) {
        bulletSum += CountActive<Bullet>(engine), coinSum += CountActive<SpawnableItem>(engine);
        zombieSum += field->CurrentEnemySpawned.size(), ++samples;
      }
    }
    render.enabled = true;
  };
  std::vector<double> cpu, wall, cpuNoDraw, wallNoDraw;
  const SoftRenderer::Stats start = window->renderer()->stats();
  measure(true, warmup, cpu, wall);
  const long rssAfter = ResidentKb();
  const SoftRenderer::Stats kept = window->renderer()->stats();
  measure(false, warmup + frames, cpuNoDraw, wallNoDraw);
  if (!screenshot.empty()) {
    bool ok = false;
    window->renderer()->RequestScreenshot(screenshot, [&ok](bool written) { ok = written; });
    window->PumpEvents(engine);
    engine.RunFrame();
    if (!ok) return Fail("the screenshot was not written");
  }

  const Summary c = Summarise(cpu), w = Summarise(wall), cn = Summarise(cpuNoDraw),
                wn = Summarise(wallNoDraw);
  std::printf("busy frame at %dx%d, software renderer, %s, %d frames after %d warm-up\n", width, height,
              display ? "on the display" : "off-screen", frames, warmup);
  const double n = static_cast<double>(std::max<size_t>(1, samples));
  std::printf("scene: 12 plants, %.0f zombies, %.0f bullets, %.1f coins flying (on average)\n", zombieSum / n,
              bulletSum / n, coinSum / n);
  std::printf("%-26s %8s %8s %8s\n", "ms per frame", "mean", "median", "p95");
  std::printf("%-26s %8.2f %8.2f %8.2f\n", "cpu  update+draw+present", c.mean, c.median, c.p95);
  std::printf("%-26s %8.2f %8.2f %8.2f\n", "wall update+draw+present", w.mean, w.median, w.p95);
  std::printf("%-26s %8.2f %8.2f %8.2f\n", "cpu  update only", cn.mean, cn.median, cn.p95);
  std::printf("%-26s %8.2f %8.2f %8.2f\n", "wall update only", wn.mean, wn.median, wn.p95);
  std::printf("resident: %.1f MB before the warm-up, %.1f MB after the measured frames\n", rssBefore / 1024.0,
              rssAfter / 1024.0);
  std::printf("kept: %zu pictures, %.1f MB; %zu texts, %.1f MB; %llu painted to keep, %llu draws from them\n",
              kept.pictures, kept.pictureBytes / 1048576.0, kept.texts, kept.textBytes / 1048576.0,
              static_cast<unsigned long long>(kept.painted), static_cast<unsigned long long>(kept.reused));
  const double drawn = static_cast<double>(std::max<uint64_t>(1, kept.framesDrawn - start.framesDrawn));
  std::printf("laid again: %.1f %% of the pixels per frame; %llu of %.0f frames unchanged\n",
              100.0 * static_cast<double>(kept.pixelsRepainted - start.pixelsRepainted) /
                  (drawn * static_cast<double>(width) * static_cast<double>(height)),
              static_cast<unsigned long long>(kept.framesUnchanged - start.framesUnchanged), drawn);
  std::printf("budget: 4 ms cpu per busy frame: %s (mean)\n", c.mean <= 4.0 ? "met" : "missed");
  engine.Quit();
  return 0;
}

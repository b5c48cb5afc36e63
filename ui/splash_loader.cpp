// The splash routine: tables → network → (video wait or short step) → plants → gameplay load.
#include "ui/splash_loader.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "ads/ads_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/platform/platform.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/language.h"
#include "shell/settings_texts.h"
#include "tables/game_play_resource.h"

namespace {

// The probe address of one settings file, or nothing when it names none; a wrong kind is logged.
std::optional<std::string> ProbeUrlIn(const std::string& text, const std::string& origin) {
  // Broken text gives a discarded value instead of an exception; that is not an object, so the
  // next line returns nothing.
  nlohmann::json settings = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!settings.is_object()) return std::nullopt;
  auto network = settings.find("network");
  if (network == settings.end()) return std::nullopt;
  // When "network" is not an object, the outer end() only fills the variable. The next line tests
  // is_object first, so iterators of two different objects are never compared.
  auto url = network->is_object() ? network->find("probe_url") : network->end();
  if (!network->is_object() || url == network->end()) return std::nullopt;
  if (!url->is_string()) {
    Debug::LogError("Settings " + origin + ": \"network.probe_url\" must be a text; ignored");
    return std::nullopt;
  }
  return url->get<std::string>();
}

}  // namespace

// Later files win: one that names an address replaces the earlier one, even with an empty text,
// and one that names none leaves it as it was.
std::string SplashLoader::ReadProbeUrl() {
  std::string url;
  for (const SettingsText& settings : SettingsTexts())
    url = ProbeUrlIn(settings.text, settings.origin).value_or(url);
  return url;
}

void SplashLoader::Start() {
  StartCoroutine(ISplash(), "SplashLoader.ISplash");
}

void SplashLoader::AddProgress(float amount) {
  if (Prg) Prg->SetFillAmount(Prg->fillAmount() + amount);
}

void SplashLoader::CheckInternetConnection(std::function<void(bool)> callback) {
  // A handle is kept instead of a plain pointer, because the request can end after this object is
  // gone; the callback is then not called either.
  auto report = [self = handle(), callback = std::move(callback)](bool online) {
    auto* splash = static_cast<SplashLoader*>(self.Get());
    if (!splash) return;  // the splash went with its scene while the request ran
    splash->hasInternet = online;
    if (callback) callback(online);
  };
  // The answer comes from the first source that applies: the fixed fact, the device's
  // reachability, then a request. The first two call back before this method returns.
  if (std::optional<bool> fixed = Platform::ReachabilityOverride()) {
    report(*fixed);
    return;
  }
  if (ProbeUrl.empty()) {
    report(Platform::IsNetworkReachable());  // no address configured: the device's own opinion stands
    return;
  }
  // Only success or failure counts here. The body is not read, and its size is capped at 1 MiB.
  WebRequest::Get(ProbeUrl)
      .SetTimeout(kProbeTimeout)
      .SetMaxResponseBytes(size_t{1} << 20)
      .Send([report](const WebRequest& request) {
        report(!request.isNetworkError() && !request.isHttpError());
      });
}

Routine SplashLoader::ITextChange() {
  static constexpr const char* kDots[] = {".", ". .", ". . ."};
  // Runs without an end through steps 0, 1, 2 and back to 0, so it lasts as long as its coroutine
  // does.
  for (size_t step = 0;; step = (step + 1) % 3) {
    if (Txt) Txt->text = Language::Format("LOADING{0}", {kDots[step]});
    co_await Seconds(kLabelStep);
  }
}

// Runs the boot steps strictly in order. The waits for tables, video and plants each have a limit,
// so something that does not arrive delays the boot but cannot stop it; the wait for the probe
// relies on the request's own time-out.
Routine SplashLoader::ISplash() {
  const int width = Platform::ScreenWidth(), height = Platform::ScreenHeight();
  // A 1200 by 1920 screen has a ratio of 0.625 and takes this setting; 1080 by 1920, at 0.5625,
  // keeps the scene's own.
  if (ScreenScaler && height > 0 && static_cast<float>(width) / static_cast<float>(height) >= 0.6f)
    ScreenScaler->matchWidthOrHeight = 1;
  if (TxtVer) TxtVer->text = "Ver " + Platform::ApplicationVersion();
  StartCoroutine(ITextChange(), "SplashLoader.ITextChange");
  startTime_ = Time::time();

  GamePlayResource* tables = gpr();
  for (float waited = 0; !tables->DataLoaded && waited < kTablesWait; waited += Time::deltaTime())
    co_await NextFrame();
  if (!tables->DataLoaded) tables->SyncRemoteData(true);
  Debug::Log("---unlock slot cost length: " + std::to_string(tables->UnlockSlotCost.Price.size()));

  hasInternet = false;
  // The probe's callback may outlive the splash, so it shares the flag; the wait reads it through a plain
  // pointer, as an owning copy inside the awaited predicate is destroyed twice by this compiler.
  const auto answered = std::make_shared<bool>(!Platform::IsNetworkReachable());
  // With no reachable network the flag starts true, no probe is sent and hasInternet stays false.
  // The callback may also run inside this call, so the flag is tested again before waiting.
  if (!*answered) CheckInternetConnection([answered](bool) { *answered = true; });
  const bool* probed = answered.get();
  if (!*probed) co_await Until([probed] { return *probed; });

  if (hasInternet) {
    // Looked up once: if there is no manager, the loop below runs its full ten seconds.
    AdsManager* ads = AdsManager::Find();
    for (float waited = 0; !(ads && ads->IsReady()) && waited < kVideoWait; waited += Time::deltaTime()) {
      // The bar grows by 0.7 / 5 = 0.14 a second here, against 0.7 / 2 = 0.35 in the offline
      // branch.
      AddProgress(kBarBeforeLoad * Time::deltaTime() / 5);
      co_await NextFrame();
    }
  } else {
    for (float waited = 0; waited < kOfflineStep; waited += Time::deltaTime()) {
      AddProgress(kBarBeforeLoad * Time::deltaTime() / kOfflineStep);
      co_await NextFrame();
    }
  }

  for (float waited = 0; tables->PlantDatas.empty() && waited < kPlantsWait; waited += Time::deltaTime())
    co_await NextFrame();

  Debug::Log("Loading Gameplay " + std::to_string(Time::time() - startTime_) + " s after the splash began");
  load_ = Engine::Current().Scenes().LoadSceneAsync("Gameplay");
  // The load's progress is added to where the waits left the bar, so the bar does not jump back.
  const float before = Prg ? Prg->fillAmount() : 0;
  while (load_ && !load_->isDone()) {
    if (Prg) Prg->SetFillAmount(before + load_->progress());
    co_await NextFrame();
  }
}

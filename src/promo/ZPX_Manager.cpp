#include "promo/ZPX_Manager.h"

#include "platform/Input.h"
#include "platform/Runtime.h"
#include "platform/WebModule.h"
#include "promo/BannerSelection.h"
#include "promo/InstalledPackages.h"
#include "promo/JarLoader.h"
#include "promo/PromoFeed.h"

fl::Ref<ZPX_Manager> ZPX_Manager::Instance;
std::function<void(const std::string&)> ZPX_Manager::DiagnosticSink;

namespace {
constexpr const char* kMain = "main";
constexpr const char* kBackscreen = "backscreen";
}  // namespace

void ZPX_Manager::Describe(fl::ClassBuilder<ZPX_Manager>& c) {
  c.Field("BundleID", &ZPX_Manager::BundleID)
      .Field("includedScreenIDs", &ZPX_Manager::includedScreenIDs)
      .Field("ZPX_AdURL", &ZPX_Manager::ZPX_AdURL)
      .Field("ZPX_AdURL_Backscreen", &ZPX_Manager::ZPX_AdURL_Backscreen)
      .Field("isAd1", &ZPX_Manager::isAd1)
      .Field("isAd2", &ZPX_Manager::isAd2)
      .Field("isAd3", &ZPX_Manager::isAd3)
      .Field("isAd4", &ZPX_Manager::isAd4)
      .Field("isAd5", &ZPX_Manager::isAd5)
      .Field("DebugLogging", &ZPX_Manager::DebugLogging)
      .Field("firstPackagePrefix", &ZPX_Manager::firstPackagePrefix)
      .Field("secondPackagePrefix", &ZPX_Manager::secondPackagePrefix)
      .Field("shuffleSeed", &ZPX_Manager::shuffleSeed)
      .Method("ResetMainBanners", &ZPX_Manager::ResetMainBanners)
      .Method("ResetBackscreenBanners", &ZPX_Manager::ResetBackscreenBanners);
  c.State([](fl::Json& j) {
    const ZPX_Manager* m = Instance.Get();
    j["Instance"] = m ? fl::Json(m->Object().Path()) : fl::Json(nullptr);
    auto list = [](const std::vector<std::string>& v) { return fl::Json(v); };
    const std::vector<std::string> none;
    j["Main_ZPXReady"] = m && m->_Main_ZPXReady;
    j["Backscreen_ZPXReady"] = m && m->_Backscreen_ZPXReady;
    j["Main_BannerURLs"] = list(m ? m->Main_BannerURLs : none);
    j["Main_BannerImageURLs"] = list(m ? m->Main_BannerImageURLs : none);
    j["Backscreen_BannerURLs"] = list(m ? m->Backscreen_BannerURLs : none);
    j["Backscreen_BannerImageURLs"] = list(m ? m->Backscreen_BannerImageURLs : none);
    j["InstalledApps"] = list(m ? m->_InstalledApps : none);
  });
}

void ZPX_Manager::Awake() {
  Instance = fl::Ref<ZPX_Manager>(this);
  shuffleRandom_.seed(shuffleSeed != 0 ? static_cast<std::uint32_t>(shuffleSeed) : std::random_device{}());
  DebugLog("ZPX Manager is awake!");
}

void ZPX_Manager::Start() {
  UpdateInstalledPackages();
  StartTask(FetchMainBanners(std::nullopt));
  StartTask(FetchBackscreenBanners(false));
}

void ZPX_Manager::Update() {
  // A developer key: move the main banners on at once instead of waiting for the refresh.
  if (Rt().GetInput().GetKeyDown(fl::KeyCode::G)) ResetMainBanners();
}

void ZPX_Manager::DebugLog(const std::string& Message) {
  if (DiagnosticSink) DiagnosticSink(Message);
}

void ZPX_Manager::ResetMainBanners() {
  if (!_Main_ZPXReady) return;
  DebugLog("Resetting main banners");
  _Main_ZPXReady = false;
  Main_BannerURLs.clear();
  Main_BannerImageURLs.clear();
  Main_BannerTextures.clear();
  StartTask(FetchMainBanners(std::nullopt));
}

void ZPX_Manager::ResetBackscreenBanners() {
  if (!_Backscreen_ZPXReady) return;
  DebugLog("Resetting backscreen banners");
  _Backscreen_ZPXReady = false;
  Backscreen_BannerURLs.clear();
  Backscreen_BannerImageURLs.clear();
  Backscreen_BannerTextures.clear();
  StartTask(FetchBackscreenBanners(false));
}

void ZPX_Manager::OnZPXComplete() {
  DebugLog("A set of ZPX ads has completed loading!");
  // BANNER CACHE: once both sets are first complete and CacheCleanedThisSession is false, the
  // cache cleanup (CleanOldCacheData) runs here; it arrives with the banner image cache.
}

void ZPX_Manager::UpdateInstalledPackages() {
  DebugLog("Updating Installed packages!");
  _InstalledApps.clear();
  const std::string a = JarLoader::GetPackageList(Rt(), firstPackagePrefix);
  const std::string b = JarLoader::GetPackageList(Rt(), secondPackagePrefix);
  if (a.empty() && b.empty()) {
    DebugLog("Installed package list was null or empty!");
    return;
  }
  for (const std::string* answer : {&a, &b}) {
    const auto ids = InstalledPackages::ParseAnswer(*answer);
    if (!ids) continue;
    if (ids->empty()) {
      Rt().Log().Debug("Installed package array length was 0");
      continue;
    }
    _InstalledApps.insert(_InstalledApps.end(), ids->begin(), ids->end());
  }
}

std::shared_ptr<fl::WebRequest> ZPX_Manager::RequestFeed(const std::string& url, const char* set) {
  auto* web = Rt().Module<fl::WebModule>();
  if (!web) {
    Rt().Log().Warning(std::string("Promotion feed (") + set + ") not requested: the runtime has no web module");
    return nullptr;
  }
  return web->Get(url);
}

void ZPX_Manager::FeedUnusable(const char* set, const std::string& why) {
  Rt().Log().Warning(std::string("Promotion feed (") + set + ") unusable: " + why);
}

fl::Task ZPX_Manager::FetchMainBanners(std::optional<std::vector<bool>> SkipInstalledCheck) {
  const std::vector<bool> skip = SkipInstalledCheck.value_or(std::vector<bool>{});
  DebugLog(std::string("Fetching main banners..") + (skip.empty() ? "" : kReRunNote));

  if (!MainRootNode) {
    std::shared_ptr<fl::WebRequest> request = RequestFeed(ZPX_AdURL, kMain);
    if (!request) co_return;
    co_await fl::WaitFor(request);
    if (request->Failed()) {
      Rt().Log().Info(std::string("Promotion feed (main) request failed: ") + request->Error());
      co_return;
    }
    const fl::JsonNode feed = fl::JsonNode::Parse(request->Text());
    request.reset();
    if (!feed.IsValid()) {
      FeedUnusable(kMain, "not valid JSON: " + feed.ParseError());
      co_return;
    }
    std::string why;
    auto reversed = PromoFeed::Reversed(feed, &why);
    if (!reversed) {
      FeedUnusable(kMain, why);
      co_return;
    }
    MainRootNode = std::move(*reversed);
  }

  std::string why;
  const auto entries = PromoFeed::ReadEntries(*MainRootNode, &why);
  if (!entries) {
    FeedUnusable(kMain, why);
    co_return;
  }
  BannerSelection::MainSettings settings;
  settings.bundleId = BundleID;
  settings.installed = _InstalledApps;
  settings.isAd = {isAd1, isAd2, isAd3, isAd4, isAd5};
  BannerSelection::MainResult chosen = BannerSelection::SelectMain(
      *entries, skip, settings, Rt().Store(), [this](const std::string& line) { Rt().Log().Debug(line); });
  if (chosen.outcome == SelectionOutcome::ReRun) {
    StartTask(FetchMainBanners(std::move(chosen.skipInstalledCheck)));
    co_return;
  }
  if (chosen.outcome == SelectionOutcome::Malformed) {
    FeedUnusable(kMain, chosen.why);
    co_return;
  }
  Main_BannerURLs.insert(Main_BannerURLs.end(), chosen.bannerURLs.begin(), chosen.bannerURLs.end());
  Main_BannerImageURLs.insert(Main_BannerImageURLs.end(), chosen.imageURLs.begin(), chosen.imageURLs.end());

  // BANNER IMAGES: the images of the chosen banners load here, one position after another, into
  // Main_BannerTextures (an empty placeholder first for every position; positions left out by
  // includedScreenIDs keep it). Until then the set completes without images.

  co_await fl::EndOfFrame();
  _Main_ZPXReady = true;
  _MainLastUpdated = static_cast<float>(Rt().Time());
  DebugLog("Main ZPX marked as ready!");
  OnZPXComplete();
}

fl::Task ZPX_Manager::FetchBackscreenBanners(bool SkipInstalledCheck) {
  DebugLog(std::string("Fetching backscreen banners..") + (SkipInstalledCheck ? kReRunNote : ""));

  if (!BackscreenRootNode) {
    std::shared_ptr<fl::WebRequest> request = RequestFeed(ZPX_AdURL_Backscreen, kBackscreen);
    if (!request) co_return;
    co_await fl::WaitFor(request);
    if (request->Failed()) {
      Rt().Log().Info(std::string("Promotion feed (backscreen) request failed: ") + request->Error());
      co_return;
    }
    fl::JsonNode feed = fl::JsonNode::Parse(request->Text());
    request.reset();
    if (!feed.IsValid()) {
      FeedUnusable(kBackscreen, "not valid JSON: " + feed.ParseError());
      co_return;
    }
    BackscreenRootNode = std::move(feed);
  }

  std::string why;
  const auto entries = PromoFeed::ReadEntries(*BackscreenRootNode, &why);
  if (!entries) {
    FeedUnusable(kBackscreen, why);
    co_return;
  }
  BannerSelection::BackscreenResult chosen = BannerSelection::SelectBackscreen(
      *entries, SkipInstalledCheck, _InstalledApps, Backscreen_AdLimit, Backscreen_BannerURLs,
      Backscreen_BannerImageURLs, shuffleRandom_, [this](const std::string& line) { Rt().Log().Debug(line); },
      [this](const std::string& text) { DebugLog(text); });
  if (chosen.outcome == SelectionOutcome::Malformed) {
    FeedUnusable(kBackscreen, chosen.why);
    co_return;
  }
  // A re-run walks the feed again from what this run accepted.
  Backscreen_BannerURLs = std::move(chosen.bannerURLs);
  Backscreen_BannerImageURLs = std::move(chosen.imageURLs);
  if (chosen.outcome == SelectionOutcome::ReRun) {
    StartTask(FetchBackscreenBanners(true));
    co_return;
  }

  // BANNER IMAGES: the images of the first Backscreen_AdLimit banners (or all, when fewer) load
  // here, one after another, appended to Backscreen_BannerTextures. Until then the set completes
  // without images.

  co_await fl::EndOfFrame();
  _Backscreen_ZPXReady = true;
  _BackscreenLastUpdated = static_cast<float>(Rt().Time());
  DebugLog("Backscreen ZPX marked as ready!");
  OnZPXComplete();
}

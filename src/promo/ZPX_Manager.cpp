/*
 * Loads two sets of promotional banners, main and backscreen, each in its own task: get the feed,
 * let the selection rules choose entries, load the images, then raise the set's ready flag. The
 * feeds, the images and their version stamps stay in memory, so a reset selects anew from the same
 * feed and reloads only images it does not hold. Images are looked up in memory first, then in the
 * cache folder, then on the network. The installed package list must be filled before the tasks
 * start, because both selections read it. Old cache files are cleaned up after both sets are
 * ready.
 */
#include "promo/ZPX_Manager.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/net/ImageRequest.h"
#include "platform/net/WebModule.h"
#include "platform/store/LocalFiles.h"
#include "promo/BannerCache.h"
#include "promo/BannerSelection.h"
#include "promo/InstalledPackages.h"
#include "promo/JarLoader.h"
#include "promo/PromoAddress.h"
#include "promo/PromoFeed.h"

// Points at the manager that woke last; the state report below reads everything through it.
fl::Ref<ZPX_Manager> ZPX_Manager::Instance;
// While this is empty, the diagnostic texts are dropped; the lines sent to the runtime's log do
// not depend on it.
std::function<void(const std::string&)> ZPX_Manager::DiagnosticSink;

// The texts one banner image load gives out; the two sets word them a little differently.
struct ZPX_ImageTexts {
  const char* set;
  bool fileTextsAreDiagnostics;  // the main set's file name texts go to the diagnostic hook
  const char* redownloading;
  const char* localFileFound;
  const char* fromUrl;
  const char* error;
  const char* corrupt;
  const char* writing;
  const char* settingTime;
  const char* ioException;
};

namespace {
constexpr const char* kMain = "main";
constexpr const char* kBackscreen = "backscreen";

// The values are matched to the struct's fields by position. Most are plain texts, so two swapped
// lines would still compile and give out the wrong message.
constexpr ZPX_ImageTexts kMainTexts{
    kMain,
    true,
    "Re-downloading (main) ",
    "A local file was found and caching is enabled! (Main)",
    "Re-downloading (main) banner from URL: ",
    "ZPX Image (Main) Error: ",
    "ZPX Image (Main) is corrupt and will be deleted!",
    "ZPX Image (Main) WritingAllBytes!",
    "ZPX Image (Main) SettingLastWriteTime!",
    "ZPX Image (Main) File IO Exception with set last write time: ",
};
constexpr ZPX_ImageTexts kBackscreenTexts{
    kBackscreen,
    false,
    "Re-downloading (backscreen) ",
    "A local file was found and caching is enabled!",
    "Re-downloading banner from URL: ",
    "ZPX Image (Backscreen) Error: ",
    "ZPX Image (Backscreen) is corrupt and will be deleted!",
    "ZPX Image (Backscreen) WritingAllBytes!",
    "ZPX Image (Backscreen) SettingLastWriteTime!",
    "ZPX Image (Backscreen) File IO Exception with set last write time: ",
};

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Keeps empty pieces and gives at least one: "a.png?15" becomes "a.png" and "15", "a.png?" becomes
// "a.png" and an empty text, and a text without the separator comes back whole.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}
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
      .Field("UseCaching", &ZPX_Manager::UseCaching)
      .Method("ResetMainBanners", &ZPX_Manager::ResetMainBanners)
      .Method("ResetBackscreenBanners", &ZPX_Manager::ResetBackscreenBanners);
  // The report belongs to the class, not to one manager: with no instance it still gives the same
  // keys, holding false, null or empty values, so a reader need not check which keys exist.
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
    // Gives width and height for a loaded image, and null for a missing one or the 0 by 0
    // placeholder, so the list positions still match the banner positions.
    auto images = [](const std::vector<ZPX_ImageRef>& v) {
      fl::Json out = fl::Json::array();
      for (const auto& t : v)
        out.push_back(t && !t->IsEmpty() ? fl::Json::array({t->Width(), t->Height()}) : fl::Json(nullptr));
      return out;
    };
    j["Main_BannerTextures"] = m ? images(m->Main_BannerTextures) : fl::Json::array();
    j["Backscreen_BannerTextures"] = m ? images(m->Backscreen_BannerTextures) : fl::Json::array();
    j["CachedURLs"] = m ? fl::Json(m->CachedURLs) : fl::Json::object();
  });
}

void ZPX_Manager::Awake() {
  Instance = fl::Ref<ZPX_Manager>(this);
  // A seed other than 0 makes the backscreen order repeatable from run to run; 0 draws a fresh
  // seed. The generator is seeded once here and carries on through resets, so a later shuffle
  // continues the sequence instead of repeating the first one.
  shuffleRandom_.seed(shuffleSeed != 0 ? static_cast<std::uint32_t>(shuffleSeed) : std::random_device{}());
  DebugLog("ZPX Manager is awake!");
}

void ZPX_Manager::Start() {
  // Runs before both tasks, since their selections leave out installed games from this list. It is
  // not refreshed by a reset.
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
  // A set that is not ready may still have a task filling these lists. Returning here keeps a
  // second task from adding to them and keeps the lists from being cleared while the first one is
  // indexing into them.
  if (!_Main_ZPXReady) return;
  DebugLog("Resetting main banners");
  _Main_ZPXReady = false;
  Main_BannerURLs.clear();
  Main_BannerImageURLs.clear();
  Main_BannerTextures.clear();
  // The stored feed is not cleared, so this task selects again without a new feed request. That is
  // how the screens move on to their next entries.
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
  // Called at the end of either set's task, so the set that finishes last starts the cleanup. By
  // then the cache files the two sets loaded from disk have a renewed write time and do not count
  // as expired.
  if (_Main_ZPXReady && _Backscreen_ZPXReady && !CacheCleanedThisSession) CleanOldCacheData();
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
  // The two answers are parsed apart. Joined, an id cut short at the end of the first would run
  // into the first id of the second: "com.a.tw" and "com.b.one," would read as one id that names
  // neither game.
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
  // A null return means no request was started; the fetch tasks then end and leave their set not
  // ready.
  auto* web = Rt().Module<fl::WebModule>();
  if (!web) {
    Rt().Log().Warning(std::string("Promotion feed (") + set +
                       ") not requested: the runtime has no web module");
    return nullptr;
  }
  return web->Get(PromoAddress::ForThisGame(url));
}

void ZPX_Manager::FeedRequestFailed(const char* set, const fl::WebRequest& request) {
  // No answer at all (no server, no network) is the everyday case of a game played offline:
  // one line says so, and the other set's feed, asked of the same server, adds none.
  if (request.Status() == 0) {
    // The flag is shared by both sets and is not lowered again here, so after the first report
    // later unreachable answers go to the debug log, those of a later reset included. A request
    // that did get a status is reported at the normal level each time.
    if (_UnreachableReported) {
      Rt().Log().Debug(std::string("Promotion feed (") + set + ") request failed: " + request.Error());
      return;
    }
    _UnreachableReported = true;
    Rt().Log().Info("Promotion server not reachable, no banners for now: " + request.Error());
    return;
  }
  Rt().Log().Info(std::string("Promotion feed (") + set + ") request failed: " + request.Error());
}

void ZPX_Manager::FeedUnusable(const char* set, const std::string& why) {
  Rt().Log().Warning(std::string("Promotion feed (") + set + ") unusable: " + why);
}

// One run of the main set. An empty skip list marks a first run; a re-run brings one flag per
// screen, naming the screens where installed games are allowed back in. Each failure ends the task
// before the ready flag is raised, so a half-built set is not announced.
fl::Task ZPX_Manager::FetchMainBanners(std::optional<std::vector<bool>> SkipInstalledCheck) {
  const std::vector<bool> skip = SkipInstalledCheck.value_or(std::vector<bool>{});
  DebugLog(std::string("Fetching main banners..") + (skip.empty() ? "" : kReRunNote));

  if (!MainRootNode) {
    std::shared_ptr<fl::WebRequest> request = RequestFeed(ZPX_AdURL, kMain);
    if (!request) co_return;
    co_await fl::WaitFor(request);
    if (request->Failed()) {
      FeedRequestFailed(kMain, *request);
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
    // Stored only after every check above has passed, so an answer that cannot be used is not kept
    // and a later run would ask the server again. The order is already reversed, as the main
    // selection needs it.
    MainRootNode = std::move(*reversed);
  }

  std::string why;
  const auto entries = PromoFeed::ReadEntries(*MainRootNode, &why);
  if (!entries) {
    FeedUnusable(kMain, why);
    co_return;
  }
  // Copies of the current settings, gathered for this selection. The isAd order matters: position
  // 0 stands for screen 1 and position 4 for screen 5.
  BannerSelection::MainSettings settings;
  settings.bundleId = BundleID;
  settings.installed = _InstalledApps;
  settings.isAd = {isAd1, isAd2, isAd3, isAd4, isAd5};
  BannerSelection::MainResult chosen = BannerSelection::SelectMain(
      *entries, skip, settings, Rt().Store(), [this](const std::string& line) { Rt().Log().Debug(line); });
  // Nothing has been added to the banner lists yet, so the new task starts clean. It finds the
  // stored feed and goes straight to the selection with the flags it was given.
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

  for (std::size_t i = 0; i < Main_BannerURLs.size(); ++i) {
    // Added before the screen filter so that list position and screen number stay in step. With
    // screens 1 and 3 included, i = 1 is screen 2 and keeps its placeholder, while screen 3 still
    // lands at position 2, where GetAdTexture looks for it.
    Main_BannerTextures.push_back(EmptyPlaceholder());
    const auto screen = static_cast<std::int32_t>(i + 1);
    if (!includedScreenIDs.empty() &&
        std::find(includedScreenIDs.begin(), includedScreenIDs.end(), screen) == includedScreenIDs.end())
      continue;
    ImageLoad load;
    co_await LoadBannerImage(Main_BannerImageURLs[i], kMainTexts, load);
    // Set when a cache file's time could not be renewed. Leaving here means the set does not
    // become ready, even if earlier screens have their images.
    if (load.endsTask) co_return;
    Main_BannerTextures[i] = load.ReadyZPXTexture;
  }

  // When every image was already held, nothing above has waited. This keeps the set not ready
  // until the end of the frame even then, so a refresh does not complete within the call that
  // started it.
  co_await fl::EndOfFrame();
  _Main_ZPXReady = true;
  _MainLastUpdated = static_cast<float>(Rt().Time());
  DebugLog("Main ZPX marked as ready!");
  OnZPXComplete();
}

// One run of the backscreen set. It differs from the main one in its re-run: a single flag lets
// installed games in for the whole set, and the entries already accepted are carried over.
fl::Task ZPX_Manager::FetchBackscreenBanners(bool SkipInstalledCheck) {
  DebugLog(std::string("Fetching backscreen banners..") + (SkipInstalledCheck ? kReRunNote : ""));

  if (!BackscreenRootNode) {
    std::shared_ptr<fl::WebRequest> request = RequestFeed(ZPX_AdURL_Backscreen, kBackscreen);
    if (!request) co_return;
    co_await fl::WaitFor(request);
    if (request->Failed()) {
      FeedRequestFailed(kBackscreen, *request);
      co_return;
    }
    fl::JsonNode feed = fl::JsonNode::Parse(request->Text());
    request.reset();
    if (!feed.IsValid()) {
      FeedUnusable(kBackscreen, "not valid JSON: " + feed.ParseError());
      co_return;
    }
    // Kept in feed order, unlike the main feed: the selection shuffles what it accepts, so the
    // order of the entries does not decide the order of the banners.
    BackscreenRootNode = std::move(feed);
  }

  std::string why;
  const auto entries = PromoFeed::ReadEntries(*BackscreenRootNode, &why);
  if (!entries) {
    FeedUnusable(kBackscreen, why);
    co_return;
  }
  // The accepted lists go in as they stand, empty after a reset and partly filled on a re-run, and
  // the result replaces them below. The shuffle gives links and images the same swaps, so position
  // i names one banner in both lists.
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
  // The lists have been stored by now, which is what lets the next run build on them. No image is
  // loaded yet, because the order is settled when the outcome is Chosen.
  if (chosen.outcome == SelectionOutcome::ReRun) {
    StartTask(FetchBackscreenBanners(true));
    co_return;
  }

  // Stops at the limit or at the end of the list, whichever comes first. With a limit of 2 and 5
  // image links, two textures are loaded and positions 3 to 5 have none.
  for (std::size_t i = 0;
       static_cast<std::int64_t>(i) < Backscreen_AdLimit && i < Backscreen_BannerImageURLs.size(); ++i) {
    ImageLoad load;
    co_await LoadBannerImage(Backscreen_BannerImageURLs[i], kBackscreenTexts, load);
    if (load.endsTask) co_return;
    // Each pass adds one texture or ends the task, and a failed download adds the placeholder, so
    // textures and links stay paired by position.
    Backscreen_BannerTextures.push_back(load.ReadyZPXTexture);
    Rt().Log().Debug("test>>>>>>" + std::to_string(Backscreen_BannerTextures.size()));
  }

  co_await fl::EndOfFrame();
  _Backscreen_ZPXReady = true;
  _BackscreenLastUpdated = static_cast<float>(Rt().Time());
  DebugLog("Backscreen ZPX marked as ready!");
  OnZPXComplete();
}

// --- Serving ------------------------------------------------------------------------------------

ZPX_ImageRef ZPX_Manager::GetAdTexture(std::int32_t bannerIndex, bool isBackscreen) {
  Rt().Log().Debug("GetAdTexture requested! bannerIndex:" + std::to_string(bannerIndex) +
                   ", isBackscreen:" + TrueFalse(isBackscreen));
  Rt().Log().Debug("COUNT IS>>>>>>>>>>>>>>" + std::to_string(Backscreen_BannerTextures.size()));
  const std::vector<ZPX_ImageRef>& list = isBackscreen ? Backscreen_BannerTextures : Main_BannerTextures;
  // Banner numbers start at 1. The first test is needed for 0, which would pass the size test and
  // then wrap to a huge index at the subtraction. Null means there is no such entry, for example
  // while a set is being rebuilt; an excluded screen or a failed download gives the empty
  // placeholder instead.
  if (bannerIndex < 1 || static_cast<std::size_t>(bannerIndex) > list.size()) return nullptr;
  return list[static_cast<std::size_t>(bannerIndex) - 1];
}

std::string ZPX_Manager::GetAdURL(std::int32_t bannerIndex, bool isBackscreen) {
  Rt().Log().Debug("BannerIndex>>>>>>>>>>>" + std::to_string(bannerIndex));
  DebugLog("GetAdURL requested! bannerIndex:" + std::to_string(bannerIndex) +
           ", isBackscreen:" + TrueFalse(isBackscreen));
  // Uses the same numbering from 1 as the textures, with an empty link for a number outside the
  // list. The link is copied out, so it outlives a reset that clears the lists.
  const std::vector<std::string>& list = isBackscreen ? Backscreen_BannerURLs : Main_BannerURLs;
  std::string link;
  if (bannerIndex >= 1 && static_cast<std::size_t>(bannerIndex) <= list.size())
    link = list[static_cast<std::size_t>(bannerIndex) - 1];
  DebugLog("GetAdURL return URL: " + link);
  return link;
}

// --- Image cache --------------------------------------------------------------------------------

bool ZPX_Manager::NeedToDownload(const std::string& URL, std::int32_t TimeStamp) {
  // The stamps are compared for equality, not for age: with 1500 held, a request for 1499
  // downloads again just as one for 1501 does.
  const auto held = CachedURLs.find(URL);
  if (held != CachedURLs.end() && held->second == TimeStamp) {
    DebugLog("Don't need to re-download " + URL +
             " because we have it stored in a list and the timestamp is up to date!");
    return false;
  }
  if (held != CachedURLs.end()) {
    DebugLog("We need to re-download " + URL + " because it's out of date!");
    return true;
  }
  DebugLog("We need to download " + URL + " because we haven't cached it yet!");
  return true;
}

void ZPX_Manager::SetCachedTexture(const std::string& URL, std::int32_t TimeStamp, ZPX_ImageRef DLTexture) {
  // Both maps use the address without its stamp, so a new version replaces the old one in memory.
  // They must be written together: a matching stamp in one makes LoadBannerImage take the texture
  // from the other without checking that it is there.
  CachedTextures[URL] = std::move(DLTexture);
  CachedURLs[URL] = TimeStamp;
}

std::filesystem::path ZPX_Manager::CacheFolder() const {
  return BannerCache::Folder(Rt().Options().playerDir);
}

ZPX_ImageRef ZPX_Manager::EmptyPlaceholder() {
  // An image of no size rather than null, so it can hold a place in a banner list and still be
  // told apart from a loaded one through IsEmpty.
  return fl::Texture::FromRgba(0, 0, std::vector<std::uint8_t>{});
}

void ZPX_Manager::CleanOldCacheData() {
  // Set before the early returns, so a run that finds no folder or no files also counts and the
  // next completed set does not try again.
  CacheCleanedThisSession = true;
  DebugLog("Cleaning old cache data!");
  if (Rt().Options().playerDir.empty()) {
    DebugLog("Application data path was null or empty!");
    return;
  }
  const std::filesystem::path folder = CacheFolder();
  const std::vector<fl::LocalFileInfo> files = fl::LocalFiles::ListFiles(folder);
  if (files.empty()) {
    DebugLog("No files found in data directory! (Probably a clean install)");
    return;
  }
  const std::vector<std::string> deleted = BannerCache::DeleteExpired(folder, files, fl::LocalFiles::Now());
  if (!deleted.empty())
    Rt().Log().Info("Promotion cache: deleted " + std::to_string(deleted.size()) +
                    " banner files not used for 30 days");
}

std::shared_ptr<fl::ImageRequest> ZPX_Manager::RequestImage(const std::string& url) {
  auto* web = Rt().Module<fl::WebModule>();
  // A refused request rather than null, so the caller goes through its usual failure steps. A file
  // address passes through ForThisGame unchanged, because it does not begin with the development
  // server's origin.
  if (!web) return fl::ImageRequest::Refused(url, "the runtime has no web module");
  return fl::ImageRequest::Get(web->Client(), PromoAddress::ForThisGame(url), kBannerCaps);
}

// Finds one image and leaves it in load, together with the names and flags used on the way. The
// address is taken by value because the task keeps it across waits; texts and load are references,
// so they must stay alive until the task ends, which the callers ensure by awaiting it.
fl::Task ZPX_Manager::LoadBannerImage(std::string imageURL, const ZPX_ImageTexts& texts, ImageLoad& load) {
  auto fileText = [&](const std::string& text) {
    if (texts.fileTextsAreDiagnostics) {
      DebugLog(text);
    } else {
      Rt().Log().Debug(text);
    }
  };
  // Set once a cache file failed to load: the retry then goes to the network even when the
  // broken file could not be deleted, instead of reading it again and again.
  bool cacheFileRefused = false;
  // Runs at most twice. The second pass happens after a cache file failed to load; it goes to the
  // network, and a failure there does not reach the continue.
  for (;;) {
    load.URLParts = SplitAt(imageURL, '?');
    const ImageUrl split = PromoFeed::SplitImageUrl(imageURL);
    const std::string& identity = split.identity;
    load.ZPXTimeStamp = split.stamp;
    if (!NeedToDownload(identity, load.ZPXTimeStamp)) {
      load.ReadyZPXTexture = CachedTextures[identity];
      co_return;
    }

    DebugLog(texts.redownloading + identity);
    // The stamp is part of the file name: "racer.png?1500" gives "racer_1500.png". A feed that
    // moves to 1501 therefore finds no file and downloads, and the old file stays until the
    // cleanup finds it expired.
    const CacheFileName name = BannerCache::NameFor(identity, load.ZPXTimeStamp);
    const std::filesystem::path folder = CacheFolder();
    load.Filename = name.Filename;
    load.Filetype = name.Filetype;
    load.FullFilename = name.FullFilename;
    // Left empty when there is no player folder. That rules out a cache lookup, and the write
    // further down reports an error instead of using a path outside the folder.
    load.LocalName = folder.empty() ? std::string() : folder.string() + "/" + name.FullFilename;
    load.NeedToRewrite = false;
    load.FileExists = !load.LocalName.empty() && fl::LocalFiles::Exists(load.LocalName);
    fileText("Filename: " + load.Filename);
    fileText("Filetype: " + load.Filetype);
    fileText("FullFilename: " + load.FullFilename);
    fileText("LocalName: " + load.LocalName);

    std::shared_ptr<fl::ImageRequest> request;
    // With UseCaching off, files are not read, but a download is still written, so the folder is
    // filled either way.
    if (load.FileExists && UseCaching && !cacheFileRefused) {
      DebugLog(texts.localFileFound);
      request = RequestImage(fl::WebClient::FileUrl(load.LocalName));
    } else {
      DebugLog(texts.fromUrl + imageURL);
      // The feed comes from outside: only web images are fetched, never a local file it names.
      request = BannerCache::IsWebUrl(imageURL)
                    ? RequestImage(imageURL)
                    : fl::ImageRequest::Refused(imageURL, "banner image URL is not an http or https URL");
      // Records that the image comes from the network. The steps after the wait use it to tell the
      // cases apart: a failed file is deleted and retried, a download is saved, and a file that
      // loaded has its time renewed.
      load.NeedToRewrite = true;
    }
    co_await fl::WaitFor(request);

    if (request->Failed()) {
      DebugLog(texts.error + request->Error());
      if (!load.NeedToRewrite) {
        DebugLog(texts.corrupt);
        if (const std::error_code ec = fl::LocalFiles::Delete(load.LocalName))
          Rt().Log().Warning("Promotion cache: cannot delete " + load.LocalName + ": " + ec.message());
        cacheFileRefused = true;
        continue;
      }
      // A failed download is never written: the next start tries the network again.
    } else if (load.NeedToRewrite) {
      DebugLog(texts.writing);
      std::error_code ec;
      if (load.LocalName.empty()) {
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
      } else {
        ec = fl::LocalFiles::CreateFolder(folder);
        // A cache file is only ever a copy: one cut short by a power cut fails to load, is deleted
        // and fetched again, so it is not flushed to the device (a third of a banner's cost).
        if (!ec)
          ec = fl::LocalFiles::WriteAllBytes(load.LocalName, request->Bytes(),
                                             fl::LocalFiles::Durability::Cache);
      }
      // A failed write costs the saved copy and nothing more: the image is already in memory and
      // is used below.
      if (ec) Rt().Log().Warning("Promotion cache: cannot write " + load.FullFilename + ": " + ec.message());
    } else {
      DebugLog(texts.settingTime);
      // The cleanup judges files by their last write, so renewing it makes the 30 days count from
      // the last load instead of from the download.
      const std::error_code ec = fl::LocalFiles::SetLastWriteTime(load.LocalName, fl::LocalFiles::Now());
      // An I/O error is noted and the loaded image is still used. With other errors the whole set
      // stops: endsTask makes the fetch task return before its ready flag is raised, and this
      // image is not remembered.
      if (ec == std::errc::io_error) {
        DebugLog(texts.ioException + ec.message());
      } else if (ec) {
        Rt().Log().Warning(std::string("Promotion banners (") + texts.set + ") stopped: cannot renew " +
                           load.LocalName + ": " + ec.message());
        load.endsTask = true;
        co_return;
      }
    }

    // A failed download arrives here too. Its placeholder is remembered under the stamp, so resets
    // do not ask for that image again while this manager holds it, unless the feed names another
    // stamp.
    load.ReadyZPXTexture = request->Image();
    if (!load.ReadyZPXTexture) load.ReadyZPXTexture = EmptyPlaceholder();
    SetCachedTexture(identity, load.ZPXTimeStamp, load.ReadyZPXTexture);
    co_return;
  }
}

void ZPX_Manager::ProcessRequest(const std::string& URL) {
  auto* web = Rt().Module<fl::WebModule>();
  if (!web || !BannerCache::IsWebUrl(URL)) {
    Rt().Log().Warning("Promotion request not started: " +
                       std::string(web ? "not an http or https URL" : "no web module"));
    return;
  }
  // Nobody reads the answer or hears of a failure; the request is sent for its effect on the
  // server.
  StartTask(ReleaseWhenDone(web->Get(PromoAddress::ForThisGame(URL))));
}

// The task holds its own share of the request, which keeps it alive until it is done although
// ProcessRequest has long returned.
fl::Task ZPX_Manager::ReleaseWhenDone(std::shared_ptr<fl::WebRequest> request) {
  co_await fl::WaitFor(request);
  request.reset();
}

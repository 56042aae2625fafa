#pragma once
// The promotion manager: promotes the maker's other games on the menu screens. It reads the
// promotion feed from the promotion server once per set, builds the main set (one banner per
// screen number, rotating) and the backscreen set (up to Backscreen_AdLimit banners in random
// order), leaving out this game and the games already installed, and serves them to the banner
// slots. One manager per scene; a new scene's manager starts from nothing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Ref.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/Texture.h"

namespace fl {
class ImageRequest;
class WebRequest;
}  // namespace fl

// A banner image. An empty (0 x 0) texture is a placeholder and counts as no image.
using ZPX_ImageRef = fl::TexturePtr;
struct ZPX_ImageTexts;

class ZPX_Manager : public fl::Behaviour {
  FL_COMPONENT(ZPX_Manager)

 public:
  static void Describe(fl::ClassBuilder<ZPX_Manager>& c);

  // The development promotion server; a game in a web page asks its page's server (PromoAddress).
  static constexpr const char* kDefaultFeedURL = "http://127.0.0.1:8642/ad/1.json";
  static constexpr const char* kDefaultBundleID = "com.fliplinestudio.flipline";
  static constexpr const char* kReRunNote = "(This is a re-run to include apps already installed)";
  // Largest banner image accepted: banners are 512 x 128 and 256 x 256, so this leaves room for
  // high-density art while keeping a hostile file from costing memory.
  static constexpr fl::ImageCaps kBannerCaps{2048, 2048, 2 * 1024 * 1024};

  // The live manager: the last one created, none once it is gone.
  static fl::Ref<ZPX_Manager> Instance;
  // Where the diagnostic texts go. Nothing by default (they are discarded); a developer tool or
  // a test may set it to read them.
  static std::function<void(const std::string&)> DiagnosticSink;

  // --- Designer fields and state, in the order the game has always kept them -----------------
  std::string BundleID = kDefaultBundleID;
  std::map<std::string, std::int32_t> CachedURLs;
  std::map<std::string, ZPX_ImageRef> CachedTextures;

 private:
  bool _Main_ZPXReady = false;

 public:
  std::vector<std::int32_t> includedScreenIDs;
  std::string ZPX_AdURL = kDefaultFeedURL;
  std::string ZPX_AdURL_Backscreen = kDefaultFeedURL;
  std::vector<std::string> Main_BannerURLs;
  std::vector<std::string> Main_BannerImageURLs;
  std::vector<ZPX_ImageRef> Main_BannerTextures;

 private:
  bool _Backscreen_ZPXReady = false;

 public:
  std::int32_t Backscreen_AdLimit = 3;
  std::vector<std::string> Backscreen_BannerURLs;
  std::vector<std::string> Backscreen_BannerImageURLs;
  std::vector<ZPX_ImageRef> Backscreen_BannerTextures;

 private:
  std::vector<std::string> _InstalledApps;
  float _MainLastUpdated = 0;
  float _BackscreenLastUpdated = 0;
  bool _UnreachableReported = false;  // the one line for a promotion server that gives no answer

 public:
  bool UseCaching = true;
  bool DebugLogging = false;  // kept for the designer; nothing reads it
  bool CacheCleanedThisSession = false;
  std::optional<fl::JsonNode> BackscreenRootNode;
  std::optional<fl::JsonNode> MainRootNode;  // holds only "slots", last feed entry first
  bool isAd1 = false;
  bool isAd2 = false;
  bool isAd3 = false;
  bool isAd4 = false;
  bool isAd5 = false;

  // The maker's two application-id prefixes, asked of the Android side in this order.
  std::string firstPackagePrefix = "com.fliplinestudio.";
  std::string secondPackagePrefix = "com.fliplinegames.";
  // Seed of the backscreen shuffle; 0 draws one from the device.
  std::int64_t shuffleSeed = 0;

  // --- Properties ---------------------------------------------------------------------------
  bool Main_ZPXReady() const { return _Main_ZPXReady; }
  bool Backscreen_ZPXReady() const { return _Backscreen_ZPXReady; }
  float MainLastUpdated() const { return _MainLastUpdated; }
  float BackscreenLastUpdated() const { return _BackscreenLastUpdated; }
  const std::vector<std::string>& InstalledApps() const { return _InstalledApps; }
  void SetInstalledApps(std::vector<std::string> apps) { _InstalledApps = std::move(apps); }

  // --- Life cycle ---------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;

  // --- Operations ---------------------------------------------------------------------------
  // Rebuild a complete set (the main set moves on to the next banner of each screen, the
  // backscreen set is drawn again); nothing while the set is being built or never completed.
  void ResetMainBanners();
  void ResetBackscreenBanners();

  // The stepwise tasks that build the sets. skip: for a re-run, one flag per screen number
  // (main) or one flag (backscreen) that lets installed games back in.
  fl::Task FetchMainBanners(std::optional<std::vector<bool>> SkipInstalledCheck);
  fl::Task FetchBackscreenBanners(bool SkipInstalledCheck);
  void OnZPXComplete();

  // The banner image at position bannerIndex-1 of a set; none past either end. The main set's
  // empty placeholders come back as they are.
  ZPX_ImageRef GetAdTexture(std::int32_t bannerIndex, bool isBackscreen);
  // The banner's link at the same position; empty past either end.
  std::string GetAdURL(std::int32_t bannerIndex, bool isBackscreen);

  // Whether the image of this identity and stamp must be loaded (it is not held in memory with
  // this stamp).
  bool NeedToDownload(const std::string& URL, std::int32_t TimeStamp);
  void SetCachedTexture(const std::string& URL, std::int32_t TimeStamp, ZPX_ImageRef DLTexture);
  // Deletes the banner cache files not written or used for 30 days; once per manager.
  void CleanOldCacheData();
  // Starts a request for URL (http or https) and lets it finish unread.
  void ProcessRequest(const std::string& URL);

  // The folder of the banner cache files; empty when the game has no player folder.
  std::filesystem::path CacheFolder() const;
  // A fresh empty placeholder image.
  static ZPX_ImageRef EmptyPlaceholder();

  // Asks the Android side which of the maker's games are installed.
  void UpdateInstalledPackages();

  // The diagnostic hook.
  void DebugLog(const std::string& Message);

  void SeedShuffle(std::uint32_t seed) { shuffleRandom_.seed(seed); }

 private:
  // Starts the feed request of a set; null (with a log line) when there is no web module.
  std::shared_ptr<fl::WebRequest> RequestFeed(const std::string& url, const char* set);
  // One debug log line for a feed that cannot be used; the set stays incomplete.
  void FeedRequestFailed(const char* set, const fl::WebRequest& request);
  void FeedUnusable(const char* set, const std::string& why);

  // What one banner image load leaves behind.
  struct ImageLoad {
    std::vector<std::string> URLParts;
    std::int32_t ZPXTimeStamp = 0;
    std::string Filename, Filetype, FullFilename, LocalName;
    bool NeedToRewrite = false;
    bool FileExists = false;
    ZPX_ImageRef ReadyZPXTexture;
    bool endsTask = false;  // a file error that the load cannot go on from
  };
  // Loads one banner image through the in-memory cache, the cache file or the network.
  fl::Task LoadBannerImage(std::string imageURL, const ZPX_ImageTexts& texts, ImageLoad& load);
  std::shared_ptr<fl::ImageRequest> RequestImage(const std::string& url);
  static fl::Task ReleaseWhenDone(std::shared_ptr<fl::WebRequest> request);

  std::mt19937 shuffleRandom_;
};

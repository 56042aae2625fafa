/*
 * Builds a store link from the button's scene settings and hands it to the platform's link opener.
 * Link picks the pattern by Platform and sends the Amazon and Windows Phone names through
 * SpacesEscaped; OpenStore opens whatever non-empty link comes back.
 */
#include "promo/MoreGamesButton.h"

#include "platform/core/Runtime.h"
#include "platform/net/LinkHandler.h"

void MoreGamesButton::Describe(fl::ClassBuilder<MoreGamesButton>& c) {
  c.Field("Platform", &MoreGamesButton::Platform)
      .Field("googlePlayHost", &MoreGamesButton::googlePlayHost)
      .Field("googlePlayDeveloperId", &MoreGamesButton::googlePlayDeveloperId)
      .Field("amazonDeveloperName", &MoreGamesButton::amazonDeveloperName)
      .Field("iTunesHost", &MoreGamesButton::iTunesHost)
      .Field("iTunesArtistName", &MoreGamesButton::iTunesArtistName)
      .Field("iTunesArtistId", &MoreGamesButton::iTunesArtistId)
      .Field("webSiteHost", &MoreGamesButton::webSiteHost)
      .Field("webSiteTag", &MoreGamesButton::webSiteTag)
      .Field("windowsPhoneHost", &MoreGamesButton::windowsPhoneHost)
      .Field("windowsPhonePublisherName", &MoreGamesButton::windowsPhonePublisherName)
      .Method("OpenStore", &MoreGamesButton::OpenStore);
}

// Changes the space character alone: "My Games" becomes "My%20Games", while "&" or "%" passes
// through as it is.
std::string MoreGamesButton::SpacesEscaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == ' ')
      out += "%20";
    else
      out += ch;
  }
  return out;
}

std::string MoreGamesButton::Link() const {
  switch (Platform) {
    case Platforms::GooglePlay:
      return "https://" + googlePlayHost + "/store/apps/developer?id=" + googlePlayDeveloperId;
    case Platforms::Amazon:
      return "amzn://apps/android?s=" + SpacesEscaped(amazonDeveloperName);
    case Platforms::iTunes:
      return "https://" + iTunesHost + "/us/artist/" + iTunesArtistName + "/id" + iTunesArtistId;
    case Platforms::WebPlayer:
      return "http://" + webSiteHost + "/tag/" + webSiteTag;
    case Platforms::WindowsPhone:
      return "http://" + windowsPhoneHost +
             "/en-GB/store/publishers?publisherId=" + SpacesEscaped(windowsPhonePublisherName);
  }
  // Reached when Platform holds a number that no case names, for example 7; the empty link then
  // makes OpenStore do nothing.
  return {};
}

void MoreGamesButton::OpenStore() {
  std::string link = Link();
  // Link gives an empty text only for such a value, since each store's pattern has fixed parts.
  if (link.empty()) return;
  fl::LinkHandler::Open(Rt(), link);
}

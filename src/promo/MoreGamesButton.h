#pragma once
// The more-games button: opens the maker's page on the store the button is set for. The hosts,
// ids and names in the links are settings of the button in the scene data.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class MoreGamesButton : public fl::Behaviour {
  FL_COMPONENT(MoreGamesButton)

 public:
  enum class Platforms { GooglePlay = 0, Amazon = 1, iTunes = 2, WebPlayer = 3, WindowsPhone = 4 };

  static void Describe(fl::ClassBuilder<MoreGamesButton>& c);

  Platforms Platform = Platforms::GooglePlay;

  // The maker's identities on each store.
  std::string googlePlayHost = "play.google.com";
  std::string googlePlayDeveloperId;
  std::string amazonDeveloperName;
  std::string iTunesHost = "itunes.apple.com";
  std::string iTunesArtistName;
  std::string iTunesArtistId;
  std::string webSiteHost;
  std::string webSiteTag;
  std::string windowsPhoneHost = "www.windowsphone.com";
  std::string windowsPhonePublisherName;

  void OpenStore();

  // The link of the button's store; empty for a value outside the five stores.
  std::string Link() const;
  // Spaces written "%20", as the stores' search and publisher links want them.
  static std::string SpacesEscaped(const std::string& text);
};

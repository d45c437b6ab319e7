#pragma once
// The buttons that open the maker's pages: its social networks, its web site, and the game's and
// the maker's pages in the platform's app store. Every address is a setting of the build
// (game/settings/SocialLinks.cmake); a button whose address is empty is not shown.
#include <string>

#include "engine/core/Component.h"

namespace game {

class Socials : public engine::Component {
public:
    enum class Page { Twitter, Instagram, Website, Facebook, Youtube, Linkedin, RateGame, MoreGames, Count };

    void OnClickTwitter() { Open(Page::Twitter); }
    void OnClickInstagram() { Open(Page::Instagram); }
    void OnClickWebsite() { Open(Page::Website); }
    void OnClickFacebook() { Open(Page::Facebook); }
    void OnClickYoutube() { Open(Page::Youtube); }
    void OnClickLinkedin() { Open(Page::Linkedin); }
    void OnClickRateGame() { Open(Page::RateGame); }
    void OnClickMoreGames() { Open(Page::MoreGames); }

    // The build's address of a page ("" when the build has none); the store pages are those of
    // the platform the game runs on.
    static std::string Address(Page page);
    static const char* Caption(Page page);
    // Tests stand in their own addresses; empty uses the build's.
    static inline std::string (*addressSource)(Page) = nullptr;

private:
    static void Open(Page page);
};

}  // namespace game

/*
 * Turns a page button into an opened web address: each click handler passes its Page to Open,
 * which looks up the address and hands it to the engine's WebPage unless it is empty.
 */
#include "game/settings/Socials.h"

#include "engine/platform/WebPage.h"

namespace game {

namespace {

constexpr bool kAndroid =
#if defined(__ANDROID__)
    true;
#else
    false;
#endif

}  // namespace

std::string Socials::Address(Page page) {
    if (addressSource) return addressSource(page);
    switch (page) {
        case Page::Twitter: return BIKESTUNT_SOCIAL_TWITTER;
        case Page::Instagram: return BIKESTUNT_SOCIAL_INSTAGRAM;
        case Page::Website: return BIKESTUNT_SOCIAL_WEBSITE;
        case Page::Facebook: return BIKESTUNT_SOCIAL_FACEBOOK;
        case Page::Youtube: return BIKESTUNT_SOCIAL_YOUTUBE;
        case Page::Linkedin: return BIKESTUNT_SOCIAL_LINKEDIN;
        case Page::RateGame: return kAndroid ? BIKESTUNT_STORE_GAME_ANDROID : BIKESTUNT_STORE_GAME_OTHER;
        case Page::MoreGames: return kAndroid ? BIKESTUNT_STORE_MAKER_ANDROID : BIKESTUNT_STORE_MAKER_OTHER;
        case Page::Count: break;
    }
    return "";
}

const char* Socials::Caption(Page page) {
    static const char* const captions[] = {"TWITTER", "INSTAGRAM", "WEBSITE",   "FACEBOOK",
                                           "YOUTUBE", "LINKEDIN",  "RATE GAME", "MORE GAMES"};
    // Count comes last in the enum, so this test keeps the index inside the table. The captions
    // must stay in the order of Page: RateGame is 6 and reads "RATE GAME".
    return page < Page::Count ? captions[int(page)] : "";
}

void Socials::Open(Page page) {
    const std::string address = Address(page);
    if (!address.empty()) engine::WebPage::open(address);
}

}  // namespace game

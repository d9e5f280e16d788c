/*
 * Holds at most one advert, and frees its place before the hook hears of the end, so the hook may
 * begin another.
 */
#include "Engine/services/ads/AdScreen.h"

namespace Engine {

bool AdScreen::Begin(ShownAdvert advert) {
    if (current_) return false;
    current_ = std::move(advert);
    if (hook_) hook_(*current_, true);
    return true;
}

void AdScreen::End() {
    if (!current_) return;
    const ShownAdvert ended = std::move(*current_);
    current_.reset();
    if (hook_) hook_(ended, false);
}

} // namespace Engine

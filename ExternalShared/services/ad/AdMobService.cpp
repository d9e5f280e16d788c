/*
 * Passes interstitial requests to AdMobProxy; the enabled switch gates only the readiness answer,
 * and while it is off the proxy is not asked.
 */
#include "ExternalShared/services/ad/AdMobService.h"

#include "ExternalShared/services/ad/AdMobProxy.h"

namespace Vexo::Ad {

bool AdMobService::HasInterstitial() { return interstitialsEnabled_ && AdMobProxy::HasInterstitial(); }

void AdMobService::ShowInterstitial() { AdMobProxy::ShowInterstitial(); }

} // namespace Vexo::Ad

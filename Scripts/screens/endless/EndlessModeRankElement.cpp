/*
 * Builds the rank text from the number at each call, so it follows changes to Rank.
 */
#include "Scripts/screens/endless/EndlessModeRankElement.h"

#include "ExternalShared/collections/text/IntExtension.h"

namespace Quabb::UI {

std::string EndlessModeRankElement::RankString() const {
    return Vexo::Extensions::IntExtension::ToStringFast(Rank).ToString();
}

} // namespace Quabb::UI

#pragma once

#include "tools/pictures/Canvas.h"
#include "tools/pictures/Parts.h"

#include <string>

namespace Pictures {

// Each family of pictures; `variant` picks the member ("Fish", "Ice:left"). False for a
// variant the family does not know.
bool DrawForm(Canvas& canvas, const std::string& variant, const Params& params);
bool DrawPlatform(Canvas& canvas, const std::string& variant, const Params& params);
bool DrawHazard(Canvas& canvas, const std::string& variant, const Params& params);
bool DrawBackground(Canvas& canvas, const std::string& variant, const Params& params);
bool DrawPanel(Canvas& canvas, const std::string& variant, const Params& params);
bool DrawButton(Canvas& canvas, const std::string& variant, const Params& params);
bool DrawStar(Canvas& canvas, const std::string& variant, const Params& params);
bool DrawIcon(Canvas& canvas, const std::string& variant, const Params& params);
bool DrawFinger(Canvas& canvas, const std::string& variant, const Params& params);
// The character's skin choices and its frozen skin ("Choice" with top and bottom, "Frozen").
bool DrawSkin(Canvas& canvas, const std::string& variant, const Params& params);
// The logo needs a font file (params "font").
bool DrawLogo(Canvas& canvas, const std::string& variant, const Params& params);

} // namespace Pictures

// quabb_pictures <picture list> <output folder> <contact sheet> [font]: draws the game's pictures.
#include "tools/pictures/PictureList.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// All pictures on one sheet, each fitted into a cell over a checkerboard so that
// transparency shows, for a person to look over.
Pictures::Canvas ContactSheet(const std::vector<Pictures::Canvas>& pictures) {
    // Each cell keeps half of Pad free on every side, which leaves 168 by 168 pixels for the
    // picture.
    constexpr int Cell = 176;
    constexpr int Pad = 8;
    constexpr int Columns = 10;
    // Rounds up: 23 pictures give (23 + 9) / 10 = 3 rows. With no pictures the result is 0, and
    // the max below keeps the sheet one row high.
    const int rows = static_cast<int>((pictures.size() + Columns - 1) / Columns);
    Pictures::Canvas sheet(Columns * Cell, std::max(1, rows) * Cell);
    sheet.Fill(Pictures::RoundRect(0, 0, static_cast<float>(sheet.Width()), static_cast<float>(sheet.Height()), 0),
               Pictures::Rgba{0.36f, 0.4f, 0.46f, 1});
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Cells fill from left to right, then downwards: picture 23 lands in column 3 of row 2, at
        // 528, 352.
        const int cx = static_cast<int>(i % Columns) * Cell;
        const int cy = static_cast<int>(i / Columns) * Cell;
        for (int y = 0; y < Cell - Pad; y += 12) {
            for (int x = 0; x < Cell - Pad; x += 12) {
                // Both x and y are multiples of 12, so the division gives the sum of the square's
                // column and row, and neighbouring squares differ in shade.
                const bool dark = ((x + y) / 12) % 2 == 0;
                sheet.Fill(Pictures::RoundRect(static_cast<float>(cx + Pad / 2 + x), static_cast<float>(cy + Pad / 2 + y),
                                               static_cast<float>(cx + Pad / 2 + std::min(x + 12, Cell - Pad)),
                                               static_cast<float>(cy + Pad / 2 + std::min(y + 12, Cell - Pad)), 0),
                           dark ? Pictures::Rgba{0.62f, 0.64f, 0.68f, 1} : Pictures::Rgba{0.74f, 0.76f, 0.8f, 1});
            }
        }
        const Pictures::Canvas& picture = pictures[i];
        // Shrinks but never enlarges. A 336 by 84 picture gets a fit of 0.5 and becomes 168 by 42,
        // drawn 4 pixels from the cell's left edge and 67 from its top.
        const float fit = std::min(1.0f, static_cast<float>(Cell - Pad) / static_cast<float>(std::max(picture.Width(), picture.Height())));
        // A very thin picture could round down to 0; at least one pixel is kept in each direction.
        const int w = std::max(1, static_cast<int>(static_cast<float>(picture.Width()) * fit));
        const int h = std::max(1, static_cast<int>(static_cast<float>(picture.Height()) * fit));
        sheet.Draw(picture.Scaled(w, h), cx + (Cell - w) / 2, cy + (Cell - h) / 2);
    }
    return sheet;
}

// Each platform kind laid out as a player sees it: left end, two middle pieces, right end.
Pictures::Canvas PlatformPreview(const std::vector<Pictures::PicturePlan>& plans,
                                 const std::vector<Pictures::Canvas>& pictures) {
    // Kinds in the order in which they first appear in the list, each once.
    std::vector<std::string> kinds;
    for (const auto& plan : plans) {
        if (plan.family != "platform") continue;
        // The variant is the kind, a colon and the piece, so "ice:left" gives "ice". Without a
        // colon the whole variant is taken as the kind.
        const std::string kind = plan.variant.substr(0, plan.variant.find(':'));
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    }
    constexpr int Row = 140;
    // Two columns of 384 pixels start at 12 and 412, and the second ends at 796, leaving 12 of the
    // 808 free. Three kinds need two rows, so the height is 2 * 140 + 12 = 292.
    Pictures::Canvas preview(2 * (64 + 128 * 2 + 64) + 40, std::max(1, static_cast<int>((kinds.size() + 1) / 2)) * Row + 12);
    preview.Fill(Pictures::RoundRect(0, 0, static_cast<float>(preview.Width()), static_cast<float>(preview.Height()), 0),
                 Pictures::Rgba{0.62f, 0.82f, 0.95f, 1});
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        int x = 12 + static_cast<int>(k % 2) * (64 + 128 * 2 + 64 + 16);
        const int y = 6 + static_cast<int>(k / 2) * Row;
        for (const char* piece : {"left", "middle", "middle", "right"}) {
            // plans and pictures are matched by index, so both must have the same length and
            // order. A piece that is not in the list draws nothing and takes up no width.
            for (std::size_t i = 0; i < plans.size(); ++i) {
                if (plans[i].family == "platform" && plans[i].variant == kinds[k] + ":" + piece) {
                    preview.Draw(pictures[i], x, y);
                    x += pictures[i].Width();
                }
            }
        }
    }
    return preview;
}

// A mock game screen at the reference size, to judge the pictures together as a player sees
// them: parallax layers, a run of platforms with the character and a hazard, and the HUD.
Pictures::Canvas ScenePreview(const std::vector<Pictures::PicturePlan>& plans,
                              const std::vector<Pictures::Canvas>& pictures) {
    // Returns a pointer into pictures, or null for a path that is not in the list. The callers
    // skip a null, so the preview is still drawn from a list that lacks some of these pictures.
    const auto find = [&](const std::string& path) -> const Pictures::Canvas* {
        for (std::size_t i = 0; i < plans.size(); ++i) {
            if (plans[i].path == "Pictures/" + path) return &pictures[i];
        }
        return nullptr;
    };
    constexpr int W = 1366, H = 768;
    Pictures::Canvas screen(W, H);
    const auto place = [&](const std::string& path, int x, int y, float scale = 1.0f) {
        const Pictures::Canvas* picture = find(path);
        if (picture == nullptr) return;
        // At full size the picture is drawn directly, without making a scaled copy.
        if (scale == 1.0f) {
            screen.Draw(*picture, x, y);
        } else {
            screen.Draw(picture->Scaled(static_cast<int>(static_cast<float>(picture->Width()) * scale),
                                        static_cast<int>(static_cast<float>(picture->Height()) * scale)),
                        x, y);
        }
    };
    // Everything from here on is painted from back to front; moving a call changes what covers
    // what.
    if (const Pictures::Canvas* sky = find("Backgrounds/Sky.png")) screen.Draw(sky->Scaled(W, H), 0, 0);
    // Each layer is repeated every 1024 pixels until the screen's width is covered. The second
    // copies start at 824, 724 and 424, so the joins of the three layers do not line up.
    for (int x = -200; x < W; x += 1024) place("Backgrounds/Clouds.png", x, 40);
    for (int x = -300; x < W; x += 1024) place("Backgrounds/HillsFar.png", x, 300);
    for (int x = -600; x < W; x += 1024) place("Backgrounds/HillsNear.png", x, 390);
    // x is the left edge of the left end piece, and the steps assume 64 pixels for that end and
    // 128 for each middle. The first call below puts middles at 24, 152 and 280 and the right end
    // at 408.
    const auto platform = [&](const std::string& kind, int x, int y, int middles) {
        place("Platforms/" + kind + "Left.png", x, y);
        x += 64;
        for (int i = 0; i < middles; ++i, x += 128) place("Platforms/" + kind + "Middle.png", x, y);
        place("Platforms/" + kind + "Right.png", x, y);
    };
    platform("Standard", -40, 560, 3);
    platform("Water", 560, 600, 2);
    platform("Ice", 1010, 520, 2);
    // The character stands on the first platform's surface (20 rows down).
    place("Forms/Humanoid.png", 260, 560 + 20 - 236);
    // The same 20 rows down to the surface, here on the ice platform at 520: the surface is row
    // 540 and the turret's top is at 416.
    place("Hazards/Turret.png", 1150, 520 + 20 - 124);
    place("Hazards/Bullet.png", 1080, 436);
    // HUD: pause button, stars and the form buttons of the action bar.
    place("UI/RoundButtonOrange.png", 24, 20, 0.75f);
    place("Icons/Pause.png", 36, 32, 0.75f);
    place("UI/StarFull.png", 560, 16, 0.6f);
    place("UI/StarFull.png", 640, 16, 0.6f);
    place("UI/StarEmpty.png", 720, 16, 0.6f);
    place("UI/PanelDark.png", 1150, 20, 1.5f);
    int x = 430;
    // Buttons start at 430, 560, 690 and 820. Each form is drawn after its button so that it lies
    // on top of it.
    for (const char* form : {"Humanoid", "Fish", "Skate", "Balloon"}) {
        place("UI/RoundButtonBlue.png", x, 650, 0.85f);
        place(std::string("Forms/") + form + ".png", x + 8, 652, 0.36f);
        x += 130;
    }
    return screen;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: quabb_pictures <picture list> <output folder> <contact sheet> [font]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "quabb_pictures: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Pictures::PicturePlan> plans;
    std::string error;
    if (!Pictures::ParsePictureList(text.str(), plans, error)) {
        std::fprintf(stderr, "quabb_pictures: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::filesystem::path folder(argv[2]);
    std::vector<Pictures::Canvas> drawn;
    for (Pictures::PicturePlan& plan : plans) {
        if (argc == 5) plan.params.values.emplace("font", argv[4]);
        std::optional<Pictures::Canvas> picture = Pictures::DrawPicture(plan);
        if (!picture) {
            std::fprintf(stderr, "quabb_pictures: %s: no drawing %s:%s\n", plan.path.c_str(), plan.family.c_str(),
                         plan.variant.c_str());
            return 1;
        }
        const std::filesystem::path target = folder / plan.path;
        // A path in the list may name subfolders, which have to exist before the PNG can be
        // written.
        std::filesystem::create_directories(target.parent_path());
        if (!picture->WritePng(target.string())) {
            std::fprintf(stderr, "quabb_pictures: cannot write %s\n", target.string().c_str());
            return 1;
        }
        // Every failure above leaves the program, so no plan is skipped and drawn[i] belongs to
        // plans[i]. Both previews below depend on that.
        drawn.push_back(std::move(*picture));
    }
    if (!ContactSheet(drawn).WritePng(argv[3])) {
        std::fprintf(stderr, "quabb_pictures: cannot write %s\n", argv[3]);
        return 1;
    }
    const std::filesystem::path sheet(argv[3]);
    PlatformPreview(plans, drawn).WritePng((sheet.parent_path() / "platforms-preview.png").string());
    ScenePreview(plans, drawn).WritePng((sheet.parent_path() / "scene-preview.png").string());
    // Written last: a run that ended early at a picture or at the contact sheet leaves the stamp
    // as it was.
    std::ofstream(folder / "pictures.stamp") << plans.size() << " pictures\n";
    return 0;
}

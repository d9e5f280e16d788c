/*
 * Draws the advert placeholder, the device dialog and the busy spinner over the finished game
 * picture, and lets the keyboard answer the dialog. Install registers two callbacks on the host:
 * an overlay that draws, and a frame hook that reads the keys. Both look up the current advert,
 * dialog and spinner state afresh on each run, so whatever starts or ends elsewhere shows up
 * without any notice being sent here. The only state kept is the per-host mark that the callbacks
 * are registered.
 */
#include "ExternalAndroid/desktop/DesktopOverlays.h"

#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/BusyIndicator.h"
#include "Engine/render/Drawing.h"
#include "Engine/services/ScreenSketch.h"
#include "Engine/services/ads/AdNetworks.h"
#include "ExternalAndroid/desktop/DesktopJava.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vexo::Helpers {

namespace {

constexpr Engine::Color32 kWhite{245, 245, 245, 255};
constexpr Engine::Color32 kMuted{180, 186, 200, 255};
constexpr Engine::Color32 kAccent{255, 196, 64, 255};

// Attached to the host rather than held in a static, so that each host gets its own overlay and
// key hook.
struct Installed {
    explicit Installed(Engine::Host&) {}
    bool done = false;
};

void DrawAdvert(Engine::ScreenSketch& sketch, const Engine::ShownAdvert& advert, double now) {
    const int w = sketch.Width(), h = sketch.Height();
    sketch.FillRect(0, 0, w, h, {18, 20, 34, 255});
    sketch.FillRect(0, h / 2 - 110, w, 220, {34, 40, 70, 255});
    const bool video = advert.kind == Engine::AdKind::RewardedVideo;
    sketch.CentredText(w / 2, h / 2 + 40, video ? "Rewarded video" : "Advertisement", 44, kWhite);
    std::string where = advert.network;
    if (!advert.location.empty()) where += "  -  " + advert.location;
    sketch.CentredText(w / 2, h / 2 - 10, where, 22, kMuted);
    // The fraction of the current second since the advert appeared. The arc is a quarter circle
    // whose start moves from 0 to 0.75, so its end stays within 1 and needs no split: after 2.4
    // seconds turn is 0.4 and the arc runs from 0.30 to 0.55.
    const float turn = static_cast<float>(std::fmod(now - advert.since, 1.0));
    sketch.Arc(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f - 70.0f, 18.0f, 5.0f, turn * 0.75f,
               turn * 0.75f + 0.25f, kAccent);
    sketch.Text(16, 16, "Placeholder advert of a simulated network", 16, kMuted);
}

void DrawSpinner(Engine::ScreenSketch& sketch, Engine::BusyIndicator::Size size, double now) {
    const bool large = size == Engine::BusyIndicator::Size::Large;
    const float radius = large ? 40.0f : 20.0f;
    const float cx = static_cast<float>(sketch.Width()) * 0.5f,
                cy = static_cast<float>(sketch.Height()) * 0.5f;
    // The ring's diameter plus 18 pixels on each side: 116 for the large spinner, 76 for the small
    // one.
    const int box = static_cast<int>(radius * 2.0f + 36.0f);
    sketch.FillRect(static_cast<int>(cx) - box / 2, static_cast<int>(cy) - box / 2, box, box, {0, 0, 0, 150});
    sketch.Arc(cx, cy, radius, large ? 8.0f : 5.0f, 0.0f, 1.0f, {255, 255, 255, 60});
    const float turn = static_cast<float>(std::fmod(now * 1.2, 1.0));
    // Angles are fractions of a full circle. An arc that passes 1 is drawn in two pieces: with
    // turn at 0.85 the end is 1.15, giving 0.85 to 1 and then 0 to 0.15.
    const float from = turn, to = turn + 0.3f;
    sketch.Arc(cx, cy, radius, large ? 8.0f : 5.0f, from, std::min(to, 1.0f), kWhite);
    if (to > 1.0f) sketch.Arc(cx, cy, radius, large ? 8.0f : 5.0f, 0.0f, to - 1.0f, kWhite);
}

// The message in lines that fit `width` at `size`, split at spaces.
std::vector<std::string> Wrap(Engine::ScreenSketch& sketch, const std::string& text, int width, int size) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    // The last word ends at text.size(), which puts `at` one past it and ends the loop. Empty text
    // makes one pass with an empty word and yields no lines.
    while (at <= text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::string candidate = line.empty() ? word : line + " " + word;
        // A line is closed only if it already holds something, so a single word wider than `width`
        // stays whole on a line of its own. If "Save your" fits but "Save your game" does not, the
        // lines are "Save your" and "game".
        if (!line.empty() && sketch.TextWidth(candidate, size) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void DrawDialog(Engine::ScreenSketch& sketch, const DesktopNativeDialog::Shown& dialog) {
    const int w = sketch.Width(), h = sketch.Height();
    sketch.FillRect(0, 0, w, h, {0, 0, 0, 140});
    // At most 620 wide, with a margin of 20 on each side in a narrow window: a width of 500 gives
    // a box of 460 and text lines of up to 400.
    const int boxW = std::min(620, w - 40);
    const std::vector<std::string> lines = Wrap(sketch, dialog.message, boxW - 60, 20);
    // 170 for the title and the button row plus 28 for each message line, so three lines make 254.
    const int boxH = 170 + static_cast<int>(lines.size()) * 28;
    // Heights count upwards from the bottom edge: the title and message are placed down from
    // bottom + boxH, the buttons up from bottom.
    const int left = (w - boxW) / 2, bottom = (h - boxH) / 2;
    sketch.FillRect(left + 6, bottom - 6, boxW, boxH, {0, 0, 0, 90});
    sketch.FillRect(left, bottom, boxW, boxH, {250, 250, 252, 255});
    sketch.Text(left + 30, bottom + boxH - 48, dialog.title, 26, {30, 32, 40, 255});
    for (std::size_t i = 0; i < lines.size(); ++i)
        sketch.Text(left + 30, bottom + boxH - 90 - static_cast<int>(i) * 28, lines[i], 20,
                    {70, 74, 86, 255});
    // Buttons from the right, as a phone lays them out.
    const std::string* buttons[] = {&dialog.button1, &dialog.button2, &dialog.button3};
    // The right edge still free; each button moves it left by its own width and a gap of 12.
    int right = left + boxW - 24;
    for (int i = 0; i < 3; ++i) {
        if (buttons[i]->empty()) continue;
        // The number is the button's fixed place, not its place among those drawn, so it matches
        // the key to press: with an empty second button the labels are 1 and 3.
        const std::string label = std::to_string(i + 1) + "  " + *buttons[i];
        const int bw = sketch.TextWidth(label, 18) + 32;
        right -= bw;
        sketch.FillRect(right, bottom + 22, bw, 44,
                        i == 0 ? Engine::Color32{46, 120, 230, 255} : Engine::Color32{226, 230, 238, 255});
        sketch.Text(right + 16, bottom + 38, label, 18, i == 0 ? kWhite : Engine::Color32{40, 44, 56, 255});
        right -= 12;
    }
    const std::string_view hint = "Backspace: cancel";
    sketch.Text(left + boxW - 24 - sketch.TextWidth(hint, 14), bottom + boxH - 44, hint, 14,
                {150, 154, 166, 255});
}

} // namespace

void DesktopOverlays::Install(Engine::Host& host) {
    Installed& installed = host.Attached<Installed>();
    if (installed.done) return;
    installed.done = true;
    Engine::Host* owner = &host;
    host.Draw().AddOverlay(OverlayOrder, [owner](Engine::RenderTarget& screen) {
        Engine::Host& h = *owner;
        Engine::ScreenSketch sketch(h, screen);
        const double now = h.UnscaledTime();
        // Drawn in this order, the dialog covers an advert and the spinner lies over both.
        if (const std::optional<Engine::ShownAdvert>& advert = Engine::AdNetworks::Of(h).screen.Current())
            DrawAdvert(sketch, *advert, now);
        if (const std::optional<DesktopNativeDialog::Shown>& dialog = DesktopNativeDialog::Of(h).Showing())
            DrawDialog(sketch, *dialog);
        const Engine::BusyIndicator& busy = Engine::BusyIndicator::Of(h);
        if (busy.Spinning()) DrawSpinner(sketch, busy.CurrentSize(), now);
    });
    host.AddFrameHook(Engine::FramePhase::InterfaceRebuild, [owner] {
        DesktopNativeDialog& dialog = DesktopNativeDialog::Of(*owner);
        // The keys count as answers only while a dialog is on show.
        if (!dialog.Showing()) return;
        const Engine::Key keys[] = {Engine::Key::Digit1, Engine::Key::Digit2, Engine::Key::Digit3};
        for (int i = 0; i < 3; ++i) {
            if (Engine::Input::KeyWentDown(keys[i])) {
                dialog.Press(i);
                // One press per frame: if this answer opened another dialog, a second key that
                // went down in the same frame must not answer it too. With several keys at once
                // the lowest number wins.
                return;
            }
        }
        if (Engine::Input::KeyWentDown(Engine::Key::Backspace)) dialog.Press(3);
    });
}

} // namespace Vexo::Helpers

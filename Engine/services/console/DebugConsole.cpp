/*
 * Keeps typed variables as normalised text and lets the developer step them with the keyboard on a
 * drawn panel. A frame hook reads the keys; Left and Right go through `Step` to
 * `ConsoleVariable::Enter`, which checks the text, stores it and runs the change hooks. `Show`
 * takes the same check without the hooks. The panel is an overlay that exists only while the
 * console is open, and it reads the variables afresh each time it draws.
 */
#include "Engine/services/console/DebugConsole.h"

#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "Engine/render/Drawing.h"
#include "Engine/services/ScreenSketch.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Engine {

namespace {

// Above the interface and the device's dialogs.
constexpr int kConsoleOverlayOrder = 3000;

} // namespace

// A default that does not read as the type is replaced by "False", "0" or empty text, so `value_`
// starts out valid.
ConsoleVariable::ConsoleVariable(std::string name, Type type, std::string defaultValue)
    : name_(std::move(name)), type_(type) {
    std::string normalised;
    if (!Accepts(type_, defaultValue, normalised))
        normalised = type_ == Type::Bool ? "False" : type_ == Type::Text ? "" : "0";
    default_ = normalised;
    value_ = normalised;
}

// Writes `normalised` only on success. A switch becomes "True" or "False", and an integer is
// printed anew, so "007" is kept as "7".
bool ConsoleVariable::Accepts(Type type, std::string_view text, std::string& normalised) {
    switch (type) {
    case Type::Bool:
        if (text == "True" || text == "true" || text == "1") {
            normalised = "True";
            return true;
        }
        if (text == "False" || text == "false" || text == "0") {
            normalised = "False";
            return true;
        }
        return false;
    case Type::Int: {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up: "12a" stops at the "a" and is refused, as is a number
        // too large for an int.
        if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return false;
        normalised = std::to_string(value);
        return true;
    }
    case Type::Float: {
        float value = 0.0f;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // `from_chars` also reads "inf" and "nan", which the finite check turns away.
        if (error != std::errc{} || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
            return false;
        // A float keeps its spelling, so "1.50" is shown as entered.
        normalised = std::string(text);
        return true;
    }
    case Type::Text:
        normalised = std::string(text);
        return true;
    }
    return false;
}

bool ConsoleVariable::BoolValue() const { return value_ == "True"; }

// An Int variable's text has passed `Accepts`, so it parses in full; a text that is no number,
// such as "True", gives 0.
int ConsoleVariable::IntValue() const {
    int value = 0;
    std::from_chars(value_.data(), value_.data() + value_.size(), value);
    return value;
}

float ConsoleVariable::FloatValue() const {
    float value = 0.0f;
    std::from_chars(value_.data(), value_.data() + value_.size(), value);
    return value;
}

bool ConsoleVariable::Enter(std::string_view text) {
    std::string normalised;
    if (!Accepts(type_, text, normalised)) return false;
    value_ = std::move(normalised);
    // The new value is already stored, so hooks read it. They run from a copy: a hook added by one
    // of them first runs at the next entry.
    const std::vector<Hook> hooks = hooks_;
    for (const Hook& hook : hooks)
        hook(*this);
    return true;
}

// Text that does not fit the type is dropped silently and the old value stays. The number 1 shown
// on a switch therefore reads as "True", while 2 changes nothing.
void ConsoleVariable::Show(std::string_view text) {
    std::string normalised;
    if (Accepts(type_, text, normalised)) value_ = std::move(normalised);
}
void ConsoleVariable::Show(bool value) { Show(BoolText(value)); }
void ConsoleVariable::Show(int value) { Show(std::to_string(value)); }

DebugConsole::DebugConsole(Host& host) : host_(host) {
    // The hook holds `this`, so the console must stay at one address; its copy operations are
    // deleted.
    host_.AddFrameHook(FramePhase::InterfaceRebuild, [this] { ReadKeys(); });
}

DebugConsole& DebugConsole::Of(Host& host) { return host.Attached<DebugConsole>(); }
DebugConsole& DebugConsole::Current() { return Of(Host::Current()); }

ConsoleVariable& DebugConsole::Register(const std::string& name, ConsoleVariable::Type type,
                                        std::string defaultValue) {
    // The first registration wins: a later one with the same name gets that variable back, and its
    // type and default are ignored.
    if (ConsoleVariable* existing = Find(name)) return *existing;
    // Each variable has its own allocation, so references handed out earlier stay valid when the
    // list grows.
    variables_.push_back(std::make_unique<ConsoleVariable>(name, type, std::move(defaultValue)));
    return *variables_.back();
}

ConsoleVariable* DebugConsole::Find(std::string_view name) {
    for (const auto& variable : variables_)
        if (variable->Name() == name) return variable.get();
    return nullptr;
}

void DebugConsole::AddAction(const std::string& name, std::function<void()> action) {
    // Adding a known name replaces its function and keeps its place in the list.
    for (Action& existing : actions_) {
        if (existing.name == name) {
            existing.run = std::move(action);
            return;
        }
    }
    actions_.push_back({name, std::move(action)});
}

bool DebugConsole::RunAction(std::string_view name) {
    for (const Action& action : actions_) {
        if (action.name != name) continue;
        // Runs a copy, because the action may itself call `AddAction` and replace or move the
        // stored one. A known name returns true even if its function is empty.
        const std::function<void()> run = action.run;
        if (run) run();
        return true;
    }
    return false;
}

std::vector<std::string> DebugConsole::ActionNames() const {
    std::vector<std::string> names;
    for (const Action& action : actions_)
        names.push_back(action.name);
    return names;
}

void DebugConsole::Open() {
    if (open_) return;
    open_ = true;
    if (overlay_ == 0)
        overlay_ = host_.Draw().AddOverlay(kConsoleOverlayOrder, [this](RenderTarget&) { Draw(); });
    // `open_` is already true here, so a hook that calls `Open` again returns at once instead of
    // recursing. The copy lets a hook add others during the loop.
    const std::vector<std::function<void()>> hooks = opened_;
    for (const auto& hook : hooks)
        hook();
}

// Harmless when already closed: an `overlay_` of 0 means there is none to remove.
void DebugConsole::Close() {
    open_ = false;
    if (overlay_ != 0) host_.Draw().RemoveOverlay(overlay_);
    overlay_ = 0;
}

void DebugConsole::ReadKeys() {
    if (Input::KeyWentDown(Key::Tab)) {
        if (open_) {
            Close();
        } else {
            Open();
        }
        // The frame that toggles the console ignores the other keys.
        return;
    }
    if (!open_ || variables_.empty()) return;
    const int count = static_cast<int>(variables_.size());
    if (Input::KeyWentDown(Key::Down)) selected_ = (selected_ + 1) % count;
    // Adding `count` keeps the index from going negative: with 3 variables, Up from 0 gives (0 + 3
    // - 1) % 3 = 2, the last.
    if (Input::KeyWentDown(Key::Up)) selected_ = (selected_ + count - 1) % count;
    if (Input::KeyWentDown(Key::Right)) Step(1);
    if (Input::KeyWentDown(Key::Left)) Step(-1);
}

// Needs at least one variable, which `ReadKeys` checks first. Changes go through `Enter`, so the
// hooks run as for typed text.
void DebugConsole::Step(int direction) {
    ConsoleVariable& variable = *variables_[static_cast<std::size_t>(
        std::clamp(selected_, 0, static_cast<int>(variables_.size()) - 1))];
    switch (variable.GetType()) {
    case ConsoleVariable::Type::Bool:
        variable.Enter(ConsoleVariable::BoolText(!variable.BoolValue()));
        break;
    case ConsoleVariable::Type::Int:
        variable.Enter(std::to_string(variable.IntValue() + direction));
        break;
    case ConsoleVariable::Type::Float:
        // A float moves by 0.1 and comes back with six decimals: 0.5 stepped right becomes
        // "0.600000".
        variable.Enter(std::to_string(variable.FloatValue() + 0.1f * static_cast<float>(direction)));
        break;
    case ConsoleVariable::Type::Text:
        break;
    }
}

void DebugConsole::Draw() {
    ScreenSketch sketch(host_, host_.Draw().ScreenBuffer());
    const int rowHeight = 30;
    const int rows = static_cast<int>(variables_.size());
    const int width = std::min(520, sketch.Width() - 40);
    // The 80 covers title and help line. Three variables give 80 + 90 = 170, with rows at 100, 70
    // and 40 above `bottom` and the help line at 10.
    const int height = 80 + rows * rowHeight;
    const int left = 20;
    const int bottom = sketch.Height() - 20 - height;
    sketch.FillRect(left, bottom, width, height, {12, 16, 28, 220});
    sketch.FrameRect(left, bottom, width, height, 2, {120, 200, 255, 255});
    sketch.Text(left + 16, bottom + height - 32, "Debug console", 20, {120, 200, 255, 255});
    for (int i = 0; i < rows; ++i) {
        const ConsoleVariable& variable = *variables_[static_cast<std::size_t>(i)];
        const int y = bottom + height - 70 - i * rowHeight;
        if (i == selected_) sketch.FillRect(left + 8, y - 8, width - 16, rowHeight - 2, {60, 90, 140, 200});
        sketch.Text(left + 16, y, variable.Name(), 18, {235, 235, 235, 255});
        sketch.Text(left + width - 140, y, variable.Text(), 18, {255, 214, 90, 255});
    }
    sketch.Text(left + 16, bottom + 10, "Tab closes  -  Up/Down pick  -  Left/Right change", 14,
                {170, 170, 190, 255});
}

} // namespace Engine

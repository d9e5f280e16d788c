#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Host;

// One typed variable of the debug console. Its value is kept as the text the console shows;
// a value entered by the developer goes through the change hooks, one the program shows
// (`Show`) does not.
class ConsoleVariable {
public:
    enum class Type { Bool, Int, Float, Text };
    using Hook = std::function<void(const ConsoleVariable&)>;

    ConsoleVariable(std::string name, Type type, std::string defaultValue);

    const std::string& Name() const { return name_; }
    Type GetType() const { return type_; }
    const std::string& Text() const { return value_; }
    const std::string& DefaultText() const { return default_; }
    bool BoolValue() const;
    int IntValue() const;
    float FloatValue() const;

    // An entered value: it must read as the variable's type ("True"/"False", a decimal
    // integer, a number); false and nothing changes otherwise. The hooks run on every accepted
    // entry.
    bool Enter(std::string_view text);
    // The program's own value for the console to show; no hook runs.
    void Show(std::string_view text);
    void Show(bool value);
    void Show(int value);
    void AddChangeHook(Hook hook) { hooks_.push_back(std::move(hook)); }

    static std::string BoolText(bool value) { return value ? "True" : "False"; }

private:
    static bool Accepts(Type type, std::string_view text, std::string& normalised);

    std::string name_;
    Type type_;
    std::string default_;
    std::string value_;
    std::vector<Hook> hooks_;
};

// The in-game debug console of one host: typed variables with change hooks, named actions,
// and an opened event on which the program refreshes what it shows. The Tab key of the window
// opens and closes it; while open, Up and Down pick a variable and Left and Right step it
// (a switch flips, a number moves by one). Main thread only.
class DebugConsole {
public:
    explicit DebugConsole(Host& host);
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    static DebugConsole& Of(Host& host);
    static DebugConsole& Current();

    // The variable of that name, made with the default the first time.
    ConsoleVariable& Register(const std::string& name, ConsoleVariable::Type type, std::string defaultValue);
    ConsoleVariable* Find(std::string_view name);
    const std::vector<std::unique_ptr<ConsoleVariable>>& Variables() const { return variables_; }

    void AddAction(const std::string& name, std::function<void()> action);
    bool RunAction(std::string_view name);
    std::vector<std::string> ActionNames() const;

    void AddOpenedHook(std::function<void()> hook) { opened_.push_back(std::move(hook)); }
    void Open();
    void Close();
    bool IsOpen() const { return open_; }
    int Selected() const { return selected_; }

private:
    struct Action {
        std::string name;
        std::function<void()> run;
    };
    void ReadKeys();
    void Step(int direction);
    void Draw();

    Host& host_;
    std::vector<std::unique_ptr<ConsoleVariable>> variables_;
    std::vector<Action> actions_;
    std::vector<std::function<void()>> opened_;
    bool open_ = false;
    int selected_ = 0;
    int overlay_ = 0;
};

} // namespace Engine

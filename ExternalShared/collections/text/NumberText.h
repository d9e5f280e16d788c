#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vexo::Extensions {

// The decimal text of a number as IntExtension::ToStringFast hands it out: for 0..999 a view of
// the process-wide cache (the same storage on every call), otherwise a copy of its own held
// inline. Either way it costs no heap allocation. Like any text value, a view taken of a
// temporary NumberText must not outlive it.
class NumberText {
public:
    NumberText() = default;

    std::string_view View() const {
        return shared_ != nullptr ? std::string_view(*shared_) : std::string_view(own_, length_);
    }
    operator std::string_view() const { return View(); }
    std::string ToString() const { return std::string(View()); }
    const char* data() const { return View().data(); }
    std::size_t size() const { return View().size(); }
    // True when the text is the cached one shared by every caller.
    bool IsShared() const { return shared_ != nullptr; }

    friend bool operator==(const NumberText& a, std::string_view b) { return a.View() == b; }

private:
    friend class IntExtension;
    explicit NumberText(const std::string* shared) : shared_(shared) {}

    const std::string* shared_ = nullptr;
    char own_[12] = {}; // "-2147483648" is the longest
    std::uint8_t length_ = 0;
};

} // namespace Vexo::Extensions

#pragma once

#include "Engine/core/Color32.h"
#include "Engine/core/FreshOnCopy.h"
#include "Engine/ui/Visual.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class FontFace;

// Where text sits in its rectangle.
enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text visual: UTF-8 text drawn with a TrueType font (the default face unless set), at a
// size in local units, with alignment, line spacing, wrapping at spaces, best fit between a
// smallest and a largest size, and colour tags (<color=#rrggbb> or #rrggbbaa ... </color>)
// when rich text is on. Glyphs are drawn at the screen's pixel size, so text stays sharp
// under any scale factor.
class Label : public Visual {
public:
    Label() = default;
    Label(const Label&) = default;

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAlign Alignment() const { return align_; }
    void SetAlignment(TextAlign align);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    bool RichText() const { return richText_; }
    void SetRichText(bool rich);
    bool BestFit() const { return bestFit_; }
    void SetBestFit(bool on, int minSize = 10, int maxSize = 40);
    FontFace* Font() const { return font_; }
    void SetFont(FontFace* font);

    // The size the last build used (the best-fit result when best fit is on).
    int ShownFontSize() const { return shownSize_; }
    // Width and height the text needs at its font size, without wrapping (local units).
    Vector2 PreferredSize();

    Texture* MainTexture() const override;

protected:
    void BuildMesh(VertexStream& stream) override;

private:
    struct Glyphed {
        uint32_t codepoint;
        Color32 color;
    };
    struct Line {
        int begin;
        int end;
        float width;
    };
    FontFace& Face() const;
    void Parse();
    // Breaks into lines at a size (screen pixels); answers the widest line.
    float Measure(float pixelSize, float wrapWidth);

    std::string text_;
    int fontSize_ = 14;
    TextAlign align_ = TextAlign::UpperLeft;
    float lineSpacing_ = 1.0f;
    bool wrap_ = true;
    bool richText_ = true;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
    FontFace* font_ = nullptr;
    int shownSize_ = 14;
    FreshOnCopy<std::vector<Glyphed>> glyphs_;
    FreshOnCopy<std::vector<Line>> lines_;
    FreshOnCopy<std::vector<Color32>> colorStack_;
};

} // namespace Engine

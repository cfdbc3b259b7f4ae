// BookTextFit: the font size a UI text's best fit picks for a text in its rectangle, behind an interface
// so the reader's sizing can be checked without laying glyphs out.
#pragma once

#include <string>

namespace engine {
class Text;
}

namespace ZestLib {

class BookTextFit {
public:
    virtual ~BookTextFit() = default;
    /// The best-fit size of `content` in the text's rectangle; the text keeps `content` and its best fit
    /// is switched off again. Logs "Failed to generate fit size" when no layout can be made (the size
    /// it gives is still returned).
    virtual int BestFitSize(engine::Text& text, const std::string& content) = 0;

    /// The text layout's own best fit.
    static BookTextFit& Layout();
};

} // namespace ZestLib

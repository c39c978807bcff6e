#include "rich_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "characters.h"
#include "hex.h"
#include "surrogates.h"

namespace lumivane {
namespace {

// Writes the HTML into a buffer and hands it to the sink in large pieces. A space is held back
// until what follows it is known: HTML folds a space at the end of a line away.
class HtmlWriter {
public:
    explicit HtmlWriter(const MarkupSink& sink) : sink_(sink) { buffer_.reserve(kPiece + 128); }

    void Character(std::u16string_view character, std::uint32_t color) {
        const char16_t first = character.front();
        const bool lineFeedAfterReturn = afterReturn_ && first == u'\n';
        afterReturn_ = first == u'\r';
        if (lineFeedAfterReturn) {
            return;  // CR LF is one line break
        }
        if (IsLineBreak(first)) {
            WriteHeldSpace(true);
            CloseRun();
            Append(u"<br>");
            lineStart_ = true;
            previousSpace_ = false;
            return;
        }
        if (first == u'\0') {
            return;
        }
        WriteHeldSpace(false);
        if (first == u' ') {
            heldSpace_ = color;
            return;
        }
        if (character.size() == 1 && IsSurrogate(first)) {
            Write(color, u"\uFFFD");
        } else if (first == u'&') {
            Write(color, u"&amp;");
        } else if (first == u'<') {
            Write(color, u"&lt;");
        } else if (first == u'>') {
            Write(color, u"&gt;");
        } else {
            Write(color, character);
        }
        previousSpace_ = false;
    }

    void Finish() {
        WriteHeldSpace(true);
        CloseRun();
        // A break that ends a block makes no line of its own in HTML: the empty last line of a
        // text that ends with a line break needs one more.
        if (lineStart_ && written_) {
            Append(u"<br>");
        }
        if (!buffer_.empty()) {
            sink_(buffer_);
        }
    }

private:
    static constexpr std::size_t kPiece = 8192;

    // The held space, as a no-break space where HTML would fold it away: at the start or the end
    // of a line, or right after a space that HTML keeps (not after a no-break space).
    void WriteHeldSpace(bool lineEnds) {
        if (!heldSpace_) {
            return;
        }
        const bool folded = lineStart_ || previousSpace_ || lineEnds;
        Write(*heldSpace_, folded ? u"&nbsp;" : u" ");
        heldSpace_.reset();
        previousSpace_ = !folded;
    }

    void Write(std::uint32_t color, std::u16string_view units) {
        if (!runColor_ || *runColor_ != color) {
            CloseRun();
            OpenRun(color);
        }
        Append(units);
        lineStart_ = false;
    }

    // Both forms of the colour, so that an editor that keeps only one of them keeps the colour:
    // the FONT element outside, which survives an editor that drops every style.
    void OpenRun(std::uint32_t color) {
        std::array<char16_t, 6> digits{};
        detail::WriteHex(digits.data(), color, 6);
        const std::u16string_view hex(digits.data(), digits.size());
        Append(u"<font color=\"#");
        Append(hex);
        Append(u"\"><span style=\"color:#");
        Append(hex);
        Append(u"\">");
        runColor_ = color;
    }

    void CloseRun() {
        if (runColor_) {
            Append(u"</span></font>");
            runColor_.reset();
        }
    }

    void Append(std::u16string_view units) {
        written_ = true;
        buffer_.append(units);
        if (buffer_.size() >= kPiece) {
            sink_(buffer_);
            buffer_.clear();
        }
    }

    const MarkupSink& sink_;
    std::u16string buffer_;
    std::optional<std::uint32_t> runColor_;
    std::optional<std::uint32_t> heldSpace_;
    bool afterReturn_ = false;
    bool lineStart_ = true;
    bool previousSpace_ = false;  // the last unit written is a space that HTML can fold
    bool written_ = false;
};

}  // namespace

bool GenerateFadeHtml(std::u16string_view text, FadeMethod method, ColorValue start, ColorValue end,
                      const MarkupSink& sink, RandomSource& random) {
    HtmlWriter writer(sink);
    const bool made = VisitFade(
        text, method, start, end,
        [&writer](const FadedCharacter& faded) {
            writer.Character(faded.character, ShownColor(faded.value, faded.digits));
        },
        random);
    if (made) {
        writer.Finish();
    }
    return made;
}

}  // namespace lumivane

// The choices that lumivane-fade's command line offers: the methods and the formats, each a
// table. One table serves the parsing of a name, the message for a name it does not know, the
// help and the writing, so that a new choice is one more row.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include <lumivane/fade.h>
#include <lumivane/fade_format.h>

namespace lumivane::cli {

// A name the command line takes, what it stands for, and its line in --help. The first row of
// a table is the default.
template <typename Value>
struct Choice {
    std::string_view name;
    std::string_view help;
    Value value;
};

// A format of the fade; whether it is HTML, which --page can wrap in a page; and whether it
// steers a terminal, whose console may have to be asked to read its escapes.
struct Format {
    FadeFormat fade;
    bool html = false;
    bool terminal = false;
};

inline constexpr std::array<Choice<FadeMethod>, 3> kMethods = {{
    {"original", "the window's Original Fade", FadeMethod::Original},
    {"new", "the window's New Fade", FadeMethod::New},
    {"random", "the window's Random Colors", FadeMethod::Random},
}};

inline constexpr std::array<Choice<Format>, 4> kFormats = {{
    {"font", "the window's markup, <FONT COLOR=#...>c</FONT>", {kFontMarkup, true}},
    {"span",
     "HTML5, <span style=\"color:#RRGGBB\">c</span>, with <br> at line ends",
     {{"<span style=\"color:#", ColorSyntax::Hex, "\">", "</span>", "", CharacterRules::Html,
       LineBreaks::BrThenBare},
      true}},
    {"bbcode",
     "[color=#RRGGBB]c[/color], for forums",
     {{"[color=#", ColorSyntax::Hex, "]", "[/color]", "", CharacterRules::AsTheyAre,
       LineBreaks::Bare},
      false}},
    // The terminal's own colour comes back before each line break and at the end, so that a
    // reader that stops at a line (| head) leaves no colour on.
    {"ansi",
     "a terminal's 24-bit colours",
     {{"\x1B[38;2;", ColorSyntax::Decimal, "m", "", "\x1B[39m", CharacterRules::Terminal,
       LineBreaks::Bare},
      false,
      true}},
}};
static_assert(std::ranges::all_of(kFormats, [](const auto& c) { return Writable(c.value.fade); }));

// The row named `name`, or none.
template <typename Value, std::size_t N>
constexpr const Choice<Value>* FindChoice(const std::array<Choice<Value>, N>& table,
                                          std::string_view name) {
    const auto found = std::ranges::find(table, name, &Choice<Value>::name);
    return found == table.end() ? nullptr : &*found;
}

// The names of the rows that `keep` keeps, as a sentence lists them: "a, b or c".
template <typename Value, std::size_t N, typename Keep>
std::string NamesOf(const std::array<Choice<Value>, N>& table, std::string_view conjunction,
                    Keep keep) {
    std::string names;
    auto left = static_cast<std::size_t>(std::ranges::count_if(table, keep));
    for (const Choice<Value>& choice : table) {
        if (!keep(choice)) {
            continue;
        }
        names += choice.name;
        --left;
        if (left > 1) {
            names += ", ";
        } else if (left == 1) {
            names += ' ';
            names += conjunction;
            names += ' ';
        }
    }
    return names;
}

template <typename Value, std::size_t N>
std::string NamesOf(const std::array<Choice<Value>, N>& table) {
    return NamesOf(table, "or", [](const Choice<Value>&) { return true; });
}

}  // namespace lumivane::cli

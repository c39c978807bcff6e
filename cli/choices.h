// The choices that lumivane-fade's command line offers: the methods and the formats, each a
// table. One table serves the parsing of a name or of any start of it that is no other's, the
// messages for a name it does not know or cannot tell, the help and the writing, so that a new
// choice is one more row.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <ranges>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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
     {kSpans, true}},
    {"bbcode", "[color=#RRGGBB]c[/color], for forums", {kBBCode, false}},
    {"ansi", "a terminal's 24-bit colours", {kTerminalColors, false, true}},
}};
static_assert(std::ranges::all_of(kFormats, [](const auto& c) { return Writable(c.value.fade); }));

// `text` in single quotes, as a message names what it was given.
inline std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted += text;
    quoted += '\'';
    return quoted;
}

// The rows of `rows` that `typed` names, as GNU programs read a name that may be abbreviated
// (getopt_long an option's, argmatch a value's): the row named `typed` alone, where there is one;
// otherwise every row whose name starts with `typed`, and none for an empty `typed`. One row is
// the one meant; several make the abbreviation ambiguous.
template <std::ranges::forward_range Rows>
std::vector<const std::ranges::range_value_t<Rows>*> Matching(const Rows& rows,
                                                              std::string_view typed) {
    std::vector<const std::ranges::range_value_t<Rows>*> found;
    if (typed.empty()) {
        return found;
    }
    for (const auto& row : rows) {
        if (row.name == typed) {
            return {&row};
        }
        if (row.name.starts_with(typed)) {
            found.push_back(&row);
        }
    }
    return found;
}

// The names of `rows` as a sentence lists them, each after `prefix`: "a, b or c".
template <typename Row>
std::string Listed(const std::vector<const Row*>& rows, std::string_view conjunction,
                   std::string_view prefix = {}) {
    std::string names;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k + 1 == rows.size() && k > 0) {
            names += ' ';
            names += conjunction;
            names += ' ';
        } else if (k > 0) {
            names += ", ";
        }
        names += prefix;
        names += rows[k]->name;
    }
    return names;
}

// The names of the rows that `keep` keeps, as a sentence lists them.
template <typename Value, std::size_t N, typename Keep>
std::string NamesOf(const std::array<Choice<Value>, N>& table, std::string_view conjunction,
                    Keep keep) {
    std::vector<const Choice<Value>*> kept;
    for (const Choice<Value>& choice : table) {
        if (keep(choice)) {
            kept.push_back(&choice);
        }
    }
    return Listed(kept, conjunction);
}

template <typename Value, std::size_t N>
std::string NamesOf(const std::array<Choice<Value>, N>& table) {
    return NamesOf(table, "or", [](const Choice<Value>&) { return true; });
}

// The row of `table` that `typed` names or abbreviates; otherwise the message that says why
// none is, calling the choice a `kind` ("method"): every choice for a name it does not know, the
// choices it starts for an ambiguous one.
template <typename Value, std::size_t N>
std::variant<const Choice<Value>*, std::string> FindChoice(
    const std::array<Choice<Value>, N>& table, std::string_view typed, std::string_view kind) {
    const auto found = Matching(table, typed);
    if (found.size() == 1) {
        return found.front();
    }
    if (found.empty()) {
        return "unknown " + std::string(kind) + " " + Quoted(typed) + ": it is " + NamesOf(table);
    }
    return std::string(kind) + " " + Quoted(typed) + " is ambiguous: it is " + Listed(found, "or");
}

}  // namespace lumivane::cli

"""What an HTML5 parser, html5lib, finds wrong in HTML: prints each parse error and ends with
status 1 if there is any.

    html5_errors.py [--fragment] FILE

FILE is read as UTF-8 and parsed as a whole document, or with --fragment as a fragment of a
page's body, as HTML that a program puts on the clipboard is pasted into one.
"""

import sys

import html5lib


def main():
    fragment = sys.argv[1] == "--fragment"
    path = sys.argv[2] if fragment else sys.argv[1]
    parser = html5lib.HTMLParser(strict=False)
    with open(path, "rb") as html:
        if fragment:
            parser.parseFragment(html.read().decode("utf-8"))
        else:
            parser.parse(html, transport_encoding="utf-8")
    for (line, column), code, data in parser.errors:
        print(f"{path}:{line}:{column}: {code} {data}")
    if parser.errors:
        sys.exit(f"{path}: the HTML5 parser found {len(parser.errors)} errors")


if __name__ == "__main__":
    main()

"""Reads the clipboard as a GTK program does, and writes its text to standard output.

    clipboard_reader.py gtk3|gtk4

A program on Wayland sees the clipboard only while one of its windows has the keyboard focus,
so this shows a small window and asks for the clipboard's text once the window is active; on X11,
where any program may read the clipboard and no window manager activates anything, it asks at
once. It writes the text exactly, in UTF-8, and ends. It ends with status 1 when no text comes within 10 s.
"""

import sys

import gi

TOOLKIT = sys.argv[1] if len(sys.argv) > 1 else "gtk3"
gi.require_version("Gtk", "3.0" if TOOLKIT == "gtk3" else "4.0")
from gi.repository import GLib, Gtk  # noqa: E402

result = {"text": None}
loop = GLib.MainLoop()


def finish(text):
    result["text"] = text
    loop.quit()


def ask_gtk3():
    from gi.repository import Gdk

    clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
    clipboard.request_text(lambda _clipboard, text: finish(text))


def ask_gtk4(window):
    def done(source, outcome):
        try:
            finish(source.read_text_finish(outcome))
        except GLib.Error:
            finish(None)

    window.get_clipboard().read_text_async(None, done)


def ask_once(window):
    if not result.get("asked"):
        result["asked"] = True
        if TOOLKIT == "gtk3":
            ask_gtk3()
        else:
            ask_gtk4(window)
    return False


window = Gtk.Window(title="clipboard reader")
if TOOLKIT == "gtk3":
    window.connect("focus-in-event", lambda *_: ask_once(window))
    window.show_all()
else:
    window.connect("notify::is-active", lambda *_: window.is_active() and ask_once(window))
    window.present()
if "X11" in type(window.get_display()).__name__:
    GLib.idle_add(ask_once, window)
GLib.timeout_add_seconds(10, loop.quit)
loop.run()
if result["text"] is None:
    print(f"clipboard_reader: {TOOLKIT} got no text", file=sys.stderr)
    sys.exit(1)
sys.stdout.buffer.write(result["text"].encode("utf-8"))

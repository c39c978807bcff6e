"""What a screen reader gets from the real program over the real accessibility bus (AT-SPI).

Run by screen_reader_test.sh inside its own X server and session bus, with the program already
started with accessibility on. Reads every control's role, name and description as a screen
reader does, then makes the window change what it shows (the method description, the Exit
caption play) with real input and waits for the name-change events that a screen reader
announces.
"""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

DESCRIPTION_HINT = "This is the description of the currently selected fade method."
ORIGINAL_FADE = "The original color fading that blends 2 selected colors together."

# name: (role, description); every control that shows a caption is named by exactly that. A role
# is compared as what it is, not by its name: the library's names differ between its releases
# (at-spi2-core 2.56 calls the push button "button").
EXPECTED = {
    "Lumivane banner": (Atspi.Role.IMAGE, "Lumivane: colour fades for your web pages"),
    "Text to fade": (Atspi.Role.TEXT, ""),
    "Start colour": (Atspi.Role.IMAGE, "#0000FF"),
    "End colour": (Atspi.Role.IMAGE, "#FFFF00"),
    "Sample colour 1 of 8": (Atspi.Role.IMAGE, ""),
    "Sample colour 8 of 8": (Atspi.Role.IMAGE, ""),
    "Start Color": (Atspi.Role.PUSH_BUTTON, "Select The Start Color"),
    "End Color": (Atspi.Role.PUSH_BUTTON, "Select the End Color"),
    "Generate!": (
        Atspi.Role.PUSH_BUTTON,
        "Turns the text into markup in which every character has a colour of its own",
    ),
    "Sample Fade": (
        Atspi.Role.PUSH_BUTTON,
        "Choose a fading method, then click here to see a sample.",
    ),
    "Copy": (Atspi.Role.PUSH_BUTTON, "Copys Text to the Clipboard"),
    "Paste": (Atspi.Role.PUSH_BUTTON, "Pastes Text from the Clipboard to the Text Area"),
    "Clear Text": (Atspi.Role.PUSH_BUTTON, "This Will Clear The Text Area"),
    "Exit": (Atspi.Role.PUSH_BUTTON, "Exits The Program"),
    "Fade method": (Atspi.Role.LIST, "What do you want to do to your text?"),
    "Choose Method:": (Atspi.Role.LABEL, ""),
    "Description": (Atspi.Role.PANEL, ""),
    "Method Description Will Appear Here": (Atspi.Role.LABEL, DESCRIPTION_HINT),
    "1": (Atspi.Role.LABEL, "Step 1: choose a method"),
    "6": (Atspi.Role.LABEL, "Step 6: generate the markup"),
}


def fail(message):
    print(f"screen reader: {message}", file=sys.stderr)
    sys.exit(1)


def find_program():
    for _ in range(100):
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(index)
            if application is not None and application.get_name() == "lumivane":
                if application.get_child_count() > 0:
                    return application
        time.sleep(0.1)
    fail("the program never showed up on the accessibility bus")


def controls(node):
    yield node
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield from controls(child)


def check_tree(program):
    seen = {}
    for control in controls(program):
        seen.setdefault(control.get_name(), (control.get_role(), control.get_description()))
    for name, (role, description) in EXPECTED.items():
        if name not in seen:
            fail(f"no control named {name!r}; the names are {sorted(seen)}")
        seen_role, seen_description = seen[name]
        if seen_role != role:
            fail(f"{name!r} has the role {seen_role.value_nick}, not {role.value_nick}")
        if seen_description != description:
            fail(f"{name!r} has the description {seen_description!r}, not {description!r}")
    print(f"screen reader: {len(EXPECTED)} controls read as expected")


def shown(program):
    """What the description and the Exit button read now, as a screen reader reads them."""
    Atspi.Accessible.clear_cache(program)
    names = [control.get_name() for control in controls(program)]
    return [name for name in names
            if name in (ORIGINAL_FADE, "Method Description Will Appear Here", "Exit",
                        "No, Don't Leave!")]


def check_name_changes(program):
    """Each step is real input; each must bring a name-change event with the new name."""
    steps = [
        # A click on the list's first entry picks the method. Not Alt+M and Space: with a screen
        # reader on, Qt's bridge holds each key press back until the accessibility registry has
        # seen it, but not the access key's shortcut, so on a busy machine the menu bar sees Alt
        # pressed and released with nothing between, and Space opens the File menu.
        (["mousemove", "100", "440", "click", "1"], ORIGINAL_FADE),
        (["mousemove", "580", "500"], "No, Don't Leave!"),
        (["mousemove", "580", "468"], "Exit"),
    ]
    heard = []
    loop = GLib.MainLoop()

    def on_event(event):
        heard.append((event.source.get_role_name(), event.source.get_name()))

    listener = Atspi.EventListener.new(on_event)
    listener.register("object:property-change:accessible-name")

    def run_steps():
        for keys, name in steps:
            heard.clear()
            subprocess.run(["xdotool", *keys], check=True)
            deadline = time.monotonic() + 5
            while not any(heard_name == name for _, heard_name in heard):
                if time.monotonic() > deadline:
                    loop.quit()
                    focus = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"],
                                           capture_output=True, text=True).stdout.strip()
                    fail(f"no name change to {name!r} after xdotool {' '.join(keys)}; "
                         f"heard {heard}; the window {focus!r} has the keyboard; "
                         f"the description and the Exit button now read {shown(program)}")
                GLib.MainContext.default().iteration(False)
                time.sleep(0.02)
            print(f"screen reader: heard the name change to {name!r}")
        loop.quit()
        return False

    GLib.idle_add(run_steps)
    loop.run()
    listener.deregister("object:property-change:accessible-name")


def main():
    Atspi.init()
    program = find_program()
    check_tree(program)
    check_name_changes(program)


if __name__ == "__main__":
    main()

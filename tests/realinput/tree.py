"""The programs' controls as the accessibility bus shows them: found by
accessible name, pressed by real X input at their centre, read back as text."""

import re

import pyatspi

from desktop import CaseFailed, wait_for

# A program whose window stops answering must fail the case, not hold it.
pyatspi.setTimeout(2000, 15000)

ROLE_TEXTS = (pyatspi.ROLE_TEXT, pyatspi.ROLE_PARAGRAPH, pyatspi.ROLE_ENTRY)


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # a window that went while we looked
        return []


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for child in children(node):
        yield from walk(child, depth + 1)


def applications():
    try:
        return children(pyatspi.Registry.getDesktop(0))
    except Exception:
        return []


def application_of(pid):
    for app in applications():
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def top_window(title, prefix=False):
    """The showing top-level window (frame or dialog) of any program with
    this title, or with a title that begins with it."""
    for app in applications():
        for win in children(app):
            try:
                name = win.name or ""
                if (name.startswith(title) if prefix else name == title) and showing(win):
                    return win
            except Exception:
                continue
    return None


def find(root, name, roles=None):
    """The first showing control under root with this accessible name."""
    for node in walk(root):
        try:
            if node.name == name and (roles is None or node.getRole() in roles) \
                    and showing(node):
                return node
        except Exception:
            continue
    return None


def find_role(root, roles):
    for node in walk(root):
        try:
            if node.getRole() in roles and showing(node):
                return node
        except Exception:
            continue
    return None


def wait_control(root_probe, name, timeout=10, roles=None):
    return wait_for(f'control "{name}"',
                    lambda: (lambda r: r and find(r, name, roles))(root_probe()), timeout)


def extents(node):
    """Where the program says the control is, in its own coordinates: with
    the window scaled (QT_SCALE_FACTOR), these are not the screen's pixels."""
    ext = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return ext.x, ext.y, ext.width, ext.height


def screen_extents(desktop, node):
    """The control's rectangle in the screen's pixels, where X input lands."""
    return tuple(round(v * desktop.atspi_scale) for v in extents(node))


def centre(desktop, node):
    x, y, w, h = screen_extents(desktop, node)
    if w <= 0 or h <= 0:
        raise CaseFailed(f'"{node.name}" has no extent on the screen')
    return x + w // 2, y + h // 2


def press(desktop, node):
    x, y = centre(desktop, node)
    desktop.click(x, y)


def text_of(node):
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return None


def value_of(node):
    try:
        return node.queryValue().currentValue
    except Exception:
        return None


def is_checked(node):
    try:
        return node.getState().contains(pyatspi.STATE_CHECKED)
    except Exception:
        return False


def is_enabled(node):
    """Whether the control takes input (not greyed)."""
    try:
        state = node.getState()
        return state.contains(pyatspi.STATE_ENABLED) and state.contains(pyatspi.STATE_SENSITIVE)
    except Exception:
        return False


def showing_text(app, pattern):
    """The showing window of the program and the node whose name matches."""
    for win in children(app):
        if not showing(win):
            continue
        for node in walk(win):
            try:
                if re.search(pattern, node.name or "") and showing(node):
                    return win, node
            except Exception:
                continue
    return None

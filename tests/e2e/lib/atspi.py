"""Reads the program's interface over AT-SPI, as a screen reader does; for the
end-to-end scripts (run with /usr/bin/python3, where Debian's pyatspi lives).

  atspi.py list ROLE [WITHIN]          name<TAB>description of every showing ROLE
  atspi.py selected ROLE [WITHIN]      the name of every showing ROLE that is selected
  atspi.py centre ROLE NAME [WITHIN]   "x y", the screen centre of the first showing one
  atspi.py char NAME OFFSET            "x y", the screen centre of the character at OFFSET
                                       (in UTF-16 units) of the showing text object NAME
  atspi.py value NAME                  the text of the first showing text object NAME
  atspi.py selection NAME              "start end" of the first selection of the text
                                       object NAME, in UTF-16 units ("c c" for none)
  atspi.py find NAME TEXT              where TEXT first starts in the text object NAME,
                                       in UTF-16 units
  atspi.py attributes NAME OFFSET      "name:value" lines, sorted: the text attributes
                                       (font, colour) of the character at OFFSET

ROLE is an AT-SPI role name ("push button", "page tab"); WITHIN limits the search to
what lies inside the first showing object of that name that holds anything. Exits 1
when the program or the object is not (yet) there, so that a script can wait for it.
"""
import sys

import pyatspi


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == 'Quillmark':
            return app
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def walk(node):
    """What is showing below node; what is not showing hides all it holds (closed
    menus, pages behind others), so the walk does not go there."""
    for child in node:
        if child is not None and showing(child):
            yield child
            yield from walk(child)


def within(root, name):
    """The first showing object of that name that holds anything: a field shares its
    label's name with the list below it."""
    if name is None:
        return root
    return next((n for n in walk(root) if n.name == name and n.childCount > 0), None)


def text_named(root, name):
    """The text interface of the first showing object of that name that has one."""
    for n in walk(root):
        if n.name == name:
            try:
                return n.queryText()
            except NotImplementedError:
                continue
    return None


def utf16_units(s):
    return len(s.encode('utf-16-le')) // 2


def main(args):
    root = program()
    if root is None:
        return 1
    if args[0] == 'list':
        role, inside = args[1], args[2] if len(args) > 2 else None
        root = within(root, inside)
        if root is None:
            return 1
        for n in walk(root):
            if n.getRoleName() == role:
                print('%s\t%s' % (n.name, ' '.join(n.description.splitlines())))
        return 0
    if args[0] == 'selected':
        root = within(root, args[2] if len(args) > 2 else None)
        if root is None:
            return 1
        for n in walk(root):
            if n.getRoleName() == args[1] and n.getState().contains(pyatspi.STATE_SELECTED):
                print(n.name)
        return 0
    if args[0] == 'centre':
        role, name, inside = args[1], args[2], args[3] if len(args) > 3 else None
        root = within(root, inside)
        for n in walk(root) if root is not None else ():
            if n.getRoleName() == role and n.name == name:
                e = n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(e.x + e.width // 2, e.y + e.height // 2)
                return 0
        return 1
    if args[0] == 'char':
        text = text_named(root, args[1])
        if text is None:
            return 1
        x, y, w, h = text.getCharacterExtents(int(args[2]), pyatspi.DESKTOP_COORDS)
        if w <= 0 and h <= 0:
            return 1
        print(x + w // 2, y + h // 2)
        return 0
    if args[0] == 'value':
        text = text_named(root, args[1])
        if text is None:
            return 1
        print(text.getText(0, -1))
        return 0
    if args[0] == 'find':
        text = text_named(root, args[1])
        if text is None:
            return 1
        at = text.getText(0, -1).find(args[2])
        if at < 0:
            return 1
        print(utf16_units(text.getText(0, -1)[:at]))
        return 0
    if args[0] == 'selection':
        text = text_named(root, args[1])
        if text is None:
            return 1
        if text.getNSelections() == 0:
            print(text.caretOffset, text.caretOffset)
        else:
            print(*text.getSelection(0))
        return 0
    if args[0] == 'attributes':
        text = text_named(root, args[1])
        if text is None:
            return 1
        attributes, _, _ = text.getAttributes(int(args[2]))
        for a in sorted(attributes.split(';')):
            if a:
                print(a)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

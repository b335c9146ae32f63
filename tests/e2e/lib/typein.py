"""Types a text into the program with xdotool, a character at a time, each checked over
AT-SPI; for the end-to-end scripts (run with /usr/bin/python3, like atspi.py).

  typein.py NAME TEXT   types TEXT at the caret of the showing text object NAME

xdotool types a character that is not on the keyboard by remapping a spare key for a
moment; a busy program can read that key after the mapping is gone, and gets another
character or none. So each character is typed again until the text holds it at the
caret, a wrong one taken out first with BackSpace. Exits 1 when a character does not
get in, or the text changes in a way typing it cannot explain.
"""
import subprocess
import sys
import time

import atspi


def text_object(name):
    root = atspi.program()
    return atspi.text_named(root, name) if root is not None else None


def state(name):
    """(text, caret) of the object, the caret in UTF-16 units; None while it is not there."""
    text = text_object(name)
    if text is None:
        return None
    return text.getText(0, -1), text.caretOffset


def inserted(before, caret, ch):
    units = before.encode('utf-16-le')
    return (units[:2 * caret] + ch.encode('utf-16-le') + units[2 * caret:]).decode('utf-16-le')


def wait_for(name, wanted, seconds):
    """The object's text once it is one of `wanted` (None when the time is up first)."""
    end = time.monotonic() + seconds
    while True:
        now = state(name)
        if now is not None and now[0] in wanted:
            return now[0]
        if time.monotonic() > end:
            return None
        time.sleep(0.1)


def type_one(name, ch):
    start = state(name)
    if start is None:
        return False
    before, caret = start
    want = inserted(before, caret, ch)
    for attempt in range(5):
        subprocess.run(['xdotool', 'type', '--delay', '30', ch], check=True)
        if wait_for(name, {want}, 1.5) is not None:
            return True
        now = state(name)
        if now is None:
            return False
        if now[0] == before:
            continue  # not read at all: typed again
        if len(now[0].encode('utf-16-le')) == len(want.encode('utf-16-le')):
            # Read as another character: out with it, and typed again.
            subprocess.run(['xdotool', 'key', 'BackSpace'], check=True)
            if wait_for(name, {before}, 2) is not None:
                continue
        print('typing %r at %d gave %r' % (ch, caret, now[0]), file=sys.stderr)
        return False
    print('%r did not get in' % ch, file=sys.stderr)
    return False


def main(args):
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    name, text = args
    return 0 if all(type_one(name, ch) for ch in text) else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

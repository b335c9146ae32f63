"""The runs of text of a flat OpenDocument text (LibreOffice's .fodt) with the colour
they are shown in, one line each: the colour as #rrggbb ("-" for the default), a tab,
the run's text; for the end-to-end scripts.

  odt_runs.py FILE
"""
import sys
import xml.etree.ElementTree as ET

STYLE = '{urn:oasis:names:tc:opendocument:xmlns:style:1.0}'
TEXT = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'
FO = '{urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0}'


def colours(root):
    found = {}
    for style in root.iter(STYLE + 'style'):
        props = style.find(STYLE + 'text-properties')
        if props is not None and props.get(FO + 'color'):
            found[style.get(STYLE + 'name')] = props.get(FO + 'color')
    return found


def runs(node, colour, by_style, out):
    """Appends (colour, text) for the text of node and all it holds, in order."""
    if node.tag == TEXT + 's':
        out.append((colour, ' ' * int(node.get(TEXT + 'c', '1'))))
    elif node.tag == TEXT + 'tab':
        out.append((colour, '\t'))
    colour = by_style.get(node.get(TEXT + 'style-name'), colour)
    if node.text and node.tag not in (TEXT + 's', TEXT + 'tab'):
        out.append((colour, node.text))
    for child in node:
        runs(child, colour, by_style, out)
        if child.tail:
            out.append((colour, child.tail))


def main(path):
    root = ET.parse(path).getroot()
    by_style = colours(root)
    for para in root.iter(TEXT + 'p'):
        out = []
        runs(para, '-', by_style, out)
        for colour, text in out:
            print('%s\t%s' % (colour, text))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))

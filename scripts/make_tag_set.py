#!/usr/bin/env python3
"""Writes the shipped tag set: assets/Quilmar.tag (Shift_JIS, CR LF) and its palette
pictures in assets/Image/. Run from anywhere; the outputs are committed."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tag_pictures as tp  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WHITE, GREY, MID = (255, 255, 255), (120, 120, 120), (190, 190, 190)

# ---- Attribute definitions -------------------------------------------------------------
# Kinds: 0 text, 1 list, 2 URL, 3 colour, 4 no value. Quote: 0 in double quotes, 1 bare.
# Values go in double quotes, as HTML authors write them, except plain numbers
# (BORDER=1, SIZE=20) and the no-value attributes (NOWRAP).


def text(name, hint, quoted=True):
    return (name, 0, 0 if quoted else 1, hint, '')


def number(name, hint):
    return text(name, hint, quoted=False)


def choice(name, hint, *choices):
    bare = all(c.isdigit() for c in choices)
    return (name, 1, 1 if bare else 0, hint, '|'.join(choices))


def url(name, hint):
    return (name, 2, 0, hint, '')


def colour(name, hint):
    return (name, 3, 0, hint, '')


def flag(name, hint):
    return (name, 4, 1, hint, '')


def align(*choices):
    return choice('ALIGN', '配置（' + '・'.join(choices) + '）', *choices)


TARGET = choice('TARGET', '表示先のフレームまたはウィンドウ', '_blank', '_self', '_parent', '_top')
WIDTH = text('WIDTH', '幅（ピクセル数または %）')
HEIGHT = text('HEIGHT', '高さ（ピクセル数または %）')
CLASS = text('CLASS', 'スタイルシートのクラス名')
ID = text('ID', '要素の名前（ID）')
STYLE = text('STYLE', 'スタイルシートの指定')
TITLE = text('TITLE', '補足説明（マウスを重ねると表示されます）')
BGCOLOR = colour('BGCOLOR', '背景色')
CELL = [align('left', 'center', 'right'), choice('VALIGN', '縦の配置', 'top', 'middle', 'bottom', 'baseline'),
        WIDTH, HEIGHT, number('COLSPAN', '横に結合するセルの数'), number('ROWSPAN', '縦に結合するセルの数'),
        BGCOLOR, url('BACKGROUND', '背景画像のファイル'), flag('NOWRAP', 'セル内で折り返さない'), CLASS]
INPUT = [choice('TYPE', '入力部品の種類', 'text', 'password', 'checkbox', 'radio', 'submit', 'reset',
                'hidden', 'image', 'file', 'button'),
         text('NAME', '送信するときの名前'), text('VALUE', '値（ボタンでは表示される文字）'),
         number('SIZE', '表示する幅（文字数）'), number('MAXLENGTH', '入力できる最大の文字数'),
         flag('CHECKED', '最初から選択しておく'), url('SRC', 'TYPE=image のときの画像'),
         text('ALT', '画像の代わりの文字'), flag('DISABLED', '使えない状態にする'),
         flag('READONLY', '書き換えられないようにする'), number('TABINDEX', 'Tab キーで移る順番')]
FRAMESET = [text('COLS', '列の幅（カンマで区切る。* は残り）'), text('ROWS', '行の高さ（カンマで区切る。* は残り）'),
            number('BORDER', '枠の太さ'), choice('FRAMEBORDER', '枠を表示するか', 'yes', 'no', '1', '0'),
            number('FRAMESPACING', 'フレームの間隔'), colour('BORDERCOLOR', '枠の色')]

# ---- Pictures ----------------------------------------------------------------------


def label(text_, **style):
    return lambda dark, light: tp.label(text_, dark, light, **style)


def drawn(draw):
    """A picture drawn on an empty canvas by draw(canvas, dark, light)."""
    def make(dark, light):
        c = tp.Canvas()
        draw(c, dark, light)
        return c
    return make


def on_tile(draw):
    def make(dark, light):
        c = tp.Canvas()
        tp.tile(c, dark, light)
        draw(c, dark, light)
        return c
    return make


def big(ch, **style):
    """One 5 x 7 letter at twice its size on a tile, with extra marks."""
    extra = style.pop('then', None)
    def draw(c, dark, light):
        width = tp.text_width(ch, tp.FONT5, 2, style.get('bold', False))
        c.text((tp.SIZE - width) // 2, 3, ch, dark, tp.FONT5, 2, **style)
        if extra:
            extra(c, dark, light)
    return on_tile(draw)


def page_lines(c, x0, x1, ys, colour):
    for y in ys:
        c.hline(x0, x1, y, colour)


def document(c, dark, light):
    c.rect(4, 1, 15, 18, WHITE)
    c.vline(4, 1, 18, dark)
    c.hline(4, 11, 1, dark)
    c.hline(4, 15, 18, dark)
    c.vline(15, 5, 18, dark)
    c.line(11, 1, 15, 5, dark)
    c.rect(11, 2, 11, 5, dark)
    c.hline(11, 14, 5, dark)
    c.text(6, 8, '<>', dark, tp.FONT5)
    page_lines(c, 6, 13, (16,), MID)


def grid(c, dark, light, cols=(7, 12), rows=(8, 12), top=3):
    c.rect(2, top, 17, 16, WHITE)
    c.frame(2, top, 17, 16, dark)
    for x in cols:
        c.vline(x, top, 16, dark)
    for y in rows:
        c.hline(2, 17, y, dark)


def table(c, dark, light):
    grid(c, dark, light)


def table_template(c, dark, light):
    c.rect(2, 3, 17, 7, light)
    grid(c, dark, light, cols=(9,), rows=(7, 11))
    c.rect(3, 4, 16, 6, light)
    c.vline(9, 4, 6, dark)


def table_row(c, dark, light):
    grid(c, dark, light)
    c.rect(3, 9, 16, 11, light)
    for x in (7, 12):
        c.vline(x, 9, 11, dark)
    c.frame(2, 8, 17, 12, dark)


def table_cell(c, dark, light):
    grid(c, dark, light)
    c.rect(8, 9, 11, 11, dark)


def table_header(c, dark, light):
    grid(c, dark, light)
    c.rect(3, 4, 16, 7, dark)


def caption(c, dark, light):
    c.rect(5, 1, 14, 3, light)
    c.hline(5, 14, 2, dark)
    grid(c, dark, light, rows=(10,), top=5)


def bullets(c, dark, light):
    for y in (4, 10, 16):
        c.rect(2, y - 1, 4, y + 1, dark)
        c.hline(7, 17, y, GREY)


def numbers(c, dark, light):
    for n, y in zip('123', (2, 8, 14)):
        c.text(1, y, n, dark, tp.FONT3)
        c.hline(7, 17, y + 2, GREY)


def list_item(c, dark, light):
    c.rect(2, 8, 4, 10, dark)
    c.rect(7, 9, 17, 9, dark)
    page_lines(c, 7, 17, (4, 14), MID)


def definitions(c, dark, light):
    for y in (3, 11):
        c.hline(2, 12, y, dark)
        c.hline(2, 12, y + 1, dark)
        c.hline(7, 17, y + 4, GREY)


def pilcrow(c, dark, light):
    c.hline(6, 15, 3, dark)
    c.disc(7.5, 6.5, 3.2, dark)
    c.rect(10, 3, 11, 17, dark)
    c.rect(13, 3, 14, 17, dark)


def line_break(c, dark, light):
    c.rect(14, 3, 15, 11, dark)
    c.rect(5, 10, 15, 11, dark)
    for d in range(1, 4):
        c.vline(5 + d, 10 - d, 11 + d, dark)


def rule(c, dark, light):
    page_lines(c, 2, 17, (4, 15), MID)
    c.rect(2, 9, 17, 10, dark)
    c.hline(2, 17, 11, GREY)


def centred(c, dark, light):
    for y, (x0, x1) in zip((3, 7, 11, 15), ((4, 15), (6, 13), (2, 17), (7, 12))):
        c.hline(x0, x1, y, dark)
        c.hline(x0, x1, y + 1, dark)


def quote(c, dark, light):
    for x in (3, 8):
        c.rect(x, 2, x + 3, 5, dark)
        c.line(x + 3, 5, x + 1, 8, dark)
    page_lines(c, 6, 17, (11, 14, 17), GREY)


def chain(c, dark, light):
    for cx, cy in ((6.5, 12.5), (12.5, 6.5)):
        c.disc(cx, cy, 4.3, dark, ring=True)
        c.disc(cx, cy, 3.4, dark, ring=True)
    c.rect(8, 10, 11, 11, WHITE)
    c.line(8, 11, 11, 8, dark)


def envelope(c, dark, light):
    c.rect(1, 4, 18, 15, WHITE)
    c.frame(1, 4, 18, 15, dark)
    c.line(1, 4, 9, 11, dark)
    c.line(18, 4, 10, 11, dark)


def anchor(c, dark, light):
    c.disc(9.5, 2.5, 1.8, dark, ring=True)
    c.rect(9, 4, 10, 16, dark)
    c.hline(6, 13, 6, dark)
    c.line(3, 11, 7, 16, dark)
    c.line(16, 11, 12, 16, dark)
    c.hline(7, 12, 16, dark)
    c.line(3, 11, 5, 11, dark)
    c.line(16, 11, 14, 11, dark)


def picture(c, dark, light):
    c.rect(1, 3, 18, 16, (214, 234, 251))
    c.frame(1, 3, 18, 16, dark)
    c.disc(13.5, 7.5, 2, (242, 170, 0))
    for x in range(2, 18):
        top = max(15 - abs(x - 7) * 1 - 0, 8) if x <= 11 else max(15 - abs(x - 14) - 2, 10)
        c.vline(x, min(top, 15), 15, (60, 140, 60))


def folded_map(c, dark, light):
    xs = (2, 7, 12, 17)
    for i in range(3):
        shade = light if i % 2 else WHITE
        top, bottom = (3, 15) if i % 2 == 0 else (5, 17)
        c.rect(xs[i], top, xs[i + 1], bottom, shade)
    c.line(2, 3, 7, 5, dark)
    c.line(7, 5, 12, 3, dark)
    c.line(12, 3, 17, 5, dark)
    c.line(2, 15, 7, 17, dark)
    c.line(7, 17, 12, 15, dark)
    c.line(12, 15, 17, 17, dark)
    for x, top, bottom in ((2, 3, 15), (7, 5, 17), (12, 3, 15), (17, 5, 17)):
        c.vline(x, top, bottom, dark)
    c.rect(8, 9, 10, 11, (200, 40, 40))


def area(c, dark, light):
    for x in range(2, 15):
        if x % 2 == 0:
            c.set(x, 2, dark)
            c.set(x, 13, dark)
    for y in range(2, 14):
        if y % 2 == 0:
            c.set(2, y, dark)
            c.set(14, y, dark)
    arrow = ["#.....", "##....", "#w#...", "#ww#..", "#www#.", "#wwww#", "#ww###", "#w#...",
             "##....", "#....."]
    for dy, row in enumerate(arrow):
        for dx, ch in enumerate(row):
            if ch != '.':
                c.set(10 + dx, 9 + dy, dark if ch == '#' else WHITE)


def form(c, dark, light):
    c.rect(1, 2, 18, 17, WHITE)
    c.frame(1, 2, 18, 17, dark)
    c.rect(1, 2, 18, 4, dark)
    for y in (7, 11):
        c.frame(4, y, 15, y + 2, GREY)
    c.rect(10, 15, 15, 16, light)
    c.frame(10, 15, 15, 16, dark)


def field_box(c, dark, light):
    c.rect(1, 6, 18, 13, WHITE)
    c.frame(1, 6, 18, 13, dark)


def text_field(c, dark, light):
    field_box(c, dark, light)
    c.vline(5, 8, 11, dark)
    c.hline(4, 6, 8, dark)
    c.hline(4, 6, 11, dark)


def password(c, dark, light):
    field_box(c, dark, light)
    for x in (5, 9.5, 14):
        c.disc(x, 9.5, 1.2, dark)


def checkbox(c, dark, light):
    c.rect(3, 3, 16, 16, WHITE)
    c.frame(3, 3, 16, 16, dark)
    for d in (0, 1):
        c.line(6, 9 + d, 9, 12 + d, dark)
        c.line(9, 12 + d, 14, 6 + d, dark)


def radio(c, dark, light):
    c.disc(9.5, 9.5, 6.5, WHITE)
    c.disc(9.5, 9.5, 6.5, dark, ring=True)
    c.disc(9.5, 9.5, 2.6, dark)


def button_face(c, dark, light):
    c.rect(1, 5, 18, 14, light)
    c.hline(1, 18, 5, WHITE)
    c.vline(1, 5, 14, WHITE)
    c.hline(1, 18, 14, dark)
    c.vline(18, 5, 14, dark)


def submit(c, dark, light):
    button_face(c, dark, light)
    c.text(7, 7, 'OK', dark, tp.FONT3)


def reset(c, dark, light):
    button_face(c, dark, light)
    c.disc(9.5, 9.5, 3.5, dark, ring=True)
    c.rect(10, 5, 14, 9, light)  # the ring's gap, where the arrow ends
    for x, (y0, y1) in zip((10, 11, 12), ((4, 8), (5, 7), (6, 6))):
        c.vline(x, y0, y1, dark)


def push_button(c, dark, light):
    button_face(c, dark, light)
    c.text(4, 7, 'BTN', dark, tp.FONT3)


def hidden_field(c, dark, light):
    for x in range(1, 19):
        if x % 2:
            c.set(x, 6, GREY)
            c.set(x, 13, GREY)
    for y in range(6, 14):
        if y % 2 == 0:
            c.set(1, y, GREY)
            c.set(18, y, GREY)
    c.text(7, 7, 'H', GREY, tp.FONT3)


def text_area(c, dark, light):
    c.rect(1, 2, 18, 17, WHITE)
    c.frame(1, 2, 18, 17, dark)
    c.rect(15, 3, 17, 16, light)
    c.vline(14, 2, 17, dark)
    c.rect(15, 5, 17, 8, GREY)
    page_lines(c, 3, 12, (5, 8, 11, 14), GREY)


def select(c, dark, light):
    field_box(c, dark, light)
    c.rect(13, 7, 17, 12, light)
    c.vline(13, 6, 13, dark)
    c.hline(14, 16, 9, dark)
    c.set(15, 10, dark)


def option(c, dark, light):
    c.rect(2, 2, 17, 17, WHITE)
    c.frame(2, 2, 17, 17, dark)
    page_lines(c, 4, 15, (5, 14), GREY)
    c.rect(3, 8, 16, 11, dark)
    c.hline(5, 14, 9, WHITE)


def window(c, dark):
    c.rect(1, 2, 18, 17, WHITE)
    c.frame(1, 2, 18, 17, dark)


def frames_side(c, dark, light):
    window(c, dark)
    c.rect(2, 3, 6, 16, light)
    c.rect(7, 2, 8, 17, dark)


def frames_stacked(c, dark, light):
    window(c, dark)
    c.rect(2, 3, 17, 5, light)
    c.rect(1, 6, 18, 7, dark)


def one_frame(c, dark, light):
    window(c, dark)
    c.rect(7, 2, 7, 17, GREY)
    c.rect(8, 3, 17, 16, light)
    page_lines(c, 10, 15, (6, 9, 12), dark)


def no_frames(c, dark, light):
    window(c, dark)
    page_lines(c, 4, 15, (5, 8, 11, 14), GREY)
    for d in (0, 1):
        c.line(12 + d, 10, 17, 15 - d, (200, 40, 40))
        c.line(12, 15 - d, 17 - d, 10, (200, 40, 40))


def inline_frame(c, dark, light):
    window(c, dark)
    page_lines(c, 3, 16, (4, 16), GREY)
    c.rect(5, 7, 14, 13, light)
    c.frame(5, 7, 14, 13, dark)


def struck(c, dark, light):
    c.rect(3, 9, 16, 10, (200, 40, 40))


def underline(c, dark, light):
    c.rect(4, 17, 15, 17, dark)


def colour_bar(c, dark, light):
    for i, rgb in enumerate(((200, 40, 40), (242, 170, 0), (60, 140, 60), (40, 90, 200))):
        c.rect(3 + 3 * i, 17, 5 + 3 * i, 17, rgb)


def power(raised):
    def draw(c, dark, light):
        c.text(2, 4 if raised else 3, 'x', dark, tp.FONT5, 2)
        c.text(14, 3 if raised else 12, '2', (200, 40, 40), tp.FONT3)
    return on_tile(draw)


def blank(c, dark, light):
    c.vline(5, 9, 13, dark)
    c.vline(14, 9, 13, dark)
    c.hline(5, 14, 13, dark)


def circled(ch):
    def draw(c, dark, light):
        c.disc(9.5, 9.5, 7, dark, ring=True)
        c.text(8, 7, ch, dark, tp.FONT3)
    return on_tile(draw)


def yen(c, dark, light):
    c.line(4, 3, 9, 9, dark)
    c.line(15, 3, 10, 9, dark)
    c.rect(9, 9, 10, 16, dark)
    c.hline(6, 13, 10, dark)
    c.hline(6, 13, 13, dark)


def times(c, dark, light):
    for d in (0, 1):
        c.line(5 + d, 5, 14, 14 - d, dark)
        c.line(14 - d, 5, 5, 14 - d, dark)


# ---- The tag set -------------------------------------------------------------------
# A tag: (name, define, format, hint, picture name, picture, attribute definitions).
# define None makes a text, inserted as it is; a bar in format is a line break.


def tag(name, define, format_, hint, image, picture, cols=()):
    return dict(name=name, define=define, format=format_, hint=hint, image=image,
                picture=picture, cols=list(cols))


PAGES = [
    ('基本', ((31, 58, 147), (214, 224, 255)), [
        tag('HTML の雛形', None,
            '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">|<HTML>|<HEAD>|'
            '<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=Shift_JIS">|'
            '<TITLE></TITLE>|</HEAD>|<BODY>||</BODY>|</HTML>',
            'HTML 文書の骨組みを入れます', 'template.png', drawn(document)),
        tag('DOCTYPE 宣言', None,
            '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">',
            '文書の型を宣言します（DOCTYPE）', 'doctype.png', label('DOC')),
        tag('HTML', '<HTML>', '<HTML>|</HTML>', 'HTML 文書全体を囲みます', 'html.png', label('HTML'),
            [text('LANG', '文書の言語（ja など）')]),
        tag('ヘッダ', '<HEAD>', '<HEAD>|</HEAD>', '文書の情報を書く部分（HEAD）', 'head.png', label('HEAD')),
        tag('タイトル', '<TITLE>', '<TITLE></TITLE>', 'ウィンドウのタイトル（TITLE）', 'title.png',
            label('TITLE')),
        tag('メタ情報', '<META>', '<META NAME="" CONTENT="">', '文書の情報を書きます（META）',
            'meta.png', label('META'),
            [choice('NAME', '情報の種類', 'keywords', 'description', 'author', 'robots', 'generator'),
             choice('HTTP-EQUIV', 'HTTP ヘッダとしての情報', 'Content-Type', 'Content-Style-Type',
                    'Content-Script-Type', 'Refresh', 'Expires'),
             text('CONTENT', '情報の内容')]),
        tag('本文', '<BODY>', '<BODY>|</BODY>', '文書の本文を囲みます（BODY）', 'body.png', label('BODY'),
            [BGCOLOR, colour('TEXT', '文字の色'), colour('LINK', 'リンクの色'),
             colour('VLINK', '訪れたリンクの色'), colour('ALINK', 'クリックしたときのリンクの色'),
             url('BACKGROUND', '背景画像のファイル'), CLASS, STYLE]),
        tag('関連ファイル', '<LINK>', '<LINK REL="stylesheet" TYPE="text/css" HREF="">',
            'スタイルシートなどの関連ファイルを指定します（LINK）', 'link.png', label('LINK'),
            [choice('REL', '関係', 'stylesheet', 'alternate stylesheet', 'icon', 'start', 'next',
                    'prev', 'contents', 'index'),
             text('TYPE', 'ファイルの種類（text/css など）'), url('HREF', '関連ファイル'),
             text('MEDIA', '対象の機器（screen、print など）'), TITLE]),
        tag('スタイル', '<STYLE>', '<STYLE TYPE="text/css">|<!--||-->|</STYLE>',
            'スタイルシートを書きます（STYLE）', 'style.png', label('CSS'),
            [text('TYPE', 'スタイルシートの種類'), text('MEDIA', '対象の機器（screen、print など）')]),
        tag('スクリプト', '<SCRIPT>', '<SCRIPT TYPE="text/javascript">|<!--||// -->|</SCRIPT>',
            'スクリプトを書きます（SCRIPT）', 'script.png', label('JS'),
            [text('TYPE', 'スクリプトの種類'), choice('LANGUAGE', 'スクリプトの言語', 'JavaScript', 'VBScript'),
             url('SRC', 'スクリプトのファイル'), flag('DEFER', '読み込みが終わってから実行する')]),
        tag('コメント', None, '<!--  -->', 'ブラウザに表示されないコメント', 'comment.png', label('!--')),
    ]),
    ('文字', ((155, 27, 27), (255, 221, 221)), [
        tag('太字', '<B>', '<B></B>', '文字を太くします（B）', 'b.png', big('B', bold=True)),
        tag('斜体', '<I>', '<I></I>', '文字を斜めにします（I）', 'i.png', big('I', slant=True)),
        tag('下線', '<U>', '<U></U>', '文字に下線を引きます（U）', 'u.png', big('U', then=underline)),
        tag('取り消し線', '<S>', '<S></S>', '文字に取り消し線を引きます（S）', 's.png', big('S', then=struck)),
        tag('等幅', '<TT>', '<TT></TT>', '等幅の文字にします（TT）', 'tt.png', label('TT')),
        tag('大きく', '<BIG>', '<BIG></BIG>', '文字を一回り大きくします（BIG）', 'big.png', label('BIG')),
        tag('小さく', '<SMALL>', '<SMALL></SMALL>', '文字を一回り小さくします（SMALL）', 'small.png',
            label('SMALL')),
        tag('上付き', '<SUP>', '<SUP></SUP>', '上付きの文字にします（SUP）', 'sup.png', power(True)),
        tag('下付き', '<SUB>', '<SUB></SUB>', '下付きの文字にします（SUB）', 'sub.png', power(False)),
        tag('強調', '<EM>', '<EM></EM>', '強調します（EM）', 'em.png', label('EM')),
        tag('強い強調', '<STRONG>', '<STRONG></STRONG>', 'より強く強調します（STRONG）', 'strong.png',
            label('STR', bold=True)),
        tag('プログラム', '<CODE>', '<CODE></CODE>', 'プログラムのコードを表します（CODE）', 'code.png',
            label('CODE')),
        tag('フォント', '<FONT>', '<FONT COLOR=""></FONT>', '文字の色・大きさ・書体を変えます（FONT）',
            'font.png', big('A', then=colour_bar),
            [colour('COLOR', '文字の色'),
             choice('SIZE', '大きさ（1～7、+ や - で相対指定）', '1', '2', '3', '4', '5', '6', '7',
                    '+1', '+2', '-1', '-2'),
             text('FACE', '書体の名前（カンマで区切って複数）')]),
        tag('基本フォント', '<BASEFONT>', '<BASEFONT SIZE=3>', '文書全体の文字の大きさ（BASEFONT）',
            'basefont.png', label('BASE'),
            [choice('SIZE', '大きさ（1～7）', '1', '2', '3', '4', '5', '6', '7'),
             colour('COLOR', '文字の色'), text('FACE', '書体の名前')]),
    ]),
    ('段落', ((30, 107, 42), (216, 242, 216)), [
        tag('段落', '<P>', '<P></P>', '段落（P）', 'p.png', drawn(pilcrow),
            [align('left', 'center', 'right', 'justify'), CLASS, ID, STYLE]),
        tag('改行', '<BR>', '<BR>', '改行します（BR）', 'br.png', drawn(line_break),
            [choice('CLEAR', '回り込みの解除', 'left', 'right', 'all')]),
        tag('横線', '<HR>', '<HR>', '横線を引きます（HR）', 'hr.png', drawn(rule),
            [align('left', 'center', 'right'), number('SIZE', '線の太さ（ピクセル数）'), WIDTH,
             flag('NOSHADE', '影を付けない')]),
    ] + [
        tag('見出し%d' % n, '<H%d>' % n, '<H%d></H%d>' % (n, n),
            '見出し（H%d）%s' % (n, '：一番大きい' if n == 1 else '：一番小さい' if n == 6 else ''),
            'h%d.png' % n, label('H%d' % n), [align('left', 'center', 'right'), CLASS, ID])
        for n in range(1, 7)
    ] + [
        tag('中央揃え', '<CENTER>', '<CENTER>|</CENTER>', '中央に揃えます（CENTER）', 'center.png',
            drawn(centred)),
        tag('ブロック', '<DIV>', '<DIV>|</DIV>', 'まとまりを作ります（DIV）', 'div.png', label('DIV'),
            [align('left', 'center', 'right', 'justify'), CLASS, ID, STYLE]),
        tag('範囲', '<SPAN>', '<SPAN></SPAN>', '文中の範囲にスタイルを付けます（SPAN）', 'span.png',
            label('SPAN'), [CLASS, ID, STYLE, TITLE]),
        tag('引用', '<BLOCKQUOTE>', '<BLOCKQUOTE>|</BLOCKQUOTE>', '引用文を字下げします（BLOCKQUOTE）',
            'blockquote.png', drawn(quote), [url('CITE', '引用元')]),
        tag('整形済み', '<PRE>', '<PRE>|</PRE>', '書いたとおりの空白と改行で表示します（PRE）', 'pre.png',
            label('PRE'), [number('WIDTH', '一行の文字数')]),
        tag('連絡先', '<ADDRESS>', '<ADDRESS></ADDRESS>', '作者の連絡先（ADDRESS）', 'address.png',
            label('ADR')),
    ]),
    ('リスト', ((106, 27, 154), (236, 221, 247)), [
        tag('箇条書き', '<UL>', '<UL>|<LI>|</UL>', '記号付きの箇条書き（UL）', 'ul.png', drawn(bullets),
            [choice('TYPE', '記号の形', 'disc', 'circle', 'square'), flag('COMPACT', '詰めて表示する')]),
        tag('番号付きリスト', '<OL>', '<OL>|<LI>|</OL>', '番号付きの箇条書き（OL）', 'ol.png', drawn(numbers),
            [choice('TYPE', '番号の種類', '1', 'A', 'a', 'I', 'i'), number('START', '最初の番号'),
             flag('COMPACT', '詰めて表示する')]),
        tag('項目', '<LI>', '<LI>', '箇条書きの項目（LI）', 'li.png', drawn(list_item),
            [choice('TYPE', '記号や番号の種類', 'disc', 'circle', 'square', '1', 'A', 'a', 'I', 'i'),
             number('VALUE', 'この項目の番号')]),
        tag('定義リスト', '<DL>', '<DL>|<DT>|<DD>|</DL>', '用語と説明のリスト（DL）', 'dl.png',
            drawn(definitions), [flag('COMPACT', '詰めて表示する')]),
        tag('用語', '<DT>', '<DT>', '定義リストの用語（DT）', 'dt.png', label('DT')),
        tag('説明', '<DD>', '<DD>', '定義リストの説明（DD）', 'dd.png', label('DD')),
    ]),
    ('テーブル', ((0, 105, 107), (210, 241, 241)), [
        tag('表の雛形', None,
            '<TABLE BORDER=1>|<TR>|<TH></TH>|<TH></TH>|</TR>|<TR>|<TD></TD>|<TD></TD>|</TR>|</TABLE>',
            '見出しの行と 1 行の表を入れます', 'table_template.png', drawn(table_template)),
        tag('表', '<TABLE>', '<TABLE BORDER=1>|</TABLE>', '表を作ります（TABLE）', 'table.png', drawn(table),
            [number('BORDER', '枠線の太さ（0 で枠なし）'), WIDTH, number('CELLSPACING', 'セルの間隔'),
             number('CELLPADDING', 'セルの内側の余白'), align('left', 'center', 'right'), BGCOLOR,
             url('BACKGROUND', '背景画像のファイル'), colour('BORDERCOLOR', '枠線の色'), CLASS]),
        tag('行', '<TR>', '<TR>|</TR>', '表の行（TR）', 'tr.png', drawn(table_row),
            [align('left', 'center', 'right'), choice('VALIGN', '縦の配置', 'top', 'middle', 'bottom', 'baseline'),
             BGCOLOR]),
        tag('セル', '<TD>', '<TD></TD>', '表のセル（TD）', 'td.png', drawn(table_cell), CELL),
        tag('見出しセル', '<TH>', '<TH></TH>', '表の見出しのセル（TH）', 'th.png', drawn(table_header), CELL),
        tag('表題', '<CAPTION>', '<CAPTION></CAPTION>', '表の表題（CAPTION）', 'caption.png', drawn(caption),
            [choice('ALIGN', '表題の位置（top・bottom）', 'top', 'bottom')]),
    ]),
    ('リンク・画像', ((11, 92, 173), (218, 234, 251)), [
        tag('リンク', '<A>', '<A HREF=""></A>', 'リンクを張ります（A）', 'a.png', drawn(chain),
            [url('HREF', 'リンク先'), text('NAME', 'ページ内リンクの行き先の名前'), TARGET, TITLE,
             text('ACCESSKEY', 'アクセスキー（1 文字）'), number('TABINDEX', 'Tab キーで移る順番')]),
        tag('メールのリンク', None, '<A HREF="mailto:"></A>', 'メールアドレスへのリンク', 'mailto.png',
            drawn(envelope)),
        tag('ページ内の目印', None, '<A NAME=""></A>', 'ページ内リンクの行き先に名前を付けます',
            'anchor.png', drawn(anchor)),
        tag('画像', '<IMG>', '<IMG SRC="" ALT="">', '画像を表示します（IMG）', 'img.png', drawn(picture),
            [url('SRC', '画像のファイル'), text('ALT', '画像の代わりの文字'),
             number('WIDTH', '幅（ピクセル数）'), number('HEIGHT', '高さ（ピクセル数）'),
             number('BORDER', '枠線の太さ（リンクの画像では 0 で枠なし）'),
             align('top', 'middle', 'bottom', 'left', 'right'), number('HSPACE', '左右の余白'),
             number('VSPACE', '上下の余白'), text('USEMAP', 'クリッカブルマップの名前（#名前）'), TITLE]),
        tag('クリッカブルマップ', '<MAP>', '<MAP NAME="">|<AREA SHAPE="rect" COORDS="" HREF="" ALT="">|</MAP>',
            '画像の部分ごとにリンクを張ります（MAP）', 'map.png', drawn(folded_map),
            [text('NAME', 'マップの名前（IMG の USEMAP で指定）')]),
        tag('マップの領域', '<AREA>', '<AREA SHAPE="rect" COORDS="" HREF="" ALT="">',
            'クリッカブルマップの領域（AREA）', 'area.png', drawn(area),
            [choice('SHAPE', '領域の形', 'rect', 'circle', 'poly', 'default'),
             text('COORDS', '座標（カンマで区切る）'), url('HREF', 'リンク先'), text('ALT', '代わりの文字'),
             TARGET, flag('NOHREF', 'リンクしない領域にする')]),
    ]),
    ('フォーム', ((74, 74, 74), (232, 232, 232)), [
        tag('フォーム', '<FORM>', '<FORM ACTION="" METHOD="post">|</FORM>', '入力フォームを作ります（FORM）',
            'form.png', drawn(form),
            [url('ACTION', '送信先（CGI など）'), choice('METHOD', '送信の方法', 'get', 'post'),
             choice('ENCTYPE', '送信するデータの形式', 'application/x-www-form-urlencoded',
                    'multipart/form-data'),
             TARGET, text('NAME', 'フォームの名前')]),
        tag('一行テキスト', '<INPUT>', '<INPUT TYPE="text" NAME="" SIZE=20>', '一行の入力欄（INPUT）',
            'input_text.png', drawn(text_field), INPUT),
        tag('パスワード', '<INPUT>', '<INPUT TYPE="password" NAME="" SIZE=20>',
            '入力した文字が隠れる入力欄（INPUT）', 'input_password.png', drawn(password), INPUT),
        tag('チェックボックス', '<INPUT>', '<INPUT TYPE="checkbox" NAME="" VALUE="">',
            'チェックボックス（INPUT）', 'input_checkbox.png', drawn(checkbox), INPUT),
        tag('ラジオボタン', '<INPUT>', '<INPUT TYPE="radio" NAME="" VALUE="">',
            'ラジオボタン：同じ NAME の中から一つを選びます（INPUT）', 'input_radio.png', drawn(radio), INPUT),
        tag('送信ボタン', '<INPUT>', '<INPUT TYPE="submit" VALUE="送信">', 'フォームを送信するボタン（INPUT）',
            'input_submit.png', drawn(submit), INPUT),
        tag('取り消しボタン', '<INPUT>', '<INPUT TYPE="reset" VALUE="取り消し">',
            'フォームの入力を最初に戻すボタン（INPUT）', 'input_reset.png', drawn(reset), INPUT),
        tag('隠しデータ', '<INPUT>', '<INPUT TYPE="hidden" NAME="" VALUE="">',
            '画面に出さずに送信するデータ（INPUT）', 'input_hidden.png', drawn(hidden_field), INPUT),
        tag('複数行テキスト', '<TEXTAREA>', '<TEXTAREA NAME="" ROWS=5 COLS=40></TEXTAREA>',
            '複数行の入力欄（TEXTAREA）', 'textarea.png', drawn(text_area),
            [text('NAME', '送信するときの名前'), number('ROWS', '行数'), number('COLS', '一行の文字数'),
             choice('WRAP', '折り返し', 'off', 'soft', 'hard', 'virtual', 'physical'),
             flag('DISABLED', '使えない状態にする'), flag('READONLY', '書き換えられないようにする')]),
        tag('選択メニュー', '<SELECT>', '<SELECT NAME="">|<OPTION VALUE=""></OPTION>|</SELECT>',
            '一覧から選ぶメニュー（SELECT）', 'select.png', drawn(select),
            [text('NAME', '送信するときの名前'), number('SIZE', '一度に見える行数'),
             flag('MULTIPLE', '複数選べるようにする'), flag('DISABLED', '使えない状態にする')]),
        tag('選択肢', '<OPTION>', '<OPTION VALUE=""></OPTION>', '選択メニューの選択肢（OPTION）',
            'option.png', drawn(option),
            [text('VALUE', '送信する値'), flag('SELECTED', '最初から選んでおく'),
             flag('DISABLED', '選べないようにする')]),
        tag('ボタン', '<BUTTON>', '<BUTTON TYPE="submit"></BUTTON>', '中身を自由に書けるボタン（BUTTON）',
            'button.png', drawn(push_button),
            [choice('TYPE', 'ボタンの働き', 'submit', 'reset', 'button'), text('NAME', '送信するときの名前'),
             text('VALUE', '送信する値'), flag('DISABLED', '使えない状態にする')]),
    ]),
    ('フレーム', ((138, 75, 8), (248, 230, 207)), [
        tag('左右に分割', '<FRAMESET>', '<FRAMESET COLS="25%,*">|<FRAME SRC="" NAME="">|<FRAME SRC="" NAME="">|'
            '</FRAMESET>', 'ウィンドウを左右のフレームに分けます（FRAMESET）', 'frameset_cols.png',
            drawn(frames_side), FRAMESET),
        tag('上下に分割', '<FRAMESET>', '<FRAMESET ROWS="25%,*">|<FRAME SRC="" NAME="">|<FRAME SRC="" NAME="">|'
            '</FRAMESET>', 'ウィンドウを上下のフレームに分けます（FRAMESET）', 'frameset_rows.png',
            drawn(frames_stacked), FRAMESET),
        tag('フレーム', '<FRAME>', '<FRAME SRC="" NAME="">', 'フレームに表示する文書（FRAME）', 'frame.png',
            drawn(one_frame),
            [url('SRC', '表示する文書'), text('NAME', 'フレームの名前（TARGET で指定）'),
             choice('SCROLLING', 'スクロールバー', 'auto', 'yes', 'no'), flag('NORESIZE', '大きさを変えられないようにする'),
             choice('FRAMEBORDER', '枠を表示するか', '1', '0'), number('MARGINWIDTH', '左右の余白'),
             number('MARGINHEIGHT', '上下の余白')]),
        tag('フレームなしの内容', '<NOFRAMES>', '<NOFRAMES>|<BODY>||</BODY>|</NOFRAMES>',
            'フレームを表示できないブラウザ向けの内容（NOFRAMES）', 'noframes.png', drawn(no_frames)),
        tag('インラインフレーム', '<IFRAME>', '<IFRAME SRC="" NAME="" WIDTH="" HEIGHT=""></IFRAME>',
            '文書の中にフレームを置きます（IFRAME）', 'iframe.png', drawn(inline_frame),
            [url('SRC', '表示する文書'), text('NAME', 'フレームの名前（TARGET で指定）'), WIDTH, HEIGHT,
             align('top', 'middle', 'bottom', 'left', 'right'), choice('SCROLLING', 'スクロールバー', 'auto', 'yes', 'no'),
             choice('FRAMEBORDER', '枠を表示するか', '1', '0')]),
    ]),
    ('特殊文字', ((51, 51, 51), (232, 232, 232)), [
        tag('空白', None, '&nbsp;', '改行しない空白（&nbsp;）', 'nbsp.png', on_tile(blank)),
        tag('小なり', None, '&lt;', '「<」の文字（&lt;）', 'lt.png', big('<')),
        tag('大なり', None, '&gt;', '「>」の文字（&gt;）', 'gt.png', big('>')),
        tag('アンパサンド', None, '&amp;', '「&」の文字（&amp;）', 'amp.png', big('&')),
        tag('二重引用符', None, '&quot;', '「"」の文字（&quot;）', 'quot.png', big('"')),
        tag('著作権記号', None, '&copy;', '著作権の記号（&copy;）', 'copy.png', circled('C')),
        tag('登録商標', None, '&reg;', '登録商標の記号（&reg;）', 'reg.png', circled('R')),
        tag('円記号', None, '&yen;', '円の記号（&yen;）', 'yen.png', on_tile(yen)),
        tag('かける', None, '&times;', 'かけ算の記号（&times;）', 'times.png', on_tile(times)),
    ]),
]

# ---- Output ------------------------------------------------------------------------


# Each element has its help topic, numbered from 101 in the order of first appearance, so
# that state-aware help opens the element's description; the six headings share one.
FIRST_HELP_TOPIC = 101


def help_topic(elem, topics):
    key = 'H1' if elem in ('H1', 'H2', 'H3', 'H4', 'H5', 'H6') else elem
    return str(topics.setdefault(key, FIRST_HELP_TOPIC + len(topics))) if elem else ''


def tag_file_lines():
    lines = ['Version 1.13']
    topics = {}
    for page_name, _, tags in PAGES:
        lines += ['//Page//', page_name, str(len(tags))]
        for t in tags:
            define = t['define'] or ''
            elem = define[1:define.index('>')] if define else ''
            lines += ['//Tag//', t['name'], '1' if t['define'] is None else '0', define, elem,
                      t['format'], '0', t['image'], t['hint'], help_topic(elem, topics), str(len(t['cols']))]
            for name, kind, quote, hint, choices in t['cols']:
                lines += ['//TagCol//', name, str(kind), str(quote), hint, choices, '//EndTagCol//']
            lines.append('//EndTag//')
        lines.append('//EndPage//')
    return lines


def main():
    lines = tag_file_lines()
    with open(os.path.join(ROOT, 'assets', 'Quilmar.tag'), 'wb') as f:
        f.write(''.join(line + '\r\n' for line in lines).encode('cp932'))
    folder = os.path.join(ROOT, 'assets', 'Image')
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    for _, (dark, light), tags in PAGES:
        for t in tags:
            with open(os.path.join(folder, t['image']), 'wb') as f:
                f.write(t['picture'](dark, light).png())


if __name__ == '__main__':
    main()

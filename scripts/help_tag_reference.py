#!/usr/bin/env python3
"""Writes the tag reference of the help pages from the shipped tag set.

Between their marker comments, assets/help/topics.html gets one section per palette page
and one topic per help number of the tags, with the attributes that the inspector shows
for them; index.html lists the pages and keywords.html the elements, so the reference
follows the tag set. Run it after changing assets/Quilmar.tag: scripts/help_tag_reference.py
"""
import html
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TAG_FILE = ROOT / "assets" / "Quilmar.tag"
TOPICS = ROOT / "assets" / "help" / "topics.html"
BEGIN = "<!-- tag reference: made by scripts/help_tag_reference.py from assets/Quilmar.tag -->"
END = "<!-- end of tag reference -->"

# The attribute kinds as the attribute dialog names them, by their codes.
KINDS = ["テキスト", "リスト", "URL(ﾌｧｲﾙ)", "色", "値を取らない"]
HOW = {
    "テキスト": "欄に値を書きます。",
    "リスト": "欄の一覧から選ぶか、欄に書きます。",
    "URL(ﾌｧｲﾙ)": "欄をダブルクリックするとファイルを選ぶダイアログが開き、選んだファイルが全般の設定の「URL」ページの形で入ります。欄に書くこともできます。",
    "色": "欄の一覧から 16 色の名前（Black、Red など）を選ぶか、欄をダブルクリックして色の設定ダイアログで選ぶと、#FF4500 のような形で入ります。",
    "値を取らない": "欄で False か True を選びます。True にすると属性の名前だけがタグに書かれ、False にするとタグから取り除かれます。",
}

# What each element does, by the help number's first element.
ABOUT = {
    "HTML": "文書全体を囲む要素です。開始タグは文書の最初、終了タグは最後に置きます。LANG で文書の言語（日本語なら ja）を示すと、ブラウザや読み上げソフトが正しい言語で扱えます。",
    "HEAD": "文書の情報を書く部分です。TITLE、META、LINK、STYLE、SCRIPT はここに書きます。HEAD の中身はページには表示されません。",
    "TITLE": "文書の題名です。ブラウザのタイトルバーやブックマークに表示されます。HEAD の中に一つだけ書きます。",
    "META": "文書についての情報を書きます。日本語のページでは HTTP-EQUIV=\"Content-Type\" と CONTENT=\"text/html; charset=Shift_JIS\" で文字コードを示すのが大切です。NAME で keywords や description を指定すると、検索エンジンが使います。終了タグはありません。",
    "BODY": "ページに表示する本文を囲みます。背景や文字、リンクの色、背景画像を属性で決められます。",
    "LINK": "スタイルシートなど、文書に関係するファイルを指定します。HEAD の中に書き、終了タグはありません。スタイルシートなら REL=\"stylesheet\" と TYPE=\"text/css\"、HREF にファイルを指定します。",
    "STYLE": "スタイルシートを文書の中に直接書きます。HEAD の中に書き、TYPE には普通 text/css を指定します。",
    "SCRIPT": "JavaScript などのスクリプトを書くか、SRC でスクリプトのファイルを読み込みます。",
    "B": "囲んだ文字を太字で表示します。",
    "I": "囲んだ文字を斜体で表示します。",
    "U": "囲んだ文字に下線を引きます。リンクと見分けにくくなるので、使いすぎに気をつけてください。",
    "S": "囲んだ文字に取り消し線を引きます。",
    "TT": "囲んだ文字を等幅の書体で表示します。",
    "BIG": "囲んだ文字を一回り大きく表示します。",
    "SMALL": "囲んだ文字を一回り小さく表示します。",
    "SUP": "囲んだ文字を上付き（べき乗の指数など）で表示します。",
    "SUB": "囲んだ文字を下付き（化学式の数字など）で表示します。",
    "EM": "囲んだ文字を強調します。多くのブラウザは斜体で表示します。",
    "STRONG": "囲んだ文字を EM より強く強調します。多くのブラウザは太字で表示します。",
    "CODE": "プログラムのコードを表します。等幅の書体で表示されます。",
    "FONT": "囲んだ文字の色、大きさ、書体を変えます。SIZE は 1～7（標準は 3）か、+1 や -1 のような相対指定です。",
    "BASEFONT": "文書全体の文字の標準の大きさを決めます。終了タグはありません。",
    "P": "一つの段落を囲みます。段落の前後には空きができます。ALIGN で左右の配置を決めます。",
    "BR": "その場所で改行します。終了タグはありません。CLEAR で画像の回り込みを解除できます。",
    "HR": "横線を引きます。終了タグはありません。",
    "H1": "文書の見出しを付けます。H1 が一番大きく、H6 が一番小さい見出しになります。文書の構造に合わせて H1 から順に使います。六つの見出しはどれもこのヘルプを開きます。",
    "CENTER": "囲んだ内容を中央に揃えます。",
    "DIV": "内容をまとまり（ブロック）にします。CLASS や STYLE でスタイルシートを当てるときに使います。",
    "SPAN": "文の中の一部分を囲みます。DIV と違って改行されません。CLASS や STYLE でスタイルシートを当てるときに使います。",
    "BLOCKQUOTE": "引用文を囲みます。多くのブラウザは字下げして表示します。CITE に引用元の URL を書けます。",
    "PRE": "書いたとおりの空白と改行で、等幅の書体で表示します。",
    "ADDRESS": "作者の連絡先を書きます。多くのブラウザは斜体で表示します。",
    "UL": "記号付きの箇条書きです。項目は LI で書きます。",
    "OL": "番号付きの箇条書きです。項目は LI で書きます。TYPE で番号の種類、START で最初の番号を決めます。",
    "LI": "UL や OL の一つの項目です。",
    "DL": "用語とその説明を組にしたリストです。用語は DT、説明は DD で書きます。",
    "DT": "定義リスト（DL）の用語です。",
    "DD": "定義リスト（DL）の説明です。多くのブラウザは字下げして表示します。",
    "TABLE": "表を作ります。行は TR、セルは TD（見出しのセルは TH）で書きます。BORDER を 0 にすると枠線のない表になります。",
    "TR": "表の一行です。中に TD や TH を並べます。",
    "TD": "表のセルです。COLSPAN、ROWSPAN で隣のセルと結合できます。",
    "TH": "表の見出しのセルです。多くのブラウザは太字で中央に表示します。",
    "CAPTION": "表の表題です。TABLE の開始タグのすぐ後に書きます。",
    "A": "リンクです。HREF にリンク先の URL かファイルを書きます。NAME を付けると、ページ内リンクの行き先（#名前）になります。",
    "IMG": "画像を表示します。終了タグはありません。SRC に画像のファイルを指定し、ALT に画像の代わりの文字を書いておくと、画像を見られない人にも内容が伝わります。",
    "MAP": "クリッカブルマップを定義します。NAME の名前を IMG の USEMAP（#名前）で指定し、中に AREA を並べます。",
    "AREA": "クリッカブルマップの一つの領域です。SHAPE で形、COORDS で座標を指定します。終了タグはありません。",
    "FORM": "入力フォームを作ります。ACTION に送信先、METHOD に送信の方法を指定します。中に INPUT、TEXTAREA、SELECT、BUTTON を置きます。",
    "INPUT": "フォームの入力部品です。TYPE で一行テキスト、パスワード、チェックボックス、ラジオボタン、送信ボタン、取り消しボタン、隠しデータなどになります。パレットの七つのボタンはどれも INPUT で、このヘルプを開きます。終了タグはありません。",
    "TEXTAREA": "複数行の入力欄です。ROWS で行数、COLS で一行の文字数を決めます。開始タグと終了タグの間に書いた文字が、最初の内容になります。",
    "SELECT": "一覧から選ぶメニューです。選択肢は OPTION で書きます。",
    "OPTION": "SELECT の選択肢です。",
    "BUTTON": "ボタンです。INPUT のボタンと違って、開始タグと終了タグの間に画像などを自由に書けます。",
    "FRAMESET": "ウィンドウをフレームに分けます。COLS で左右に、ROWS で上下に分け、中に FRAME を並べます。パレットの「左右に分割」と「上下に分割」はどちらもこのヘルプを開きます。",
    "FRAME": "フレームの一つに表示する文書です。NAME を付けると、リンクの TARGET で表示先に指定できます。終了タグはありません。",
    "NOFRAMES": "フレームを表示できないブラウザのための内容を書きます。",
    "IFRAME": "文書の中にフレームを置きます（インラインフレーム）。",
}


def read_tag_set(path):
    lines = path.read_bytes().decode("cp932").split("\r\n")
    pages, i = [], 0
    while i < len(lines):
        line = lines[i]
        if line == "//Page//":
            pages.append({"name": lines[i + 1], "tags": []})
        elif line == "//Tag//":
            f = lines[i + 1:i + 11]
            pages[-1]["tags"].append({"name": f[0], "kind": int(f[1]), "define": f[2],
                                      "elem": f[3], "format": f[4], "hint": f[7],
                                      "help": f[8], "cols": []})
        elif line == "//TagCol//":
            f = lines[i + 1:i + 6]
            pages[-1]["tags"][-1]["cols"].append({"name": f[0], "kind": KINDS[int(f[1])],
                                                  "quote": f[2] == "0", "hint": f[3],
                                                  "list": f[4]})
        i += 1
    return pages


def e(text):
    return html.escape(text, quote=False)


def sharing(pages, help_no):
    return [t for page in pages for t in page["tags"] if t["help"] == help_no]


def topic_title(pages, help_no):
    """The elements of a topic and the palette buttons that open it."""
    same = sharing(pages, help_no)
    elems = "・".join(f"&lt;{e(x)}&gt;" for x in dict.fromkeys(t["elem"] for t in same))
    return elems + "（" + "、".join(e(t["name"]) for t in same) + "）"


def inserted(tag):
    return "<br>".join(e(x) for x in tag["format"].split("|") if x)


def buttons(tags):
    out = ["<table class=\"buttons\"><tr><th>パレットのボタン</th><th>ヒント</th><th>挿入する文字</th></tr>"]
    for t in tags:
        out.append(f"<tr><td>{e(t['name'])}</td><td>{e(t['hint'])}</td><td><code>{inserted(t)}</code></td></tr>")
    out.append("</table>")
    return out


def attribute_table(cols):
    out = ["<table class=\"attributes\">",
           "<tr><th>属性</th><th>値の種類</th><th>意味</th><th>選べる値</th></tr>"]
    for c in cols:
        values = "、".join(e(v) for v in c["list"].split("|") if v) if c["list"] else ""
        out.append(f"<tr><td><code>{e(c['name'])}</code></td><td>{e(c['kind'])}</td>"
                   f"<td>{e(c['hint'])}</td><td>{values}</td></tr>")
    out.append("</table>")
    return out


def reference(pages):
    out = ["<h2 id=\"tagref\">同梱のタグの説明</h2>",
           "<p>プログラムに付いているタグファイル（Quilmar.tag）のタグを、パレットのページごとに説明します。"
           "属性インスペクタにタグが表示されているとき、「ﾍﾙﾌﾟ」メニューの「状況感知型ﾍﾙﾌﾟ」でそのタグの説明が開きます。"
           "表の属性は、インスペクタの行に並ぶ順です。値の種類によって、インスペクタでの入れ方が違います。</p>",
           "<dl class=\"kinds\">"] + [f"<dt>{e(k)}</dt><dd>{e(HOW[k])}</dd>" for k in KINDS] + ["</dl>"]
    seen, tables = set(), {}
    for p, page in enumerate(pages, 1):
        out.append(f"<h2 id=\"tagpage-{p}\">ページ「{e(page['name'])}」</h2>")
        texts = [t for t in page["tags"] if t["kind"] == 1]
        if texts:
            out.append("<p>次のボタンは決まった文字を挿入します（種類が「テキスト」なので、属性インスペクタには表示されません）。</p>")
            out.extend(buttons(texts))
        for t in page["tags"]:
            if t["kind"] != 0 or not t["help"] or t["help"] in seen:
                continue
            seen.add(t["help"])
            same = sharing(pages, t["help"])
            out.append(f"<h3 id=\"topic-{t['help']}\">{topic_title(pages, t['help'])}</h3>")
            out.append(f"<p>{e(ABOUT[t['elem']])}</p>")
            out.extend(buttons(same))
            table = attribute_table(t["cols"])
            if t["cols"] and tuple(table) in tables:
                first = tables[tuple(table)]
                out.append(f"<p>属性は<a href=\"#topic-{first}\">{topic_title(pages, first)}</a>と同じです。</p>")
            elif t["cols"]:
                tables[tuple(table)] = t["help"]
                out.extend(table)
            else:
                out.append("<p>インスペクタで編集する属性はありません。</p>")
    return out


def contents(pages):
    return [f"  <li><a href=\"topics.html#tagpage-{p}\">{e(page['name'])}</a></li>"
            for p, page in enumerate(pages, 1)]


def keywords(pages):
    seen, out = set(), []
    for page in pages:
        for t in page["tags"]:
            if t["kind"] == 0 and t["help"] and t["help"] not in seen:
                seen.add(t["help"])
                out.append(f"<dt>{topic_title(pages, t['help'])}</dt>"
                           f"<dd><a href=\"topics.html#topic-{t['help']}\">{e(ABOUT[t['elem']].split('。')[0])}</a></dd>")
    return out


def replace_between(path, begin, end, lines):
    text = path.read_text(encoding="utf-8")
    start, stop = text.find(begin), text.find(end)
    if start < 0 or stop < 0:
        sys.exit(f"{path}: the markers {begin} {end} are missing")
    path.write_text(text[:start] + "\n".join([begin] + lines + [end]) + text[stop + len(end):],
                    encoding="utf-8")


def main():
    pages = read_tag_set(TAG_FILE)
    help_dir = TOPICS.parent
    replace_between(TOPICS, BEGIN, END, reference(pages))
    replace_between(help_dir / "index.html", "<!-- tag pages -->", "<!-- end of tag pages -->",
                    contents(pages))
    replace_between(help_dir / "keywords.html", "<!-- tag keywords -->", "<!-- end of tag keywords -->",
                    keywords(pages))


if __name__ == "__main__":
    main()

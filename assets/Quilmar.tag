Version 1.13
//Page//
基本
11
//Tag//
HTML の雛形
1


<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">|<HTML>|<HEAD>|<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=Shift_JIS">|<TITLE></TITLE>|</HEAD>|<BODY>||</BODY>|</HTML>
0
template.png
HTML 文書の骨組みを入れます

0
//EndTag//
//Tag//
DOCTYPE 宣言
1


<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">
0
doctype.png
文書の型を宣言します（DOCTYPE）

0
//EndTag//
//Tag//
HTML
0
<HTML>
HTML
<HTML>|</HTML>
0
html.png
HTML 文書全体を囲みます
101
1
//TagCol//
LANG
0
0
文書の言語（ja など）

//EndTagCol//
//EndTag//
//Tag//
ヘッダ
0
<HEAD>
HEAD
<HEAD>|</HEAD>
0
head.png
文書の情報を書く部分（HEAD）
102
0
//EndTag//
//Tag//
タイトル
0
<TITLE>
TITLE
<TITLE></TITLE>
0
title.png
ウィンドウのタイトル（TITLE）
103
0
//EndTag//
//Tag//
メタ情報
0
<META>
META
<META NAME="" CONTENT="">
0
meta.png
文書の情報を書きます（META）
104
3
//TagCol//
NAME
1
0
情報の種類
keywords|description|author|robots|generator
//EndTagCol//
//TagCol//
HTTP-EQUIV
1
0
HTTP ヘッダとしての情報
Content-Type|Content-Style-Type|Content-Script-Type|Refresh|Expires
//EndTagCol//
//TagCol//
CONTENT
0
0
情報の内容

//EndTagCol//
//EndTag//
//Tag//
本文
0
<BODY>
BODY
<BODY>|</BODY>
0
body.png
文書の本文を囲みます（BODY）
105
8
//TagCol//
BGCOLOR
3
0
背景色

//EndTagCol//
//TagCol//
TEXT
3
0
文字の色

//EndTagCol//
//TagCol//
LINK
3
0
リンクの色

//EndTagCol//
//TagCol//
VLINK
3
0
訪れたリンクの色

//EndTagCol//
//TagCol//
ALINK
3
0
クリックしたときのリンクの色

//EndTagCol//
//TagCol//
BACKGROUND
2
0
背景画像のファイル

//EndTagCol//
//TagCol//
CLASS
0
0
スタイルシートのクラス名

//EndTagCol//
//TagCol//
STYLE
0
0
スタイルシートの指定

//EndTagCol//
//EndTag//
//Tag//
関連ファイル
0
<LINK>
LINK
<LINK REL="stylesheet" TYPE="text/css" HREF="">
0
link.png
スタイルシートなどの関連ファイルを指定します（LINK）
106
5
//TagCol//
REL
1
0
関係
stylesheet|alternate stylesheet|icon|start|next|prev|contents|index
//EndTagCol//
//TagCol//
TYPE
0
0
ファイルの種類（text/css など）

//EndTagCol//
//TagCol//
HREF
2
0
関連ファイル

//EndTagCol//
//TagCol//
MEDIA
0
0
対象の機器（screen、print など）

//EndTagCol//
//TagCol//
TITLE
0
0
補足説明（マウスを重ねると表示されます）

//EndTagCol//
//EndTag//
//Tag//
スタイル
0
<STYLE>
STYLE
<STYLE TYPE="text/css">|<!--||-->|</STYLE>
0
style.png
スタイルシートを書きます（STYLE）
107
2
//TagCol//
TYPE
0
0
スタイルシートの種類

//EndTagCol//
//TagCol//
MEDIA
0
0
対象の機器（screen、print など）

//EndTagCol//
//EndTag//
//Tag//
スクリプト
0
<SCRIPT>
SCRIPT
<SCRIPT TYPE="text/javascript">|<!--||// -->|</SCRIPT>
0
script.png
スクリプトを書きます（SCRIPT）
108
4
//TagCol//
TYPE
0
0
スクリプトの種類

//EndTagCol//
//TagCol//
LANGUAGE
1
0
スクリプトの言語
JavaScript|VBScript
//EndTagCol//
//TagCol//
SRC
2
0
スクリプトのファイル

//EndTagCol//
//TagCol//
DEFER
4
1
読み込みが終わってから実行する

//EndTagCol//
//EndTag//
//Tag//
コメント
1


<!--  -->
0
comment.png
ブラウザに表示されないコメント

0
//EndTag//
//EndPage//
//Page//
文字
14
//Tag//
太字
0
<B>
B
<B></B>
0
b.png
文字を太くします（B）
109
0
//EndTag//
//Tag//
斜体
0
<I>
I
<I></I>
0
i.png
文字を斜めにします（I）
110
0
//EndTag//
//Tag//
下線
0
<U>
U
<U></U>
0
u.png
文字に下線を引きます（U）
111
0
//EndTag//
//Tag//
取り消し線
0
<S>
S
<S></S>
0
s.png
文字に取り消し線を引きます（S）
112
0
//EndTag//
//Tag//
等幅
0
<TT>
TT
<TT></TT>
0
tt.png
等幅の文字にします（TT）
113
0
//EndTag//
//Tag//
大きく
0
<BIG>
BIG
<BIG></BIG>
0
big.png
文字を一回り大きくします（BIG）
114
0
//EndTag//
//Tag//
小さく
0
<SMALL>
SMALL
<SMALL></SMALL>
0
small.png
文字を一回り小さくします（SMALL）
115
0
//EndTag//
//Tag//
上付き
0
<SUP>
SUP
<SUP></SUP>
0
sup.png
上付きの文字にします（SUP）
116
0
//EndTag//
//Tag//
下付き
0
<SUB>
SUB
<SUB></SUB>
0
sub.png
下付きの文字にします（SUB）
117
0
//EndTag//
//Tag//
強調
0
<EM>
EM
<EM></EM>
0
em.png
強調します（EM）
118
0
//EndTag//
//Tag//
強い強調
0
<STRONG>
STRONG
<STRONG></STRONG>
0
strong.png
より強く強調します（STRONG）
119
0
//EndTag//
//Tag//
プログラム
0
<CODE>
CODE
<CODE></CODE>
0
code.png
プログラムのコードを表します（CODE）
120
0
//EndTag//
//Tag//
フォント
0
<FONT>
FONT
<FONT COLOR=""></FONT>
0
font.png
文字の色・大きさ・書体を変えます（FONT）
121
3
//TagCol//
COLOR
3
0
文字の色

//EndTagCol//
//TagCol//
SIZE
1
0
大きさ（1～7、+ や - で相対指定）
1|2|3|4|5|6|7|+1|+2|-1|-2
//EndTagCol//
//TagCol//
FACE
0
0
書体の名前（カンマで区切って複数）

//EndTagCol//
//EndTag//
//Tag//
基本フォント
0
<BASEFONT>
BASEFONT
<BASEFONT SIZE=3>
0
basefont.png
文書全体の文字の大きさ（BASEFONT）
122
3
//TagCol//
SIZE
1
1
大きさ（1～7）
1|2|3|4|5|6|7
//EndTagCol//
//TagCol//
COLOR
3
0
文字の色

//EndTagCol//
//TagCol//
FACE
0
0
書体の名前

//EndTagCol//
//EndTag//
//EndPage//
//Page//
段落
15
//Tag//
段落
0
<P>
P
<P></P>
0
p.png
段落（P）
123
4
//TagCol//
ALIGN
1
0
配置（left・center・right・justify）
left|center|right|justify
//EndTagCol//
//TagCol//
CLASS
0
0
スタイルシートのクラス名

//EndTagCol//
//TagCol//
ID
0
0
要素の名前（ID）

//EndTagCol//
//TagCol//
STYLE
0
0
スタイルシートの指定

//EndTagCol//
//EndTag//
//Tag//
改行
0
<BR>
BR
<BR>
0
br.png
改行します（BR）
124
1
//TagCol//
CLEAR
1
0
回り込みの解除
left|right|all
//EndTagCol//
//EndTag//
//Tag//
横線
0
<HR>
HR
<HR>
0
hr.png
横線を引きます（HR）
125
4
//TagCol//
ALIGN
1
0
配置（left・center・right）
left|center|right
//EndTagCol//
//TagCol//
SIZE
0
1
線の太さ（ピクセル数）

//EndTagCol//
//TagCol//
WIDTH
0
0
幅（ピクセル数または %）

//EndTagCol//
//TagCol//
NOSHADE
4
1
影を付けない

//EndTagCol//
//EndTag//
//Tag//
見出し1
0
<H1>
H1
<H1></H1>
0
h1.png
見出し（H1）：一番大きい
126
3
//TagCol//
ALIGN
1
0
配置（left・center・right）
left|center|right
//EndTagCol//
//TagCol//
CLASS
0
0
スタイルシートのクラス名

//EndTagCol//
//TagCol//
ID
0
0
要素の名前（ID）

//EndTagCol//
//EndTag//
//Tag//
見出し2
0
<H2>
H2
<H2></H2>
0
h2.png
見出し（H2）
126
3
//TagCol//
ALIGN
1
0
配置（left・center・right）
left|center|right
//EndTagCol//
//TagCol//
CLASS
0
0
スタイルシートのクラス名

//EndTagCol//
//TagCol//
ID
0
0
要素の名前（ID）

//EndTagCol//
//EndTag//
//Tag//
見出し3
0
<H3>
H3
<H3></H3>
0
h3.png
見出し（H3）
126
3
//TagCol//
ALIGN
1
0
配置（left・center・right）
left|center|right
//EndTagCol//
//TagCol//
CLASS
0
0
スタイルシートのクラス名

//EndTagCol//
//TagCol//
ID
0
0
要素の名前（ID）

//EndTagCol//
//EndTag//
//Tag//
見出し4
0
<H4>
H4
<H4></H4>
0
h4.png
見出し（H4）
126
3
//TagCol//
ALIGN
1
0
配置（left・center・right）
left|center|right
//EndTagCol//
//TagCol//
CLASS
0
0
スタイルシートのクラス名

//EndTagCol//
//TagCol//
ID
0
0
要素の名前（ID）

//EndTagCol//
//EndTag//
//Tag//
見出し5
0
<H5>
H5
<H5></H5>
0
h5.png
見出し（H5）
126
3
//TagCol//
ALIGN
1
0
配置（left・center・right）
left|center|right
//EndTagCol//
//TagCol//
CLASS
0
0
スタイルシートのクラス名

//EndTagCol//
//TagCol//
ID
0
0
要素の名前（ID）

//EndTagCol//
//EndTag//
//Tag//
見出し6
0
<H6>
H6
<H6></H6>
0
h6.png
見出し（H6）：一番小さい
126
3
//TagCol//
ALIGN
1
0
配置（left・center・right）
left|center|right
//EndTagCol//
//TagCol//
CLASS
0
0
スタイルシートのクラス名

//EndTagCol//
//TagCol//
ID
0
0
要素の名前（ID）

//EndTagCol//
//EndTag//
//Tag//
中央揃え
0
<CENTER>
CENTER
<CENTER>|</CENTER>
0
center.png
中央に揃えます（CENTER）
127
0
//EndTag//
//Tag//
ブロック
0
<DIV>
DIV
<DIV>|</DIV>
0
div.png
まとまりを作ります（DIV）
128
4
//TagCol//
ALIGN
1
0
配置（left・center・right・justify）
left|center|right|justify
//EndTagCol//
//TagCol//
CLASS
0
0
スタイルシートのクラス名

//EndTagCol//
//TagCol//
ID
0
0
要素の名前（ID）

//EndTagCol//
//TagCol//
STYLE
0
0
スタイルシートの指定

//EndTagCol//
//EndTag//
//Tag//
範囲
0
<SPAN>
SPAN
<SPAN></SPAN>
0
span.png
文中の範囲にスタイルを付けます（SPAN）
129
4
//TagCol//
CLASS
0
0
スタイルシートのクラス名

//EndTagCol//
//TagCol//
ID
0
0
要素の名前（ID）

//EndTagCol//
//TagCol//
STYLE
0
0
スタイルシートの指定

//EndTagCol//
//TagCol//
TITLE
0
0
補足説明（マウスを重ねると表示されます）

//EndTagCol//
//EndTag//
//Tag//
引用
0
<BLOCKQUOTE>
BLOCKQUOTE
<BLOCKQUOTE>|</BLOCKQUOTE>
0
blockquote.png
引用文を字下げします（BLOCKQUOTE）
130
1
//TagCol//
CITE
2
0
引用元

//EndTagCol//
//EndTag//
//Tag//
整形済み
0
<PRE>
PRE
<PRE>|</PRE>
0
pre.png
書いたとおりの空白と改行で表示します（PRE）
131
1
//TagCol//
WIDTH
0
1
一行の文字数

//EndTagCol//
//EndTag//
//Tag//
連絡先
0
<ADDRESS>
ADDRESS
<ADDRESS></ADDRESS>
0
address.png
作者の連絡先（ADDRESS）
132
0
//EndTag//
//EndPage//
//Page//
リスト
6
//Tag//
箇条書き
0
<UL>
UL
<UL>|<LI>|</UL>
0
ul.png
記号付きの箇条書き（UL）
133
2
//TagCol//
TYPE
1
0
記号の形
disc|circle|square
//EndTagCol//
//TagCol//
COMPACT
4
1
詰めて表示する

//EndTagCol//
//EndTag//
//Tag//
番号付きリスト
0
<OL>
OL
<OL>|<LI>|</OL>
0
ol.png
番号付きの箇条書き（OL）
134
3
//TagCol//
TYPE
1
0
番号の種類
1|A|a|I|i
//EndTagCol//
//TagCol//
START
0
1
最初の番号

//EndTagCol//
//TagCol//
COMPACT
4
1
詰めて表示する

//EndTagCol//
//EndTag//
//Tag//
項目
0
<LI>
LI
<LI>
0
li.png
箇条書きの項目（LI）
135
2
//TagCol//
TYPE
1
0
記号や番号の種類
disc|circle|square|1|A|a|I|i
//EndTagCol//
//TagCol//
VALUE
0
1
この項目の番号

//EndTagCol//
//EndTag//
//Tag//
定義リスト
0
<DL>
DL
<DL>|<DT>|<DD>|</DL>
0
dl.png
用語と説明のリスト（DL）
136
1
//TagCol//
COMPACT
4
1
詰めて表示する

//EndTagCol//
//EndTag//
//Tag//
用語
0
<DT>
DT
<DT>
0
dt.png
定義リストの用語（DT）
137
0
//EndTag//
//Tag//
説明
0
<DD>
DD
<DD>
0
dd.png
定義リストの説明（DD）
138
0
//EndTag//
//EndPage//
//Page//
テーブル
6
//Tag//
表の雛形
1


<TABLE BORDER=1>|<TR>|<TH></TH>|<TH></TH>|</TR>|<TR>|<TD></TD>|<TD></TD>|</TR>|</TABLE>
0
table_template.png
見出しの行と 1 行の表を入れます

0
//EndTag//
//Tag//
表
0
<TABLE>
TABLE
<TABLE BORDER=1>|</TABLE>
0
table.png
表を作ります（TABLE）
139
9
//TagCol//
BORDER
0
1
枠線の太さ（0 で枠なし）

//EndTagCol//
//TagCol//
WIDTH
0
0
幅（ピクセル数または %）

//EndTagCol//
//TagCol//
CELLSPACING
0
1
セルの間隔

//EndTagCol//
//TagCol//
CELLPADDING
0
1
セルの内側の余白

//EndTagCol//
//TagCol//
ALIGN
1
0
配置（left・center・right）
left|center|right
//EndTagCol//
//TagCol//
BGCOLOR
3
0
背景色

//EndTagCol//
//TagCol//
BACKGROUND
2
0
背景画像のファイル

//EndTagCol//
//TagCol//
BORDERCOLOR
3
0
枠線の色

//EndTagCol//
//TagCol//
CLASS
0
0
スタイルシートのクラス名

//EndTagCol//
//EndTag//
//Tag//
行
0
<TR>
TR
<TR>|</TR>
0
tr.png
表の行（TR）
140
3
//TagCol//
ALIGN
1
0
配置（left・center・right）
left|center|right
//EndTagCol//
//TagCol//
VALIGN
1
0
縦の配置
top|middle|bottom|baseline
//EndTagCol//
//TagCol//
BGCOLOR
3
0
背景色

//EndTagCol//
//EndTag//
//Tag//
セル
0
<TD>
TD
<TD></TD>
0
td.png
表のセル（TD）
141
10
//TagCol//
ALIGN
1
0
配置（left・center・right）
left|center|right
//EndTagCol//
//TagCol//
VALIGN
1
0
縦の配置
top|middle|bottom|baseline
//EndTagCol//
//TagCol//
WIDTH
0
0
幅（ピクセル数または %）

//EndTagCol//
//TagCol//
HEIGHT
0
0
高さ（ピクセル数または %）

//EndTagCol//
//TagCol//
COLSPAN
0
1
横に結合するセルの数

//EndTagCol//
//TagCol//
ROWSPAN
0
1
縦に結合するセルの数

//EndTagCol//
//TagCol//
BGCOLOR
3
0
背景色

//EndTagCol//
//TagCol//
BACKGROUND
2
0
背景画像のファイル

//EndTagCol//
//TagCol//
NOWRAP
4
1
セル内で折り返さない

//EndTagCol//
//TagCol//
CLASS
0
0
スタイルシートのクラス名

//EndTagCol//
//EndTag//
//Tag//
見出しセル
0
<TH>
TH
<TH></TH>
0
th.png
表の見出しのセル（TH）
142
10
//TagCol//
ALIGN
1
0
配置（left・center・right）
left|center|right
//EndTagCol//
//TagCol//
VALIGN
1
0
縦の配置
top|middle|bottom|baseline
//EndTagCol//
//TagCol//
WIDTH
0
0
幅（ピクセル数または %）

//EndTagCol//
//TagCol//
HEIGHT
0
0
高さ（ピクセル数または %）

//EndTagCol//
//TagCol//
COLSPAN
0
1
横に結合するセルの数

//EndTagCol//
//TagCol//
ROWSPAN
0
1
縦に結合するセルの数

//EndTagCol//
//TagCol//
BGCOLOR
3
0
背景色

//EndTagCol//
//TagCol//
BACKGROUND
2
0
背景画像のファイル

//EndTagCol//
//TagCol//
NOWRAP
4
1
セル内で折り返さない

//EndTagCol//
//TagCol//
CLASS
0
0
スタイルシートのクラス名

//EndTagCol//
//EndTag//
//Tag//
表題
0
<CAPTION>
CAPTION
<CAPTION></CAPTION>
0
caption.png
表の表題（CAPTION）
143
1
//TagCol//
ALIGN
1
0
表題の位置（top・bottom）
top|bottom
//EndTagCol//
//EndTag//
//EndPage//
//Page//
リンク・画像
6
//Tag//
リンク
0
<A>
A
<A HREF=""></A>
0
a.png
リンクを張ります（A）
144
6
//TagCol//
HREF
2
0
リンク先

//EndTagCol//
//TagCol//
NAME
0
0
ページ内リンクの行き先の名前

//EndTagCol//
//TagCol//
TARGET
1
0
表示先のフレームまたはウィンドウ
_blank|_self|_parent|_top
//EndTagCol//
//TagCol//
TITLE
0
0
補足説明（マウスを重ねると表示されます）

//EndTagCol//
//TagCol//
ACCESSKEY
0
0
アクセスキー（1 文字）

//EndTagCol//
//TagCol//
TABINDEX
0
1
Tab キーで移る順番

//EndTagCol//
//EndTag//
//Tag//
メールのリンク
1


<A HREF="mailto:"></A>
0
mailto.png
メールアドレスへのリンク

0
//EndTag//
//Tag//
ページ内の目印
1


<A NAME=""></A>
0
anchor.png
ページ内リンクの行き先に名前を付けます

0
//EndTag//
//Tag//
画像
0
<IMG>
IMG
<IMG SRC="" ALT="">
0
img.png
画像を表示します（IMG）
145
10
//TagCol//
SRC
2
0
画像のファイル

//EndTagCol//
//TagCol//
ALT
0
0
画像の代わりの文字

//EndTagCol//
//TagCol//
WIDTH
0
1
幅（ピクセル数）

//EndTagCol//
//TagCol//
HEIGHT
0
1
高さ（ピクセル数）

//EndTagCol//
//TagCol//
BORDER
0
1
枠線の太さ（リンクの画像では 0 で枠なし）

//EndTagCol//
//TagCol//
ALIGN
1
0
配置（top・middle・bottom・left・right）
top|middle|bottom|left|right
//EndTagCol//
//TagCol//
HSPACE
0
1
左右の余白

//EndTagCol//
//TagCol//
VSPACE
0
1
上下の余白

//EndTagCol//
//TagCol//
USEMAP
0
0
クリッカブルマップの名前（#名前）

//EndTagCol//
//TagCol//
TITLE
0
0
補足説明（マウスを重ねると表示されます）

//EndTagCol//
//EndTag//
//Tag//
クリッカブルマップ
0
<MAP>
MAP
<MAP NAME="">|<AREA SHAPE="rect" COORDS="" HREF="" ALT="">|</MAP>
0
map.png
画像の部分ごとにリンクを張ります（MAP）
146
1
//TagCol//
NAME
0
0
マップの名前（IMG の USEMAP で指定）

//EndTagCol//
//EndTag//
//Tag//
マップの領域
0
<AREA>
AREA
<AREA SHAPE="rect" COORDS="" HREF="" ALT="">
0
area.png
クリッカブルマップの領域（AREA）
147
6
//TagCol//
SHAPE
1
0
領域の形
rect|circle|poly|default
//EndTagCol//
//TagCol//
COORDS
0
0
座標（カンマで区切る）

//EndTagCol//
//TagCol//
HREF
2
0
リンク先

//EndTagCol//
//TagCol//
ALT
0
0
代わりの文字

//EndTagCol//
//TagCol//
TARGET
1
0
表示先のフレームまたはウィンドウ
_blank|_self|_parent|_top
//EndTagCol//
//TagCol//
NOHREF
4
1
リンクしない領域にする

//EndTagCol//
//EndTag//
//EndPage//
//Page//
フォーム
12
//Tag//
フォーム
0
<FORM>
FORM
<FORM ACTION="" METHOD="post">|</FORM>
0
form.png
入力フォームを作ります（FORM）
148
5
//TagCol//
ACTION
2
0
送信先（CGI など）

//EndTagCol//
//TagCol//
METHOD
1
0
送信の方法
get|post
//EndTagCol//
//TagCol//
ENCTYPE
1
0
送信するデータの形式
application/x-www-form-urlencoded|multipart/form-data
//EndTagCol//
//TagCol//
TARGET
1
0
表示先のフレームまたはウィンドウ
_blank|_self|_parent|_top
//EndTagCol//
//TagCol//
NAME
0
0
フォームの名前

//EndTagCol//
//EndTag//
//Tag//
一行テキスト
0
<INPUT>
INPUT
<INPUT TYPE="text" NAME="" SIZE=20>
0
input_text.png
一行の入力欄（INPUT）
149
11
//TagCol//
TYPE
1
0
入力部品の種類
text|password|checkbox|radio|submit|reset|hidden|image|file|button
//EndTagCol//
//TagCol//
NAME
0
0
送信するときの名前

//EndTagCol//
//TagCol//
VALUE
0
0
値（ボタンでは表示される文字）

//EndTagCol//
//TagCol//
SIZE
0
1
表示する幅（文字数）

//EndTagCol//
//TagCol//
MAXLENGTH
0
1
入力できる最大の文字数

//EndTagCol//
//TagCol//
CHECKED
4
1
最初から選択しておく

//EndTagCol//
//TagCol//
SRC
2
0
TYPE=image のときの画像

//EndTagCol//
//TagCol//
ALT
0
0
画像の代わりの文字

//EndTagCol//
//TagCol//
DISABLED
4
1
使えない状態にする

//EndTagCol//
//TagCol//
READONLY
4
1
書き換えられないようにする

//EndTagCol//
//TagCol//
TABINDEX
0
1
Tab キーで移る順番

//EndTagCol//
//EndTag//
//Tag//
パスワード
0
<INPUT>
INPUT
<INPUT TYPE="password" NAME="" SIZE=20>
0
input_password.png
入力した文字が隠れる入力欄（INPUT）
149
11
//TagCol//
TYPE
1
0
入力部品の種類
text|password|checkbox|radio|submit|reset|hidden|image|file|button
//EndTagCol//
//TagCol//
NAME
0
0
送信するときの名前

//EndTagCol//
//TagCol//
VALUE
0
0
値（ボタンでは表示される文字）

//EndTagCol//
//TagCol//
SIZE
0
1
表示する幅（文字数）

//EndTagCol//
//TagCol//
MAXLENGTH
0
1
入力できる最大の文字数

//EndTagCol//
//TagCol//
CHECKED
4
1
最初から選択しておく

//EndTagCol//
//TagCol//
SRC
2
0
TYPE=image のときの画像

//EndTagCol//
//TagCol//
ALT
0
0
画像の代わりの文字

//EndTagCol//
//TagCol//
DISABLED
4
1
使えない状態にする

//EndTagCol//
//TagCol//
READONLY
4
1
書き換えられないようにする

//EndTagCol//
//TagCol//
TABINDEX
0
1
Tab キーで移る順番

//EndTagCol//
//EndTag//
//Tag//
チェックボックス
0
<INPUT>
INPUT
<INPUT TYPE="checkbox" NAME="" VALUE="">
0
input_checkbox.png
チェックボックス（INPUT）
149
11
//TagCol//
TYPE
1
0
入力部品の種類
text|password|checkbox|radio|submit|reset|hidden|image|file|button
//EndTagCol//
//TagCol//
NAME
0
0
送信するときの名前

//EndTagCol//
//TagCol//
VALUE
0
0
値（ボタンでは表示される文字）

//EndTagCol//
//TagCol//
SIZE
0
1
表示する幅（文字数）

//EndTagCol//
//TagCol//
MAXLENGTH
0
1
入力できる最大の文字数

//EndTagCol//
//TagCol//
CHECKED
4
1
最初から選択しておく

//EndTagCol//
//TagCol//
SRC
2
0
TYPE=image のときの画像

//EndTagCol//
//TagCol//
ALT
0
0
画像の代わりの文字

//EndTagCol//
//TagCol//
DISABLED
4
1
使えない状態にする

//EndTagCol//
//TagCol//
READONLY
4
1
書き換えられないようにする

//EndTagCol//
//TagCol//
TABINDEX
0
1
Tab キーで移る順番

//EndTagCol//
//EndTag//
//Tag//
ラジオボタン
0
<INPUT>
INPUT
<INPUT TYPE="radio" NAME="" VALUE="">
0
input_radio.png
ラジオボタン：同じ NAME の中から一つを選びます（INPUT）
149
11
//TagCol//
TYPE
1
0
入力部品の種類
text|password|checkbox|radio|submit|reset|hidden|image|file|button
//EndTagCol//
//TagCol//
NAME
0
0
送信するときの名前

//EndTagCol//
//TagCol//
VALUE
0
0
値（ボタンでは表示される文字）

//EndTagCol//
//TagCol//
SIZE
0
1
表示する幅（文字数）

//EndTagCol//
//TagCol//
MAXLENGTH
0
1
入力できる最大の文字数

//EndTagCol//
//TagCol//
CHECKED
4
1
最初から選択しておく

//EndTagCol//
//TagCol//
SRC
2
0
TYPE=image のときの画像

//EndTagCol//
//TagCol//
ALT
0
0
画像の代わりの文字

//EndTagCol//
//TagCol//
DISABLED
4
1
使えない状態にする

//EndTagCol//
//TagCol//
READONLY
4
1
書き換えられないようにする

//EndTagCol//
//TagCol//
TABINDEX
0
1
Tab キーで移る順番

//EndTagCol//
//EndTag//
//Tag//
送信ボタン
0
<INPUT>
INPUT
<INPUT TYPE="submit" VALUE="送信">
0
input_submit.png
フォームを送信するボタン（INPUT）
149
11
//TagCol//
TYPE
1
0
入力部品の種類
text|password|checkbox|radio|submit|reset|hidden|image|file|button
//EndTagCol//
//TagCol//
NAME
0
0
送信するときの名前

//EndTagCol//
//TagCol//
VALUE
0
0
値（ボタンでは表示される文字）

//EndTagCol//
//TagCol//
SIZE
0
1
表示する幅（文字数）

//EndTagCol//
//TagCol//
MAXLENGTH
0
1
入力できる最大の文字数

//EndTagCol//
//TagCol//
CHECKED
4
1
最初から選択しておく

//EndTagCol//
//TagCol//
SRC
2
0
TYPE=image のときの画像

//EndTagCol//
//TagCol//
ALT
0
0
画像の代わりの文字

//EndTagCol//
//TagCol//
DISABLED
4
1
使えない状態にする

//EndTagCol//
//TagCol//
READONLY
4
1
書き換えられないようにする

//EndTagCol//
//TagCol//
TABINDEX
0
1
Tab キーで移る順番

//EndTagCol//
//EndTag//
//Tag//
取り消しボタン
0
<INPUT>
INPUT
<INPUT TYPE="reset" VALUE="取り消し">
0
input_reset.png
フォームの入力を最初に戻すボタン（INPUT）
149
11
//TagCol//
TYPE
1
0
入力部品の種類
text|password|checkbox|radio|submit|reset|hidden|image|file|button
//EndTagCol//
//TagCol//
NAME
0
0
送信するときの名前

//EndTagCol//
//TagCol//
VALUE
0
0
値（ボタンでは表示される文字）

//EndTagCol//
//TagCol//
SIZE
0
1
表示する幅（文字数）

//EndTagCol//
//TagCol//
MAXLENGTH
0
1
入力できる最大の文字数

//EndTagCol//
//TagCol//
CHECKED
4
1
最初から選択しておく

//EndTagCol//
//TagCol//
SRC
2
0
TYPE=image のときの画像

//EndTagCol//
//TagCol//
ALT
0
0
画像の代わりの文字

//EndTagCol//
//TagCol//
DISABLED
4
1
使えない状態にする

//EndTagCol//
//TagCol//
READONLY
4
1
書き換えられないようにする

//EndTagCol//
//TagCol//
TABINDEX
0
1
Tab キーで移る順番

//EndTagCol//
//EndTag//
//Tag//
隠しデータ
0
<INPUT>
INPUT
<INPUT TYPE="hidden" NAME="" VALUE="">
0
input_hidden.png
画面に出さずに送信するデータ（INPUT）
149
11
//TagCol//
TYPE
1
0
入力部品の種類
text|password|checkbox|radio|submit|reset|hidden|image|file|button
//EndTagCol//
//TagCol//
NAME
0
0
送信するときの名前

//EndTagCol//
//TagCol//
VALUE
0
0
値（ボタンでは表示される文字）

//EndTagCol//
//TagCol//
SIZE
0
1
表示する幅（文字数）

//EndTagCol//
//TagCol//
MAXLENGTH
0
1
入力できる最大の文字数

//EndTagCol//
//TagCol//
CHECKED
4
1
最初から選択しておく

//EndTagCol//
//TagCol//
SRC
2
0
TYPE=image のときの画像

//EndTagCol//
//TagCol//
ALT
0
0
画像の代わりの文字

//EndTagCol//
//TagCol//
DISABLED
4
1
使えない状態にする

//EndTagCol//
//TagCol//
READONLY
4
1
書き換えられないようにする

//EndTagCol//
//TagCol//
TABINDEX
0
1
Tab キーで移る順番

//EndTagCol//
//EndTag//
//Tag//
複数行テキスト
0
<TEXTAREA>
TEXTAREA
<TEXTAREA NAME="" ROWS=5 COLS=40></TEXTAREA>
0
textarea.png
複数行の入力欄（TEXTAREA）
150
6
//TagCol//
NAME
0
0
送信するときの名前

//EndTagCol//
//TagCol//
ROWS
0
1
行数

//EndTagCol//
//TagCol//
COLS
0
1
一行の文字数

//EndTagCol//
//TagCol//
WRAP
1
0
折り返し
off|soft|hard|virtual|physical
//EndTagCol//
//TagCol//
DISABLED
4
1
使えない状態にする

//EndTagCol//
//TagCol//
READONLY
4
1
書き換えられないようにする

//EndTagCol//
//EndTag//
//Tag//
選択メニュー
0
<SELECT>
SELECT
<SELECT NAME="">|<OPTION VALUE=""></OPTION>|</SELECT>
0
select.png
一覧から選ぶメニュー（SELECT）
151
4
//TagCol//
NAME
0
0
送信するときの名前

//EndTagCol//
//TagCol//
SIZE
0
1
一度に見える行数

//EndTagCol//
//TagCol//
MULTIPLE
4
1
複数選べるようにする

//EndTagCol//
//TagCol//
DISABLED
4
1
使えない状態にする

//EndTagCol//
//EndTag//
//Tag//
選択肢
0
<OPTION>
OPTION
<OPTION VALUE=""></OPTION>
0
option.png
選択メニューの選択肢（OPTION）
152
3
//TagCol//
VALUE
0
0
送信する値

//EndTagCol//
//TagCol//
SELECTED
4
1
最初から選んでおく

//EndTagCol//
//TagCol//
DISABLED
4
1
選べないようにする

//EndTagCol//
//EndTag//
//Tag//
ボタン
0
<BUTTON>
BUTTON
<BUTTON TYPE="submit"></BUTTON>
0
button.png
中身を自由に書けるボタン（BUTTON）
153
4
//TagCol//
TYPE
1
0
ボタンの働き
submit|reset|button
//EndTagCol//
//TagCol//
NAME
0
0
送信するときの名前

//EndTagCol//
//TagCol//
VALUE
0
0
送信する値

//EndTagCol//
//TagCol//
DISABLED
4
1
使えない状態にする

//EndTagCol//
//EndTag//
//EndPage//
//Page//
フレーム
5
//Tag//
左右に分割
0
<FRAMESET>
FRAMESET
<FRAMESET COLS="25%,*">|<FRAME SRC="" NAME="">|<FRAME SRC="" NAME="">|</FRAMESET>
0
frameset_cols.png
ウィンドウを左右のフレームに分けます（FRAMESET）
154
6
//TagCol//
COLS
0
0
列の幅（カンマで区切る。* は残り）

//EndTagCol//
//TagCol//
ROWS
0
0
行の高さ（カンマで区切る。* は残り）

//EndTagCol//
//TagCol//
BORDER
0
1
枠の太さ

//EndTagCol//
//TagCol//
FRAMEBORDER
1
0
枠を表示するか
yes|no|1|0
//EndTagCol//
//TagCol//
FRAMESPACING
0
1
フレームの間隔

//EndTagCol//
//TagCol//
BORDERCOLOR
3
0
枠の色

//EndTagCol//
//EndTag//
//Tag//
上下に分割
0
<FRAMESET>
FRAMESET
<FRAMESET ROWS="25%,*">|<FRAME SRC="" NAME="">|<FRAME SRC="" NAME="">|</FRAMESET>
0
frameset_rows.png
ウィンドウを上下のフレームに分けます（FRAMESET）
154
6
//TagCol//
COLS
0
0
列の幅（カンマで区切る。* は残り）

//EndTagCol//
//TagCol//
ROWS
0
0
行の高さ（カンマで区切る。* は残り）

//EndTagCol//
//TagCol//
BORDER
0
1
枠の太さ

//EndTagCol//
//TagCol//
FRAMEBORDER
1
0
枠を表示するか
yes|no|1|0
//EndTagCol//
//TagCol//
FRAMESPACING
0
1
フレームの間隔

//EndTagCol//
//TagCol//
BORDERCOLOR
3
0
枠の色

//EndTagCol//
//EndTag//
//Tag//
フレーム
0
<FRAME>
FRAME
<FRAME SRC="" NAME="">
0
frame.png
フレームに表示する文書（FRAME）
155
7
//TagCol//
SRC
2
0
表示する文書

//EndTagCol//
//TagCol//
NAME
0
0
フレームの名前（TARGET で指定）

//EndTagCol//
//TagCol//
SCROLLING
1
0
スクロールバー
auto|yes|no
//EndTagCol//
//TagCol//
NORESIZE
4
1
大きさを変えられないようにする

//EndTagCol//
//TagCol//
FRAMEBORDER
1
1
枠を表示するか
1|0
//EndTagCol//
//TagCol//
MARGINWIDTH
0
1
左右の余白

//EndTagCol//
//TagCol//
MARGINHEIGHT
0
1
上下の余白

//EndTagCol//
//EndTag//
//Tag//
フレームなしの内容
0
<NOFRAMES>
NOFRAMES
<NOFRAMES>|<BODY>||</BODY>|</NOFRAMES>
0
noframes.png
フレームを表示できないブラウザ向けの内容（NOFRAMES）
156
0
//EndTag//
//Tag//
インラインフレーム
0
<IFRAME>
IFRAME
<IFRAME SRC="" NAME="" WIDTH="" HEIGHT=""></IFRAME>
0
iframe.png
文書の中にフレームを置きます（IFRAME）
157
7
//TagCol//
SRC
2
0
表示する文書

//EndTagCol//
//TagCol//
NAME
0
0
フレームの名前（TARGET で指定）

//EndTagCol//
//TagCol//
WIDTH
0
0
幅（ピクセル数または %）

//EndTagCol//
//TagCol//
HEIGHT
0
0
高さ（ピクセル数または %）

//EndTagCol//
//TagCol//
ALIGN
1
0
配置（top・middle・bottom・left・right）
top|middle|bottom|left|right
//EndTagCol//
//TagCol//
SCROLLING
1
0
スクロールバー
auto|yes|no
//EndTagCol//
//TagCol//
FRAMEBORDER
1
1
枠を表示するか
1|0
//EndTagCol//
//EndTag//
//EndPage//
//Page//
特殊文字
9
//Tag//
空白
1


&nbsp;
0
nbsp.png
改行しない空白（&nbsp;）

0
//EndTag//
//Tag//
小なり
1


&lt;
0
lt.png
「<」の文字（&lt;）

0
//EndTag//
//Tag//
大なり
1


&gt;
0
gt.png
「>」の文字（&gt;）

0
//EndTag//
//Tag//
アンパサンド
1


&amp;
0
amp.png
「&」の文字（&amp;）

0
//EndTag//
//Tag//
二重引用符
1


&quot;
0
quot.png
「"」の文字（&quot;）

0
//EndTag//
//Tag//
著作権記号
1


&copy;
0
copy.png
著作権の記号（&copy;）

0
//EndTag//
//Tag//
登録商標
1


&reg;
0
reg.png
登録商標の記号（&reg;）

0
//EndTag//
//Tag//
円記号
1


&yen;
0
yen.png
円の記号（&yen;）

0
//EndTag//
//Tag//
かける
1


&times;
0
times.png
かけ算の記号（&times;）

0
//EndTag//
//EndPage//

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

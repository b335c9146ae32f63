#pragma once
// Printing a document as a listing: plain text in one font, one printed line per line
// of the text, cut at the right margin, a new page when a page is full.
class QFont;
class QPrinter;

namespace richedit {
class RichTextModel;
}

namespace editor {

// Prints `copies` copies of the text, each a print job of its own. A printer that
// writes a file gets them all in one job, one after another, since every job would
// replace that file. Nothing for fewer than one copy.
void PrintText(QPrinter& printer, const QFont& font, const richedit::RichTextModel& text,
               int copies);

}  // namespace editor

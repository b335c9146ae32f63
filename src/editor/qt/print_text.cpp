/*
 * Draws the lines of a text model page by page on a printer. PrintText opens one painter session
 * per job and runs printCopy for each copy in it; printCopy divides the lines into pages through
 * pageStarts and draws them. Beginning a painter already opens the first page, so newPage is
 * called only between pages and between copies.
 */
#include "editor/qt/print_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include "editor/editing_commands.h"
#include "platform/qt/sjis_qt.h"
#include "richedit/rich_text_model.h"

namespace editor {
namespace {

// One copy, the first page already begun (a painter session is a job).
void printCopy(QPainter& painter, QPrinter& printer, const richedit::RichTextModel& text) {
  // Measured against the printer, since its resolution differs from the screen's.
  const QFontMetrics metrics(painter.font(), &printer);
  // At least 1, because the page height is divided by it.
  const int lineHeight = std::max(1, metrics.lineSpacing());
  const QRect page = painter.viewport();
  const std::size_t lines = textLineCount(text);
  const std::vector<std::size_t> starts =
      pageStarts(lines, static_cast<std::size_t>(page.height() / lineHeight));
  for (std::size_t p = 0; p < starts.size(); ++p) {
    if (p > 0) printer.newPage();
    const std::size_t end = p + 1 < starts.size() ? starts[p + 1] : lines;
    // drawText takes the baseline, so the first line sits one ascent below the top.
    int y = metrics.ascent();
    for (std::size_t line = starts[p]; line < end; ++line, y += lineHeight)
      painter.drawText(0, y, platform::toQString(printedLine(text.lineText(line))));
  }
}

}  // namespace

void PrintText(QPrinter& printer, const QFont& font, const richedit::RichTextModel& text,
               int copies) {
  if (copies < 1) return;
  const bool toFile = !printer.outputFileName().isEmpty();
  // The copies are ours to make: the printer's own count would multiply them.
  printer.setCopyCount(1);
  // Three copies become three jobs of one copy on paper, but one job of three copies in a file.
  const int jobs = toFile ? 1 : copies;
  for (int job = 0; job < jobs; ++job) {
    QPainter painter;
    if (!painter.begin(&printer)) return;
    painter.setFont(font);
    painter.setClipRect(painter.viewport());
    const int copiesInJob = toFile ? copies : 1;
    for (int c = 0; c < copiesInJob; ++c) {
      if (c > 0) printer.newPage();
      printCopy(painter, printer, text);
    }
    painter.end();
  }
}

}  // namespace editor

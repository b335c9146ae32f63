/*
 * Presents the edit control to screen readers through Qt's accessible text interface and sends
 * them events about edits and caret moves. Qt asks factory() for an interface object, whose
 * queries turn UTF-16 offsets into bytes, ask the control and turn the answers back. The notifier
 * works the other way, pushing events from the control. Both rest on the two RichEdit conversions
 * at the end, which walk the text from its start, so their cost grows with the offset.
 */
#include "richedit/qt/rich_edit_accessible.h"

#include <QAccessibleWidget>
#include <QFontInfo>
#include <QTextBoundaryFinder>

#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "richedit/qt/rich_edit.h"
#include "richedit/words.h"

namespace richedit {
namespace {

// Offsets of this interface are UTF-16 positions in the whole text; the control's are
// bytes. Every query converts at the boundary.
class AccessibleRichEdit : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit AccessibleRichEdit(RichEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  // The cast holds because factory() creates this object only for a RichEdit.
  RichEdit* edit() const { return static_cast<RichEdit*>(widget()); }

  // The static_cast matters: with two base classes the text interface lies at another address than
  // the widget part, and the caller receives a bare void pointer.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.editable = !edit()->isReadOnly();
    s.readOnly = edit()->isReadOnly();
    s.selectableText = true;
    return s;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return all();
    return QAccessibleWidget::text(t);
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override {
    if (index != 0 || edit()->selLength() == 0) {
      *start = *end = 0;
      return;
    }
    *start = u(edit()->selStart());
    *end = u(edit()->selStart() + edit()->selLength());
  }
  int selectionCount() const override { return edit()->selLength() > 0 ? 1 : 0; }
  // The control has one selection at most, so adding one replaces it.
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    // Collapses at the caret, not at the selection's start, so the caret stays where it is.
    if (index == 0) edit()->setSelStart(edit()->caretPosition());
  }
  void setSelection(int index, int start, int end) override {
    if (index != 0) return;
    edit()->setSelection(b(start), b(end));
  }
  int cursorPosition() const override { return u(edit()->caretPosition()); }
  void setCursorPosition(int position) override { edit()->setSelStart(b(position)); }
  QString text(int start, int end) const override { return all().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(all().size()); }
  QRect characterRect(int offset) const override {
    std::size_t pos = b(offset);
    QPoint p = edit()->pointOfPosition(pos);
    QRect caret = edit()->caretRect();
    int h = caret.height() > 0 ? caret.height() : edit()->fontMetrics().height();
    QPoint next = edit()->pointOfPosition(edit()->model().nextChar(pos));
    // A character is as wide as the step to the next one. At the end of a row the next one lies on
    // another y and the step means nothing, so an average width stands in.
    int width = next.y() == p.y() ? std::max(1, next.x() - p.x()) : edit()->fontMetrics().averageCharWidth();
    QPoint global = edit()->viewport()->mapToGlobal(p);
    return QRect(global, QSize(width, h));
  }
  int offsetAtPoint(const QPoint& point) const override {
    QPoint local = edit()->viewport()->mapFromGlobal(point);
    return u(edit()->positionAt(local));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    // The view moves because setSelection scrolls to the caret, here at endIndex; the substring
    // becomes the selection on the way.
    edit()->setSelection(b(startIndex), b(endIndex));
  }
  // The font and colour of the character, as "name:value;" pairs in the names that the
  // AT-SPI bridge turns into its own (family-name, size, weight, style, fg-color).
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    const std::size_t pos = b(offset);
    // The sign is tested on offset itself, since b() turns a negative one into 0, which would pass
    // for the first character.
    if (offset < 0 || pos >= edit()->model().size()) {
      *startOffset = *endOffset = std::max(0, offset);
      return QString();
    }
    const RichEdit::StyleRun run = edit()->styleRunAt(pos);
    *startOffset = u(run.start);
    *endOffset = u(run.end);
    const QFontInfo drawn(run.font);
    // The bridge splits at these, so a family name cannot hold them.
    QString family = drawn.family();
    family.remove(QLatin1Char(':')).remove(QLatin1Char(';'));
    // A font sized in pixels reports a point size of -1; the resolved font then supplies it.
    const qreal points = run.font.pointSizeF() > 0 ? run.font.pointSizeF() : drawn.pointSizeF();
    return QStringLiteral("font-family:%1;font-size:%2pt;font-weight:%3;font-style:%4;color:rgb(%5,%6,%7);")
        .arg(family, QString::number(points), QString::number(run.font.weight()),
             run.font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"))
        .arg(run.color.red())
        .arg(run.color.green())
        .arg(run.color.blue());
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                       int* end) const override {
    QString t = all();
    // The offset just past the last character is allowed; there a character query gives an empty
    // range.
    offset = std::clamp(offset, 0, static_cast<int>(t.size()));
    switch (type) {
      case QAccessible::CharBoundary:
        *start = offset;
        *end = std::min(offset + 1, static_cast<int>(t.size()));
        break;
      case QAccessible::LineBoundary:
      case QAccessible::ParagraphBoundary: {
        // A line includes its break. In "ab\ncd" offset 2, the break itself, gives 0 to 3, and
        // offset 3 gives 3 to 5. Offset 0 needs its own case, because lastIndexOf takes -1 as the
        // last character and would find a break further down.
        int s = offset > 0 ? static_cast<int>(t.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1 : 0;
        int e = static_cast<int>(t.indexOf(QLatin1Char('\n'), offset));
        *start = s;
        *end = e < 0 ? static_cast<int>(t.size()) : e + 1;
        break;
      }
      case QAccessible::NoBoundary:
        *start = 0;
        *end = static_cast<int>(t.size());
        break;
      default: {  // words and sentences: the control's own word runs
        std::size_t pos = b(offset);
        *start = u(wordStart(edit()->model(), pos));
        *end = u(wordEnd(edit()->model(), pos));
        break;
      }
    }
    return t.mid(*start, *end - *start);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                           int* end) const override {
    int s, e;
    textAtOffset(offset, type, &s, &e);
    if (s <= 0) {
      *start = *end = 0;
      return QString();
    }
    // The unit before is the one holding the character just ahead of this unit's start. For lines
    // in "ab\ncd", offset 4 has s = 3, so offset 2 is asked and gives 0 to 3.
    return textAtOffset(s - 1, type, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                          int* end) const override {
    int s, e;
    textAtOffset(offset, type, &s, &e);
    if (e >= characterCount()) {
      *start = *end = characterCount();
      return QString();
    }
    // The end is exclusive, so e is already the first character of the next unit.
    return textAtOffset(e, type, start, end);
  }

 private:
  QString all() const { return platform::toQString(edit()->text()); }
  int u(std::size_t pos) const { return static_cast<int>(edit()->utf16Offset(pos)); }
  std::size_t b(int offset) const {
    return edit()->byteOffset(static_cast<std::size_t>(std::max(0, offset)));
  }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
  // The qobject_cast also accepts subclasses; null for other objects lets Qt go on to its other
  // factories.
  if (auto* e = qobject_cast<RichEdit*>(object)) return new AccessibleRichEdit(e);
  return nullptr;
}

}  // namespace

void installRichEditAccessibility() { QAccessible::installFactory(&factory); }

void AccessibleNotifier::caretMoved() {
  if (!QAccessible::isActive()) return;
  QAccessibleTextCursorEvent e(&edit_, static_cast<int>(edit_.utf16Offset(edit_.caretPosition())));
  QAccessible::updateAccessibility(&e);
  // An empty selection sends the cursor event alone.
  if (edit_.selLength() > 0) {
    std::size_t s = edit_.selStart();
    QAccessibleTextSelectionEvent sel(&edit_, static_cast<int>(edit_.utf16Offset(s)),
                                      static_cast<int>(edit_.utf16Offset(s + edit_.selLength())));
    QAccessible::updateAccessibility(&sel);
  }
}

void AccessibleNotifier::textReplaced(const TextChange& c) {
  if (!QAccessible::isActive()) return;
  // Must run after the model has changed: the inserted text is read from the model, while the
  // removed text survives only in the change. The text before c.pos is the same before and after,
  // so its offset holds for both.
  QAccessibleTextUpdateEvent e(&edit_, static_cast<int>(edit_.utf16Offset(c.pos)),
                               platform::toQString(c.removedText),
                               platform::toQString(edit_.model().text(c.pos, c.inserted)));
  QAccessible::updateAccessibility(&e);
}

void AccessibleNotifier::textReset() {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent e(&edit_, QAccessible::TextUpdated);
  QAccessible::updateAccessibility(&e);
}

// Every character is one UTF-16 unit: count the characters before pos.
std::size_t RichEdit::utf16Offset(std::size_t pos) const {
  std::string_view t = model_.text();
  // A position past the end counts as the end. One inside a double-byte character counts that
  // character whole: with a one-byte character followed by a double-byte one, pos 2 and pos 3 both
  // give 2.
  pos = std::min(pos, t.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < pos;) {
    i += platform::sjisCharLength(t, i);
    ++count;
  }
  return count;
}

std::size_t RichEdit::byteOffset(std::size_t utf16) const {
  std::string_view t = model_.text();
  std::size_t i = 0;
  // The reverse walk: in that same text, 2 steps over 1 byte and then 2, giving byte 3. An offset
  // beyond the text stops the walk at its end.
  for (std::size_t n = 0; n < utf16 && i < t.size(); ++n) i += platform::sjisCharLength(t, i);
  return model_.snap(i);
}

}  // namespace richedit

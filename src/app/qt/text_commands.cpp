// The conversion submenu of the Edit menu: each item rewrites the selection of the
// current document as one recorded replacement, so that one undo gives it back.
#include "app/qt/text_commands.h"

#include <QAction>

#include <algorithm>
#include <iterator>

#include "app/qt/main_window.h"

namespace app {
namespace {

const struct {
  QAction* THTMLMainForm::*item;
  TextTransformation kind;
} kTransformationItems[] = {
    {&THTMLMainForm::toSmallMItem, TextTransformation::LowerCase},
    {&THTMLMainForm::toBigMItem, TextTransformation::UpperCase},
    {&THTMLMainForm::ToHankMItem, TextTransformation::FullWidthKana},
    {&THTMLMainForm::ReMoveMItem, TextTransformation::RemoveTags},
    {&THTMLMainForm::KeepTagMItem, TextTransformation::KeepOnlyTags},
    {&THTMLMainForm::ToSplChMItem, TextTransformation::EscapeAngleBrackets},
    {&THTMLMainForm::ToPtagMItem, TextTransformation::ParagraphTags},
    {&THTMLMainForm::ToBRtagMItem, TextTransformation::LineBreakTags},
};

}  // namespace

void transformSelection(editor::THtmlREdit& editor, TextTransformation kind) {
  if (editor.selLength() == 0) return;
  const std::string t = transformText(kind, editor.selText());
  // A text the document cannot hold whole is not put in cut, where its undo record
  // would describe bytes that are not there.
  if (!editor.fits(t.size())) {
    editor::THtmlREdit::beep();
    return;
  }
  editor::THtmlREdit::BulkEdit bulk(editor, t.size());
  editor.ReplaceRecorded(t, 0);
}

void THTMLMainForm::ReMoveMItemClick(QObject* Sender) {
  const auto chosen = std::find_if(std::begin(kTransformationItems), std::end(kTransformationItems),
                                   [&](const auto& row) { return this->*row.item == Sender; });
  editor::THtmlREdit* editor = currentEditor();
  if (chosen != std::end(kTransformationItems) && editor) transformSelection(*editor, chosen->kind);
}

}  // namespace app

// The general settings dialog and the font dialog, run from the main window, and what
// they change in the open documents.
#include <QFont>

#include "app/qt/hints.h"
#include "app/qt/main_window.h"
#include "custom/qt/setting.h"
#include "platform/qt/fonts.h"
#include "platform/qt/modal.h"
#include "platform/qt/sjis_qt.h"
#include "platform/sjis_codec.h"
#include "support/qt/message_box.h"

namespace app {
namespace {

bool coloursDiffer(const custom::GeneralSettings& a, const custom::GeneralSettings& b) {
  return a.EmphChk != b.EmphChk || a.ComColor != b.ComColor || a.MarkColor != b.MarkColor ||
         a.TagColor != b.TagColor || a.OptColor != b.OptColor || a.ValueColor != b.ValueColor;
}

}  // namespace

void THTMLMainForm::KS2Click(QObject*) {
  {
    custom::TSetForm form(this);
    support::CentreOver(this, &form);
    form.helpFile = program.helpFile;
    form.load(settings(), program.lists.TemplateNames.items());
    const custom::GeneralSettings before = settings();
    form.OnOk = [this](const custom::GeneralSettings& taken) {
      static_cast<custom::GeneralSettings&>(settings()) = taken;
      // The copies are written again at the next reload, as the new settings say.
      for (const std::string& file : program.lists.PreviewFiles) program.previewCopies.remove(file);
      setApplicationHints(taken.HintPause, taken.HintHide);
      writeSettings();
    };
    platform::modal().showModal(form);

    const Settings& s = settings();
    if (coloursDiffer(s, before)) documents_->recolourAll();
    if (s.OnceUpdate != before.OnceUpdate) documents_->setOnceUpdate(s.OnceUpdate);
    if (s.ImeTextColor != before.ImeTextColor || s.ImeBgColor != before.ImeBgColor)
      documents_->setImeColors(s.ImeTextColor, s.ImeBgColor);
  }
  RebuildMenu(MenuKind::History);
}

void THTMLMainForm::KF1Click(QObject*) {
  Settings& s = settings();
  const std::string stored = s.FontName.substr(0, platform::fittingPrefix(s.FontName, 255));
  Settings shown = s;
  shown.FontName = stored;
  platform::FontDialogRequest request;
  request.parent = this;
  request.initial = editorFont(shown);
  // The dialog lists the fonts that are there: a stored Windows name is shown as the
  // font that stands in for it.
  const QString storedFamily = platform::substitutedFamily(platform::toQString(stored));
  request.initial.setFamily(storedFamily);
  std::optional<QFont> chosen = platform::modal().chooseFont(request);
  if (!chosen) return;

  std::string name = stored;
  // The stand-in chosen again keeps the stored name, which maps onto it.
  if (chosen->family() != storedFamily) {
    bool lossless = true;
    name = platform::fromQString(chosen->family(), &lossless);
    if (!lossless || name.empty()) {
      support::MessageBoxOver(
          this, platform::sj("\r\nフォント名に Shift_JIS で表せない文字が含まれているため、使えません。"),
          support::mtError, support::mbOK);
      return;
    }
  }
  s.FontName = name;
  s.Italic = chosen->italic();
  s.Bold = chosen->bold();
  const int points = chosen->pointSize() > 0 ? chosen->pointSize() : qRound(chosen->pointSizeF());
  if (points > 0) s.FontSize = points;
  writeSettings();
  documents_->applyFontToAll();
}

}  // namespace app

#pragma once
// SetForm, the general settings dialog: eight pages of options, loaded from the settings
// and, once OK's checks pass, taken back from the controls.
#include <QColor>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "custom/setting.h"
#include "support/date_format.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace editor {
class THtmlREdit;
}

namespace custom {

// A group of radio buttons, one above the other; ItemIndex is the chosen one's index,
// -1 when none is chosen.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const char* name, const char* caption, std::vector<const char*> items,
             QWidget* parent);
  int ItemIndex() const;
  void setItemIndex(int index);  // one outside the items chooses none
  QRadioButton* item(int index) const;

 private:
  QButtonGroup* buttons_;
};

// A colour shown as a small filled label.
class ColorSwatch : public QLabel {
  Q_OBJECT
 public:
  ColorSwatch(const char* name, const QString& what, QWidget* parent);
  std::uint32_t color() const { return color_; }
  void setColor(std::uint32_t color);  // red in the low byte

 private:
  QString what_;
  std::uint32_t color_ = 0;
};

// The up and down arrows beside a number; the press position is the dialog's to read.
class UpDownButton : public QWidget {
  Q_OBJECT
 public:
  UpDownButton(const char* name, QWidget* parent);
  std::function<void(int y)> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
};

class TSetForm : public QDialog {
  Q_OBJECT
 public:
  // `mainWindow` parents the form and its messages.
  explicit TSetForm(QWidget* mainWindow);

  // The controls loaded from the settings, in the fixed order, with the templates' names.
  void load(const GeneralSettings& settings, const std::vector<std::string>& templateNames);
  // The settings as the controls show them: what OK stores.
  GeneralSettings taken() const;

  // Run by OK once every check has passed, with the settings taken; the dialog then
  // closes.
  std::function<void(const GeneralSettings&)> OnOk;
  // The help file that Help opens at the page's topic.
  std::string helpFile;
  // The clock of the date preview.
  std::function<support::DateTime()> now = support::localNow;

  QTabWidget* SettingPc;
  QPushButton *Button1, *Button2, *Button3;
  QWidget *BrowserTabS, *ReLoadTabS, *FileTabS, *EditTabS, *EditTabS2, *EmphTabS, *UrlTabS,
      *ElseTabS;
  // ﾌﾞﾗｳｻﾞ
  QLabel *Label1, *Label2;
  QLineEdit *NNPathEdit, *INPathEdit;
  QPushButton *NNRefbtm, *INRefbtm;
  // ﾘﾛｰﾄﾞ
  QRadioButton *TempLoadRg, *DocLoadRg;
  RadioGroup *TempSetRg, *DocSetRg;
  // ﾌｧｲﾙ
  QCheckBox* NewFileChkBox;
  QGroupBox* TemplGBox;
  QCheckBox* TemplReadCBox;
  QLabel* Templlab;
  QComboBox* TemplCBox;
  QGroupBox* BackupGbox;
  QCheckBox* BackupChkbox;
  QLabel *BackKakulab, *BackLabel;
  QLineEdit *BackKakuEdit, *BackPathEdit;
  QRadioButton *BackPathChkRb, *BackPathChk2Rb;
  QPushButton* BackRefBtm;
  // ｴﾃﾞｨﾀ 1
  QLabel *Label3, *Label4;
  QLineEdit* UBufSizeEdit;
  UpDownButton* UBufSizeUpDn;
  RadioGroup *OptReWriteRg, *CurStateRg;
  // ｴﾃﾞｨﾀ 2
  QGroupBox* GroupBox2;
  QLabel *Label6, *Label18, *Label11;
  ColorSwatch *ImeTextCollab, *ImeBgCollab;
  QToolButton *ImeTextColBtn, *ImeBgColBtn;
  editor::THtmlREdit* TestEdit;
  // 強調色
  QGroupBox* EmphGBox;
  QCheckBox* EmphChkbox;
  QLabel *Commentlab, *Marklab, *TagLabel, *OptLabel, *ValueLabel;
  ColorSwatch *ComEmphlab, *MarkEmphLab, *TagEmphlab, *OptEmphlab, *ValueEmphlab;
  QToolButton *ComColChgbtn, *MarkColChgbtn, *TagColChgbtn, *OptColChgbtn, *ValueColChgBtn;
  QCheckBox* OnceUpdateCB;
  // URL
  RadioGroup *URLStyleRg, *URLCharRg;
  // その他
  QLabel *Label5, *Label7, *Label8, *Label9, *Label10;
  QLineEdit *HistCouEdit, *HintPauseEdit, *HintHideEdit;
  UpDownButton *HistCouUpDn, *HintPauseUpDn, *HintHideUpDn;
  QGroupBox* GroupBox1;
  QLabel *InsDatelab, *DateViewlab;
  QComboBox* InsDateCBox;

  // The handlers; Sender is the control used.
  void NNRefbtmClick(QObject* Sender);
  void BackRefBtmClick(QObject* Sender);
  void TempLoadRgClick(QObject* Sender);
  void TemplReadCBoxClick(QObject* Sender);
  void BackupChkboxClick(QObject* Sender);
  void BackPathChkRbClick(QObject* Sender);
  void EmphChkboxClick(QObject* Sender);
  void ComColChgbtnClick(QObject* Sender);
  void InsDateCBoxChange(QObject* Sender);
  void HistCouUpDnMouseDown(QObject* Sender, int y);
  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);
  void Button3Click(QObject* Sender);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createBrowserPage();
  void createReLoadPage();
  void createFilePage();
  void createEditPage();
  void createEditPage2();
  void createEmphPage();
  void createUrlPage();
  void createElsePage();
  // A colour swatch on its frame, with the button that changes it.
  ColorSwatch* swatch(QWidget* parent, const char* name, const char* button, QLabel* caption,
                      int frameLeft, int frameTop, int buttonLeft, QToolButton*& colorButton);
  UpDownButton* upDown(QWidget* parent, const char* name, QLineEdit* edit, int left, int top);
  // TestEdit's composition colours from the two input-method swatches.
  void showImeColors();
  QWidget* fieldOf(CheckedField field) const;

  QWidget* mainWindow_;
  GeneralSettings loaded_;
  QColor lastColor_ = Qt::black;  // the colour dialog's, for this opening
};

}  // namespace custom

#include "about/FormAbout.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QShowEvent>
#include <algorithm>

#include "about/FileVersion.h"
#include "config/BuildConfig.h"
#include "platform/base/Paths.h"
#include "platform/desktop/AccessibleLink.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/DialogPlacement.h"
#include "platform/desktop/KeyPreview.h"

#include "ui_FormAbout.h"

TfrmAbout* frmAbout = nullptr;

namespace {

constexpr int kClientWidth = 454;
constexpr int kClientHeight = 312;
constexpr int kPictureSize = 48;
// Room between a label and the one that follows it on the same line when the substituted font
// is wider than the designed one.
constexpr int kLabelGap = 4;

const char kCopyright[] = "Copyright (C) 2026 The Ventrask developers";

// The program's icon, which the program sets on the application before it creates its forms;
// none in a test that sets none.
QPixmap ProgramPicture() {
  return QApplication::windowIcon().pixmap(QSize(kPictureSize, kPictureSize));
}

QString LicenceNotices() {
  QFile file(QStringLiteral(":/about/licences.txt"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Moves `label` right of `previous` when the two would otherwise touch; never left of where the
// form places it.
void PlaceAfter(const QWidget* previous, QWidget* label, int designedX) {
  const int x = std::max(designedX, previous->geometry().right() + 1 + kLabelGap);
  label->move(x, label->y());
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::frmAbout>()) {
  Q_INIT_RESOURCE(about);  // the notices live in this static library's resources
  ui->setupUi(this);
  // Named in the .ui otherwise: uic's setupUi parameter would shadow the global reference.
  setObjectName("frmAbout");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kClientWidth, kClientHeight);

  ui->ProgramIcon->setPixmap(ProgramPicture());
  ui->Copyright->setText(QString::fromUtf8(kCopyright));
  // A link in blue: one Tab reaches it (LinkLabel), a click or Return opens it through
  // linkActivated, and the desktop is asked to open it, not the label.
  const QString address = QString::fromUtf8(VENTRASK_HOMEPAGE).toHtmlEscaped();
  ui->lblInfo2->setTextFormat(Qt::RichText);
  ui->lblInfo2->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
  ui->lblInfo2->setOpenExternalLinks(false);
  ui->lblInfo2->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  ui->lblInfo2->setFocusPolicy(Qt::TabFocus);  // the interaction flags would make it StrongFocus
  QPalette linkPalette = ui->lblInfo2->palette();
  linkPalette.setColor(QPalette::Link, QColor(0x00, 0x00, 0xFF));
  ui->lblInfo2->setPalette(linkPalette);

  QPalette memoPalette = ui->memo->palette();
  memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
  ui->memo->setPalette(memoPalette);
  // Read-only, but with a caret: the notices can be read and copied from the keyboard.
  ui->memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  ui->lblVersion->setText(QString::fromStdString(GetFileVersion(ExeName())));
  ui->lblBuildTimestamp->setText(QStringLiteral(__DATE__ ", " __TIME__));
  ui->ProductName->setText(QGuiApplication::applicationDisplayName());
  // The labels are sized to their texts, and the notices go into the memo, at the first showing
  // (showEvent): measuring the labels needs their fonts, the bold one among them, and a memo
  // lays out its first line as soon as it is given a text, in a font that nothing else of the
  // first window loads. Nobody sees the dialog before then.

  connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->lblInfo2, &QLabel::linkActivated, this, [this] { lblInfo2Click(ui->lblInfo2); });
  // A screen reader would otherwise read the address as plain text and could not follow it.
  ExposeAsLink(ui->lblInfo2);

  // Key preview: the dialog sees each key before the control that has the focus, the memo
  // included; an open popup (the memo's own menu) keeps its keys.
  InstallKeyPreview(this, [this](QObject* sender, char& key) { FormKeyPress(sender, key); });

  ui->memo->setFocus();
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::ArrangeLabels() {
  for (QLabel* label : ui->Panel1->findChildren<QLabel*>()) {
    if (label != ui->ProgramIcon) label->adjustSize();
  }
  // The two values share one column, right of the wider of their captions.
  const QWidget* widerCaption =
      ui->Version->width() >= ui->lblBuilt->width() ? ui->Version : ui->lblBuilt;
  PlaceAfter(widerCaption, ui->lblVersion, ui->lblVersion->x());
  PlaceAfter(widerCaption, ui->lblBuildTimestamp, ui->lblBuildTimestamp->x());
  PlaceAfter(ui->lblInfo1, ui->lblInfo2, ui->lblInfo2->x());
  PlaceAfter(ui->lblInfo2, ui->lblInfo3, ui->lblInfo3->x());
}

void TfrmAbout::lblInfo2Click(QObject* /*sender*/) {
  OpenUrl(QString::fromUtf8(VENTRASK_HOMEPAGE));
}

void TfrmAbout::FormKeyPress(QObject* /*Sender*/, char& Key) {
  if (Key == 27) {
    Key = 0;
    reject();
  }
}

void TfrmAbout::showEvent(QShowEvent* event) {
  if (!arranged_) {
    arranged_ = true;
    ui->memo->setPlainText(LicenceNotices());
    ArrangeLabels();
  }
  // Without this a main window that stays on top would cover the modal box and its OK button.
  if (!event->spontaneous()) PlaceOverOpener(this);
  QDialog::showEvent(event);
}

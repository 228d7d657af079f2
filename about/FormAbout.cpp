#include "about/FormAbout.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "about/FileVersion.h"
#include "config/BuildConfig.h"
#include "platform/base/Paths.h"
#include "platform/desktop/AccessibleLink.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/DialogPlacement.h"
#include "platform/desktop/FormFonts.h"
#include "platform/desktop/KeyPreview.h"

#include "ui_FormAbout.h"

TfrmAbout* frmAbout = nullptr;

namespace {

constexpr int kClientWidth = 454;
constexpr int kClientHeight = 312;
constexpr int kPictureSize = 48;
// The memo's designed width, and the room a window manager's frame may take beside the dialog.
constexpr int kMemoWidth = 423;
constexpr int kFrameRoom = 16;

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

}  // namespace

TfrmAbout::TfrmAbout(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::frmAbout>()) {
  Q_INIT_RESOURCE(about);  // the notices live in this static library's resources
  ui->setupUi(this);
  // Named in the .ui otherwise: uic's setupUi parameter would shadow the global reference.
  setObjectName("frmAbout");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // The designed size until the first showing measures the texts (FitToTexts).
  setFixedSize(kClientWidth, kClientHeight);

  ui->ProgramIcon->setPixmap(ProgramPicture());
  ui->Copyright->setText(QString::fromUtf8(kCopyright));
  // A link in the palette's link colour (blue, or a light one on a dark palette): one Tab reaches
  // it (LinkLabel), a click or Return opens it through linkActivated, and the desktop is asked to
  // open it, not the label.
  const QString address = QString::fromUtf8(VENTRASK_HOMEPAGE).toHtmlEscaped();
  ui->lblInfo2->setTextFormat(Qt::RichText);
  ui->lblInfo2->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
  ui->lblInfo2->setOpenExternalLinks(false);
  ui->lblInfo2->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  ui->lblInfo2->setFocusPolicy(Qt::TabFocus);  // the interaction flags would make it StrongFocus

  QPalette memoPalette = ui->memo->palette();
  memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
  ui->memo->setPalette(memoPalette);
  // Read-only, but with a caret: the notices can be read and copied from the keyboard.
  ui->memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  ui->lblVersion->setText(QString::fromStdString(GetFileVersion(ExeName())));
  ui->lblBuildTimestamp->setText(QStringLiteral(__DATE__ ", " __TIME__));
  ui->ProductName->setText(QGuiApplication::applicationDisplayName());
  // The dialog is sized to its texts, and the notices go into the memo, at the first showing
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

void TfrmAbout::FitToTexts() {
  // The notices' rule lines are as wide as their longest title and must not wrap: the memo is
  // at least as wide as the widest of them in its font.
  int rule = 0;
  for (const QString& line : ui->memo->toPlainText().split(u'\n')) {
    if (line.startsWith(u'='))
      rule = std::max(rule, ui->memo->fontMetrics().horizontalAdvance(line));
  }
  const int chrome = 2 * static_cast<int>(std::ceil(ui->memo->document()->documentMargin())) +
                     2 * ui->memo->frameWidth() + ui->memo->verticalScrollBar()->sizeHint().width();
  // Within the screen, less the dialog's room around the memo: a screen too narrow wraps them.
  const int room = screen()->availableGeometry().width() - (kClientWidth - kMemoWidth) -
                   2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - kFrameRoom;
  ui->memo->setMinimumWidth(std::max(ui->memo->minimumWidth(), std::min(rule + chrome, room)));
  // A fixed frame: the designed client area, or the room the texts need in the desktop's font and
  // the user's language when that is more, within the screen.
  setFixedSize(FittedClientSize(this, QSize(kClientWidth, kClientHeight), sizeHint()));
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
    FitToTexts();
  }
  // Without this a main window that stays on top would cover the modal box and its OK button.
  if (!event->spontaneous()) PlaceOverOpener(this);
  QDialog::showEvent(event);
}

// The secret taken from QR codes into the settings dialog: images made by qrencode, read from a
// file, the clipboard and a screen capture, and phone exports with one and several accounts.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/MessageBox.h"
#include "platform/desktop/OpenDialog.h"
#include "platform/desktop/ScreenCapture.h"
#include "settingsdialog/QrScan.h"
#include "tests/settingsdialog/dialog_fixture.h"
#include "tests/support/MigrationWriter.h"
#include "tests/support/TestFiles.h"

namespace {

const char kAlice[] =
    "otpauth://totp/Example:alice@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Example";
const char kTail[] = "Ventrask makes SHA-1 codes of 6 digits every 30 seconds.";
const char kKey[] = "Hello!\xde\xad\xbe\xef";  // JBSWY3DPEHPK3PXP

// An export address as a phone shows it: the payload in base64, percent-encoded.
std::string ExportAddress(const std::vector<migration_writer::Account>& accounts) {
  const std::string payload = migration_writer::Payload(accounts);
  const QByteArray base64 = QByteArray::fromStdString(payload).toBase64();
  return "otpauth-migration://offline?data=" + QUrl::toPercentEncoding(base64).toStdString();
}

class QrDialog : public DialogTest {
 protected:
  QLineEdit* edit() { return Control<QLineEdit>("edTotpPassword"); }
  QLabel* source() { return Control<QLabel>("lblQrSource"); }
  QPushButton* apply() { return Control<QPushButton>("btnApply"); }
  QPushButton* cancel() { return Control<QPushButton>("btnCancel"); }

  // A PNG of the QR code of `text`, made by qrencode; returns its path.
  std::string QrFile(const std::string& text, const std::string& name = "code.png") {
    const std::string path = folder / name;
    QProcess qrencode;
    qrencode.start("qrencode", {"-s", "6", "-m", "4", "-o", QString::fromStdString(path),
                                QString::fromStdString(text)});
    EXPECT_TRUE(qrencode.waitForFinished(10000));
    EXPECT_EQ(qrencode.exitCode(), 0) << qrencode.readAllStandardError().toStdString();
    return path;
  }
  QImage QrPicture(const std::string& text) { return QImage(QString::fromStdString(QrFile(text))); }

  void Trigger(const char* action) {
    QAction* entry = Control<QAction>(action);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
  }

  // Reads the file at `path` through "From an image file…".
  void ScanFile(const std::string& path) {
    ScopedOpenDialogForTesting answer([&](QWidget* owner, const QStringList& filters) {
      EXPECT_EQ(owner, &dialog);
      EXPECT_EQ(filters,
                QStringList({"Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)", "All files (*)"}));
      return QString::fromStdString(path);
    });
    Trigger("actScanFile");
  }

  // As RunModal, for "Choose the account" over the settings dialog (which is itself modal, and
  // may be the active modal widget while the screen is captured).
  static void WithChooser(const std::function<void()>& open,
                          const std::function<void(QWidget*)>& whileOpen) {
    bool ran = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (ran || !modal || !modal->isVisible() || modal->objectName() != "dlgChooseAccount") {
        return;
      }
      ran = true;
      poll.stop();
      whileOpen(modal);
      if (modal->isVisible()) modal->hide();
    });
    poll.start();
    open();
    EXPECT_TRUE(ran) << "no \"Choose the account\" dialog came up";
  }

  TempFolder folder;
  std::vector<QString> boxes;
  ScopedMessageBoxForTesting hook{
      [this](QWidget* owner, const QString& title, const QString& text, MessageIcon icon) {
        EXPECT_EQ(owner, &dialog);
        EXPECT_EQ(title, "Settings");
        EXPECT_EQ(icon, MessageIcon::Warning);
        EXPECT_TRUE(dialog.isVisible());
        boxes.push_back(text);
      }};
};

// An address's secret goes into the field, never the address; the label says whose it is;
// nothing is applied until Apply.
TEST_F(QrDialog, FileWithAnAddressFillsTheFieldUntilApply) {
  const Settings before = record;
  record.Totp.Password = "GEZDGNBVGY3TQOJQ";
  RunDialog([&] {
    ScanFile(QrFile(kAlice));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(edit()->text(), "JBSWY3DPEHPK3PXP");
    EXPECT_EQ(source()->text(), "Read from the QR code: Example (alice@example.com)");
    EXPECT_EQ(source()->textFormat(), Qt::PlainText);
    EXPECT_EQ(record.Totp.Password, "GEZDGNBVGY3TQOJQ");
    EXPECT_EQ(edit()->echoMode(), QLineEdit::Password);
    QTest::mouseClick(apply(), Qt::LeftButton);
  });
  EXPECT_EQ(record.Totp.Password, "JBSWY3DPEHPK3PXP");
}

// The formats the file dialog offers (written by ImageMagick), whatever the file's name says.
TEST_F(QrDialog, EveryOfferedImageFormat) {
  const std::string png = QrFile(kAlice, "qrencode.png");
  RunDialog([&] {
    for (const char* format : {"png", "jpg", "bmp", "gif", "webp"}) {
      SCOPED_TRACE(format);
      const std::string path = folder / (std::string("code.") + format);
      QProcess convert;
      convert.start("convert", {QString::fromStdString(png), QString::fromStdString(path)});
      ASSERT_TRUE(convert.waitForFinished(10000));
      ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
      // A misleading name: the content decides.
      std::filesystem::rename(path, folder / "code.image");
      edit()->setText("TYPEDSOFAR");
      ScanFile(folder / "code.image");
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(edit()->text(), "JBSWY3DPEHPK3PXP");
    }
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
}

// Each refusal in one box over the dialog, which stays open with the field as it was.
TEST_F(QrDialog, FileRefusals) {
  const std::string big = folder / "big.png";
  { std::ofstream(big, std::ios::binary).put('x'); }
  std::filesystem::resize_file(big, 50ull * 1024 * 1024 + 1);
  WriteFile(folder / "notes.png", "these are not pixels");
  // A PNG whose header claims 10000 x 10000 pixels: refused before anything is decoded.
  QImage small(10, 10, QImage::Format_Grayscale8);
  small.fill(255);
  small.save(QString::fromStdString(folder / "huge.png"));
  std::string huge = *ReadFile(folder / "huge.png");
  {
    // Width and height sit at offsets 16 and 20, then the chunk's CRC of type and data.
    const char size[] = {0, 0, 0x27, 0x10, 0, 0, 0x27, 0x10};
    huge.replace(16, 8, size, 8);
    const QByteArray chunk = QByteArray::fromStdString(huge.substr(12, 17));
    uint32_t crc = 0xffffffff;
    for (const char c : chunk) {
      crc ^= uint8_t(c);
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    crc = ~crc;
    const char bytes[] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    huge.replace(29, 4, bytes, 4);
    WriteFile(folder / "huge.png", huge);
  }
  QImage white(300, 300, QImage::Format_RGB32);
  white.fill(Qt::white);
  white.save(QString::fromStdString(folder / "white.jpg"));
  struct Row {
    const char* name;
    std::string path;
    std::string box;  // the whole sentence, or its start when it ends with "…"
  };
  const std::vector<Row> rows = {
      {"no_code", folder / "white.jpg", "No QR code was found in this image."},
      {"not_an_authenticator", QrFile("https://example.com/welcome", "web.png"),
       "This QR code holds no authenticator secret."},
      {"sha256", QrFile("otpauth://totp/x?secret=JBSWY3DPEHPK3PXP&algorithm=SHA256", "256.png"),
       std::string("This address asks for SHA256 codes; ") + kTail},
      {"hotp", QrFile("otpauth://hotp/x?secret=JBSWY3DPEHPK3PXP&counter=1", "hotp.png"),
       std::string("This address asks for counter-based (HOTP) codes; ") + kTail},
      {"only_hotp_in_an_export",
       QrFile(ExportAddress({{kKey, "bob", "Bank", 1, 1, 1}}), "export.png"),
       "No account of this export makes the codes Ventrask makes (SHA-1 codes of 6 digits every "
       "30 seconds)."},
      {"not_an_image", folder / "notes.png",
       "The image \"notes.png\" cannot be read as an image: …"},
      {"over_50_mib", big,
       "The file \"big.png\" is too large to look for a QR code in (more than 50 MiB)."},
      {"over_64_megapixels", folder / "huge.png",
       "The image \"huge.png\" is too large to look for a QR code in: 10000 × 10000 pixels, more "
       "than 64 megapixels."},
      {"missing", folder / "gone.png", "The file \"gone.png\" cannot be read: …"},
      {"folder", folder.path(),
       "The file \"" + std::filesystem::path(folder.path()).filename().string() +
           "\" cannot be read: …"},
  };
  RunDialog([&] {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      edit()->setText("TYPEDSOFAR");
      boxes.clear();
      ScanFile(row.path);
      ASSERT_EQ(boxes.size(), 1u);
      const std::string box = boxes[0].toStdString();
      if (row.box.size() > 3 && row.box.compare(row.box.size() - 3, 3, "…") == 0) {
        EXPECT_EQ(box.substr(0, row.box.size() - 3), row.box.substr(0, row.box.size() - 3));
      } else {
        EXPECT_EQ(box, row.box);
      }
      EXPECT_EQ(box.find("JBSWY3DP"), std::string::npos);
      EXPECT_EQ(edit()->text(), "TYPEDSOFAR");
      EXPECT_TRUE(source()->text().isEmpty());
      EXPECT_TRUE(dialog.isVisible());
    }
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
}

// A picture is its own bytes: an SVG picture that names other files, a FIFO or a QR code's
// picture, is no picture, from a file whatever its name and from the clipboard whatever type it
// is offered as, and nothing it names is opened. (It takes Qt's SVG plugin to show the fault,
// but the test holds with or without it.)
TEST_F(QrDialog, VectorPicturesAreRefusedAndOpenNothing) {
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string named = QrFile(kAlice, "named.png");
  const auto svg = [](const std::string& href) {
    return QByteArray::fromStdString(
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
        "width='300' height='300'><image x='0' y='0' width='300' height='300' xlink:href='" +
        href + "'/></svg>");
  };
  // A reader that opens the FIFO is counted and let go at once, so that the fault fails the test
  // instead of freezing it: a writer's non-blocking open succeeds only while a reader has it.
  std::atomic<bool> stop{false};
  std::atomic<int> opened{0};
  std::thread watcher([&] {
    while (!stop) {
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        ++opened;
        close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const auto offer = [](const char* type, const QByteArray& bytes) {
    auto* data = new QMimeData;
    data->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
  };
  const std::string notRaster =
      "cannot be read as an image: it is not a PNG, JPEG, BMP, GIF or "
      "WebP picture.";
  struct Row {
    const char* name;
    std::function<void()> scan;
    std::string box;
  };
  const std::vector<Row> rows = {
      {"file_naming_a_fifo",
       [&] {
         WriteFile(folder / "fifo.png", svg(fifo).toStdString());
         ScanFile(folder / "fifo.png");
       },
       "The image \"fifo.png\" " + notRaster},
      {"file_naming_a_qr_picture",
       [&] {
         WriteFile(folder / "picture.svg", svg(named).toStdString());
         ScanFile(folder / "picture.svg");
       },
       "The image \"picture.svg\" " + notRaster},
      {"clipboard_svg_naming_a_fifo",
       [&] {
         offer("image/svg+xml", svg(fifo));
         Trigger("actScanClipboard");
       },
       "No QR code was found on the clipboard."},
      {"clipboard_svg_naming_a_qr_picture",
       [&] {
         offer("image/svg+xml", svg("file://" + named));
         Trigger("actScanClipboard");
       },
       "No QR code was found on the clipboard."},
      {"clipboard_svg_offered_as_png",
       [&] {
         offer("image/png", svg(named));
         Trigger("actScanClipboard");
       },
       "The picture on the clipboard " + notRaster},
  };
  RunDialog([&] {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      edit()->setText("TYPEDSOFAR");
      boxes.clear();
      row.scan();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].toStdString(), row.box);
      EXPECT_EQ(edit()->text(), "TYPEDSOFAR");
      EXPECT_TRUE(source()->text().isEmpty());
      EXPECT_EQ(opened, 0);
    }
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
  stop = true;
  watcher.join();
}

TEST_F(QrDialog, ExportWithOneAccountIsTakenAtOnce) {
  RunDialog([&] {
    ScanFile(QrFile(ExportAddress({{kKey, "Example:alice@example.com", "Example"}})));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(edit()->text(), "JBSWY3DPEHPK3PXP");
    EXPECT_EQ(source()->text(), "Read from the QR code: Example (alice@example.com)");
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
}

// Three accounts, one of them HOTP: the two usable ones are offered in "Choose the account",
// with a note on the one left out.
TEST_F(QrDialog, ExportWithThreeAccountsOfferesTheUsableOnes) {
  const std::string address = ExportAddress({{kKey, "alice", "Example"},
                                             {"counter", "bob", "Bank", 1, 1, 1},
                                             {"12345", "carol", "Mail"}});
  for (const bool pick : {true, false}) {
    SCOPED_TRACE(pick ? "second picked" : "cancelled");
    RunDialog([&] {
      edit()->setText("TYPEDSOFAR");
      WithChooser(
          [&] { ScanFile(QrFile(address)); },
          [&](QWidget* chooser) {
            EXPECT_EQ(chooser->windowTitle(), "Choose the account");
            auto* list = chooser->findChild<QListWidget*>("lstAccounts");
            ASSERT_NE(list, nullptr);
            QStringList rows;
            for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
            EXPECT_EQ(rows, QStringList({"Example (alice)", "Mail (carol)"}));
            auto* note = chooser->findChild<QLabel*>("lblLeftOut");
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->text(),
                      "1 account of the export was left out: Ventrask makes only SHA-1 "
                      "codes of 6 digits every 30 seconds.");
            if (pick) {
              list->setCurrentRow(1);
              chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            } else {
              PressKey(Qt::Key_Escape);
            }
          });
      EXPECT_TRUE(dialog.isVisible()) << "Esc in the chooser closes only the chooser";
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(edit()->text(), pick ? "GEZDGNBV" : "TYPEDSOFAR");
      EXPECT_EQ(source()->text(), pick ? "Read from the QR code: Mail (carol)" : "");
      QTest::mouseClick(cancel(), Qt::LeftButton);
    });
  }
}

// A name that writes an account's secret (with dashes, an invisible space) is left out of the
// list of accounts and of the label, as anywhere else a name is shown.
TEST_F(QrDialog, NamesThatHoldTheSecretAreNotShown) {
  const std::string address = ExportAddress(
      {{kKey, "JBSW-Y3DP-EHPK-3PXP", "Example"}, {"12345", "carol", "Mail\u200bGEZDGNBV"}});
  RunDialog([&] {
    WithChooser([&] { ScanFile(QrFile(address)); },
                [&](QWidget* chooser) {
                  auto* list = chooser->findChild<QListWidget*>("lstAccounts");
                  ASSERT_NE(list, nullptr);
                  QStringList rows;
                  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
                  EXPECT_EQ(rows, QStringList({"Example", "carol"}));
                  list->setCurrentRow(0);
                  chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                });
    EXPECT_EQ(edit()->text(), "JBSWY3DPEHPK3PXP");
    EXPECT_EQ(source()->text(), "Read from the QR code: Example");
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
}

TEST_F(QrDialog, Clipboard) {
  struct Row {
    const char* name;
    std::function<void(QClipboard*)> put;
    const char* secret;  // nullptr: refused with `box`
    const char* box;
  };
  const std::vector<Row> rows = {
      {"picture", [&](QClipboard* c) { c->setImage(QrPicture(kAlice)); }, "JBSWY3DPEHPK3PXP", ""},
      {"png_bytes",
       [&](QClipboard* c) {
         auto* data = new QMimeData;
         data->setData("image/png", QByteArray::fromStdString(*ReadFile(QrFile(kAlice))));
         c->setMimeData(data);
       },
       "JBSWY3DPEHPK3PXP", ""},
      {"address_text", [](QClipboard* c) { c->setText(QString("  ") + kAlice + "\n"); },
       "JBSWY3DPEHPK3PXP", ""},
      {"export_text",
       [](QClipboard* c) {
         c->setText(QString::fromStdString(ExportAddress({{"12345", "carol", "Mail"}})));
       },
       "GEZDGNBV", ""},
      {"other_text", [](QClipboard* c) { c->setText("JBSWY3DPEHPK3PXP"); }, nullptr,
       "No QR code was found on the clipboard."},
      {"empty", [](QClipboard* c) { c->clear(); }, nullptr,
       "No QR code was found on the clipboard."},
      {"picture_without_code",
       [](QClipboard* c) {
         QImage white(200, 200, QImage::Format_RGB32);
         white.fill(Qt::white);
         c->setImage(white);
       },
       nullptr, "No QR code was found on the clipboard."},
      {"eight_digit_address",
       [](QClipboard* c) { c->setText("otpauth://totp/x?secret=JBSWY3DPEHPK3PXP&digits=8"); },
       nullptr,
       "This address asks for codes of 8 digits; Ventrask makes SHA-1 codes of 6 digits every 30 "
       "seconds."},
  };
  RunDialog([&] {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      edit()->setText("TYPEDSOFAR");
      boxes.clear();
      row.put(QGuiApplication::clipboard());
      Trigger("actScanClipboard");
      if (row.secret) {
        EXPECT_TRUE(boxes.empty()) << boxes[0].toStdString();
        EXPECT_EQ(edit()->text(), row.secret);
        EXPECT_TRUE(source()->text().startsWith("Read from the QR code"));
      } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], row.box);
        EXPECT_EQ(edit()->text(), "TYPEDSOFAR");
      }
    }
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
}

// The dialog is hidden while the screen is captured, without ending its showing or losing
// anything typed; several authenticator codes go through "Choose the account", other codes on
// the screen are passed over.
TEST_F(QrDialog, ScreenCapture) {
  QImage screen(1200, 800, QImage::Format_RGB32);
  screen.fill(QColor(230, 230, 230));
  {
    QPainter painter(&screen);
    painter.drawImage(40, 40, QrPicture(kAlice));
    painter.drawImage(450, 40, QrPicture("https://example.com/not-a-secret"));
    painter.drawImage(800, 40, QrPicture("otpauth://totp/Mail:carol?secret=GEZDGNBV"));
  }
  QImage blank(800, 600, QImage::Format_RGB32);
  blank.fill(Qt::white);
  // A grey screen is read as it is, with rows padded beyond its odd width.
  QImage grey(1001, 700, QImage::Format_Grayscale8);
  grey.fill(200);
  {
    QPainter painter(&grey);
    painter.drawImage(333, 111, QrPicture(kAlice));
  }
  ASSERT_NE(grey.bytesPerLine(), grey.width());
  struct Row {
    const char* name;
    ScreenCapture capture;
    const char* secret;  // nullptr: refused with `box`, or nothing at all when `box` is empty
    const char* box;
  };
  const std::vector<Row> rows = {
      {"one_code_on_the_second_screen",
       {{blank, QrPicture(kAlice)}, {}, false, {}},
       "JBSWY3DPEHPK3PXP",
       ""},
      {"grey_screen", {{grey}, {}, false, {}}, "JBSWY3DPEHPK3PXP", ""},
      {"no_code", {{blank, blank}, {}, false, {}}, nullptr, "No QR code was found on the screen."},
      {"only_other_codes",
       {{QrPicture("https://example.com/")}, {}, false, {}},
       nullptr,
       "This QR code holds no authenticator secret."},
      {"capture_failed",
       {{}, {}, false, "The screen cannot be captured on this desktop."},
       nullptr,
       "The screen cannot be captured on this desktop."},
      {"portal_cancelled", {{}, {}, true, {}}, nullptr, ""},
  };
  RunDialog([&] {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      edit()->setText("TYPEDSOFAR");
      boxes.clear();
      bool hidden = false;
      ScopedScreenCaptureForTesting answer([&] {
        hidden = !dialog.isVisible();
        return row.capture;
      });
      Trigger("actScanScreen");
      EXPECT_TRUE(hidden);
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
      if (row.secret) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(edit()->text(), row.secret);
      } else {
        EXPECT_EQ(boxes.size(), *row.box ? 1u : 0u);
        if (!boxes.empty()) EXPECT_EQ(boxes[0], row.box);
        EXPECT_EQ(edit()->text(), "TYPEDSOFAR");
      }
    }
    {
      ScopedScreenCaptureForTesting answer([&] { return ScreenCapture{{screen}, {}, false, {}}; });
      WithChooser([&] { Trigger("actScanScreen"); },
                  [&](QWidget* chooser) {
                    auto* list = chooser->findChild<QListWidget*>("lstAccounts");
                    ASSERT_NE(list, nullptr);
                    ASSERT_EQ(list->count(), 2);
                    EXPECT_EQ(chooser->findChild<QLabel*>("lblLeftOut"), nullptr);
                    list->setCurrentRow(0);
                    chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                  });
      EXPECT_EQ(edit()->text(), "JBSWY3DPEHPK3PXP");
    }
    QTest::mouseClick(apply(), Qt::LeftButton);
  });
  EXPECT_EQ(record.Totp.Password, "JBSWY3DPEHPK3PXP");
  // The working copy was not refilled by the dialog's coming back: the other fields are intact.
  ExpectSameRecord(record, [] {
    Settings s = SampleRecord();
    s.Totp.Password = "JBSWY3DPEHPK3PXP";
    return s;
  }());
}

// A search that runs out of memory is said to have failed, never taken for a picture without a
// code, and the program goes on: while a 64-megapixel screen is searched, the address space is
// held to what the process has and 48 MiB more, less than the 64 MB of one grey copy (a colour
// screen) or of the reader's black-and-white matrix (a grey one).
TEST_F(QrDialog, SearchOutOfMemoryIsReportedAsAFailure) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit under an address-space limit";
#endif
#endif
  ASSERT_EQ(QrReaderProblem(), "");  // the reader is loaded before the limit
  QImage colour(8000, 8000, QImage::Format_RGB32);
  colour.fill(QColor(236, 236, 236));
  QImage grey(8000, 8000, QImage::Format_Grayscale8);
  grey.fill(236);
  RunDialog([&] {
    for (const QImage* screen : {&colour, &grey}) {
      SCOPED_TRACE(screen == &colour ? "colour" : "grey");
      edit()->setText("TYPEDSOFAR");
      boxes.clear();
      ScopedScreenCaptureForTesting answer([&] { return ScreenCapture{{*screen}, {}, false, {}}; });
      rlimit before{};
      ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
      const std::string statm = ReadFile("/proc/self/statm").value_or("0");
      const rlim_t size = std::stoull(statm) * rlim_t(sysconf(_SC_PAGESIZE));
      rlimit held = before;
      held.rlim_cur = size + 48 * 1024 * 1024;
      ASSERT_EQ(setrlimit(RLIMIT_AS, &held), 0);
      Trigger("actScanScreen");
      setrlimit(RLIMIT_AS, &before);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0],
                "The picture of the screen could not be searched for a QR code: there is not "
                "enough memory.");
      EXPECT_EQ(edit()->text(), "TYPEDSOFAR");
    }
    boxes.clear();
    ScanFile(QrFile(kAlice));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(edit()->text(), "JBSWY3DPEHPK3PXP");
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
}

// The eye shows the secret and masks it again; each showing starts masked, without the label,
// and typing clears the label.
TEST_F(QrDialog, EyeAndSourceLabel) {
  QAction* eye = nullptr;
  RunDialog([&] {
    eye = Control<QAction>("actShowSecret");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->toolTip(), "Show the secret");
    QToolButton* button = nullptr;
    for (auto* b : edit()->findChildren<QToolButton*>()) {
      if (b->defaultAction() == eye) button = b;
    }
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), "Show the secret");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(edit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(eye->toolTip(), "Hide the secret");
    EXPECT_EQ(button->accessibleName(), "Hide the secret");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(edit()->echoMode(), QLineEdit::Password);
    eye->trigger();
    ScanFile(QrFile(kAlice));
    EXPECT_FALSE(source()->text().isEmpty());
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
  RunDialog([&] {
    EXPECT_EQ(edit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(eye->toolTip(), "Show the secret");
    EXPECT_TRUE(source()->text().isEmpty());
    ScanFile(QrFile(kAlice));
    ASSERT_FALSE(source()->text().isEmpty());
    edit()->setFocus();
    QTest::keyClick(edit(), Qt::Key_End);
    QTest::keyClick(edit(), Qt::Key_A);
    EXPECT_TRUE(source()->text().isEmpty());
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
}

// The button's menu opens from the keyboard, and Esc then closes the menu only.
TEST_F(QrDialog, MenuFromTheKeyboard) {
  RunDialog([&] {
    auto* button = Control<QPushButton>("btnScanQr");
    EXPECT_EQ(button->text(), "Scan QR code");
    QStringList entries;
    for (QAction* a : button->menu()->actions()) entries << a->text().remove('&');
    EXPECT_EQ(entries,
              QStringList({"From the screen", "From an image file…", "From the clipboard"}));
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
      SCOPED_TRACE(key == Qt::Key_Space ? "space" : "enter");
      // The key goes to the window that has the focus, if any: after the first round that stays
      // the closed menu's until the window system's word of its hiding has been handled, and on
      // a busy machine that word can come after the button asked for the focus and leave no
      // window active: the dialog asks again until it has the keyboard.
      ASSERT_TRUE(WaitUntil([&] {
        const QWindow* focus = QGuiApplication::focusWindow();
        // A closed menu that still counts as the active window hands the keyboard back.
        if (focus && focus != dialog.windowHandle() && !focus->isVisible()) dialog.activateWindow();
        const bool ours = !focus || focus == dialog.windowHandle();
        if (ours && !button->hasFocus()) {
          dialog.activateWindow();
          button->setFocus();
        }
        return ours && button->hasFocus();
      })) << "the keyboard is not back on the button";
      // The button runs its menu's own loop: the menu is looked at and closed from inside it.
      bool opened = false;
      QTimer poll;
      poll.setInterval(5);
      QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QApplication::activePopupWidget() != button->menu()) return;
        poll.stop();
        opened = true;
        PressKey(Qt::Key_Escape);
      });
      poll.start();
      PressKey(key);
      EXPECT_TRUE(WaitUntil([&] { return opened; }));
      EXPECT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
      EXPECT_TRUE(dialog.isVisible());
    }
    QTest::mouseClick(cancel(), Qt::LeftButton);
  });
}

}  // namespace

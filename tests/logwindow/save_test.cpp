// "Save to file": the dialog's settings, cancelling, failures, the rights of a file saved over,
// and the RTF read back by unrtf.
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTextDocument>

#include "platform/base/Rtf.h"
#include "platform/desktop/SaveDialog.h"
#include "tests/logwindow/LogWindowFixture.h"
#include "tests/support/ModalDialog.h"

class SaveTest : public LogWindowTest {
 protected:
  // Makes the dialog answer `path` and records the proposed file name.
  void Answer(const std::string& path) {
    answer_.emplace([this, path](QWidget* owner, const std::string& fileName) {
      EXPECT_EQ(owner, form.get());
      proposed = fileName;
      return path;
    });
  }

  QStringList Files() const {
    return QDir(QString::fromStdString(folder.path())).entryList(QDir::Files);
  }

  std::string proposed;

 private:
  const ScopedClockForTesting clock_{[] { return int64_t{1700000000}; }};  // 2023-11-14 22:13:20
  std::optional<ScopedSaveDialogForTesting> answer_;
};

TEST_F(SaveTest, CancelWritesNothing) {
  Write({"a line\n"});
  form->tmrUpdateTimer();
  Answer("");
  form->miSaveToFileClick();
  EXPECT_EQ(proposed, "20231114_221320");
  EXPECT_TRUE(Files().isEmpty()) << Files().join(", ").toStdString();
}

TEST_F(SaveTest, UnwritableFileThrowsAndLeavesTheViewAlone) {
  struct Row {
    const char* name;
    std::string path;
  };
  const Row rows[] = {
      {"folder does not exist", Path("no/such/folder/out.log")},
      {"path is a folder", folder.path()},
  };
  Write({"one\n", "two\n"});
  form->tmrUpdateTimer();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Select(2, 3);
    Answer(row.path);
    try {
      form->miSaveToFileClick();
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(row.path), std::string::npos) << e.what();
    }
    EXPECT_EQ(ViewText(), "one\ntwo\n");
    EXPECT_EQ(redMain->textCursor().selectionStart(), 2);
    EXPECT_EQ(redMain->textCursor().selectionEnd(), 5);
  }
  EXPECT_TRUE(Files().isEmpty()) << Files().join(", ").toStdString();
}

TEST_F(SaveTest, ReplacesAnExistingFile) {
  const std::string path = Path("existing.log");
  {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old content that is longer than the new one ............................");
  }
  Write({"new\n"});
  form->tmrUpdateTimer();
  Answer(path);
  form->miSaveToFileClick();
  const std::string saved = ReadFile(path).value_or("");
  EXPECT_EQ(saved.rfind("{\\rtf1", 0), 0u) << saved;
  EXPECT_EQ(saved.find("old content"), std::string::npos);
  EXPECT_NE(saved.find("new\\par"), std::string::npos) << saved;
}

// Saving over a file keeps its rights (a log kept private stays private); a new file gets the
// usual 0666 less the umask.
TEST_F(SaveTest, FileSavedOverKeepsItsRights) {
  struct Row {
    const char* name;
    std::optional<mode_t> before;
    mode_t after;
  };
  const Row rows[] = {
      {"new", std::nullopt, 0644},
      {"private", 0600, 0600},
      {"group-readable", 0640, 0640},
  };
  const mode_t mask = umask(022);
  Write({"line\n"});
  form->tmrUpdateTimer();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = Path(std::string(row.name) + ".log");
    if (row.before) {
      WriteFile(path, "old");
      ASSERT_EQ(chmod(path.c_str(), *row.before), 0);
    }
    Answer(path);
    form->miSaveToFileClick();
    EXPECT_EQ(ReadFile(path).value_or("").rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(ModeOf(path), row.after);
  }
  umask(mask);
}

// The whole view, read back by a real RTF reader: the same text, the colours and the font.
TEST_F(SaveTest, SavedFileReadsBackAsTheView) {
  {
    ScopedLock<Mutex> lock(form->mutex);
    form->AddEntry(TfrmLog::clWindowText, "plain C:\\path\\file {braces} and }{\n");
    form->AddEntry(QColor(255, 0, 0), "red caf\xc3\xa9 \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac ");
    form->AddEntry(QColor(0, 0, 255), "blue \xf0\x9f\x98\x80 smile\n");
    form->AddEntry(TfrmLog::clWindowText, "\n");
    form->AddEntry(TfrmLog::clWindowText, "after an empty line\n");
  }
  form->tmrUpdateTimer();
  const QString path = QString::fromStdString(Path("saved.rtf"));
  Answer(path.toStdString());
  form->miSaveToFileClick();
  ASSERT_TRUE(QFile::exists(path));

  QProcess unrtf;
  unrtf.start("unrtf", {"--html", path});
  ASSERT_TRUE(unrtf.waitForFinished(30000)) << unrtf.errorString().toStdString();
  ASSERT_EQ(unrtf.exitCode(), 0) << unrtf.readAllStandardError().toStdString();
  const QString html = QString::fromUtf8(unrtf.readAllStandardOutput());

  QTextDocument read;
  read.setHtml(html);
  QString text = read.toPlainText();
  EXPECT_EQ(text.trimmed().toStdString(), redMain->toPlainText().trimmed().toStdString())
      << html.toStdString();
  EXPECT_TRUE(html.contains("color=\"#ff0000\"")) << html.toStdString();
  EXPECT_TRUE(html.contains("color=\"#0000ff\"")) << html.toStdString();
  EXPECT_TRUE(html.contains("Courier New")) << html.toStdString();
}

// The real dialog, answered from a timer: its settings, then a name typed without extension.
// The name is typed with the test's folder in front: the process's working folder stays as it
// is, and a folder an earlier run visited (the dialog remembers it) does not matter.
TEST_F(SaveTest, RealDialogProposesTheNameAndAddsTheExtension) {
  Write({"dialog\n"});
  form->tmrUpdateTimer();
  // Answers the dialog that Save to file opens: `typed` as the name, or cancel when empty.
  const auto save = [&](const QString& typed) {
    return RunModal(
        [&] { form->miSaveToFileClick(); },
        [&](QWidget* modal) {
          auto* dialog = qobject_cast<QFileDialog*>(modal);
          ASSERT_NE(dialog, nullptr);
          EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
          EXPECT_EQ(dialog->nameFilters(),
                    QStringList({"Log files (*.log)", "Text files (*.txt)", "Any files (*)"}));
          EXPECT_EQ(dialog->defaultSuffix(), "log");
          EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
          EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), "20231114_221320.log");
          if (typed.isEmpty()) {
            dialog->reject();
          } else {
            // Typed into the name field, as a user does: selectFile() leaves a field that has the
            // keyboard alone, so it would race with the dialog's activation.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(folder / typed.toStdString()));
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides its override
          }
        });
  };
  EXPECT_TRUE(save(""));
  EXPECT_TRUE(Files().isEmpty());

  EXPECT_TRUE(save("typed"));
  EXPECT_EQ(Files(), QStringList{"typed.log"});
}

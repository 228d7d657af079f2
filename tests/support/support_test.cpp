// The test helpers themselves, where a fault would let other tests pass or hang: the temporary
// folder goes whole and never stands for a folder it could not make, and a modal dialog that is
// left open fails the test instead of stopping the run.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/ModalDialog.h"
#include "tests/support/TestFiles.h"

namespace {

TEST(TempFolderTest, IsFreshUnderTheScratchFolderAndGoesWithEverythingInIt) {
  TempFolder base;
  const ScopedEnv scratch("VENTRASK_SCRATCH", base.path());
  std::string kept;
  {
    TempFolder folder;
    kept = folder.path();
    EXPECT_EQ(std::filesystem::path(kept).parent_path(), base.path());
    EXPECT_TRUE(std::filesystem::is_empty(kept));
    // Content a test could leave behind: files, and a folder without any rights.
    ASSERT_EQ(mkdir((folder / "locked").c_str(), 0700), 0);
    WriteFile(folder / "locked/file", "x");
    ASSERT_EQ(chmod((folder / "locked").c_str(), 0), 0);
    TempFolder second;
    EXPECT_NE(second.path(), folder.path());
  }
  EXPECT_FALSE(Exists(kept));
}

TEST(TempFolderTest, ThrowsWhenTheFolderCannotBeMade) {
  TempFolder base;
  const ScopedEnv scratch("VENTRASK_SCRATCH", base / "missing");
  EXPECT_THROW(TempFolder(), std::system_error);
}

TEST(ReadFileTest, GivesTheBytesOrNothing) {
  TempFolder folder;
  const std::string bytes("line\n\0\xff", 7);
  WriteFile(folder / "file", bytes);
  EXPECT_EQ(ReadFile(folder / "file"), bytes);
  EXPECT_EQ(ReadFile(folder / "missing"), std::nullopt);
}

TEST(RunModalTest, ADialogLeftOpenFailsTheTestAndIsClosed) {
  QDialog dialog;
  int result = 1;
  EXPECT_NONFATAL_FAILURE(RunModal([&] { result = dialog.exec(); }, [](QWidget*) {}, 300),
                          "still open");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(result, QDialog::Rejected);
}

TEST(RunModalTest, NoDialogFailsTheTest) {
  bool ran = true;
  EXPECT_NONFATAL_FAILURE(ran = RunModal([] {}, [](QWidget*) {}, 300), "no modal dialog");
  EXPECT_FALSE(ran);
}

TEST(RunModalTest, ActsOnTheDialogThatTheCallOpens) {
  QMessageBox box(QMessageBox::Question, "Title", "Text", QMessageBox::Yes | QMessageBox::No);
  int answer = 0;
  EXPECT_TRUE(RunModal([&] { answer = box.exec(); },
                       [&](QWidget* dialog) {
                         EXPECT_EQ(dialog, &box);
                         box.button(QMessageBox::No)->click();
                       }));
  EXPECT_EQ(answer, QMessageBox::No);
}

}  // namespace

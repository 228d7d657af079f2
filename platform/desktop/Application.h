// The application object: creates the program's forms, runs the event loop, and shows what
// escapes an event handler in its standard error box.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <exception>
#include <functional>
#include <vector>

class TApplication : public QApplication {
  Q_OBJECT

 public:
  /// Sets the title "Ventrask" before any form exists: forms copy it while they are built.
  TApplication(int& argc, char** argv);
  /// Destroys the created forms in the reverse order of their creation.
  ~TApplication() override;

  /// Creates a form owned by the application: constructs it, stores it in `ref`, and only then
  /// runs its create handler (`FormCreate(nullptr)`, when the form has one), so the handler can
  /// reach the form through its global reference. The first form created is the main form.
  template <class T>
  void CreateForm(T*& ref) {
    T* form = new T(nullptr);
    forms_.push_back({form, &ref, &ClearReference<T>});
    ref = form;
    if constexpr (requires { form->FormCreate(nullptr); }) form->FormCreate(nullptr);
  }

  /// The application's title, "Ventrask".
  QString Title() const;

  /// The standard error box: titled with Title(), the text is what() of a std::exception and
  /// empty for any other type. Returns when the user has closed it.
  void ShowException(std::exception_ptr error);

  /// Shows the main form and runs the event loop until the main form has closed. Qt's plugin
  /// folders, set aside by Start, are looked in again from just before the showing, which needs
  /// the platform's own plugins (Wayland's shell integration).
  int Run();

  /// Runs the start-up `steps` (create the forms, run the loop); whatever they throw is shown in
  /// the standard error box and ends the program. Always returns 0, the program's exit code.
  /// Until Run shows the main form (or the steps end), Qt looks in no plugin folder: building
  /// the forms needs none, and looking loads image-format plugins for nothing.
  int Start(const std::function<void()>& steps);

  /// Destroys the created forms in the reverse order of their creation (the destructor does this
  /// at the end of the run) and sets each form's global reference back to null once its form is
  /// gone, so no reference outlives its form.
  void DestroyForms();

  /// The first form created; null before that.
  QWidget* MainForm() const;

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  // A created form and the global reference that CreateForm set to it.
  struct CreatedForm {
    QPointer<QWidget> form;
    void* reference;  // the T** of CreateForm<T>
    void (*clear)(void* reference);
  };
  template <class T>
  static void ClearReference(void* reference) {
    *static_cast<T**>(reference) = nullptr;
  }

  std::vector<CreatedForm> forms_;
  QStringList pluginPaths_;  // set aside by Start until the main form is up
};

/// The one application object; null when no TApplication exists (plain QApplication tests).
extern TApplication* Application;

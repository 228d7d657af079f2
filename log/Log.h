// The process-wide log: printf-style lines appended to an optional file and handed to one
// receiver (the log window), plus the two locking helpers the logging code shares.
//
// Binding and unbinding a receiver (the log window does this):
//
//   CSingleton<CLog>::Instance()->callbackLog.Bind<&TfrmLog::OnLog>(frmLog);  // bind
//   CSingleton<CLog>::Instance()->callbackLog.Unbind(this);  // in ~TfrmLog: unbind if still ours
//   CSingleton<CLog>::Instance()->callbackLog = {};          // unbind whatever is bound
//
// Binding, assigning or unbinding takes the log lock, so once it returns no CLog::Write on any
// thread is still inside the old receiver and none will call it again: a window may be destroyed
// right after unbinding itself. Consequently, never assign callbackLog from inside a receiver, nor
// while holding a lock that a receiver takes (TfrmLog::mutex): either would deadlock.
#pragma once

#include <mutex>
#include <string>
#include <type_traits>

template <class M>
class ScopedLock;

/// A mutual-exclusion lock, entered only through ScopedLock<Mutex>. Not recursive: a thread that
/// holds it must not enter it again. Constant-initialised, so a Mutex with static storage is
/// usable from any thread before any dynamic initialisation has run.
class Mutex {
 public:
  constexpr Mutex() noexcept = default;
  ~Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

 private:
  friend class ScopedLock<Mutex>;
  std::mutex section_;
};

/// Holds a Mutex for the life of the guard: the constructor waits for and enters the lock, the
/// destructor leaves it, on every way out of the block (exceptions included).
template <class M>
class ScopedLock {
 public:
  /// Blocks until `mutex` is free, then holds it. `mutex` must outlive the guard.
  [[nodiscard]] explicit ScopedLock(M& mutex) : section_(&mutex.section_) { section_->lock(); }
  ~ScopedLock() { section_->unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  std::mutex* section_;
};

/// An object paired with one of its member functions `void T::fn(Args...)`, built with
/// Closure<Args...>::Bind<&T::fn>(object). The member function is a template argument of the thunk
/// that calls it, so the closure holds only the object and that thunk: two words, no allocation,
/// cheap to copy. Default-constructed, or bound to a null object, it is empty.
template <class... Args>
class Closure {
 public:
  /// The empty closure.
  constexpr Closure() noexcept = default;

  /// The closure that calls `(object->*Method)(args...)`; `object` must outlive every call.
  /// Empty if `object` is null.
  template <auto Method, class T>
  static Closure Bind(T* object) noexcept {
    static_assert(std::is_member_function_pointer_v<decltype(Method)>,
                  "Method is a pointer to a member function");
    static_assert(std::is_invocable_r_v<void, decltype(Method), T*, Args...>,
                  "Method is a member of T (or of a base of T) taking Args...");
    static_assert(Method != nullptr, "Method is a member function, not a null pointer");
    Closure closure;
    if (object != nullptr) {
      closure.object_ = object;
      closure.invoke_ = &Invoke<Method, T>;
    }
    return closure;
  }

  /// True when something is bound.
  explicit operator bool() const noexcept { return invoke_ != nullptr; }

  /// True when bound to `object` (the pointer given at binding, as void*).
  bool BoundTo(const void* object) const noexcept {
    return invoke_ != nullptr && object_ == object;
  }

  /// Calls the bound member function. Must not be called on an empty closure.
  void operator()(Args... args) const { invoke_(object_, args...); }

 private:
  // `object` is the T* given to Bind, stored as void*: the cast back is exact.
  template <auto Method, class T>
  static void Invoke(void* object, Args... args) {
    (static_cast<T*>(object)->*Method)(args...);
  }

  void* object_ = nullptr;
  void (*invoke_)(void*, Args...) = nullptr;
};

/// The receiver of log lines: called with each formatted line, NUL-terminated.
using LogClosure = Closure<const char*>;

class CLog;

/// The type of CLog::callbackLog: holds the receiver, and changes it only under the log lock (see
/// the top of this file). Exists only as that member.
class LogReceiverSlot {
  struct Key {
    explicit Key() = default;
  };
  friend class CLog;

 public:
  explicit LogReceiverSlot(Key) noexcept {}
  LogReceiverSlot(const LogReceiverSlot&) = delete;
  LogReceiverSlot& operator=(const LogReceiverSlot&) = delete;

  /// Makes `receiver` the receiver (`= {}` empties it). Waits for a CLog::Write in progress on
  /// another thread to finish first; must not be called from a receiver or while holding a lock
  /// that a receiver takes.
  LogReceiverSlot& operator=(const LogClosure& receiver);

  /// Makes `Method` of `object` the receiver (empty for a null object), as
  /// `*this = LogClosure::Bind<Method>(object)`: the same waiting as assignment.
  template <auto Method, class T>
  void Bind(T* object) {
    *this = LogClosure::Bind<Method>(object);
  }

  /// Empties the receiver if it is bound to `owner`, with the same waiting as assignment; leaves a
  /// receiver bound to anything else alone. For the owner's destructor.
  void Unbind(const void* owner);

  /// True when a receiver is bound. Read it on the thread that assigns the receiver.
  explicit operator bool() const noexcept { return static_cast<bool>(receiver_); }

  /// True when bound to `owner`. Read it on the thread that assigns the receiver.
  bool BoundTo(const void* owner) const noexcept { return receiver_.BoundTo(owner); }

 private:
  LogClosure receiver_;
};

/// Base of a class with one instance created on demand. Instance and Destroy take no lock: call
/// them on one thread (the user-interface thread), never while another thread uses the instance.
template <class T>
class CSingleton {
 public:
  virtual ~CSingleton() = default;
  CSingleton(const CSingleton&) = delete;
  CSingleton& operator=(const CSingleton&) = delete;

  /// The instance, created with `new` on the first call (and on the first call after Destroy).
  static T* Instance() {
    if (instance_ == nullptr) instance_ = new T;
    return instance_;
  }

  /// The instance if there is one, otherwise null; never creates one. For code that runs late
  /// (destructors at the end of the program) and must not bring a destroyed instance back.
  static T* Existing() noexcept { return instance_; }

  /// Deletes the instance, if there is one, and forgets it; the next Instance creates a new one.
  static void Destroy() {
    delete instance_;
    instance_ = nullptr;
  }

 protected:
  CSingleton() = default;

 private:
  static inline constinit T* instance_ = nullptr;
};

/// The process-wide log. The open file and the log lock belong to the class and outlive every
/// CLog object: destroying the object does not close the file, which stays open for the next
/// object and is closed by the C library at exit.
class CLog : public CSingleton<CLog> {
 public:
  ~CLog() override;

  /// Receiver of every line, called by Write under the log lock on the writer's thread; empty at
  /// construction. See the top of this file for binding and unbinding.
  LogReceiverSlot callbackLog{LogReceiverSlot::Key{}};

  /// Name of the log file given to the last successful SetFile; empty means none.
  std::string fileName;

  /// Points the log at the file `name` (created if missing, readable by the user only; appended
  /// to otherwise) or, for an empty name, at none. Only a regular file is taken: a FIFO, device
  /// or folder at the name is refused at once, never waited on; so is a file in a folder that
  /// belongs to another user than this one or root or that others can write in, or one reached
  /// through a link in such a folder (FollowTrustedLinks). Closes the file open before, even when
  /// `name` is the same file. Returns 0 when a file is open afterwards, -1 when none is: the name
  /// was empty, or the file did not open or is no regular file (then fileName is emptied; the
  /// failure is not reported otherwise), or its folder is refused (also emptied, and a line
  /// "Log: <name> is not used: <why>" is written to the receiver). Any thread.
  int SetFile(std::string name);

  /// Formats a printf-style line and appends it as it is (nothing added, no flush) to the open
  /// file, if any, then hands it to the receiver, if any. The line is cut to at most 2046 bytes,
  /// never inside a UTF-8 character; a formatting error gives the empty line. Allocates nothing.
  /// Any thread: whole lines, one at a time, in the order the calls take the log lock.
  void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  friend class CSingleton<CLog>;
  CLog();
};

#include "log/StartupLog.h"

#include <utility>

CStartupLog::CStartupLog(CLog* log) : log_(log) {
  log_->callbackLog.Bind<&CStartupLog::OnLog>(this);
}

CStartupLog::~CStartupLog() { log_->callbackLog.Unbind(this); }

void CStartupLog::OnLog(const char* text) {
  // Called under the log lock, so the log's file cannot change meanwhile.
  ScopedLock<Mutex> lock(mutex_);
  if (target_) {
    target_(text);
    return;
  }
  const bool inFile = !log_->fileName.empty();
  if (writing_ == std::this_thread::get_id()) {
    // A kept line on its way into the file, not a new one.
    if (nextRewritten_ < rewriting_.size()) lines_[rewriting_[nextRewritten_++]].inFile = inFile;
    return;
  }
  lines_.push_back({text, inFile});
}

void CStartupLog::FileChosen() {
  std::vector<std::string> pending;
  {
    ScopedLock<Mutex> lock(mutex_);
    rewriting_.clear();
    nextRewritten_ = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].inFile) continue;
      rewriting_.push_back(i);
      pending.push_back(lines_[i].text);
    }
    writing_ = std::this_thread::get_id();
  }
  // Through CLog::Write, and without holding the hold's lock: the log lock comes first.
  for (const std::string& text : pending) log_->Write("%s", text.c_str());
  ScopedLock<Mutex> lock(mutex_);
  writing_ = {};
  rewriting_.clear();
}

void CStartupLog::HandOver(const LogClosure& receiver) {
  ScopedLock<Mutex> lock(mutex_);
  for (const Line& line : lines_) receiver(line.text.c_str());
  lines_.clear();
  target_ = receiver;
}

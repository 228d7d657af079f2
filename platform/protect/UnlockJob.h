// What a PendingUnlock holds: one unlock under way, made by the store that started it (the
// Secret Service store), seen by its handle only through these two calls.
#pragma once

namespace protect_store {

struct UnlockJob {
  /// True once the unlock has reported or been forgotten.
  virtual bool Finished() const = 0;
  /// The handle lets go: the unlock never reports, and the job goes once nobody else (the
  /// Secret Service's answer, the name watch) holds it either.
  virtual void Forget() = 0;

 protected:
  ~UnlockJob() = default;
};

}  // namespace protect_store

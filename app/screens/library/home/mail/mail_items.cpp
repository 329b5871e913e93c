/*
 * Buffers texts and chip numbers in slots behind one mutex and delivers them in batches. A setter
 * marks its slot and then runs the callback; Apply copies the marked slots, clears the marks and
 * calls the items. SetCount has to come first, because an index outside the current count is
 * dropped without a callback.
 */
#include "app/screens/library/home/mail/mail_items.h"

#include "platform/base/text.h"

namespace home {

MailHandOver::MailHandOver(std::function<void()> changed) : changed_(std::move(changed)) {}

void MailHandOver::Changed() {
  // Callers have released the lock by now, so the callback may itself call Count or Apply; a
  // std::mutex cannot be locked twice by one thread.
  if (changed_) changed_();
}

void MailHandOver::SetCount(int count) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    count_ = count > 0 ? count : 0;
    // Fresh slots also discard changes that were not yet applied.
    slots_.assign(static_cast<std::size_t>(count_), Slot{});
  }
  Changed();
}

void MailHandOver::SetHeader(int index, const std::string& subject, const std::string& sender) {
  // Converting before locking keeps the UI thread from waiting on it.
  std::string subjectUtf8 = plat::Cp932ToUtf8(subject);
  std::string senderUtf8 = plat::Cp932ToUtf8(sender);
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (index < 0 || index >= count_) return;
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    slot.subject = std::move(subjectUtf8);
    slot.sender = std::move(senderUtf8);
    slot.headerChanged = true;
  }
  Changed();
}

void MailHandOver::SetChip(int index, int number) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (index < 0 || index >= count_) return;
    slots_[static_cast<std::size_t>(index)].chip = number;
    slots_[static_cast<std::size_t>(index)].chipChanged = true;
  }
  Changed();
}

void MailHandOver::Finish() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    finished_ = true;
  }
  Changed();
}

int MailHandOver::Count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return count_;
}

bool MailHandOver::Finished() const {
  std::lock_guard<std::mutex> hold(lock_);
  return finished_;
}

bool MailHandOver::Apply(std::span<IMailItem* const> items) {
  // Copy out under the lock, call the items outside it: an item may redraw at length.
  std::vector<std::pair<std::size_t, Slot>> changes;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Slots beyond the span keep their marks and are delivered once a longer span comes.
    for (std::size_t i = 0; i < slots_.size() && i < items.size(); ++i) {
      Slot& slot = slots_[i];
      if (!slot.headerChanged && !slot.chipChanged) continue;
      changes.emplace_back(i, slot);
      slot.headerChanged = slot.chipChanged = false;
    }
  }
  for (const auto& [index, slot] : changes) {
    IMailItem* item = items[index];
    if (!item) continue;
    if (slot.headerChanged) {
      item->SetCaption(slot.subject);
      item->SetSender(slot.sender);
    }
    if (slot.chipChanged) item->SetChip(slot.chip);
  }
  return !changes.empty();
}

}  // namespace home

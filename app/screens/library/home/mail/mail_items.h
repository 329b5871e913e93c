// The hand-over of fetched mail headers from the reader's worker to the home screen's mail
// items. The worker writes into a MailHandOver under its lock; the UI thread applies the
// changes to its items, so no item is ever touched by the worker.
#pragma once

#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace home {

// The caption a mail item shows until its header has arrived.
inline constexpr const char* kMailReceivingCaption = "受信中";

// What the home screen's mail item offers the reader; called on the UI thread only.
// Texts are UTF-8.
class IMailItem {
 public:
  virtual ~IMailItem() = default;
  virtual void SetCaption(const std::string& subject) = 0;
  virtual void SetSender(const std::string& sender) = 0;
  // Chip number before it is folded into 1 ... 12 by the item.
  virtual void SetChip(int number) = 0;
};

class MailHandOver {
 public:
  // `changed` runs on the worker after every change (the home screen posts itself a
  // message there, or polls Apply on its tick and passes nothing).
  explicit MailHandOver(std::function<void()> changed = {});

  // Worker side. Headers are CP932, as decoded.
  void SetCount(int count);
  void SetHeader(int index, const std::string& subject, const std::string& sender);
  void SetChip(int index, int number);
  void Finish();

  // UI side. The number of mail items to make: -1 until the messages have been counted,
  // 0 when there is no mail or the account could not be reached.
  int Count() const;
  bool Finished() const;
  // Applies the changes since the last call to items[index]; true when there was any.
  bool Apply(std::span<IMailItem* const> items);

 private:
  struct Slot {
    std::string subject, sender;
    int chip = 0;
    bool headerChanged = false, chipChanged = false;
  };
  void Changed();

  mutable std::mutex lock_;
  int count_ = -1;
  bool finished_ = false;
  std::vector<Slot> slots_;
  std::function<void()> changed_;
};

}  // namespace home

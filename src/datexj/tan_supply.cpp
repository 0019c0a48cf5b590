#include "datexj/tan_supply.h"

#include <algorithm>

#include "datexj/tan_file.h"
#include "datexj/tan_list.h"
#include "platform/responder.h"
#include "store/account.h"

namespace datexj {

namespace {

void Tell(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

}  // namespace

bool HasTansForTransfer(const store::Account& account) {
  return TanCount(account) >= kMinTansForTransfer;
}

void ShowNotEnoughTans(platform::WindowHandle owner) {
  platform::ShowMessageBox(kNotEnoughTansText, kNotEnoughTansCaption,
                           platform::BoxIcon::Exclamation, platform::BoxButtons::Ok, owner);
}

TakeResult TakeNextTan(const store::Account& account, TakenTan& taken, std::string* error) {
  TTanList list;
  switch (list.Open(account)) {
    case TTanList::OpenResult::kNoIdentity:
      return TakeResult::kNotEnough;
    case TTanList::OpenResult::kDamaged:
      Tell(error, "Die Transaktionsnummernliste " + list.FileName() +
                      " ist beschädigt: " + list.DamageText() + ".");
      return TakeResult::kDamaged;
    case TTanList::OpenResult::kOpened:
      break;
  }
  if (list.Count() < kMinTansForTransfer) return TakeResult::kNotEnough;
  const std::string first = list.Tans().front();
  list.Remove({0});
  std::string text;
  if (!list.Save(text)) {
    Tell(error, text);
    return TakeResult::kNotStored;
  }
  taken.tan = first;
  taken.position = 0;
  return TakeResult::kTaken;
}

bool GiveBackTan(const store::Account& account, const TakenTan& taken, std::string* error) {
  if (!IsTanText(taken.tan)) {
    Tell(error, std::string(kTanFormatText));
    return false;
  }
  TTanList list;
  switch (list.Open(account)) {
    case TTanList::OpenResult::kNoIdentity:
      Tell(error, std::string(kTanNoIdentityText));
      return false;
    case TTanList::OpenResult::kDamaged:
      Tell(error, "Die Transaktionsnummernliste " + list.FileName() +
                      " ist beschädigt: " + list.DamageText() + ".");
      return false;
    case TTanList::OpenResult::kOpened:
      break;
  }
  int index = 0;
  const TTanList::AddResult added = list.Add(taken.tan, index);
  if (added == TTanList::AddResult::kDuplicate) return true;
  if (added != TTanList::AddResult::kAdded) {
    Tell(error, std::string(kTanFormatText));
    return false;
  }
  list.Move(index, std::clamp(taken.position, 0, list.Count() - 1));
  std::string text;
  if (!list.Save(text)) {
    Tell(error, text);
    return false;
  }
  return true;
}

}  // namespace datexj

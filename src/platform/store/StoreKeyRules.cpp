/*
 * Answers questions about keys from what the setters have stored: merge directions and checks by
 * exact name, and checks by prefix. Judge finds the check for a key and runs it on the value;
 * Prefer puts that verdict before the key's merge direction when it picks one of two values.
 * Registering an exact name again replaces its earlier entry.
 */
#include "platform/store/StoreKeyRules.h"

#include <algorithm>

namespace fl {

void StoreKeyRules::SetMerge(const std::string& key, StoreMerge merge) { merges_[key] = merge; }

void StoreKeyRules::SetCheck(const std::string& key, Check check) { checks_[key] = std::move(check); }

void StoreKeyRules::SetCheckForPrefix(const std::string& prefix, Check check) {
  // Kept in order of registration, and Judge stops at the first match, so a narrower prefix must
  // be registered before a wider one that covers it.
  prefixChecks_.emplace_back(prefix, std::move(check));
}

StoreMerge StoreKeyRules::MergeFor(const std::string& key) const {
  const auto it = merges_.find(key);
  return it == merges_.end() ? StoreMerge::Replace : it->second;
}

StoreKeyRules::Verdict StoreKeyRules::Judge(const std::string& key, int value) const {
  const Check* check = nullptr;
  if (const auto it = checks_.find(key); it != checks_.end()) {
    check = &it->second;
  } else {
    for (const auto& [prefix, c] : prefixChecks_) {
      // The key must be longer than the prefix: the bare prefix is not a member of its family.
      if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0) {
        check = &c;
        break;
      }
    }
  }
  if (!check || !*check) return Verdict::Unknown;
  return (*check)(value) ? Verdict::Valid : Verdict::Invalid;
}

std::vector<std::string> StoreKeyRules::NamedKeys() const {
  std::vector<std::string> out;
  for (const auto& [key, check] : checks_) out.push_back(key);
  for (const auto& [key, merge] : merges_) {
    if (!checks_.count(key)) out.push_back(key);
  }
  return out;
}

int StoreKeyRules::Prefer(const std::string& key, int first, int second) const {
  const StoreMerge merge = MergeFor(key);
  if (merge == StoreMerge::Replace) return first;
  // A direction only weighs sane values: a damaged best time of 0 must not beat every real one.
  const bool firstBad = Judge(key, first) == Verdict::Invalid;
  const bool secondBad = Judge(key, second) == Verdict::Invalid;
  // With Down, values 0 and 5400 and a check that refuses 0, this gives 5400, where the minimum
  // would give 0. When both are invalid or neither is, the direction decides.
  if (firstBad != secondBad) return firstBad ? second : first;
  switch (merge) {
    case StoreMerge::Up:
      return std::max(first, second);
    case StoreMerge::Down:
      return std::min(first, second);
    case StoreMerge::Replace:
      break;
  }
  return first;
}

}  // namespace fl

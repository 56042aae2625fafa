#pragma once
// What the game knows about its own keys, handed to the store: which way a key may move when two
// copies of the game write it (so a stale copy never rolls progress back), and which values are
// sane (so a damaged file's rows are only carried over when they pass). The store itself knows no
// key names; the game registers them once, before the store opens.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fl {

// How a saved value combines with the one already in the file.
enum class StoreMerge {
  Replace,  // the save wins (most keys: settings, counters, choices)
  Up,       // the larger one wins (the highest open level, a best medal)
  Down,     // the smaller one wins (a best time)
};

class StoreKeyRules {
 public:
  using Check = std::function<bool(int)>;
  enum class Verdict { Valid, Invalid, Unknown };

  void SetMerge(const std::string& key, StoreMerge merge);
  void SetCheck(const std::string& key, Check check);
  // For families of keys such as one per banner slot.
  void SetCheckForPrefix(const std::string& prefix, Check check);

  StoreMerge MergeFor(const std::string& key) const;
  // Unknown: no check is registered for the key, so nothing vouches for its value.
  Verdict Judge(const std::string& key, int value) const;
  // The keys registered by name, for looking each one up in a damaged file.
  std::vector<std::string> NamedKeys() const;
  // Of two values read for one key, the one its merge rule prefers (the first for Replace). A
  // value its check finds invalid loses to a valid one whatever the direction.
  int Prefer(const std::string& key, int first, int second) const;

 private:
  std::map<std::string, StoreMerge> merges_;
  std::map<std::string, Check> checks_;
  std::vector<std::pair<std::string, Check>> prefixChecks_;
};

}  // namespace fl

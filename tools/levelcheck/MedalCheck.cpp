/*
 * Reads proof ride times from a JSON file and checks a level's medal times. CheckMedalTimes takes
 * the time of one level, if there is one, and tests the gold against it and the medals against
 * each other.
 */
#include "MedalCheck.h"

#include <filesystem>
#include <fstream>

namespace {

// Searches only the components of the tree's top node, and the first match wins.
const fl::Json* MedalComponent(const fl::Json& tree) {
  const auto it = tree.find("components");
  if (it == tree.end() || !it->is_array()) return nullptr;
  for (const fl::Json& c : *it)
    if (c.is_object() && c.value("type", std::string()) == "MedalTimes") return &c;
  return nullptr;
}

}  // namespace

// A missing file gives no value and no fault; an unreadable one gives no value and a fault. One
// bad entry discards the whole map.
std::optional<std::map<int, long long>> ReadProofTimes(const std::string& file,
                                                       std::vector<LevelFault>& faults) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::map<int, long long> out;
  try {
    std::ifstream in(file);
    const fl::Json j = fl::Json::parse(in);
    for (const auto& [key, value] : j.items()) {
      std::size_t used = 0;
      // stoi stops at the first character that is not part of the number, so "4a" yields 4 with
      // used at 1, and the length comparison refuses it.
      const int level = std::stoi(key, &used);
      if (used != key.size() || !value.is_number_integer() || value.get<long long>() <= 0)
        throw std::runtime_error("\"" + key + "\" is not a level number with a time in whole milliseconds");
      out[level] = value.get<long long>();
    }
  } catch (const std::exception& e) {
    faults.push_back({file, std::string("the proof times do not read: ") + e.what()});
    return std::nullopt;
  }
  return out;
}

std::vector<LevelFault> CheckMedalTimes(const fl::Json& tree, const std::string& rootPath,
                                        std::optional<long long> proofMs) {
  std::vector<LevelFault> faults;
  const fl::Json* medals = tree.is_object() ? MedalComponent(tree) : nullptr;
  if (!medals) {
    faults.push_back({rootPath, "no medal times (no MedalTimes on the level's root)"});
    return faults;
  }
  long long times[3] = {0, 0, 0};
  const char* names[3] = {"gold", "silver", "bronze"};
  // The first bad time ends the check, because the comparisons below need three valid numbers.
  for (int i = 0; i < 3; ++i) {
    const auto it = medals->find(names[i]);
    if (it == medals->end() || !it->is_number_integer() || it->get<long long>() <= 0) {
      faults.push_back({rootPath, std::string("the ") + names[i] +
                                      " time is not a positive whole number of milliseconds"});
      return faults;
    }
    times[i] = it->get<long long>();
  }
  auto ms = [](long long v) { return std::to_string(v) + " ms"; };
  // Equal times fail too: a proof ride of 30000 ms needs a gold time of at least 30001 ms.
  if (proofMs && times[0] <= *proofMs)
    faults.push_back({rootPath, "the gold time (" + ms(times[0]) + ") is not slower than the proof ride (" +
                                    ms(*proofMs) + ")"});
  // Times must rise strictly, so 30000, 35000, 35000 puts a fault on bronze.
  for (int i = 1; i < 3; ++i)
    if (times[i] <= times[i - 1])
      faults.push_back({rootPath, std::string("the ") + names[i] + " time (" + ms(times[i]) +
                                      ") is not slower than the " + names[i - 1] + " time (" +
                                      ms(times[i - 1]) + ")"});
  return faults;
}

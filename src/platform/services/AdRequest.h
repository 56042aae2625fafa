#pragma once
// What an ad load asks for: test devices, keywords, the player's birthday and gender, the
// child-directed tag and extras. Made with a Builder; a request built with no option set asks
// for any ad.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fl {

enum class AdGender { Unknown, Male, Female };

struct AdBirthday {
  int year = 0, month = 0, day = 0;
  friend bool operator==(const AdBirthday&, const AdBirthday&) = default;
};

class AdRequest {
  struct Options {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    std::optional<AdBirthday> birthday;
    std::optional<AdGender> gender;
    std::optional<bool> childDirected;
    std::map<std::string, std::string> extras;
  };

 public:
  // The test device id that stands for the desktop and emulators.
  static constexpr const char* kTestDeviceSimulator = "SIMULATOR";

  class Builder {
   public:
    Builder& AddTestDevice(std::string deviceId);
    Builder& AddKeyword(std::string keyword);
    Builder& SetBirthday(AdBirthday birthday);
    Builder& SetGender(AdGender gender);
    Builder& TagForChildDirectedTreatment(bool childDirected);
    Builder& AddExtra(std::string key, std::string value);
    AdRequest Build() const { return AdRequest(options_); }

   private:
    Options options_;
  };

  AdRequest() = default;

  const std::vector<std::string>& TestDevices() const { return options_.testDevices; }
  const std::vector<std::string>& Keywords() const { return options_.keywords; }
  const std::optional<AdBirthday>& Birthday() const { return options_.birthday; }
  const std::optional<AdGender>& Gender() const { return options_.gender; }
  const std::optional<bool>& ChildDirected() const { return options_.childDirected; }
  const std::map<std::string, std::string>& Extras() const { return options_.extras; }
  // True when any option was set.
  bool HasOptions() const;

 private:
  explicit AdRequest(Options options) : options_(std::move(options)) {}
  Options options_;
};

}  // namespace fl

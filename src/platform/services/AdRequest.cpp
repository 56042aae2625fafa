/*
 * Chainable setters gather options inside the builder, and a separate test tells whether a request
 * carries any. Build copies what has been gathered, so a builder can be changed further without
 * touching requests already made from it.
 */
#include "platform/services/AdRequest.h"

namespace fl {

AdRequest::Builder& AdRequest::Builder::AddTestDevice(std::string deviceId) {
  options_.testDevices.push_back(std::move(deviceId));
  return *this;
}
AdRequest::Builder& AdRequest::Builder::AddKeyword(std::string keyword) {
  options_.keywords.push_back(std::move(keyword));
  return *this;
}
AdRequest::Builder& AdRequest::Builder::SetBirthday(AdBirthday birthday) {
  options_.birthday = birthday;
  return *this;
}
AdRequest::Builder& AdRequest::Builder::SetGender(AdGender gender) {
  options_.gender = gender;
  return *this;
}
AdRequest::Builder& AdRequest::Builder::TagForChildDirectedTreatment(bool childDirected) {
  options_.childDirected = childDirected;
  return *this;
}
AdRequest::Builder& AdRequest::Builder::AddExtra(std::string key, std::string value) {
  // A repeated key replaces the earlier value, while test devices and keywords keep duplicates.
  options_.extras[std::move(key)] = std::move(value);
  return *this;
}

// The optionals are tested for presence, not value: a child-directed tag of false or a gender of
// Unknown still counts as an option.
bool AdRequest::HasOptions() const {
  const Options& o = options_;
  return !o.testDevices.empty() || !o.keywords.empty() || o.birthday || o.gender || o.childDirected ||
         !o.extras.empty();
}

}  // namespace fl

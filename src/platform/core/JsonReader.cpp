/*
 * Parses JSON into a shared, read-only document and hands out nodes that each pair a share of it
 * with a pointer to one value inside. A failed parse still makes a document, which carries the
 * reason, but its node has a null value pointer. The readers test the kind of value before
 * touching it, so a wrong kind or a missing entry comes back as an absent node or an empty result
 * instead of an exception from the library.
 */
#include "platform/core/JsonReader.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/DataFile.h"

namespace fl {

// An empty error is the only mark of success, so each failure path must set a text.
struct JsonNode::Document {
  nlohmann::json root;
  std::string error;
};

namespace {

// ParseError() returns a reference, so a node without a document needs a string that outlives the
// call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

JsonNode JsonNode::Parse(std::string_view text, std::size_t maxBytes) {
  auto doc = std::make_shared<Document>();
  // The cheap size test comes first, so oversized text is never scanned.
  if (text.size() > maxBytes) {
    doc->error = "document larger than " + std::to_string(maxBytes) + " bytes";
    return JsonNode(std::move(doc), nullptr);
  }
  // Checked before parsing: the parsed tree is copied and destroyed recursively elsewhere, so a
  // deep document must never become a tree at all.
  if (DataFile::JsonDepth(text, kMaxDepth) > kMaxDepth) {
    doc->error = "document nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return JsonNode(std::move(doc), nullptr);
  }
  // The parser takes a NUL byte for the end of the text and would quietly accept whatever valid
  // document came before it; JSON never holds a raw NUL, so such text is simply invalid.
  if (text.find('\0') != std::string_view::npos) {
    doc->error = "document holds a NUL byte";
    return JsonNode(std::move(doc), nullptr);
  }
  try {
    doc->root = nlohmann::json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    doc->root = nlohmann::json();
    doc->error = e.what();
    // Without a text here, IsValid() would take the failed parse for a good one.
    if (doc->error.empty()) doc->error = "invalid JSON";
    return JsonNode(std::move(doc), nullptr);
  }
  // Taken before the move: inside the constructor call, doc could already be empty when its root
  // was read.
  const nlohmann::json* root = &doc->root;
  return JsonNode(std::move(doc), root);
}

JsonNode JsonNode::ObjectWithArray(std::string_view key, const std::vector<JsonNode>& elements) {
  auto doc = std::make_shared<Document>();
  // Made an array explicitly, so that no elements give {key: []} and not {key: null}.
  nlohmann::json array = nlohmann::json::array();
  for (const JsonNode& e : elements)
    if (e.value_ != nullptr) array.push_back(*e.value_);
  doc->root = nlohmann::json::object();
  doc->root[std::string(key)] = std::move(array);
  const nlohmann::json* root = &doc->root;
  return JsonNode(std::move(doc), root);
}

bool JsonNode::IsValid() const { return doc_ != nullptr && doc_->error.empty(); }

const std::string& JsonNode::ParseError() const { return doc_ ? doc_->error : EmptyText(); }

bool JsonNode::IsNull() const { return value_ != nullptr && value_->is_null(); }
bool JsonNode::IsArray() const { return value_ != nullptr && value_->is_array(); }
bool JsonNode::IsObject() const { return value_ != nullptr && value_->is_object(); }
bool JsonNode::IsString() const { return value_ != nullptr && value_->is_string(); }
bool JsonNode::IsNumber() const { return value_ != nullptr && value_->is_number(); }

std::size_t JsonNode::Count() const { return IsArray() ? value_->size() : 0; }

JsonNode JsonNode::operator[](std::string_view key) const {
  // The absent node keeps the document, so IsValid() and ParseError() still answer for it.
  if (!IsObject()) return JsonNode(doc_, nullptr);
  // Searched in the underlying map, because the library's const operator[] requires the key to
  // exist.
  const auto& members = value_->get_ref<const nlohmann::json::object_t&>();
  const auto it = members.find(key);
  return JsonNode(doc_, it == members.end() ? nullptr : &it->second);
}

JsonNode JsonNode::operator[](std::size_t index) const {
  if (!IsArray() || index >= value_->size()) return JsonNode(doc_, nullptr);
  return JsonNode(doc_, &(*value_)[index]);
}

JsonNode::Iterator JsonNode::begin() const { return Iterator(*this, 0); }
// Count() is 0 for anything but an array, so begin and end are then equal and a loop runs zero
// times.
JsonNode::Iterator JsonNode::end() const { return Iterator(*this, Count()); }

std::optional<std::string> JsonNode::AsString() const {
  if (!IsString()) return std::nullopt;
  return value_->get_ref<const std::string&>();
}

std::optional<long long> JsonNode::AsInt() const {
  if (value_ == nullptr) return std::nullopt;
  // is_number_integer() is true for unsigned values too. They are kept out here because they need
  // the range check below: -3 is parsed as signed, 3 as unsigned.
  if (value_->is_number_integer() && !value_->is_number_unsigned()) {
    return value_->get<nlohmann::json::number_integer_t>();
  }
  if (value_->is_number_unsigned()) {
    const auto u = value_->get<nlohmann::json::number_unsigned_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return std::nullopt;
    return static_cast<long long>(u);
  }
  if (value_->is_number_float()) {
    const double d = value_->get<double>();
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // Casting a double outside the target range is undefined, so the range is tested first. The
    // lower bound is inclusive: -2^63 fits, 2^63 does not.
    if (!std::isfinite(d) || d != std::trunc(d) || d >= kLimit || d < -kLimit) return std::nullopt;
    return static_cast<long long>(d);
  }
  return std::nullopt;
}

std::optional<double> JsonNode::AsNumber() const {
  if (!IsNumber()) return std::nullopt;
  // Integers beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
  return value_->get<double>();
}

}  // namespace fl

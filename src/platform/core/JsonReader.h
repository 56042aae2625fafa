#pragma once
// The engine's JSON reader, made for documents that come from outside (the promotion feed): a
// node is a small value that shares its parsed document, so it can be copied, kept in a field and
// outlive the text it came from. Nothing in it throws. A member or position that is not there
// reads as an absent node, and reading an absent node gives absent nodes and empty results, so a
// chain like root["slots"][3]["imgurl"].AsString() is always safe to write.

#include <cstddef>
#include <iterator>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fl {

class JsonNode {
 public:
  // Deepest nesting of arrays and objects accepted. Real feeds are four levels deep; the limit
  // keeps a hostile document from costing stack or memory in the parser.
  static constexpr std::size_t kMaxDepth = 256;
  static constexpr std::size_t kDefaultMaxBytes = 4 * 1024 * 1024;

  class Iterator;

  // An absent node that belongs to no document (IsValid() is false).
  JsonNode() = default;

  // Parses a whole document. Text longer than maxBytes, nested deeper than kMaxDepth or not valid
  // JSON gives a node with IsValid() false, IsAbsent() true and the reason in ParseError().
  static JsonNode Parse(std::string_view text, std::size_t maxBytes = kDefaultMaxBytes);

  // A new document {key: [elements...]} holding copies of the given nodes (absent ones are left
  // out), for keeping a feed rearranged (the main banners keep their entries reversed).
  static JsonNode ObjectWithArray(std::string_view key, const std::vector<JsonNode>& elements);

  // Whether the document this node belongs to was parsed; true also for absent members of it.
  bool IsValid() const;
  const std::string& ParseError() const;

  // No value here: a missing member or position, anything read from an absent node, or a failed
  // parse. A JSON null is present, so it is not absent.
  bool IsAbsent() const { return value_ == nullptr; }
  bool IsNull() const;
  bool IsArray() const;
  bool IsObject() const;
  bool IsString() const;
  bool IsNumber() const;

  // Number of elements of an array; 0 for anything else.
  std::size_t Count() const;

  // A member of an object; absent when this is not an object or has no such member.
  JsonNode operator[](std::string_view key) const;
  // An element of an array; absent when this is not an array or the position is past its end.
  JsonNode operator[](std::size_t index) const;

  // The elements of an array in order; nothing for anything else.
  // Iterators hold their own copy of the node, so they stay valid on their own.
  Iterator begin() const;
  Iterator end() const;

  // The text of a string. Other kinds are not converted: a number where text is expected is a
  // broken entry, not the text of its digits.
  std::optional<std::string> AsString() const;
  // A number that is a whole value representable as a 64-bit signed integer (3 and 3.0 both
  // read as 3; 3.5, 1e300 and strings read as none).
  std::optional<long long> AsInt() const;
  // Any number as a double.
  std::optional<double> AsNumber() const;

 private:
  struct Document;

  JsonNode(std::shared_ptr<const Document> doc, const nlohmann::json* value)
      : doc_(std::move(doc)), value_(value) {}

  // value_ points into *doc_, which is never changed after parsing, so it lives exactly as long
  // as some node holds the document.
  std::shared_ptr<const Document> doc_;
  const nlohmann::json* value_ = nullptr;
};

class JsonNode::Iterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = JsonNode;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = JsonNode;

  Iterator() = default;
  JsonNode operator*() const { return array_[index_]; }
  Iterator& operator++() {
    ++index_;
    return *this;
  }
  Iterator operator++(int) {
    Iterator before = *this;
    ++index_;
    return before;
  }
  bool operator==(const Iterator& other) const {
    return array_.value_ == other.array_.value_ && index_ == other.index_;
  }

 private:
  friend class JsonNode;
  Iterator(JsonNode array, std::size_t index) : array_(std::move(array)), index_(index) {}
  JsonNode array_;
  std::size_t index_ = 0;
};

}  // namespace fl

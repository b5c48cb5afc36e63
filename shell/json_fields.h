// Hand-made JSON for stored records: exact number forms, a strict cursor, and a typed writer and reader
// driven by each record's field map.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/date_time.h"

// ---- Number and string forms ----

inline void AppendJsonInt(std::string& out, int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}
// Shortest round-trip digits of the value's own precision, in plain notation ("400.0", "0.0001",
// "107.00000524520874") unless, with the value written as n digits d.ddd x 10^e, e >= max(n, P) or e < -4,
// where P is 15 for double and 7 for float; then "d.dddE+XX" with a signed exponent of at least two digits
// ("1E+15", "1.0000000000000002E+30", "1E-05"). A whole number in plain notation ends in ".0". NaN and
// infinities are written as "0.0" so that the text stays JSON.
void AppendJsonDouble(std::string& out, double value);
void AppendJsonFloat(std::string& out, float value);
// A quoted JSON string: '"', '\\' and control characters escaped (\b \f \n \r \t, else \u00xx), as are
// U+0085, U+2028 and U+2029; other text is kept as UTF-8, with invalid bytes replaced by U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

// Parses a JSON number token to the type's own precision; beyond its range gives infinity or zero.
double ParseJsonDouble(std::string_view token);
float ParseJsonFloat(std::string_view token);

// ---- Field maps ----

// Specialised per record: a static Visit(record, visitor) calling visitor("Key", record.Field) for each
// stored field in text order. The record may be const (writing) or not (reading).
template <class R>
struct JsonFieldMap {};

template <class R>
concept JsonRecord = requires(R& r, void (*v)(std::string_view, int&)) {
  JsonFieldMap<R>::Visit(r, v);
};

// ---- Writing ----

// Writes records as one-line objects: keys in field-map order, enumerations as integers, date-times as
// ISO-8601 text. Self (CRTP) adds operator() overloads for the field types only its records have.
template <class Self>
class JsonFieldWriter {
 public:
  explicit JsonFieldWriter(std::string& out) : out_(out) {}

  template <JsonRecord R>
  void WriteRecord(const R& record) {
    BeginObject();
    JsonFieldMap<R>::Visit(record, AsSelf());
    EndObject();
  }

  void operator()(std::string_view name, int value) {
    Key(name);
    AppendJsonInt(out_, value);
  }
  void operator()(std::string_view name, bool value) {
    Key(name);
    WriteBool(value);
  }
  void operator()(std::string_view name, double value) {
    Key(name);
    AppendJsonDouble(out_, value);
  }
  void operator()(std::string_view name, float value) {
    Key(name);
    AppendJsonFloat(out_, value);
  }
  void operator()(std::string_view name, const DateTime& value) {
    Key(name);
    out_ += '"';
    out_ += value.ToIso8601();
    out_ += '"';
  }
  template <class E>
  requires std::is_enum_v<E>
  void operator()(std::string_view name, E value) { (*this)(name, static_cast<int>(value)); }
  // Arrays of int or bool.
  template <class T, size_t N>
  void operator()(std::string_view name, const std::array<T, N>& values) {
    Key(name);
    out_ += '[';
    for (size_t i = 0; i < N; ++i) {
      if (i > 0) out_ += ',';
      if constexpr (std::is_same_v<T, bool>) {
        WriteBool(values[i]);
      } else {
        AppendJsonInt(out_, values[i]);
      }
    }
    out_ += ']';
  }
  template <JsonRecord R>
  void operator()(std::string_view name, const R& record) {
    Key(name);
    WriteRecord(record);
  }

 protected:
  // A key and its colon, after a comma unless it is the first of its object.
  void Key(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += name;
    out_ += "\":";
  }
  void BeginObject() {
    out_ += '{';
    first_ = true;
  }
  void EndObject() {
    out_ += '}';
    first_ = false;
  }
  void WriteBool(bool value) { out_ += value ? "true" : "false"; }

  std::string& out_;

 private:
  Self& AsSelf() { return static_cast<Self&>(*this); }

  bool first_ = true;
};

// ---- Reading ----

// Thrown by the cursor and the reader; the reader's caller turns it into an error text.
struct JsonReadError {
  std::string path;  // innermost key first while unwinding, then joined
  std::string message;

  // Prefixes a key ("Gold") or an index ("[3]") as the error unwinds through it.
  void Within(std::string_view name);
  // "path: message", or the bare message at the top level.
  std::string Text() const { return path.empty() ? message : path + ": " + message; }
};

// Walks JSON text by hand, refusing anything outside the grammar and nesting deeper than 64 levels.
class JsonCursor {
 public:
  explicit JsonCursor(std::string_view text) : text_(text) {}

  [[noreturn]] void SyntaxError(std::string_view what) const;
  // What stands here is a value of another type, or no value at all (a syntax error).
  [[noreturn]] void TypeError(std::string_view expected);

  void SkipSpace() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++pos_;
    }
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  bool TakeLiteral(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  bool TakeNull() { return Peek() == 'n' && TakeLiteral("null"); }

  // Calls onKey(key) for each member; onKey must consume exactly one value.
  template <class F>
  void ForEachMember(F&& onKey) {
    Enter('{');
    SkipSpace();
    if (Peek() == '}') {
      Leave();
      return;
    }
    std::string keyBuffer;
    while (true) {
      SkipSpace();
      if (Peek() != '"') SyntaxError("expected a key");
      const std::string_view key = ReadStringView(keyBuffer);
      SkipSpace();
      if (Peek() != ':') SyntaxError("expected ':'");
      ++pos_;
      SkipSpace();
      onKey(key);
      SkipSpace();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() != '}') SyntaxError("expected ',' or '}'");
      Leave();
      return;
    }
  }

  // Calls onElement(index) for each element; onElement must consume exactly one value.
  template <class F>
  void ForEachElement(F&& onElement) {
    Enter('[');
    SkipSpace();
    if (Peek() == ']') {
      Leave();
      return;
    }
    for (size_t index = 0;; ++index) {
      SkipSpace();
      onElement(index);
      SkipSpace();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() != ']') SyntaxError("expected ',' or ']'");
      Leave();
      return;
    }
  }

  void SkipValue();
  // The text of one JSON number, checked against the grammar.
  std::string_view NumberToken();
  bool AtNumber() const {
    const char c = Peek();
    return c == '-' || (c >= '0' && c <= '9');
  }
  // A string value; the view points into the text when it has no escapes, else into `buffer`.
  std::string_view ReadStringView(std::string& buffer);

 private:
  void Enter(char open);
  void Leave() {
    --depth_;
    ++pos_;
  }
  uint32_t ReadHex4();
  uint32_t ReadEscapedCodePoint();
  std::string KindHere() const;

  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;
};

// Reads records into their fields: missing keys keep the field's value, unknown keys are skipped, and a
// value of the wrong type throws JsonReadError naming its key path. Integer fields take only integer
// numbers (3.0 is refused); double and float fields take any number, parsed straight to their own
// precision. Shape fixes (arrays padded or cut, null lists and records kept) are appended to `repairs`.
// Self (CRTP) adds Read overloads for the field types only its records have.
template <class Self>
class JsonFieldReader {
 public:
  JsonFieldReader(JsonCursor& in, std::vector<std::string>& repairs) : in_(in), repairs_(repairs) {}

  template <JsonRecord R>
  void ReadRecord(R& record) {
    if (in_.Peek() != '{') in_.TypeError("an object");
    in_.ForEachMember([&](std::string_view key) {
      FieldMatch match{AsSelf(), key};
      JsonFieldMap<R>::Visit(record, match);
      if (!match.found) in_.SkipValue();
    });
  }

  void Read(std::string_view, int& field) {
    if (!in_.AtNumber()) in_.TypeError("an integer");
    const std::string_view token = in_.NumberToken();
    if (token.find_first_of(".eE") != std::string_view::npos) {
      throw JsonReadError{{}, "expected an integer, found " + std::string(token)};
    }
    const auto result = std::from_chars(token.data(), token.data() + token.size(), field);
    if (result.ec != std::errc())
      throw JsonReadError{{}, std::string(token) + " is out of the integer range"};
  }
  template <class E>
  requires std::is_enum_v<E>
  void Read(std::string_view name, E& field) {
    int value = 0;
    Read(name, value);
    field = static_cast<E>(value);
  }
  void Read(std::string_view, bool& field) {
    if (in_.TakeLiteral("true")) {
      field = true;
    } else if (in_.TakeLiteral("false")) {
      field = false;
    } else {
      in_.TypeError("true or false");
    }
  }
  void Read(std::string_view, double& field) {
    if (!in_.AtNumber()) in_.TypeError("a number");
    field = ParseJsonDouble(in_.NumberToken());
  }
  void Read(std::string_view, float& field) {
    if (!in_.AtNumber()) in_.TypeError("a number");
    field = ParseJsonFloat(in_.NumberToken());
  }
  void Read(std::string_view, DateTime& field) {
    if (in_.Peek() != '"') in_.TypeError("a date-time text");
    std::string buffer;
    const std::string_view text = in_.ReadStringView(buffer);
    const std::optional<DateTime> value = DateTime::ParseIso8601(text);
    if (!value) throw JsonReadError{{}, "not a date-time: \"" + std::string(text) + "\""};
    field = *value;
  }
  template <class T, size_t N>
  void Read(std::string_view name, std::array<T, N>& values) {
    if (KeptOnNull(name)) return;
    if (in_.Peek() != '[') in_.TypeError("an array");
    size_t count = 0;
    in_.ForEachElement([&](size_t index) {
      T value{};
      try {
        AsSelf().Read(name, value);
      } catch (JsonReadError& error) {
        error.Within("[" + std::to_string(index) + "]");
        throw;
      }
      if (index < N) values[index] = value;
      count = index + 1;
    });
    // Entries past the text keep the values they had.
    if (count < N) {
      repairs_.push_back(std::string(name) + " had " + std::to_string(count) + " entries, padded to " +
                         std::to_string(N));
    } else if (count > N) {
      repairs_.push_back(std::string(name) + " had " + std::to_string(count) + " entries, cut to " +
                         std::to_string(N));
    }
  }
  template <JsonRecord R>
  void Read(std::string_view name, R& record) {
    if (KeptOnNull(name)) return;
    ReadRecord(record);
  }

 protected:
  // A field-map visitor that reads the one field named `key`, adding the key to the path of an error.
  struct FieldMatch {
    Self& reader;
    std::string_view key;
    bool found = false;

    template <class T>
    void operator()(std::string_view name, T& field) {
      if (found || name != key) return;
      found = true;
      try {
        reader.Read(name, field);
      } catch (JsonReadError& error) {
        error.Within(name);
        throw;
      }
    }
  };

  // A null list or record keeps the value it had: there is no null in the record to take it.
  bool KeptOnNull(std::string_view name) {
    if (!in_.TakeNull()) return false;
    repairs_.push_back(std::string(name) + " was null, kept its initial value");
    return true;
  }

  JsonCursor& in_;
  std::vector<std::string>& repairs_;

 private:
  Self& AsSelf() { return static_cast<Self&>(*this); }
};

// Hand-made JSON for stored records: number and string forms, and the cursor that walks the text.
#include "shell/json_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Writes JSON numbers and strings by hand and reads JSON text through a cursor that holds a
// position and a nesting depth. Doubles and floats share one digit formatter, and strings have
// their UTF-8 checked while they are escaped. On the reading side each step peeks at the next
// character, picks a branch and moves the position past what it took. Bad text ends the read with
// a JsonReadError, and Enter refuses containers nested deeper than the limit here.
constexpr int kMaxDepth = 64;

// `plainDigits` is the digit count up to which a large whole number stays in plain notation.
template <class F>
void AppendGeneral(std::string& out, F value, int plainDigits) {
  // JSON has no form for NaN or infinity, so both are stored as zero.
  if (!std::isfinite(value)) {
    out += "0.0";
    return;
  }
  char buffer[64];
  // Without a precision, to_chars gives the fewest digits that read back to the same F. A float
  // 0.1 therefore gives 1e-01, not the long tail it would show as a double.
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const char* p = buffer;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  char digits[32];
  int n = 0;
  for (; *p != 'e'; ++p) {
    // Dropping the point leaves bare digits: 1.25e+02 becomes "125" with n = 3 and exponent 2.
    if (*p != '.') digits[n++] = *p;
  }
  ++p;
  const bool negativeExponent = *p == '-';
  int exponent = 0;
  // from_chars rejects a leading '+', so the sign is stepped over here and applied by hand.
  std::from_chars(p + 1, end, exponent);
  if (negativeExponent) exponent = -exponent;

  const int scale = exponent + 1;  // digits before the decimal point
  // For doubles 1e14 has scale 15 and stays plain, while 1e15 has scale 16 and becomes 1E+15. At
  // the small end 0.0001 (scale -3) stays plain and 0.00001 becomes 1E-05. Taking the maximum with
  // n keeps a number plain when all its whole digits are significant.
  if (scale > std::max(n, plainDigits) || scale < -3) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits + 1, static_cast<size_t>(n - 1));
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    AppendJsonInt(out, magnitude);
  } else if (scale <= 0) {
    // 0.05 has digit "5" and scale -1, so one zero goes between the point and the digit.
    out += "0.";
    out.append(static_cast<size_t>(-scale), '0');
    out.append(digits, static_cast<size_t>(n));
  } else if (scale < n) {
    out.append(digits, static_cast<size_t>(scale));
    out += '.';
    out.append(digits + scale, static_cast<size_t>(n - scale));
  } else {
    out.append(digits, static_cast<size_t>(n));
    // 1200 has digits "12" and scale 4, giving "12", "00" and ".0". Zero comes through here too,
    // as "0.0".
    out.append(static_cast<size_t>(scale - n), '0');
    out += ".0";
  }
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  uint32_t code = 0;
  // 0xC0 and 0xC1 could only start overlong two-byte forms. Leaving them out here is why the
  // overlong test below covers just lengths 3 and 4.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i + k) & 0x3Fu);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Exact to F; out-of-range values become infinity or zero as strtod gives them.
template <class F>
F ParseFloating(std::string_view token) {
  F value{};
  // from_chars ignores the locale, so the decimal point is a dot everywhere. It leaves the value
  // untouched when out of range, hence the second parse, on a copy because strtod needs a
  // terminating null.
  const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    const std::string copy(token);
    if constexpr (std::is_same_v<F, float>) {
      value = std::strtof(copy.c_str(), nullptr);
    } else {
      value = std::strtod(copy.c_str(), nullptr);
    }
  }
  return value;
}

// Packs the code into one to four UTF-8 bytes, six bits per trailing byte: 0x20AC becomes E2 82
// AC.
void AppendCodePoint(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

// Whole doubles of up to 15 digits are written without an exponent.
void AppendJsonDouble(std::string& out, double value) {
  AppendGeneral(out, value, 15);
}

void AppendJsonFloat(std::string& out, float value) {
  AppendGeneral(out, value, 7);
}

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      // A bad byte becomes U+FFFD and only that byte is passed, so valid text right after it
      // survives.
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    const std::string_view sequence = text.substr(i, length);
    // These three code points count as line breaks in Unicode; escaping them keeps the output on
    // one line.
    if (sequence == "\xC2\x85") {
      out += "\\u0085";
    } else if (sequence == "\xE2\x80\xA8") {
      out += "\\u2028";
    } else if (sequence == "\xE2\x80\xA9") {
      out += "\\u2029";
    } else {
      out += sequence;
    }
    i += length;
  }
  out += '"';
}

double ParseJsonDouble(std::string_view token) {
  return ParseFloating<double>(token);
}

float ParseJsonFloat(std::string_view token) {
  return ParseFloating<float>(token);
}

// Puts an outer name in front of the path, so names are added from the innermost outwards. "items"
// before "[2]" gives "items[2]", and "player" before "name" gives "player.name".
void JsonReadError::Within(std::string_view name) {
  if (path.empty() || path.front() == '[') {
    path.insert(0, name);
  } else {
    path.insert(0, std::string(name) + ".");
  }
}

void JsonCursor::SyntaxError(std::string_view what) const {
  throw JsonReadError{{}, "not JSON at offset " + std::to_string(pos_) + ": " + std::string(what)};
}

// Skipping the value first lets malformed text surface as a syntax error instead of a type
// mismatch. The position then goes back so that KindHere looks at the value's first character.
void JsonCursor::TypeError(std::string_view expected) {
  const size_t start = pos_;
  SkipValue();
  pos_ = start;
  throw JsonReadError{{}, "expected " + std::string(expected) + ", found " + KindHere()};
}

// Passes one whole value, checking its syntax on the way, and recurses for objects and arrays.
void JsonCursor::SkipValue() {
  switch (Peek()) {
    case '{':
      ForEachMember([&](std::string_view) { SkipValue(); });
      return;
    case '[':
      ForEachElement([&](size_t) { SkipValue(); });
      return;
    case '"': {
      std::string scratch;
      ReadStringView(scratch);
      return;
    }
    default:
      if (TakeLiteral("true") || TakeLiteral("false") || TakeLiteral("null")) return;
      NumberToken();
  }
}

// Returns a view into the text, unconverted. After a leading 0 no further whole digits are taken,
// so "012" yields "0" and leaves "12" to the caller.
std::string_view JsonCursor::NumberToken() {
  const size_t start = pos_;
  const auto digit = [&] { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; };
  const auto digits = [&] {
    if (!digit()) SyntaxError("expected a digit");
    while (digit()) ++pos_;
  };
  if (Peek() == '-') ++pos_;
  if (Peek() == '0') {
    ++pos_;
  } else if (digit()) {
    digits();
  } else {
    // Steps back over a minus sign so that the error gives the offset where the value starts.
    pos_ = start;
    SyntaxError("expected a value");
  }
  if (Peek() == '.') {
    ++pos_;
    digits();
  }
  if (Peek() == 'e' || Peek() == 'E') {
    ++pos_;
    if (Peek() == '+' || Peek() == '-') ++pos_;
    digits();
  }
  return text_.substr(start, pos_ - start);
}

// The result views the source text when there are no escapes, and otherwise the buffer. It must be
// used before the buffer changes.
std::string_view JsonCursor::ReadStringView(std::string& buffer) {
  ++pos_;  // the opening quote
  const size_t start = pos_;
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '"') return text_.substr(start, pos_++ - start);
    if (c == '\\') break;
    if (static_cast<unsigned char>(c) < 0x20) SyntaxError("control character in a string");
    ++pos_;
  }
  // At the first escape the clean part read so far is copied, and decoding goes on into the
  // buffer.
  buffer.assign(text_.substr(start, pos_ - start));
  while (true) {
    if (pos_ >= text_.size()) SyntaxError("unterminated string");
    const char c = text_[pos_++];
    if (c == '"') return buffer;
    if (static_cast<unsigned char>(c) < 0x20) SyntaxError("control character in a string");
    if (c != '\\') {
      buffer += c;
      continue;
    }
    if (pos_ >= text_.size()) SyntaxError("unterminated string");
    switch (text_[pos_++]) {
      case '"':
        buffer += '"';
        break;
      case '\\':
        buffer += '\\';
        break;
      case '/':
        buffer += '/';
        break;
      case 'b':
        buffer += '\b';
        break;
      case 'f':
        buffer += '\f';
        break;
      case 'n':
        buffer += '\n';
        break;
      case 'r':
        buffer += '\r';
        break;
      case 't':
        buffer += '\t';
        break;
      case 'u':
        AppendCodePoint(buffer, ReadEscapedCodePoint());
        break;
      default:
        SyntaxError("bad escape");
    }
  }
}

// The depth is checked before the bracket is consumed; the 65th open level fails.
void JsonCursor::Enter(char open) {
  if (Peek() != open) SyntaxError(open == '{' ? "expected '{'" : "expected '['");
  if (++depth_ > kMaxDepth) SyntaxError("nested too deeply");
  ++pos_;
}

uint32_t JsonCursor::ReadHex4() {
  if (pos_ + 4 > text_.size()) SyntaxError("bad \\u escape");
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = text_[pos_++];
    value <<= 4;
    if (c >= '0' && c <= '9') {
      value |= static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      value |= static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      value |= static_cast<uint32_t>(c - 'A' + 10);
    } else {
      SyntaxError("bad \\u escape");
    }
  }
  return value;
}

// After "\u"; a lone surrogate becomes U+FFFD.
uint32_t JsonCursor::ReadEscapedCodePoint() {
  const uint32_t first = ReadHex4();
  if (first < 0xD800 || first > 0xDFFF) return first;
  if (first <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
    const size_t back = pos_;
    pos_ += 2;
    const uint32_t second = ReadHex4();
    if (second >= 0xDC00 && second <= 0xDFFF) {
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    }
    // The second escape was no low surrogate, so it is left to be decoded on its own.
    pos_ = back;
  }
  return 0xFFFD;
}

// Judges by the first character alone, so any 't' or 'f' counts as a boolean.
std::string JsonCursor::KindHere() const {
  switch (Peek()) {
    case '{':
      return "an object";
    case '[':
      return "an array";
    case '"':
      return "a string";
    case 't':
    case 'f':
      return "a boolean";
    case 'n':
      return "null";
    case '\0':
      return "the end of the text";
    default:
      return AtNumber() ? "a number" : "'" + std::string(1, Peek()) + "'";
  }
}

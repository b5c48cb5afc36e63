// Strict reading of a balance document's JSON text into its record.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Why a document was refused, naming the field ("Firerates[3]: a number is expected, not a string").
class DocumentRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses `text` into `out`, which should hold the record's initial values. Keys map to fields of the same
// name; a missing key leaves the field as it is; unknown keys are ignored. Invalid JSON, a value of the
// wrong type (a string for a number, a fraction for a whole number, a number beyond the field's range, an
// enumeration value it does not have) throws DocumentRefused. Defined for every document record and for
// the lists of records that documents hold.
template <class T>
void ReadDocument(std::string_view text, T& out);

// The single values: a JSON boolean (0 and 1 are accepted too) and a JSON number.
bool ReadBoolValue(std::string_view text);
float ReadFloatValue(std::string_view text);

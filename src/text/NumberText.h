// Conversions between numbers and decimal or hexadecimal text. They never fail:
// text that does not start with a number gives 0.
#pragma once

#include <cstdint>
#include <string>

// Decimal text; "-" in front of negative values.
std::string IntToText(int64_t value);
// Decimal text of an unsigned value (the whole 64-bit range).
std::string UIntToText(uint64_t value);

// Upper-case hexadecimal, built a byte (two digits) at a time. With digits not 0
// the text is padded with "0" in front to at least that length; with digits 0
// leading zeros are removed ("A" for 10, "0" for 0).
std::string HexText(int digits, uint64_t value);

// Base 16 reads hexadecimal, any other base decimal. "0x" (lower-case x) and a
// leading "#" switch to hexadecimal whatever the base. Leading spaces are skipped;
// a "-" at the very start makes the result negative and any other "-" is passed over.
int64_t TextToInt(const std::string& text, int base);
// Decimal unless the text starts with "0x" or "#"; here a "-" anywhere but at the
// very start ends the number.
int64_t TextToInt(const std::string& text);

// Reads [spaces][-]digits[.digits][e[+|-]digits]; spaces are passed over, every
// "-" before the exponent flips the sign, further points are ignored and any other
// byte ends the number. The exponent is a power of ten.
double TextToReal(const std::string& text);

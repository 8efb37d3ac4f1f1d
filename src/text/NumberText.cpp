/*
 * Turns integers into decimal or hexadecimal text and reads integers and reals back from text,
 * without ever failing. UIntToText does the digit work for IntToText. ParseInt serves both
 * TextToInt forms, which differ only in how a stray "-" and a non-digit first byte are treated.
 * Parsing stops at the first byte that cannot belong to the number, so trailing text is ignored.
 */
#include "text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Shared by both TextToInt forms. Arithmetic is done unsigned so that overlong
// numbers wrap instead of overflowing.
int64_t ParseInt(const std::string& text, int base, bool baseForm)
{
    size_t pos = 0;
    bool hex = base == 16;
    // The prefixes are recognised only at index 0, before spaces are skipped: "0x1F" reads 31 even
    // with base 10, while " 0x1F" with base 10 reads 0.
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x')
    {
        hex = true;
        pos = 2;
    }
    else if (!text.empty() && text[0] == '#')
    {
        hex = true;
        pos = 1;
    }
    while (pos < text.size() && text[pos] == ' ')
        ++pos;

    // This returns 0 early for a first byte that cannot start the number; the loops below would
    // also stop on that byte with value 0.
    if (baseForm && pos < text.size() && !IsDigit(text[pos]) && text[pos] != '-')
    {
        if (!hex || HexDigitValue(text[pos]) < 0)
            return 0;
    }

    uint64_t value = 0;
    if (hex)
    {
        for (; pos < text.size(); ++pos)
        {
            int digit = HexDigitValue(text[pos]);
            if (digit < 0)
                break;
            value = value * 16 + static_cast<uint64_t>(digit);
        }
        return static_cast<int64_t>(value);
    }

    bool negative = false;
    for (; pos < text.size(); ++pos)
    {
        char c = text[pos];
        // In the base form "12-3" reads 123, because an inner "-" is passed over; without a base
        // the "-" ends the number at 12. pos is 0 only when no space and no prefix came first.
        if (c == '-')
        {
            if (pos == 0)
                negative = true;
            else if (!baseForm)
                break;
            continue;
        }
        if (!IsDigit(c))
            break;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    // Negation stays unsigned: "-5" gives 5, then 0 - 5 wraps to 2^64 - 5, which casts back to -5.
    if (negative)
        value = 0 - value;
    return static_cast<int64_t>(value);
}
} // namespace

std::string UIntToText(uint64_t value)
{
    if (value == 0)
        return "0";
    // 20 digits hold the largest 64-bit value. Digits come out least significant first: 120 stores
    // "0", "2", "1", and the loop below reverses them.
    char digits[24];
    size_t count = 0;
    while (value != 0)
    {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    std::string text;
    text.reserve(count);
    while (count > 0)
        text.push_back(digits[--count]);
    return text;
}

std::string IntToText(int64_t value)
{
    if (value >= 0)
        return UIntToText(static_cast<uint64_t>(value));
    // The magnitude of the most negative value only fits unsigned.
    return "-" + UIntToText(0 - static_cast<uint64_t>(value));
}

std::string HexText(int digits, uint64_t value)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string text;
    // Whole bytes are emitted, so 10 becomes "0A" before any trimming, and 0 gives "00" because
    // the loop runs once.
    do
    {
        unsigned byte = static_cast<unsigned>(value & 0xFF);
        char pair[2] = {hexDigits[byte >> 4], hexDigits[byte & 0xF]};
        text.insert(0, pair, 2);
        value >>= 8;
    } while (value != 0);

    // Only a positive digits pads, and nothing is cut: HexText(4, 10) gives "000A", while
    // HexText(1, 10) and HexText(-3, 10) keep "0A".
    if (digits != 0)
    {
        if (digits > 0 && text.size() < static_cast<size_t>(digits))
            text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
        return text;
    }
    // With digits 0 the zeros from the byte pairs go: "0A" becomes "A", and "00" for 0 becomes
    // "0".
    size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : text.substr(first);
}

int64_t TextToInt(const std::string& text, int base)
{
    return ParseInt(text, base, true);
}

int64_t TextToInt(const std::string& text)
{
    return ParseInt(text, 10, false);
}

double TextToReal(const std::string& text)
{
    double value = 0.0;
    double scale = 0.1;
    bool negative = false;
    bool fraction = false;
    size_t pos = 0;
    // Example "-1.25e2": the "-" sets negative and 1 builds the integer part. Then 2 * 0.1 and 5 *
    // 0.01 give 1.25, the exponent makes it 125, and the sign makes it -125.
    for (; pos < text.size(); ++pos)
    {
        char c = text[pos];
        if (c == ' ')
            continue;
        if (c == '-')
            negative = !negative;
        else if (c == '.')
            fraction = true;
        else if (IsDigit(c))
        {
            if (fraction)
            {
                value += (c - '0') * scale;
                scale *= 0.1;
            }
            else
                value = value * 10.0 + (c - '0');
        }
        else
            break;
    }

    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E'))
    {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
            negativeExponent = text[pos++] == '-';
        int exponent = 0;
        // Clamping at each step keeps the int from overflowing on a long run of exponent digits.
        for (; pos < text.size() && IsDigit(text[pos]); ++pos)
            exponent = std::min(exponent * 10 + (text[pos] - '0'), 10000); // far beyond double's range
        if (exponent != 0)
            value *= std::pow(10.0, negativeExponent ? -exponent : exponent);
    }
    return negative ? -value : value;
}

/*
 * Collects arguments through value-returning operator% overloads, which store integers already
 * converted to decimal text and doubles as numbers. Str walks the format once and hands the text
 * between each pair of "%" to FormatPlaceholder. FormatPlaceholder parses fill, number, width,
 * precision and the hex flag, picks the argument, and pads or cuts with ApplyWidth. Because each %
 * works on a copy, one base formatter can feed several chains.
 */
#include "text/TextFormat.h"

#include "text/NumberText.h"

#include <cmath>
#include <cstdlib>

namespace
{
// Widths and precisions come from format texts, some of which are content (the
// text database), so they are bounded: no text needs more, and a typo must not
// make a giant string.
constexpr int kMaxField = 1024;

// Padding shared by text and real arguments; w is the absolute width.
void ApplyWidth(std::string& text, int width, bool hasFill, char fill)
{
    size_t w = static_cast<size_t>(std::abs(width));
    if (width != 0 && text.size() < w)
    {
        size_t missing = w - text.size();
        // Without a fill the text is left-aligned, with spaces appended; with a fill it is
        // right-aligned. A "0" fill goes after a leading sign, so "-5" at width 4 gives "-005".
        if (!hasFill)
            text.append(missing, ' ');
        else if (fill == '0' && !text.empty() && text[0] == '-')
            text.insert(1, missing, '0');
        else
            text.insert(0, missing, fill);
    }
    // A negative width also keeps only the last |width| bytes: "abcdef" at -3 gives "def".
    if (width < 0 && text.size() > w)
        text.erase(0, text.size() - w);
}
} // namespace

TextFormat::TextFormat(std::string format) : format(std::move(format))
{
}

TextFormat TextFormat::WithText(std::string text) const
{
    // Copying keeps this formatter reusable: base % 1 and base % 2 give two independent
    // formatters.
    TextFormat result(*this);
    tArgument argument;
    argument.text = std::move(text);
    result.arguments.push_back(std::move(argument));
    return result;
}

TextFormat TextFormat::operator%(const std::string& text) const
{
    return WithText(text);
}

TextFormat TextFormat::operator%(const char* text) const
{
    return WithText(text ? std::string(text) : std::string());
}

TextFormat TextFormat::operator%(std::string_view text) const
{
    return WithText(std::string(text));
}

TextFormat TextFormat::operator%(int value) const
{
    return WithText(IntToText(value));
}

TextFormat TextFormat::operator%(unsigned value) const
{
    return WithText(IntToText(static_cast<int64_t>(value)));
}

TextFormat TextFormat::operator%(long value) const
{
    return WithText(IntToText(value));
}

TextFormat TextFormat::operator%(unsigned long value) const
{
    return WithText(UIntToText(value));
}

TextFormat TextFormat::operator%(long long value) const
{
    return WithText(IntToText(value));
}

TextFormat TextFormat::operator%(unsigned long long value) const
{
    return WithText(UIntToText(value));
}

TextFormat TextFormat::operator%(double value) const
{
    TextFormat result(*this);
    tArgument argument;
    argument.real = value;
    argument.kind = 1;
    result.arguments.push_back(std::move(argument));
    return result;
}

std::string TextFormat::Str() const
{
    std::string out;
    if (format.empty())
        return out;
    bool open = false;
    std::string placeholder;
    for (char c : format)
    {
        // Each "%" either opens a placeholder or closes it. An empty one, as in "%%", puts out a
        // literal "%". A placeholder still open when the format ends is dropped together with its
        // text.
        if (c == '%')
        {
            if (!open)
            {
                placeholder.clear();
                open = true;
            }
            else
            {
                if (placeholder.empty())
                    out.push_back('%');
                else
                    FormatPlaceholder(placeholder, out);
                open = false;
            }
        }
        else if (open)
            placeholder.push_back(c);
        else
            out.push_back(c);
    }
    return out;
}

void TextFormat::FormatPlaceholder(const std::string& placeholder, std::string& out) const
{
    bool hasFill = false;
    char fill = ' ';
    bool hex = false;
    int fields[3] = {0, 0, 0};
    bool negative[3] = {false, false, false};
    int field = 0;
    for (size_t i = 0; i < placeholder.size(); ++i)
    {
        char c = placeholder[i];
        // Only the first byte can be a fill, and only when it is not 1-9, "-", ":" or "x". "0"
        // qualifies, so "%01:4%" has fill "0", number 1 and width 4.
        if (i == 0 && !((c >= '1' && c <= '9') || c == '-' || c == ':' || c == 'x'))
        {
            hasFill = true;
            fill = c;
            continue;
        }
        if (c == ':')
        {
            ++field;
            continue;
        }
        // Bytes after a third ":" are ignored.
        if (field > 2)
            continue;
        if (c >= '0' && c <= '9')
        {
            // Accumulation stops once a value reaches 10240, so the int cannot overflow. Width and
            // precision are then capped at 1024 below, while the argument number is left to the
            // range check.
            if (fields[field] < kMaxField * 10)
                fields[field] = fields[field] * 10 + (c - '0');
        }
        else if (c == '-')
            negative[field] = true;
        else if (c == 'x')
            hex = true;
    }
    for (int f = 0; f < 3; ++f)
    {
        if (f > 0 && fields[f] > kMaxField)
            fields[f] = kMaxField;
        if (negative[f])
            fields[f] = -fields[f];
    }

    int number = fields[0];
    int width = fields[1];
    int precision = fields[2];
    // A negative number ("%-1%") names no argument either.
    if (number <= 0 || static_cast<size_t>(number) > arguments.size())
        return;
    const tArgument& argument = arguments[static_cast<size_t>(number) - 1];

    if (argument.kind == 0)
    {
        std::string text = argument.text;
        // Hex reads the stored text back as a decimal integer. "255" with width 0 gives "FF", with
        // width 4 it gives "00FF", and "-1" gives sixteen "F".
        if (hex)
            text = HexText(std::abs(width), static_cast<uint64_t>(TextToInt(text, 10)));
        ApplyWidth(text, width, hasFill, fill);
        out += text;
        return;
    }

    double value = argument.real;
    double magnitude = std::fabs(value);
    // NaN prints as 0.
    if (std::isnan(value))
        value = magnitude = 0.0;
    // Truncated towards zero; values beyond 64 bits saturate.
    double truncated = std::trunc(magnitude);
    // The literal rounds to 2^64, the first double the cast cannot take, so this comparison guards
    // the cast; infinity also gives UINT64_MAX.
    uint64_t integer = truncated >= 18446744073709551615.0 ? UINT64_MAX : static_cast<uint64_t>(truncated);
    std::string text = UIntToText(integer);
    if (value <= -1.0 && width != 0)
        --width;
    // A value between -1 and 0 truncates to 0 and still gets its sign: -0.5 at precision 1 gives
    // "-0.5".
    if (value < 0.0)
        text.insert(0, 1, '-');
    // Width applies to the integer part only; the fractional digits are appended after padding.
    ApplyWidth(text, width, hasFill, fill);
    if (precision > 0)
    {
        text.push_back('.');
        // Digits are cut, not rounded: each is the integer part of the running
        // product modulo 10.
        double product = magnitude;
        for (int i = 0; i < precision; ++i)
        {
            product *= 10.0;
            double digit = std::fmod(std::trunc(product), 10.0);
            // For infinity the product stays infinite and fmod yields NaN, so such digits print as
            // "0".
            if (!std::isfinite(digit))
                digit = 0.0;
            text.push_back(static_cast<char>('0' + static_cast<int>(digit)));
        }
    }
    out += text;
}

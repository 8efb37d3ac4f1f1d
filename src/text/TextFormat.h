// The placeholder formatter: "%1%", "%2%", ... stand for the arguments appended
// with %, in the order given. A placeholder may carry a fill character, a width,
// a precision and "x" for hexadecimal:  %[fill]number[:width[:precision]][x]%
//   TextFormat("level%1%") % 3          -> "level3"
//   TextFormat("%01:4%") % 7            -> "0007"     (fill "0", width 4)
//   TextFormat("%1:-3%") % "abcdef"     -> "def"      (negative width also cuts)
//   TextFormat("%1:0:2%") % 2.5         -> "2.50"     (precision, cut not rounded)
//   TextFormat("FX Volume %1%%%") % 80  -> "FX Volume 80%"
// It never fails: an unknown argument number gives nothing and an unclosed
// placeholder is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The "%1%" placeholder formatter: TextFormat("%1% of %2%") % 3 % 5 gives "3 of 5".
class TextFormat
{
public:
    // The format text, its placeholders as described at the top of this file.
    explicit TextFormat(std::string format);

    // Each returns a new formatter with the argument appended; this one is unchanged.
    TextFormat operator%(const std::string& text) const;
    TextFormat operator%(const char* text) const;
    TextFormat operator%(std::string_view text) const;
    TextFormat operator%(int value) const;
    TextFormat operator%(unsigned value) const;
    TextFormat operator%(long value) const;
    TextFormat operator%(unsigned long value) const;
    TextFormat operator%(long long value) const;
    TextFormat operator%(unsigned long long value) const;
    TextFormat operator%(double value) const;

    // The text with every placeholder replaced by its argument.
    std::string Str() const;

private:
    struct tArgument
    {
        std::string text;
        double real = 0.0;
        int kind = 0; // 0 text (integers too, as text), 1 real
    };

    TextFormat WithText(std::string text) const;
    void FormatPlaceholder(const std::string& placeholder, std::string& out) const;

    std::string format;
    std::vector<tArgument> arguments;
};

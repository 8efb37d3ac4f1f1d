/*
 * Converts text between UTF-8 and UTF-16 in two styles: a lenient decoder that keeps bits from
 * whatever bytes arrive, and a strict one that checks each sequence against the well-formed byte
 * ranges. Both decoders hand finished code points to AppendUtf16, while Utf16ToUtf8 pairs
 * surrogates and encodes each result with AppendUtf8. WinUtf16ToUtf8 forwards to Utf16ToUtf8, and
 * ReplaceAll is a plain substring substitution. No state outlives a call.
 */
#include "io/TextEncoding.h"

#include <cstdint>

namespace
{
constexpr char32_t Replacement = 0xFFFD;

// Values above 0xFFFF become a surrogate pair; for U+1F600, 0xF600 remains after subtracting
// 0x10000, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00. The caller keeps values at
// or below 0x10FFFF.
void AppendUtf16(std::u16string& out, char32_t value)
{
    if (value > 0xFFFF)
    {
        value -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
    }
    else
        out.push_back(static_cast<char16_t>(value));
}

// The length is picked by thresholds: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
// Surrogate values are not filtered here.
void AppendUtf8(std::string& out, char32_t value)
{
    if (value < 0x80)
        out.push_back(static_cast<char>(value));
    else if (value < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (value >> 6)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
    else if (value <= 0xFFFF)
    {
        out.push_back(static_cast<char>(0xE0 | (value >> 12)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | ((value >> 18) & 0x07)));
        out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

bool IsContinuation(uint8_t byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}
} // namespace

// Lead bytes set the value, continuation bytes shift six bits in, and the value goes
// out when no continuation follows. Values above U+10FFFF and encoded surrogates are
// dropped. Malformed sequences give U+FFFD: a sequence cut short, and each
// continuation byte beyond what its lead byte announced. Overlong forms give the
// value they encode.
std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    char32_t value = 0;
    int expected = 0; // continuation bytes the current lead byte asks for
    int received = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const uint8_t byte = static_cast<uint8_t>(text[i]);
        if (byte < 0x80)
        {
            value = byte;
            expected = received = 0;
        }
        else if (byte <= 0xBF)
        {
            // A continuation shifts six bits into whatever value is pending, even one with no lead
            // byte. For C3 A9, C3 sets value 3 and A9 makes it (3 << 6) + 0x29 = 0xE9.
            value = (value << 6) + (byte & 0x3F);
            ++received;
        }
        else if (byte <= 0xDF)
        {
            value = byte & 0x1F;
            expected = 1;
            received = 0;
        }
        else if (byte <= 0xEF)
        {
            value = byte & 0x0F;
            expected = 2;
            received = 0;
        }
        else
        {
            value = byte & 0x07;
            expected = 3;
            received = 0;
        }
        // A sequence waits for the next byte only while continuations are still owed and that byte
        // is one. Otherwise the value is emitted now, so a lead byte followed by ASCII yields
        // U+FFFD, and the ASCII byte is handled on the next pass.
        if (received < expected && i + 1 < text.size() && IsContinuation(static_cast<uint8_t>(text[i + 1])))
            continue;
        if (received != expected)
            out.push_back(static_cast<char16_t>(Replacement));
        else if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            ; // not a character UTF-16 can carry
        else
            AppendUtf16(out, value);
        // A following stray continuation byte starts over from here.
        value = 0;
        expected = received = 0;
    }
    return out;
}

// Surrogate pairs combine into one character; a lone surrogate gives U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    char32_t pending = 0;
    bool havePending = false;
    for (const char16_t unit : text)
    {
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            // A high surrogate that directly follows another one leaves the earlier one unpaired,
            // so that earlier one becomes U+FFFD.
            if (havePending)
                AppendUtf8(out, Replacement);
            // The low ten bits stay zero, so the OR below adds the low surrogate. For D83D DE00:
            // (0x3D << 10) + 0x10000 = 0x1F400, and 0x1F400 | 0x200 = 0x1F600.
            pending = ((static_cast<char32_t>(unit) - 0xD800) << 10) + 0x10000;
            havePending = true;
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF)
        {
            AppendUtf8(out, havePending ? (pending | (unit - 0xDC00)) : Replacement);
        }
        else
        {
            if (havePending)
                AppendUtf8(out, Replacement);
            AppendUtf8(out, unit);
        }
        havePending = false;
        pending = 0;
    }
    if (havePending)
        AppendUtf8(out, Replacement);
    return out;
}

// Strict decoding: every maximal ill-formed subsequence becomes one U+FFFD, as the
// system converters do without the error flag.
std::u16string WinUtf8ToUtf16(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n)
    {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80)
        {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        // Narrowing the second byte's range rejects overlong forms (after E0 and F0), encoded
        // surrogates (after ED) and values above U+10FFFF (after F4).
        uint8_t low = 0x80, high = 0xBF; // allowed range of the second byte
        char32_t value = 0;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
            value = lead & 0x1F;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            value = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            value = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        else
        {
            // C0, C1, F5 to FF and stray continuation bytes each give one U+FFFD.
            out.push_back(static_cast<char16_t>(Replacement));
            ++i;
            continue;
        }
        int taken = 1;
        bool valid = true;
        for (; taken < length; ++taken)
        {
            if (i + taken >= n)
            {
                valid = false;
                break;
            }
            const uint8_t byte = static_cast<uint8_t>(text[i + taken]);
            const uint8_t min = taken == 1 ? low : 0x80;
            const uint8_t max = taken == 1 ? high : 0xBF;
            if (byte < min || byte > max)
            {
                valid = false;
                break;
            }
            value = (value << 6) | (byte & 0x3F);
        }
        if (valid)
            AppendUtf16(out, value);
        else
            out.push_back(static_cast<char16_t>(Replacement));
        // taken counts the lead byte and the continuations accepted. A byte that failed is not
        // consumed and starts the next sequence: E2 82 41 gives one U+FFFD, then 'A'.
        i += static_cast<size_t>(taken);
    }
    return out;
}

std::string WinUtf16ToUtf8(const std::u16string& text)
{
    // The engine's converter already turns lone surrogates into U+FFFD.
    return Utf16ToUtf8(text);
}

std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement)
{
    // An empty search would match at the same position forever, since the next find starts where
    // the last match began.
    if (search.empty())
        return text;
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, from))
    {
        out.append(text, from, at - from);
        out += replacement;
        // Searching resumes after the whole match, so "aaa" with "aa" replaced by "b" gives "ba".
        from = at + search.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

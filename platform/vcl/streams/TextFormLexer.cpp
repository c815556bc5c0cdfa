/*
 * Splits the text of a form into tokens, one for each call of Next, which skips white space and
 * picks a reading method by the first character. Each method records the token's position before
 * it consumes anything, then advances through Get, which keeps line and column in step with pos_.
 * At the end of the text Next returns an End token, and does so again if called again. Malformed
 * input raises EReadError with a line and column.
 */
#include "vcl/streams/TextFormLexer.h"

#include "base/Utf8.h"
#include "vcl/Exceptions.h"

#include <charconv>
#include <string_view>

namespace vcl {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Each is a token of its own. The minus sign is absent because it starts a number.
constexpr std::string_view Symbols = "=:,[]()<>+";
constexpr std::size_t MaxIdentifierLength = 255;

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsIdentChar(char c) {
    return IsLetter(c) || IsDigit(c);
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsFloatSuffix(char c) {
    return std::string_view("sScCdDfF").find(c) != std::string_view::npos;
}

// Expects a hexadecimal digit. Setting bit 0x20 folds capitals to small letters: 'B' becomes 'b',
// which gives 1 + 10 = 11.
int HexValue(char c) {
    if (IsDigit(c))
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

std::string Describe(char c) {
    // Unsigned, so that bytes from 0x80 up are shown as 128 to 255 rather than as negative
    // numbers.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte <= 0x7E)
        return std::string("'") + c + "'";
    return "byte " + std::to_string(byte);
}

} // namespace

TextFormLexer::TextFormLexer(std::string_view text) : text_(text) {
    // Moves pos_ directly instead of calling Get, so the mark does not count towards the column.
    if (text_.starts_with(ByteOrderMark))
        pos_ = ByteOrderMark.size();
}

void TextFormLexer::Fail(const std::string& problem, int line, int column) {
    throw EReadError(problem + " at line " + std::to_string(line) + ", column " +
                     std::to_string(column));
}

void TextFormLexer::FailHere(const std::string& problem) const {
    Fail(problem, line_, column_);
}

// Gives '\0' beyond the end, which lets callers look ahead freely. A NUL in the text looks the
// same, so loops that must detect the end compare pos_ as well.
char TextFormLexer::Peek(std::size_t ahead) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
}

// The caller must know that a character is left, as there is no check here. Columns count bytes,
// so a multi-byte UTF-8 character advances them by more than one.
char TextFormLexer::Get() {
    const char c = text_[pos_++];
    if (c == '\n') {
        ++line_;
        column_ = 1;
    } else {
        ++column_;
    }
    return c;
}

void TextFormLexer::SkipSpace() {
    while (pos_ < text_.size() && IsSpace(Peek()))
        Get();
}

// Returns the accepted run, which is empty if the first character does not match; ReadNumber uses
// that to detect missing digits.
std::string_view TextFormLexer::TakeWhile(bool (*accept)(char)) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && accept(Peek()))
        Get();
    return text_.substr(start, pos_ - start);
}

TextToken TextFormLexer::Start(TextToken::Kind kind) const {
    TextToken token;
    token.TokenKind = kind;
    token.Line = line_;
    token.Column = column_;
    return token;
}

TextToken TextFormLexer::Next() {
    SkipSpace();
    if (pos_ >= text_.size())
        return Start(TextToken::Kind::End);
    const char c = Peek();
    if (IsLetter(c))
        return ReadIdent();
    if (IsDigit(c) || c == '-' || c == '$')
        return ReadNumber();
    if (c == '\'' || c == '#')
        return ReadString();
    if (c == '{')
        return ReadBinary();
    if (Symbols.find(c) == std::string_view::npos)
        FailHere("unexpected character " + Describe(c));
    TextToken token = Start(TextToken::Kind::Symbol);
    token.Text = std::string(1, Get());
    return token;
}

// Letters, digits and underscores, with dots between parts as in "Font.Name".
TextToken TextFormLexer::ReadIdent() {
    TextToken token = Start(TextToken::Kind::Ident);
    token.Text = TakeWhile(IsIdentChar);
    // A dot is taken only when a letter follows. In "Font." it stays behind, and the next call of
    // Next refuses it, since a dot is not a symbol.
    while (Peek() == '.' && IsLetter(Peek(1))) {
        token.Text += Get();
        token.Text += TakeWhile(IsIdentChar);
    }
    // Every identifier is stored as a short string: names, classes, set members, values.
    if (token.Text.size() > MaxIdentifierLength)
        Fail("identifier longer than " + std::to_string(MaxIdentifierLength) + " bytes", token.Line,
             token.Column);
    return token;
}

// Decimal integers, $hex integers and floats with an optional type suffix; the parser
// interprets the text.
TextToken TextFormLexer::ReadNumber() {
    TextToken token = Start(TextToken::Kind::Number);
    const std::size_t start = pos_;
    if (Peek() == '$') {
        Get();
        if (TakeWhile(IsHexDigit).empty())
            FailHere("expected hexadecimal digits");
    } else {
        if (Peek() == '-')
            Get();
        if (TakeWhile(IsDigit).empty())
            FailHere("expected digits");
        // The digit after the dot is required, so "1." keeps its dot and fails the final check
        // below.
        if (Peek() == '.' && IsDigit(Peek(1))) {
            Get();
            TakeWhile(IsDigit);
        }
        // Looks ahead before consuming, so an "e" without digits is left in place and makes the
        // number malformed.
        const bool exponent =
            (Peek() == 'e' || Peek() == 'E') &&
            (IsDigit(Peek(1)) || ((Peek(1) == '-' || Peek(1) == '+') && IsDigit(Peek(2))));
        if (exponent) {
            // The first call takes the "e", the second the sign or the first digit. For "1e5"
            // nothing is then left for TakeWhile, which is fine.
            Get();
            Get();
            TakeWhile(IsDigit);
        }
        if (IsFloatSuffix(Peek()))
            Get();
    }
    // Whatever still touches the number makes it malformed, as in "12abc" or "1.2.3".
    if (IsIdentChar(Peek()) || Peek() == '.')
        Fail("malformed number", token.Line, token.Column);
    token.Text = text_.substr(start, pos_ - start);
    return token;
}

// Quoted parts and #NNN character codes, written next to each other.
TextToken TextFormLexer::ReadString() {
    TextToken token = Start(TextToken::Kind::String);
    // Adjacent parts join into one token: 'a'#13#10'b' gives four units. White space between parts
    // ends the token.
    while (Peek() == '\'' || Peek() == '#') {
        if (Peek() == '\'')
            ReadQuoted(token);
        else
            ReadCharCode(token);
    }
    return token;
}

void TextFormLexer::ReadQuoted(TextToken& token) {
    // Kept so that errors point at the opening quote, not at the place where reading stopped.
    const int line = line_;
    const int column = column_;
    Get();
    std::string bytes;
    while (true) {
        // A quoted part has to close on its own line; line breaks are written as character codes.
        if (pos_ >= text_.size() || Peek() == '\n' || Peek() == '\r')
            Fail("unterminated string", line, column);
        const char c = Get();
        // The quote is already consumed, so Peek shows the character after it. A second quote
        // stands for a literal one: 'It''s' reads as It's.
        if (c == '\'' && Peek() != '\'')
            break;
        if (c == '\'')
            Get();
        bytes += c;
    }
    // Decoded as a whole, so a multi-byte sequence must be complete within one quoted part.
    const std::optional<std::u16string> units = base::StrictUtf8ToUtf16(bytes);
    if (!units)
        Fail("malformed UTF-8 in string", line, column);
    token.Units += *units;
}

void TextFormLexer::ReadCharCode(TextToken& token) {
    const int line = line_;
    const int column = column_;
    Get();
    const bool hex = Peek() == '$';
    if (hex)
        Get();
    const std::string_view digits = TakeWhile(hex ? IsHexDigit : IsDigit);
    unsigned code = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // A code is one UTF-16 unit, so characters above 0xFFFF need two: #55357#56832 is a surrogate
    // pair. from_chars reports numbers too large for unsigned through the error.
    if (digits.empty() || error != std::errc() || code > 0xFFFF)
        Fail("bad character code", line, column);
    token.Units += char16_t(code);
}

// "{ 0A1B ... }": hexadecimal bytes, spread over any number of lines.
TextToken TextFormLexer::ReadBinary() {
    TextToken token = Start(TextToken::Kind::Binary);
    Get();
    // Digits are collected first and paired later, because white space may separate the two halves
    // of a byte: "0 A" is one byte.
    std::string digits;
    while (true) {
        SkipSpace();
        if (pos_ >= text_.size())
            Fail("unterminated binary value", token.Line, token.Column);
        if (Peek() == '}')
            break;
        if (!IsHexDigit(Peek()))
            FailHere("unexpected character " + Describe(Peek()) + " in binary value");
        digits += Get();
    }
    Get();
    // Must come before the loop, which reads two digits at a time.
    if (digits.size() % 2 != 0)
        Fail("odd number of hexadecimal digits in binary value", token.Line, token.Column);
    // "1B" gives 1 * 16 + 11 = 27.
    for (std::size_t i = 0; i < digits.size(); i += 2)
        token.Text += char(HexValue(digits[i]) * 16 + HexValue(digits[i + 1]));
    return token;
}

} // namespace vcl

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vcl {

// One token of the text form.
struct TextToken {
    enum class Kind { End, Ident, Number, String, Binary, Symbol };

    Kind TokenKind = Kind::End;
    std::string Text;     // Ident and Number as written, Binary decoded, Symbol its character
    std::u16string Units; // String, its quoted parts and #NNN codes joined
    int Line = 1;
    int Column = 1;
};

// Splits the text form into tokens. Errors are EReadError with line and column.
class TextFormLexer {
public:
    explicit TextFormLexer(std::string_view text);

    TextToken Next();

    [[noreturn]] static void Fail(const std::string& problem, int line, int column);

private:
    void SkipSpace();
    TextToken Start(TextToken::Kind kind) const;
    TextToken ReadIdent();
    TextToken ReadNumber();
    TextToken ReadString();
    void ReadQuoted(TextToken& token);
    void ReadCharCode(TextToken& token);
    TextToken ReadBinary();
    std::string_view TakeWhile(bool (*accept)(char));

    char Peek(std::size_t ahead = 0) const;
    char Get();
    [[noreturn]] void FailHere(const std::string& problem) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

} // namespace vcl

/*
 * Recursive descent from a TextFormLexer's tokens to a tree of FormObject values. One token of
 * lookahead, token_, steers it: a parse method starts with its construct's first token current and
 * returns with the token after the construct current. ParseValue picks a method by that token's
 * kind, and lists and collections call back into value and property parsing with a greater depth.
 * Errors are thrown at the current token's position, so a token is checked before it is passed.
 */
#include "vcl/streams/TextFormParser.h"

#include "vcl/Exceptions.h"
#include "vcl/streams/TextFormLexer.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

namespace vcl {
namespace {

using Kind = TextToken::Kind;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Setting bit 0x20 lowercases ASCII letters: 'E' (0x45) becomes 'e' (0x65). It also merges pairs
// such as '[' and '{', so one side must be a word of letters, as in the calls here.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

// from_chars stops at the first character it cannot use and still reports success, so the end
// check is what rejects leftovers, as in 12x. A number too big for T comes back as an error.
template <class T>
bool ParseWhole(std::string_view text, T& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

template <class T>
bool ParseFloat(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

struct LocaleFree {
    void operator()(locale_t locale) const { freelocale(locale); }
};

// The library's long double from_chars rejects subnormal results, which extended values may
// hold, so these go through strtold in the "C" locale.
template <>
bool ParseFloat(std::string_view text, long double& value) {
    // Made on first use and kept for later calls. The program's own locale might expect a decimal
    // comma, and strtold would then stop at the point of 1.5.
    static const std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleFree> cLocale(
        newlocale(LC_ALL_MASK, "C", locale_t()));
    if (!cLocale)
        return false;
    const std::string terminated(text);
    char* end = nullptr;
    value = strtold_l(terminated.c_str(), &end, cLocale.get());
    // Overflow shows as infinity and is refused. errno is not consulted, since strtold may set
    // ERANGE for the very subnormals that must pass.
    return end == terminated.c_str() + terminated.size() && !std::isinf(value);
}

class TextFormParser {
public:
    explicit TextFormParser(std::string_view text) : lexer_(text) { Advance(); }

    FormObject ParseStream() {
        if (!IsObjectKeyword())
            Fail("expected object, inherited or inline");
        FormObject root = ParseObject(1);
        if (token_.TokenKind != Kind::End)
            Fail("text after the end of the root object");
        return root;
    }

private:
    // `depth` counts the objects, properties and list or collection items enclosing what is
    // parsed, as the binary reader does, so that whatever parses here also reads back.
    FormObject ParseObject(int depth) {
        CheckDepth(depth);
        FormObject object;
        // Read now, while the keyword is still the current token.
        object.Flags = KeywordFlags();
        Advance();
        const std::string first = ExpectIdent("an object or class name");
        // The first identifier is a name only if a colon follows: "object Form1: TForm1" sets
        // both, "object TForm1" the class name alone.
        if (IsSymbol(':')) {
            Advance();
            object.Name = first;
            object.ClassName = ExpectIdent("a class name");
        } else {
            object.ClassName = first;
        }
        if (IsSymbol('[')) {
            Advance();
            // The flag tells a written position of 0 from no position.
            object.Flags |= ffChildPos;
            object.ChildPos = ExpectInteger();
            ExpectSymbol(']');
        }
        ParseObjectBody(object, depth);
        return object;
    }

    void ParseObjectBody(FormObject& object, int depth) {
        // The word end and the object keywords are identifiers to the lexer, so they must be
        // tested before a property name is assumed. Text that stops early matches no branch and
        // fails, so the loop cannot run on.
        while (!IsWord("end")) {
            if (IsObjectKeyword()) {
                object.Children.push_back(ParseObject(depth + 1));
            } else if (token_.TokenKind == Kind::Ident) {
                // Properties and children are kept in separate lists, so the place of a property
                // among the children could not be recorded.
                if (!object.Children.empty())
                    Fail("property " + token_.Text + " after a child object");
                object.Properties.push_back(ParseProperty(depth + 1));
            } else {
                Fail("expected a property, an object or end");
            }
        }
        Advance();
    }

    FormProperty ParseProperty(int depth) {
        CheckDepth(depth);
        FormProperty property;
        property.Name = ExpectIdent("a property name");
        ExpectSymbol('=');
        property.Value = ParseValue(depth);
        return property;
    }

    FormValue ParseValue(int depth) {
        switch (token_.TokenKind) {
        case Kind::Number:
            // ParseNumber runs before Take advances, so an out-of-range number is reported at its
            // own position.
            return Take(ParseNumber(token_));
        case Kind::String:
            return ParseString();
        case Kind::Binary:
            return Take(FormValue{.Type = ValueType::Binary, .Bytes = token_.Text});
        case Kind::Ident:
            return Take(ParseWord(token_.Text));
        case Kind::Symbol:
            return ParseBracketed(depth);
        case Kind::End:
            break;
        }
        Fail("expected a value");
    }

    FormValue ParseBracketed(int depth) {
        if (IsSymbol('['))
            return ParseSet();
        if (IsSymbol('('))
            return ParseList(depth);
        if (IsSymbol('<'))
            return ParseCollection(depth);
        Fail("expected a value");
    }

    FormValue ParseString() {
        // The pieces are joined before FormValue::Text sees them, so the type is chosen for the
        // whole string and not for its first piece.
        std::u16string units = token_.Units;
        Advance();
        while (IsSymbol('+')) {
            Advance();
            if (token_.TokenKind != Kind::String)
                Fail("expected a string after +");
            units += token_.Units;
            Advance();
        }
        return FormValue::Text(units);
    }

    static FormValue ParseWord(const std::string& word) {
        if (EqualsIgnoringCase(word, "True"))
            return FormValue{.Type = ValueType::True};
        if (EqualsIgnoringCase(word, "False"))
            return FormValue{.Type = ValueType::False};
        if (EqualsIgnoringCase(word, "nil"))
            return FormValue{.Type = ValueType::Nil};
        if (EqualsIgnoringCase(word, "Null"))
            return FormValue{.Type = ValueType::Null};
        return FormValue{.Type = ValueType::Ident, .Bytes = word};
    }

    FormValue ParseSet() {
        FormValue value{.Type = ValueType::Set};
        Advance();
        // The empty set needs its own case because the code below demands a member at the start
        // and after each comma, which makes [a,] an error.
        if (IsSymbol(']'))
            return Take(std::move(value));
        value.Members.push_back(ExpectIdent("a set member"));
        while (IsSymbol(',')) {
            Advance();
            value.Members.push_back(ExpectIdent("a set member"));
        }
        ExpectSymbol(']');
        return value;
    }

    FormValue ParseList(int depth) {
        FormValue value{.Type = ValueType::List};
        Advance();
        // Items follow one another with no separator. ParseValue fails at the end of the text, so
        // a list left open ends in an error.
        while (!IsSymbol(')')) {
            // ParseValue does not check the depth itself, so it is done here for each item, plain
            // numbers included.
            CheckDepth(depth + 1);
            value.List.push_back(ParseValue(depth + 1));
        }
        return Take(std::move(value));
    }

    FormValue ParseCollection(int depth) {
        FormValue value{.Type = ValueType::Collection};
        Advance();
        while (!IsSymbol('>'))
            value.Items.push_back(ParseCollectionItem(depth + 1));
        return Take(std::move(value));
    }

    FormCollectionItem ParseCollectionItem(int depth) {
        // With the root object at 1, its property is at 2, a collection item in that property at 3
        // and the item's own property at 4.
        CheckDepth(depth);
        if (!IsWord("item"))
            Fail("expected item");
        Advance();
        FormCollectionItem item;
        if (IsSymbol('[')) {
            Advance();
            item.Index = ExpectInteger();
            ExpectSymbol(']');
        }
        while (!IsWord("end"))
            item.Properties.push_back(ParseProperty(depth + 1));
        Advance();
        return item;
    }

    FormValue ParseNumber(const TextToken& token) const {
        const std::string_view text = token.Text;
        // Hexadecimal goes first: in $1D the D is a digit, but the tests below would take it for
        // the date suffix.
        if (text.starts_with('$'))
            return FormValue::Int(ParseHex(text.substr(1)));
        // The lexer lets a number end only in a digit or a type suffix.
        const bool suffixed = !IsDigit(text.back());
        // So 2 is an integer, while 2.0 and 2e0 are Extended.
        if (!suffixed && text.find_first_of(".eE") == std::string_view::npos)
            return FormValue::Int(ParseDecimal(text));
        if (!suffixed)
            return FloatOf<long double>(text, ValueType::Extended);
        return ParseSuffixedFloat(text.substr(0, text.size() - 1), char(text.back() | 0x20));
    }

    std::int64_t ParseHex(std::string_view digits) const {
        std::int64_t value = 0;
        if (!ParseWhole(digits, value, 16))
            Fail("integer out of range");
        return value;
    }

    std::int64_t ParseDecimal(std::string_view digits) const {
        std::int64_t value = 0;
        if (!ParseWhole(digits, value))
            Fail("integer out of range");
        return value;
    }

    FormValue ParseSuffixedFloat(std::string_view body, char suffix) const {
        switch (suffix) {
        case 's':
            return FloatOf<float>(body, ValueType::Single);
        case 'f':
            return FloatOf<double>(body, ValueType::Double);
        case 'd':
            return FloatOf<double>(body, ValueType::Date);
        default: // 'c', the only other suffix the lexer lets through
            return FormValue{.Type = ValueType::Currency, .Integer = ParseCurrency(body)};
        }
    }

    template <class T>
    FormValue FloatOf(std::string_view body, ValueType type) const {
        // Parsing straight to T rounds once. The Float field then holds the number without loss,
        // so narrowing it again in the writer gives back the same T.
        T number{};
        if (!ParseFloat(body, number))
            Fail("number out of range");
        return FormValue{.Type = type, .Float = number};
    }

    // Currency is a count of ten-thousandths, so it is parsed as digits, not through a float.
    std::int64_t ParseCurrency(std::string_view body) const {
        // As an example, -1.25 loses its sign, becomes the digits 1 and 2500, the magnitude 12500
        // and the result -12500.
        const bool negative = body.starts_with('-');
        if (negative)
            body.remove_prefix(1);
        if (body.find_first_of("eE") != std::string_view::npos)
            Fail("a currency value takes no exponent");
        const std::size_t point = body.find('.');
        std::string fraction(point == std::string_view::npos ? "" : body.substr(point + 1));
        if (fraction.size() > 4)
            Fail("a currency value has at most four decimals");
        // Padding to four digits makes the joined digits count ten-thousandths: .5 turns into
        // 5000, and a body without a point gets 0000.
        fraction.resize(4, '0');
        std::uint64_t magnitude = 0;
        const std::string digits = std::string(body.substr(0, point)) + fraction;
        // A negative value may reach one further than a positive one: the magnitude
        // 9223372036854775808 passes only with a minus sign. Negating it below while still
        // unsigned avoids an overflow.
        const auto limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + negative;
        if (!ParseWhole(std::string_view(digits), magnitude) || magnitude > limit)
            Fail("currency value out of range");
        return negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
    }

    std::uint8_t KeywordFlags() const {
        if (IsWord("inherited"))
            return ffInherited;
        if (IsWord("inline"))
            return ffInline;
        return 0;
    }

    bool IsObjectKeyword() const {
        return IsWord("object") || IsWord("inherited") || IsWord("inline");
    }

    bool IsWord(std::string_view word) const {
        return token_.TokenKind == Kind::Ident && EqualsIgnoringCase(token_.Text, word);
    }

    bool IsSymbol(char symbol) const {
        return token_.TokenKind == Kind::Symbol && token_.Text[0] == symbol;
    }

    std::string ExpectIdent(std::string_view what) {
        if (token_.TokenKind != Kind::Ident)
            Fail("expected " + std::string(what));
        // Copied first, since Advance overwrites token_.
        std::string text = token_.Text;
        Advance();
        return text;
    }

    std::int64_t ExpectInteger() {
        if (token_.TokenKind != Kind::Number)
            Fail("expected an integer");
        const FormValue value = ParseNumber(token_);
        // The type decides, not the spelling: $10 passes as 16, while 1.0 fails as Extended.
        if (!IsIntegerType(value.Type))
            Fail("expected an integer");
        Advance();
        return value.Integer;
    }

    void ExpectSymbol(char symbol) {
        if (!IsSymbol(symbol))
            Fail(std::string("expected '") + symbol + "'");
        Advance();
    }

    void CheckDepth(int depth) const {
        // This also bounds the recursion of the parse methods, and with it the stack they use.
        if (depth > MaxFormNesting)
            Fail("nesting deeper than " + std::to_string(MaxFormNesting) + " levels");
    }

    // Returns `value` after moving past the token it came from.
    FormValue Take(FormValue value) {
        Advance();
        return value;
    }

    void Advance() { token_ = lexer_.Next(); }

    [[noreturn]] void Fail(const std::string& problem) const {
        TextFormLexer::Fail(problem, token_.Line, token_.Column);
    }

    TextFormLexer lexer_;
    TextToken token_;
};

} // namespace

FormObject ParseTextForm(std::string_view text) {
    // The lexer keeps a view of the text, so the text must stay alive until ParseStream returns.
    return TextFormParser(text).ParseStream();
}

} // namespace vcl

/*
 * Drives the form readers and writers in round trips and throws ContractViolation when a result
 * changes or a later step fails. Only the first read of an input may reject it, and then the
 * message must name a valid place. After that, each conversion runs through Must, except the text
 * writing in TextOf, which may refuse a form. An accepted binary form that has a text goes on
 * through the text check as well.
 */
#include "FormStreamChecks.h"

#include "ContractViolation.h"
#include "ErrorMessageChecks.h"
#include "vcl/Exceptions.h"
#include "vcl/streams/BinaryFormReader.h"
#include "vcl/streams/BinaryFormWriter.h"
#include "vcl/streams/TextFormParser.h"
#include "vcl/streams/TextFormWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace fuzzcheck {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs `step`, which must not fail on what an earlier step produced.
template <class Step>
auto Must(const char* what, Step step) {
    // Turns a vcl::Exception into a finding that names the step; exceptions of other types pass
    // through unchanged.
    try {
        return step();
    } catch (const vcl::Exception& error) {
        throw ContractViolation(std::string(what) + " failed: " + error.Message());
    }
}

Bytes WriteBinary(const vcl::FormObject& form) {
    return Must("writing a parsed form as a binary stream",
                [&] { return vcl::WriteBinaryForm(form); });
}

vcl::FormObject ReadBinary(const Bytes& stream) {
    return Must("reading a written binary stream", [&] { return vcl::ReadBinaryForm(stream); });
}

vcl::FormObject ParseText(const std::string& text) {
    return Must("parsing a written text form", [&] { return vcl::ParseTextForm(text); });
}

std::string WriteText(const vcl::FormObject& form) {
    return Must("writing a form read from binary as text",
                [&] { return vcl::WriteTextForm(form); });
}

// What the text form cannot express (names that are no identifiers, non-finite numbers,
// malformed UTF-8) is refused by its writer; anything else has a text.
std::optional<std::string> TextOf(const vcl::FormObject& form) {
    try {
        return vcl::WriteTextForm(form);
    } catch (const vcl::EFilerError& error) {
        // Even a permitted refusal must carry a printable message.
        RequirePrintable(error.Message());
        return std::nullopt;
    }
}

void RequireEqual(const auto& first, const auto& second, const char* what) {
    if (first != second)
        throw ContractViolation(what);
}

} // namespace

void CheckBinaryForm(std::span<const std::uint8_t> bytes) {
    vcl::FormObject form;
    try {
        form = vcl::ReadBinaryForm(bytes);
    } catch (const vcl::EReadError& error) {
        RequireOffsetMessage(error.Message(), bytes.size());
        return;
    }
    const Bytes written = WriteBinary(form);
    // The comparison starts from the rewritten stream, not the input, so an input that encodes the
    // same form differently is still accepted.
    RequireEqual(WriteBinary(ReadBinary(written)), written,
                 "a written binary stream does not read and write back to the same bytes");
    if (const std::optional<std::string> text = TextOf(form)) {
        // CheckTextForm takes a well-placed EReadError as an ordinary rejection, so the writer's
        // own text is parsed under Must first, where a failure counts as a finding.
        ParseText(*text);
        CheckTextForm(*text);
    }
}

void CheckTextForm(std::string_view text) {
    vcl::FormObject form;
    try {
        form = vcl::ParseTextForm(text);
    } catch (const vcl::EReadError& error) {
        RequireLineMessage(error.Message(), text);
        return;
    }
    // The caller's text is never compared, since its layout need not survive; only the writers'
    // output is.
    const Bytes firstBinary = WriteBinary(form);
    const std::string secondText = WriteText(ReadBinary(firstBinary));
    const Bytes secondBinary = WriteBinary(ParseText(secondText));
    RequireEqual(secondBinary, firstBinary, "text -> binary -> text -> binary changes the stream");
    // Equal binaries do not prove that the text writer is repeatable, so its second output is
    // compared with the first too.
    RequireEqual(WriteText(ReadBinary(secondBinary)), secondText,
                 "binary -> text of a compiled text form is not stable");
}

} // namespace fuzzcheck

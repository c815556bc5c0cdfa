// org.a11y.atspi.Text: the characters a control shows, their boxes and the caret.
#include "atspi/Extents.h"
#include "atspi/Interfaces.h"
#include "atspi/TextPieces.h"
#include "atspi/TextQueries.h"
#include "vcl/Unicode.h"
#include "vcl/controls/TControl.h"

#include <cstdint>

namespace atspi {
namespace {

// sd-bus calls these only for an object whose text the cache holds (Supports asks it).
const vcl::AccessibleText& TextOf(void* userdata) {
    // Static, so that the reference returned stays valid after the call.
    static const vcl::AccessibleText none;
    const AccessibleObject& object = ObjectOf(userdata);
    const vcl::AccessibleText* text = object.Bridge->Texts().Of(*object.Control);
    return text != nullptr ? *text : none;
}

std::string Utf8(const std::u32string& text) {
    return vcl::Utf32ToUtf8(text);
}

int GetCharacterCount(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                      void* userdata, sd_bus_error*) {
    // Counts UTF-32 characters, the unit of the offsets in the other calls, not the bytes of the
    // UTF-8 sent.
    const auto count = std::int32_t(TextOf(userdata).Characters.size());
    return SdOf(userdata).sd_bus_message_append(reply, "i", count);
}

int GetCaretOffset(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                   void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_message_append(reply, "i", std::int32_t(TextOf(userdata).Caret));
}

// Slice settles odd ranges, so none is an error: for "Hello", 1 and -1 give "ello", while 4 and 2
// give an empty string.
int GetText(sd_bus_message* call, void* userdata, sd_bus_error*) {
    std::int32_t start = 0;
    std::int32_t end = 0;
    // A negative result handed back to sd-bus makes it answer the caller with an error, so no
    // reply is sent here.
    if (const int read = SdOf(userdata).sd_bus_message_read(call, "ii", &start, &end); read < 0)
        return read;
    // Cut before the conversion: the offsets count characters, and one character may take several
    // bytes in UTF-8.
    const std::string text = Utf8(Slice(TextOf(userdata).Characters, start, end));
    return SdOf(userdata).sd_bus_reply_method_return(call, "s", text.c_str());
}

// The pieces of the object's text; sd-bus calls these only for an object whose text the cache
// holds, as for TextOf.
TextPieces& PiecesOf(void* userdata) {
    // Declared before the pieces, which hold it by reference and need it to live as long as they
    // do.
    static const std::u32string nothing;
    static TextPieces none(nothing);
    const AccessibleObject& object = ObjectOf(userdata);
    TextPieces* pieces = object.Bridge->Texts().PiecesOf(*object.Control);
    return pieces != nullptr ? *pieces : none;
}

// The piece of text near an offset, for GetText{Before,At,After}Offset and GetStringAtOffset.
using PieceFinder = TextRange (TextPieces::*)(int, Unit);

// Reads an offset and a kind, finds the piece and replies with its text, start and end. The caller
// passes unitOf because the two numberings differ: 3 is a sentence start as a boundary type but
// the whole text as a granularity. For "Hi, you", offset 1 and boundary type 1, At finds the piece
// from 0 to 4, and the reply is "Hi, ", 0, 4.
int ReplyPiece(sd_bus_message* call, void* userdata, PieceFinder find,
               Unit (*unitOf)(std::uint32_t)) {
    std::int32_t offset = 0;
    std::uint32_t kind = 0;
    if (const int read = SdOf(userdata).sd_bus_message_read(call, "iu", &offset, &kind); read < 0)
        return read;
    // An offset outside the text gives the empty range at 0, so the reply is an empty string with
    // 0 and 0, not an error.
    const TextRange range = (PiecesOf(userdata).*find)(offset, unitOf(kind));
    const std::string text = Utf8(Slice(TextOf(userdata).Characters, range.Start, range.End));
    return SdOf(userdata).sd_bus_reply_method_return(call, "sii", text.c_str(), range.Start,
                                                     range.End);
}

// In "Hi, you" with boundary type 1, offset 5 lies in the piece from 4 to 7, so the reply is the
// piece from 0 to 4.
int GetTextBeforeOffset(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return ReplyPiece(call, userdata, &TextPieces::Before, UnitOfBoundary);
}

int GetTextAtOffset(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return ReplyPiece(call, userdata, &TextPieces::At, UnitOfBoundary);
}

// From the last piece there is nothing further on, and the reply is an empty string with both
// offsets at the text's size.
int GetTextAfterOffset(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return ReplyPiece(call, userdata, &TextPieces::After, UnitOfBoundary);
}

// The same search as GetTextAtOffset, with the kind read as a granularity: 2 means a sentence here
// and a word end there.
int GetStringAtOffset(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return ReplyPiece(call, userdata, &TextPieces::At, UnitOfGranularity);
}

int GetCharacterAtOffset(sd_bus_message* call, void* userdata, sd_bus_error*) {
    std::int32_t offset = 0;
    if (const int read = SdOf(userdata).sd_bus_message_read(call, "i", &offset); read < 0)
        return read;
    const std::u32string& characters = TextOf(userdata).Characters;
    // The end of the text is a valid caret place but holds no character, so an offset equal to the
    // size gives 0, as does a negative one.
    const bool inside = offset >= 0 && offset < std::int32_t(characters.size());
    const std::int32_t character = inside ? std::int32_t(characters[std::size_t(offset)]) : 0;
    return SdOf(userdata).sd_bus_reply_method_return(call, "i", character);
}

// `box` as far as the window shows it, in the coordinates `type` names.
int ReplyBox(sd_bus_message* call, void* userdata, const gdi::RECT& box, std::uint32_t type) {
    const vcl::TControl& control = *ObjectOf(userdata).Control;
    // Both rectangles are in the control's client coordinates here; the conversion comes after the
    // clipping.
    const gdi::RECT shown = gdi::IntersectRect(box, ShownPart(control));
    // An empty result skips the conversion, which could give it a position: what is scrolled or
    // clipped away is answered as four zeros. Otherwise the reply carries a width and height, not
    // the right and bottom edges: 10, 5, 18, 20 goes out as 10, 5, 8, 15.
    const gdi::RECT r = shown.IsEmpty() ? gdi::RECT{} : FromClient(control, shown, CoordType(type));
    return SdOf(userdata).sd_bus_reply_method_return(call, "iiii", r.left, r.top, r.Width(),
                                                     r.Height());
}

// An offset without a box yields an empty one, which ReplyBox answers with zeros.
int GetCharacterExtents(sd_bus_message* call, void* userdata, sd_bus_error*) {
    std::int32_t offset = 0;
    std::uint32_t type = 0;
    if (const int read = SdOf(userdata).sd_bus_message_read(call, "iu", &offset, &type); read < 0)
        return read;
    return ReplyBox(call, userdata, CharacterBox(TextOf(userdata), offset), type);
}

// A negative end reaches to the last box. The boxes are united first and clipped to the shown part
// afterwards, as one rectangle.
int GetRangeExtents(sd_bus_message* call, void* userdata, sd_bus_error*) {
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::uint32_t type = 0;
    if (const int read = SdOf(userdata).sd_bus_message_read(call, "iiu", &start, &end, &type);
        read < 0)
        return read;
    return ReplyBox(call, userdata, RangeBox(TextOf(userdata), start, end), type);
}

int GetOffsetAtPoint(sd_bus_message* call, void* userdata, sd_bus_error*) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t type = 0;
    if (const int read = SdOf(userdata).sd_bus_message_read(call, "iiu", &x, &y, &type); read < 0)
        return read;
    // The boxes are in client coordinates, so the point is brought there before the search; a
    // point in no box is answered with -1.
    const gdi::POINT point = ToClient(*ObjectOf(userdata).Control, x, y, CoordType(type));
    return SdOf(userdata).sd_bus_reply_method_return(call, "i",
                                                     OffsetAtPoint(TextOf(userdata), point));
}

// The text has no selection and no attributes, and the program moves its caret itself.
int GetNSelections(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_reply_method_return(call, "i", 0);
}

// The selection number asked for is not read: with no selections, each one gets the empty range at
// 0.
int GetSelection(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_reply_method_return(call, "ii", 0, 0);
}

// Answers false for each call that would move the caret or change a selection, without reading its
// arguments, whose signatures differ.
int Refuse(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_reply_method_return(call, "b", 0);
}

int GetAttributeValue(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_reply_method_return(call, "s", "");
}

// The first 0 is the number of entries in the array, which therefore takes no further arguments;
// then come the start and end of the run. Without attributes one run covers the whole text,
// whatever the offset, so GetAttributeRun shares this handler.
int GetAttributes(sd_bus_message* call, void* userdata, sd_bus_error*) {
    const auto count = std::int32_t(TextOf(userdata).Characters.size());
    return SdOf(userdata).sd_bus_reply_method_return(call, "a{ss}ii", 0, 0, count);
}

int GetDefaultAttributes(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_reply_method_return(call, "a{ss}", 0);
}

// The 0 is the array's length, so no values follow for the struct's fields.
int GetBoundedRanges(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_reply_method_return(call, "a(iisv)", 0);
}

} // namespace

// The signatures must match what the handlers read and append: sd-bus checks a call's arguments
// against the first one before it runs the handler. The zero offset of the properties passes
// userdata on unchanged, as ObjectOf and SdOf expect it. The closing entry ends the table, which
// has no length of its own.
const sd_bus_vtable TextTable[] = {
    TableStart(),
    SD_BUS_PROPERTY("CharacterCount", "i", GetCharacterCount, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", GetCaretOffset, 0, 0),
    SD_BUS_METHOD("GetText", "ii", "s", GetText, 0),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", Refuse, 0),
    SD_BUS_METHOD("GetTextBeforeOffset", "iu", "sii", GetTextBeforeOffset, 0),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", GetTextAtOffset, 0),
    SD_BUS_METHOD("GetTextAfterOffset", "iu", "sii", GetTextAfterOffset, 0),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", GetStringAtOffset, 0),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", GetCharacterAtOffset, 0),
    SD_BUS_METHOD("GetAttributeValue", "is", "s", GetAttributeValue, 0),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", GetAttributes, 0),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", GetDefaultAttributes, 0),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", GetCharacterExtents, 0),
    SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", GetOffsetAtPoint, 0),
    SD_BUS_METHOD("GetNSelections", "", "i", GetNSelections, 0),
    SD_BUS_METHOD("GetSelection", "i", "ii", GetSelection, 0),
    SD_BUS_METHOD("AddSelection", "ii", "b", Refuse, 0),
    SD_BUS_METHOD("RemoveSelection", "i", "b", Refuse, 0),
    SD_BUS_METHOD("SetSelection", "iii", "b", Refuse, 0),
    SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", GetRangeExtents, 0),
    SD_BUS_METHOD("GetBoundedRanges", "iiiiuuu", "a(iisv)", GetBoundedRanges, 0),
    SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", GetAttributes, 0),
    SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", GetDefaultAttributes, 0),
    SD_BUS_VTABLE_END,
};

} // namespace atspi

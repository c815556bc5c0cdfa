/*
 * Compiles the sample form at UNIT1_DFM in memory and checks the result against known facts about
 * its binary layout. The fixture parses and writes the form anew for each test. The tests then
 * look at single bytes and value types, convert back to text, and compare with the binary file at
 * UNIT1_BIN.
 */
#include "StreamsTestSupport.h"
#include "vcl/streams/BinaryFormReader.h"
#include "vcl/streams/BinaryFormWriter.h"
#include "vcl/streams/TextFormParser.h"
#include "vcl/streams/TextFormWriter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vcl;
using streamstest::ReadFile;

namespace {

class StoredLayoutTest : public testing::Test {
protected:
    const std::string text_ = ReadFile(UNIT1_DFM);
    // Must stay declared after text_, since members are initialized in declaration order and this
    // one reads it.
    const std::vector<std::uint8_t> binary_ = WriteBinaryForm(ParseTextForm(text_));

    // Returns the first match by exact name, as a reference into the object, which must outlive
    // it. A missing name throws, and the test fails with that message.
    const FormValue& Value(const FormObject& object, const std::string& name) {
        for (const FormProperty& property : object.Properties)
            if (property.Name == name)
                return property.Value;
        throw std::runtime_error("no property " + name);
    }
};

} // namespace

TEST_F(StoredLayoutTest, CompilesToTheConventional410Bytes) {
    ASSERT_EQ(binary_.size(), 410u);
    EXPECT_EQ(std::string(binary_.begin(), binary_.begin() + 4), "TPF0");
    // No filer flags: the class name's length byte follows the signature.
    EXPECT_EQ(binary_[4], 6);
    const FormObject form = ReadBinaryForm(binary_);
    EXPECT_EQ(Value(form, "Left").Type, ValueType::Int8);
    EXPECT_EQ(Value(form, "ClientWidth").Type, ValueType::Int16);
    EXPECT_EQ(Value(form, "Font.Height").Integer, -11);
    EXPECT_EQ(Value(form, "Caption").Type, ValueType::String);
    EXPECT_EQ(Value(form, "Color").Type, ValueType::Ident);
    EXPECT_EQ(Value(form, "OldCreateOrder").Type, ValueType::False);
    EXPECT_EQ(Value(form.Children.at(1), "Interval").Type, ValueType::Int16);
}

TEST_F(StoredLayoutTest, EmptySetIsItsTypeByteAndTheEndMarker) {
    // The leading byte is the name's length, 10. The literal is split because F is a hexadecimal
    // digit and would otherwise join the \x0A escape.
    const std::string styleName = "\x0A"
                                  "Font.Style";
    const auto at = std::search(binary_.begin(), binary_.end(), styleName.begin(), styleName.end());
    ASSERT_NE(at, binary_.end());
    const auto value = at + std::ptrdiff_t(styleName.size());
    // 11 is the type byte of a set; the 0 directly after it ends the member list.
    EXPECT_EQ(std::vector<std::uint8_t>(value, value + 2), (std::vector<std::uint8_t>{11, 0}));
}

TEST_F(StoredLayoutTest, RoundTripsExactlyBothWays) {
    EXPECT_EQ(WriteTextForm(ReadBinaryForm(binary_)), text_);
    EXPECT_EQ(WriteBinaryForm(ReadBinaryForm(binary_)), binary_);
    // Takes the whole loop from binary through text to binary again.
    EXPECT_EQ(WriteBinaryForm(ParseTextForm(WriteTextForm(ReadBinaryForm(binary_)))), binary_);
}

TEST_F(StoredLayoutTest, BuildCompiledCopyMatchesTheLibrary) {
    EXPECT_EQ(streamstest::Bytes(ReadFile(UNIT1_BIN)), binary_);
}

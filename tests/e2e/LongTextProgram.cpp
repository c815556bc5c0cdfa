// A small program on the component library whose form shows two long texts, each in a label,
// for clients that read them over the accessibility bus in pieces. The labels count how often
// their whole text is made for assistive technology, and the program prints the count as it
// ends: "texts made <count>". Not part of the product.
// Usage: long_text_program [characters in each text, 1,300,000 unless given]
#include "app/WinMain.h"
#include "vcl/controls/TLabel.h"
#include "vcl/forms/TApplication.h"
#include "vcl/forms/TForm.h"
#include "vcl/startup/EmbeddedResources.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

std::size_t Characters = 1'300'000;
int TextsMade = 0;

class CountingLabel final : public vcl::TLabel {
public:
    using TLabel::TLabel;

    std::optional<vcl::AccessibleText> AccessibleContent() const override {
        ++TextsMade;
        return TLabel::AccessibleContent();
    }
};

// `sentence` repeated up to `characters`; the tests make the same text to check what they read.
vcl::UnicodeString Repeated(std::u16string_view sentence, std::size_t characters) {
    vcl::UnicodeString text;
    text.reserve(characters);
    while (text.size() < characters)
        text.append(sentence.substr(0, characters - text.size()));
    return text;
}

class LongTextForm final : public vcl::TForm {
public:
    explicit LongTextForm(vcl::TComponent* owner) : TForm(owner) {
        SetCaption(u"Long text");
        SetBounds(0, 0, 480, 80);
        AddLabel(8, Repeated(u"The first text goes on. ", Characters));
        AddLabel(40, Repeated(u"A second one too! ", Characters));
    }

private:
    void AddLabel(int top, const vcl::UnicodeString& text) {
        auto* label = new CountingLabel(this);
        label->SetParent(this);
        label->SetBounds(8, top, 464, 24);
        label->SetCaption(text);
    }
};

LongTextForm* MainForm = nullptr;

} // namespace

const vcl::ResourceTable& vcl::EmbeddedResources() {
    static const ResourceTable none;
    return none;
}

int WinMain(vcl::HINSTANCE, vcl::HINSTANCE, vcl::LPSTR commandLine, int) {
    if (const long given = std::atol(commandLine); given > 0)
        Characters = std::size_t(given);
    vcl::Application->CreateForm(MainForm);
    vcl::Application->Run();
    std::printf("texts made %d\n", TextsMade);
    return 0;
}
